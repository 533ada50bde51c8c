/*
 * Decides what an address typed by hand leads to, and builds the model for a new such service. The
 * text is parsed as IPv4, then IPv6. A known address returns the link's connection; a new one
 * returns the parsed address.
 */
#include "app/ManualConnect.h"

#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"

namespace {

// Default TCP port of a service entered by hand.
constexpr uint16_t kDefaultServicePort = 63624;

}  // namespace

ManualConnect DecideManualConnect(const std::string& text, const FindConnectionFn& findConnection) {
  ManualConnect decision;
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr());
  // IPv6 is tried only when the IPv4 parse fails.
  const bool parsed = address->Parse(text.c_str(), kKRTParseIPv4) || address->Parse(text.c_str(), kKRTParseIPv6);
  // An unparsable or all-zero address leaves the decision at kNothing with both references empty.
  if (!parsed || address->IsZero()) return decision;
  decision.known = findConnection(address.get());
  if (decision.known) {
    decision.action = ManualConnectAction::kConnectKnown;
  } else {
    decision.action = ManualConnectAction::kAddService;
    // Only a new service carries the address; a known one carries the connection alone.
    decision.address = std::move(address);
  }
  return decision;
}

KRTRef<KRTRemoteConnection> NewManualService(KRTNetAddr* address) {
  KRTRef<KRTDaemon> daemon =
      KRTRef<KRTDaemon>::Adopt(new KRTDaemon(0, 0, 0, 0, kDefaultServicePort, 0, 0, 0, 0, 0, ""));
  return KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address, nullptr, 1));
}
