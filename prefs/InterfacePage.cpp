/*
 * Turns a model interface into the texts of its list row and its detail field, each read under the
 * interface's own lock. It also decides which controls of the Interfaces page are enabled in each
 * mode.
 */
#include "prefs/InterfacePage.h"

#include "model/KRTNetIf.h"

InterfaceRowTexts InterfaceRow(const KRTNetIf& netIf) {
  KRTLock hold(&netIf);
  const KRTNetAddr* first = netIf.GetAddress(0);
  return {std::to_string(netIf.GetIndex()), netIf.GetName(), first ? first->ToString() : std::string(),
          netIf.GetDescription()};
}

std::string FurtherAddressLines(const KRTNetIf& netIf) {
  KRTLock hold(&netIf);
  std::string lines;
  // The loop starts at 1 because the first address fills the row's MAC column; an interface with
  // zero or one address yields an empty string.
  for (size_t i = 1; i < netIf.GetAddressCount(); ++i) lines += netIf.GetAddress(i)->ToString() + "\n";
  return lines;
}

InterfacePageEnables ComputeInterfacePageEnables(InterfacePageMode mode, bool rowSelected) {
  const bool view = mode == InterfacePageMode::View;
  // In View the list is enabled, the alias controls are off, and Edit needs a selected row. In
  // EditAlias only the alias controls are on.
  return {!view, view, view && rowSelected};
}
