#include "panel/WindowCountRule.h"

namespace {

const char* KindTitle(WindowKind kind) {
  return kind == WindowKind::kStatusDetails ? "Status Details" : "Statistics Summary";
}

const char* KindWindows(WindowKind kind) {
  return kind == WindowKind::kStatusDetails ? "status details windows" : "statistics summary windows";
}

}  // namespace

WindowCountVerdict DecideWindowCount(size_t wanted, WindowKind kind) {
  WindowCountVerdict verdict;
  verdict.title = KindTitle(kind);
  if (wanted <= kWindowsOpenedUnasked) {
    verdict.open = wanted;
    return verdict;
  }
  verdict.ask = true;
  const std::string selected = std::to_string(wanted) + " groups are selected.\n\n";
  if (wanted <= kWindowsOpenedAtMost) {
    verdict.open = wanted;
    verdict.question = selected + "Open " + std::to_string(wanted) + " " + KindWindows(kind) + "?";
    return verdict;
  }
  verdict.open = kWindowsOpenedAtMost;
  const std::string most = std::to_string(kWindowsOpenedAtMost);
  verdict.question = selected + "One click opens at most " + most +
                     " windows: every open window is\nrefreshed on every tick, and more of them would\n"
                     "keep the program from answering.\n\nOpen " +
                     KindWindows(kind) + " for the first " + most + " groups?";
  return verdict;
}
