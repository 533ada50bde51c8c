#include "prefs/ServiceOkCheck.h"

#include <optional>

#include "common/PortText.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/UserPage.h"

namespace {

using Problem = std::optional<std::string>;

// The service's interfaces alone make its settings longer than one message.
constexpr char kInterfacesFillTheSettings[] =
    "Too many network interfaces:\nthe service's settings do not fit\ninto one message, even without users,\n"
    "and could not be sent.";

// The texts of one address family's five checks.
struct FamilyTexts {
  const char* zero[3];  // minimum, default, maximum
  const char* range;
  const char* outside;
};

const FamilyTexts kFamilyTexts[3] = {
    {{"Invalid Min. MAC Address!", "Invalid Default MAC Address!", "Invalid Max. MAC Address!"},
     "Invalid MAC address range!",
     "Default MAC Address is not\nwithin the allowed address range."},
    {{"Invalid Min. IPv4 Address!", "Invalid Default IPv4 Address!", "Invalid Max. IPv4 Address!"},
     "Invalid IPv4 Address range!",
     "Default IPv4 Address is not\nwithin the allowed address range."},
    {{"Invalid Min. IPv6 Address!", "Invalid Default IPv6 Address!", "Invalid Max. IPv6 Address!"},
     "Invalid IPv6 Address range!",
     "Default IPv6 Address is not\nwithin the allowed address range."},
};

Problem CheckPorts(const ServicePortTexts& texts) {
  const std::string* fields[3] = {&texts.udpSource, &texts.udpDestination, &texts.tcp};
  const char* const labels[3] = {kUdpSourcePortLabel, kUdpDestinationPortLabel, kTcpPortLabel};
  uint16_t ports[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<uint16_t> port = ParsePortText(*fields[i]);
    if (!port) return InvalidPortText(labels[i], *fields[i]);
    ports[i] = *port;
  }
  if (ports[0] == ports[1] || ports[0] == ports[2] || ports[1] == ports[2])
    return std::string("UDP/TCP ports may not be equal!");
  return std::nullopt;
}

// The interval and the file name are written only while statistics go to a
// file; there the service needs both (an empty interval reads as 0).
Problem CheckStatisticsFile(const ServiceWorkingCopy& copy) {
  if (!copy.statisticsToFile) return std::nullopt;
  if (copy.statisticsInterval == 0) return std::string("\"Interval\" must be at least 1 sec!");
  if (copy.statisticsFile.empty()) return std::string("\"File\" may not be empty!");
  if (copy.statisticsFile.size() > kStatisticsFileBytes) return TooLongText("File", kStatisticsFileBytes);
  return std::nullopt;
}

Problem CheckFamily(const ServiceWorkingCopy& copy, int family) {
  const FamilyTexts& texts = kFamilyTexts[family];
  const KRTNetAddr* limit[3];
  for (int i = 0; i < 3; ++i) {
    limit[i] = copy.limits[size_t(3 * family + i)].get();
    if (limit[i]->IsZero()) return std::string(texts.zero[i]);
  }
  const KRTNetAddr *min = limit[0], *def = limit[1], *max = limit[2];
  if (!max->IsInRange(min, max)) return std::string(texts.range);
  if (!def->IsInRange(min, max)) return std::string(texts.outside);
  return std::nullopt;
}

}  // namespace

ServiceOkVerdict CheckServiceOk(const ServiceWorkingCopy& copy, const ServicePortTexts& ports,
                                bool serviceAllowsAnonymous, const ServiceUserRoom& users) {
  Problem problem = CheckPorts(ports);
  if (!problem) problem = CheckStatisticsFile(copy);
  for (int family = 0; family < 3 && !problem; ++family) problem = CheckFamily(copy, family);
  if (!problem && !users.settingsFit) problem = std::string(kInterfacesFillTheSettings);
  if (!problem && users.users > users.room) problem = TooManyUsersText(users.room);
  if (problem) return {ServiceOkVerdict::Kind::Refuse, *problem};
  if (copy.anonymousLogin && !serviceAllowsAnonymous)
    return {ServiceOkVerdict::Kind::AskAnonymous,
            "Do you really want to enable anonymous login?\nUser authentication will be disabled."};
  return {};
}
