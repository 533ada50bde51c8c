#include "prefs/ServiceOkCheck.h"

#include <optional>

#include "common/FieldName.h"
#include "common/PortText.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/UserPage.h"

namespace {

using Ids = ServicePreferencesIds;

// A refusal and the control that holds what it refuses.
struct Refusal {
  std::string text;
  int field = 0;
};
using Problem = std::optional<Refusal>;

// The service's interfaces alone make its settings longer than one message.
constexpr char kInterfacesFillTheSettings[] =
    "Too many network interfaces:\nthe service's settings do not fit\ninto one message, even without users,\n"
    "and could not be sent.";

// Each address family's refusal of its range, which names no single limit.
constexpr const char* kRangeTexts[3] = {"Invalid MAC address range!", "Invalid IPv4 Address range!",
                                        "Invalid IPv6 Address range!"};

Problem CheckPorts(const ServicePortTexts& texts) {
  const std::string* fields[3] = {&texts.udpSource, &texts.udpDestination, &texts.tcp};
  const char* const labels[3] = {kUdpSourcePortLabel, kUdpDestinationPortLabel, kTcpPortLabel};
  const int ids[3] = {Ids::kUdpSourcePortId, Ids::kUdpDestinationPortId, Ids::kTcpPortId};
  uint16_t ports[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<uint16_t> port = ParsePortText(*fields[i]);
    if (!port) return Refusal{InvalidPortText(labels[i], *fields[i]), ids[i]};
    ports[i] = *port;
  }
  // Of two equal UDP ports the later is the one to change; a UDP port equal
  // to the TCP port is changed rather than the port the service is logged
  // in on.
  const char kEqual[] = "UDP/TCP ports may not be equal!";
  if (ports[0] == ports[1]) return Refusal{kEqual, ids[1]};
  if (ports[1] == ports[2]) return Refusal{kEqual, ids[1]};
  if (ports[0] == ports[2]) return Refusal{kEqual, ids[0]};
  return std::nullopt;
}

// The interval and the file name are written only while statistics go to a
// file; there the service needs both (an empty interval reads as 0).
Problem CheckStatisticsFile(const ServiceWorkingCopy& copy) {
  if (!copy.statisticsToFile) return std::nullopt;
  if (copy.statisticsInterval == 0)
    return Refusal{"\"" + FieldNameOf(kIntervalLabel) + "\" must be at least 1 sec!", Ids::kStatisticsIntervalId};
  if (copy.statisticsFile.empty())
    return Refusal{"\"" + FieldNameOf(kStatisticsFileLabel) + "\" may not be empty!", Ids::kStatisticsFileId};
  if (copy.statisticsFile.size() > kStatisticsFileBytes)
    return Refusal{TooLongText(kStatisticsFileLabel, kStatisticsFileBytes), Ids::kStatisticsFileId};
  return std::nullopt;
}

// Each limit set, the maximum not below the minimum, the default between
// them; the limits are named by their labels.
Problem CheckFamily(const ServiceWorkingCopy& copy, int family) {
  const KRTNetAddr* limit[3];
  for (int i = 0; i < 3; ++i) {
    limit[i] = copy.limits[size_t(3 * family + i)].get();
    if (limit[i]->IsZero())
      return Refusal{"Invalid " + FieldNameOf(kLimitLabels[3 * family + i]) + "!", Ids::kFirstLimitId + 3 * family + i};
  }
  const KRTNetAddr *min = limit[0], *def = limit[1], *max = limit[2];
  if (!max->IsInRange(min, max)) return Refusal{kRangeTexts[family], Ids::kFirstLimitId + 3 * family + 2};
  if (!def->IsInRange(min, max))
    return Refusal{FieldNameOf(kLimitLabels[3 * family + 1]) + " is not\nwithin the allowed address range.",
                   Ids::kFirstLimitId + 3 * family + 1};
  return std::nullopt;
}

}  // namespace

ServiceOkVerdict CheckServiceOk(const ServiceWorkingCopy& copy, const ServicePortTexts& ports,
                                bool serviceAllowsAnonymous, const ServiceUserRoom& users) {
  Problem problem = CheckPorts(ports);
  if (!problem) problem = CheckStatisticsFile(copy);
  for (int family = 0; family < 3 && !problem; ++family) problem = CheckFamily(copy, family);
  if (!problem && !users.settingsFit) problem = Refusal{kInterfacesFillTheSettings, Ids::kInterfaceListId};
  if (!problem && users.users > users.room) problem = Refusal{TooManyUsersText(users.room), Ids::kUserListId};
  if (problem) return {ServiceOkVerdict::Kind::Refuse, problem->text, problem->field};
  if (copy.anonymousLogin && !serviceAllowsAnonymous)
    return {ServiceOkVerdict::Kind::AskAnonymous,
            "Do you really want to enable anonymous login?\nUser authentication will be disabled."};
  return {};
}
