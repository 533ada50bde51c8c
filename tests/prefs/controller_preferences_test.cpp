// OK's checks of the controller's own preferences.
#include <gtest/gtest.h>

#include "prefs/ControllerPreferences.h"

namespace {

// Each case gives the first problem in the order UDP port, TCP port, equal ports, configuration
// folder length, statistics folder length, or nullopt when all pass; 64 bytes fit, 65 do not.
TEST(ControllerPreferences, ChecksInOrder) {
  struct Case {
    const char* udp;
    const char* tcp;
    size_t configBytes, statisticsBytes;
    std::optional<std::string> problem;
  };
  // The row with both ports invalid reports UDP only, and the equal-ports row reports equality
  // though its 65-byte folder would fail too.
  const Case cases[] = {
      {"65353", "63625", 10, 10, std::nullopt},
      {"0", "65535", 64, 64, std::nullopt},
      {"65536", "70000", 10, 10, "UDP Listening Port: 65536 is not a valid port!"},
      {"65353", "70000", 10, 10, "TCP Source Port: 70000 is not a valid port!"},
      {"65353", "063625", 10, 10, std::nullopt},  // six characters, a leading zero
      {"", "1", 10, 10, "UDP Listening Port: \"\" is not a valid port!"},
      {"1", "-5", 10, 10, "TCP Source Port: -5 is not a valid port!"},
      {"5000", "5000", 65, 10, "UDP/TCP ports may not be equal!"},
      {"1", "2", 65, 65, "\"Default Configuration Location\" is too long:\nat most 64 bytes fit."},
      {"1", "2", 0, 65, "\"Default Statistics Location\" is too long:\nat most 64 bytes fit."},
  };
  for (const Case& c : cases) {
    ControllerForm form;
    form.udpPortText = c.udp;
    form.tcpPortText = c.tcp;
    // Only the folders' byte counts matter here, so they are filled with one repeated letter.
    form.configurationFolder = std::string(c.configBytes, 'c');
    form.statisticsFolder = std::string(c.statisticsBytes, 's');
    EXPECT_EQ(CheckControllerPreferences(form), c.problem) << c.udp << " " << c.tcp;
  }
}

}  // namespace
