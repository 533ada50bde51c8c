/*
 * Builds the user-facing messages for commands dropped unsent and for an opened file's groups left
 * unsent. Both functions only compose strings from their arguments.
 */
#include "panel/UnsentCommandText.h"

#include "link/FrameHeader.h"
#include "model/TextFormat.h"

namespace {

std::string CommandNoun(int32_t type) {
  switch (type) {
    case kKRTMsgConfiguration: return "the settings";
    case kKRTMsgUnitGroup: return "a unit group";
    // Other types show their low 16 bits as four hex digits: 0x12345 shows as "a command
    // (0x2345)".
    default: return StringPrintf("a command (0x%04X)", unsigned(type) & 0xFFFFu);
  }
}

}  // namespace

std::string UnsentCommandsText(uint32_t count, int32_t lastType, const std::string& service) {
  const std::string where = "'" + service + "'";
  // Any count other than 1, zero included, takes the plural wording with the number.
  if (count == 1)
    return "Could not send " + CommandNoun(lastType) + " to\n" + where + ":\nit does not fit into one message.";
  return "Could not send " + std::to_string(count) + " commands to\n" + where + ",\nthe last of them " +
         CommandNoun(lastType) + ":\nthey do not fit into one message.";
}

std::string OpenedGroupsNotSentText(size_t count, const std::string& service, const OpenedGroupsEnd& end) {
  const std::string ended =
      end.loggedOut ? "The logout from\n'" + service + "'\ncame " : "The connection to\n'" + service + "'\nended ";
  const std::string when = end.deletesAnswered
                               ? "after the service had deleted its unit groups,\nbefore the opened file's were sent:\n"
                               : "before the service had deleted its unit groups:\n";
  // One group reads "the unit group ... was"; three read "the 3 unit groups ... were".
  const std::string groups = count == 1 ? "the unit group" : "the " + std::to_string(count) + " unit groups";
  return ended + when + groups + " of the opened file " + (count == 1 ? "was" : "were") + " not sent.";
}
