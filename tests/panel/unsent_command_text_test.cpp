// What a service's page tells of commands its connection could not send.
#include <gtest/gtest.h>

#include "link/FrameHeader.h"
#include "panel/UnsentCommandText.h"

namespace {

TEST(UnsentCommandText, NamesTheServiceAndTheCommand) {
  const struct {
    uint32_t count;
    int32_t type;
    const char* text;
  } cases[] = {
      {1, kKRTMsgConfiguration, "Could not send the settings to\n'10.0.0.1':\nit does not fit into one message."},
      {1, kKRTMsgUnitGroup, "Could not send a unit group to\n'10.0.0.1':\nit does not fit into one message."},
      {1, kKRTMsgPTPUnitDetails,
       "Could not send a command (0x7FB1) to\n'10.0.0.1':\nit does not fit into one message."},
      {3, kKRTMsgUnitGroup,
       "Could not send 3 commands to\n'10.0.0.1',\nthe last of them a unit group:\nthey do not fit into one message."},
  };
  for (const auto& c : cases) EXPECT_EQ(UnsentCommandsText(c.count, c.type, "10.0.0.1"), c.text) << c.count;
}

// Why the file's groups were not sent: the service still deleting its own,
// or done with them and the file's groups only still to go; the end of the
// connection, or the user's logout.
TEST(UnsentCommandText, OpenedGroupsNotSent) {
  const struct {
    size_t count;
    bool deletesAnswered;
    bool loggedOut;
    const char* text;
  } cases[] = {
      {1, false, false,
       "The connection to\n'lab1'\nended before the service had deleted its unit groups:\n"
       "the unit group of the opened file was not sent."},
      {12, false, false,
       "The connection to\n'lab1'\nended before the service had deleted its unit groups:\n"
       "the 12 unit groups of the opened file were not sent."},
      {12, false, true,
       "The logout from\n'lab1'\ncame before the service had deleted its unit groups:\n"
       "the 12 unit groups of the opened file were not sent."},
      {12, true, false,
       "The connection to\n'lab1'\nended after the service had deleted its unit groups,\n"
       "before the opened file's were sent:\nthe 12 unit groups of the opened file were not sent."},
      {1, true, true,
       "The logout from\n'lab1'\ncame after the service had deleted its unit groups,\n"
       "before the opened file's were sent:\nthe unit group of the opened file was not sent."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenedGroupsNotSentText(c.count, "lab1", {c.deletesAnswered, c.loggedOut}), c.text)
        << c.count << " answered " << c.deletesAnswered << " logged out " << c.loggedOut;
  }
}

}  // namespace
