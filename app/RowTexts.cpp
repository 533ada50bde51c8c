/*
 * Turns one connection's model values into the texts an overview row shows, and picks the row's
 * menu action, double-click action and status image from its state. Every function works only from
 * its arguments, and CanConnect gives the menu and double-click choices the same rule for when
 * connecting comes first.
 */
#include "app/RowTexts.h"

#include <cstdio>

#include "app/ServiceVersion.h"
#include "common/ModelText.h"
#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"

namespace {

// A reachable service the user may log in to: online, or entered by hand
// and not heard from.
bool CanConnect(int32_t state, bool enteredByHand) {
  return state == kKRTStateOnline || (state == kKRTStateUnknown && enteredByHand);
}

}  // namespace

std::string ConnectionStateText(int32_t state) {
  static const char* const kNames[] = {"Error", "Unknown", "Offline", "Online", "Connecting", "Connected"};
  // The state indexes kNames directly, so 0 to kKRTStateConnected each get their name; negatives
  // and larger values give "Invalid".
  if (state < 0 || state > kKRTStateConnected) return "Invalid";
  return kNames[state];
}

std::string FormatServiceVersion(uint8_t major, uint8_t minor, uint16_t patch, const std::string& suffix) {
  if (major == 0 && minor == 0 && patch == 0) return "Unknown";
  char text[32];
  // The blank is written even with an empty suffix: 2.2.4 with "" gives "2.2.4 ".
  std::snprintf(text, sizeof text, "%u.%u.%u ", major, minor, patch);
  return text + ModelTextToUtf8(suffix);
}

std::string FormatCpu(uint8_t cores, uint8_t loadPercent) {
  if (cores == 0) return "Unknown";
  char text[48];
  // The load is printed as given, with no upper bound applied.
  std::snprintf(text, sizeof text, "%u Cores, %u%% used", cores, loadPercent);
  return text;
}

std::string FormatRunningUnits(uint32_t units) { return std::to_string(units); }

std::string FormatRuntime(uint32_t seconds) {
  char text[48];
  // Only days are unpadded: 90061 seconds gives 1 day, 3661 % 3600 / 60 = 1 minute, and so "1d,
  // 01h, 01m, 01s".
  std::snprintf(text, sizeof text, "%ud, %02uh, %02um, %02us", seconds / 86400, seconds % 86400 / 3600,
                seconds % 3600 / 60, seconds % 60);
  return text;
}

std::string MakeRowTitle(bool discovered, const std::string& hostName, const std::string& addressText) {
  const std::string& title = discovered && !hostName.empty() ? hostName : addressText;
  // The title is converted to UTF-8 before the cut, so the limit counts characters, not model
  // bytes.
  return CutUtf8ToCharacters(ModelTextToUtf8(title), kKRTRowTitleCharacters);
}

KRTRowAction RowMenuAction(int32_t state, bool enteredByHand) {
  if (CanConnect(state, enteredByHand)) return KRTRowAction::kConnect;
  if (IsLoggedInState(state)) return KRTRowAction::kDisconnect;
  return KRTRowAction::kNone;
}

bool IsRowMenuEnabled(int32_t state, bool enteredByHand) {
  return RowMenuAction(state, enteredByHand) != KRTRowAction::kNone;
}

KRTRowAction RowDoubleClickAction(int32_t state, bool enteredByHand) {
  // Connecting is checked first, so it wins over opening the page for any state that passes both
  // tests.
  if (CanConnect(state, enteredByHand)) return KRTRowAction::kConnect;
  if (IsLoggedInState(state)) return KRTRowAction::kSelectPage;
  return KRTRowAction::kNone;
}

KRTRowImage RowStatusImage(int32_t state, uint8_t versionMajor, uint8_t versionMinor) {
  switch (state) {
    case kKRTStateError:
      return KRTRowImage::kRedStar;
    case kKRTStateOnline:
    case kKRTStateConnecting:
      return IsOutdatedVersion(versionMajor, versionMinor) ? KRTRowImage::kOutdated : KRTRowImage::kYellowStar;
    // A connected service shows green whatever its version, since only the online and connecting
    // states consult it.
    case kKRTStateConnected:
      return KRTRowImage::kGreenStar;
    default:
      return KRTRowImage::kGreyStar;
  }
}
