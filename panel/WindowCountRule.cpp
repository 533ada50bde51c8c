/*
 * Decides how many detail or summary windows a click may open against the page's cap, and writes
 * the question or refusal shown first. The title is always set, even when nothing is asked.
 */
#include "panel/WindowCountRule.h"

namespace {

const char* KindTitle(WindowKind kind) {
  return kind == WindowKind::kStatusDetails ? "Status Details" : "Statistics Summary";
}

const char* KindWindow(WindowKind kind) {
  return kind == WindowKind::kStatusDetails ? "status details window" : "statistics summary window";
}

const char* KindWindows(WindowKind kind) {
  return kind == WindowKind::kStatusDetails ? "status details windows" : "statistics summary windows";
}

std::string Why(size_t kept) {
  return "A page keeps at most " + std::to_string(kWindowsOpenedAtMost) +
         " windows open: every open window\nis refreshed on every tick, and more of them would\n"
         "keep the program from answering. " +
         std::to_string(kept) + (kept == 1 ? " is" : " are") + " open.";
}

}  // namespace

WindowCountVerdict DecideWindowCount(size_t wanted, size_t kept, WindowKind kind) {
  WindowCountVerdict verdict;
  verdict.title = KindTitle(kind);
  // Clamped so that kept above the cap gives no room instead of an unsigned wrap.
  const size_t room = kept < kWindowsOpenedAtMost ? kWindowsOpenedAtMost - kept : 0;
  // Nothing wanted: open 0, no question and no text.
  if (wanted == 0) return verdict;
  if (room == 0) {
    verdict.text = Why(kept) + "\n\nClose some of them first.";
    return verdict;
  }
  // Example: 8 wanted with 20 kept open at once. 12 wanted with 30 kept are asked about first, and
  // all 12 open after a Yes.
  if (wanted <= room && wanted <= kWindowsOpenedUnasked) {
    verdict.open = wanted;
    return verdict;
  }
  verdict.ask = true;
  const std::string selected = std::to_string(wanted) + (wanted == 1 ? " group is" : " groups are") + " selected.\n\n";
  if (wanted <= room) {
    verdict.open = wanted;
    verdict.text = selected + "Open " + std::to_string(wanted) + " " + KindWindows(kind) + "?";
    return verdict;
  }
  // Example: 20 wanted with 45 kept leave room for 5, so the question offers windows for the first
  // 5 groups.
  verdict.open = room;
  const std::string first =
      room == 1 ? std::string("a ") + KindWindow(kind) + " for the first group?"
                : std::string(KindWindows(kind)) + " for the first " + std::to_string(room) + " groups?";
  verdict.text = selected + Why(kept) + "\n\nOpen " + first;
  return verdict;
}
