#include "app/RowView.h"

#include <type_traits>
#include <utility>

#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"

RowSnapshot ReadRowSnapshot(const KRTRemoteConnection* connection) {
  RowSnapshot service;
  service.state = connection->GetState();
  service.enteredByHand = IsEnteredByHand(connection);
  if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) {
    KRTLock hold(daemon.get());
    service.major = daemon->GetVersionMajor();
    service.minor = daemon->GetVersionMinor();
    service.patch = daemon->GetVersionPatch();
    service.suffix = daemon->GetVersionSuffix();
    service.cores = daemon->GetCpuCores();
    service.load = daemon->GetCpuLoad();
    service.units = daemon->GetRunningUnits();
    service.runtime = daemon->GetRuntimeSeconds();
  }
  if (KRTRef<KRTNetAddr> address = ShareAddress(connection)) {
    service.isIPv6 = address->GetType() == kKRTAddrIPv6;
    service.addressText = address->ToString();
    if (!service.enteredByHand) service.hostName = address->GetHostName();
  }
  return service;
}

// The guard of RowView::Tie: C++17 cannot list an aggregate's members, but it
// can count them, as the most initialisers a brace-initialisation of it
// takes. The count must equal the members Tie names, or this file does not
// build: a member added to RowView and left out of Tie would compare equal
// in every view, and the row would draw its first value for good.
namespace {

// Converts to any member's type, so that braces of N of them initialise an
// aggregate of at least N members and fail for fewer.
struct AnyMember {
  template <typename T>
  operator T() const;
};

template <typename Aggregate, typename Indices, typename = void>
struct TakesInitializers : std::false_type {};
template <typename Aggregate, size_t... I>
struct TakesInitializers<Aggregate, std::index_sequence<I...>,
                         std::void_t<decltype(Aggregate{(void(I), AnyMember{})...})>> : std::true_type {};

template <typename Aggregate, size_t Count = 0>
constexpr size_t MemberCount() {
  if constexpr (TakesInitializers<Aggregate, std::make_index_sequence<Count + 1>>::value)
    return MemberCount<Aggregate, Count + 1>();
  else
    return Count;
}

static_assert(MemberCount<RowView>() == std::tuple_size<decltype(RowView().Tie())>::value,
              "RowView::Tie must name every member");

}  // namespace

RowView MakeRowView(const RowSnapshot& service) {
  RowView view;
  view.title = MakeRowTitle(!service.enteredByHand, service.hostName, service.addressText);
  view.state = ConnectionStateText(service.state);
  view.version = FormatServiceVersion(service.major, service.minor, service.patch, service.suffix);
  view.cpu = FormatCpu(service.cores, service.load);
  view.units = FormatRunningUnits(service.units);
  view.runtime = FormatRuntime(service.runtime);
  view.image = RowStatusImage(service.state, service.major, service.minor);
  view.menuEnabled = IsRowMenuEnabled(service.state, service.enteredByHand);
  return view;
}
