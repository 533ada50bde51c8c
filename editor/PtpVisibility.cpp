#include "editor/PtpVisibility.h"

#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"

namespace {

enum ClockType { kMaster = 0, kSlave = 1, kControllerOrAuto = 2 };
enum Transmission { kUnicast = 0, kMulticast = 1 };
enum Profile { kCustom = 0, kC37238 = 1, kSmpte = 3 };  // kC37238 is the multicast list's

class Rules {
 public:
  explicit Rules(const PtpVisibilityInput& input) : in(InUse(input)) {}

  PtpVisibility Run() {
    if (in.ptpMode) {
      VersionRows();
      ClockTypeRowsAndPages();
      QualityRows();
      ProfileRows();
      out.pages.set(kPagePTPSecurity, in.version == kPtpVersion21 && in.security);
    }
    C37238Blocks();
    Show(PtpShown::CustomFrameRateRow, in.frameRate == 6);
    return out;
  }

 private:
  void Show(PtpShown what, bool shown = true) { out.shown.set(size_t(what), shown); }
  bool V1() const { return in.version == 1; }
  // The rows of PTPv2 and later need the version choice to say so.
  bool V2OrLater() const { return PtpV2OrLater(in.version); }
  bool IPv6() const { return in.protocol == 1; }

  void VersionRows() {
    // No selection takes the PTPv2 branch: only item 0 is PTPv1.
    out.transmissionEnabled = out.delayMechanismEnabled = !V1();
    Show(PtpShown::ProfileRow, !V1());
    Show(PtpShown::TimestampingRow);  // PTPv1 leaves it as the builder made it: shown
    Show(PtpShown::SdoIdRow, in.version == kPtpVersion21);
    Show(PtpShown::MessageTypeSpecificRow, in.version == kPtpVersion21);
    Show(PtpShown::SecurityRow, in.version == kPtpVersion21);
    Show(PtpShown::SubdomainRow, V1());
    Show(PtpShown::CustomSubdomainText, V1() && in.subdomain == 4);
    Show(PtpShown::DomainRow, !V1());
    Show(PtpShown::V1Block, V1());
  }

  // Rows and pages by transmission and clock type, each as the clock-type
  // rule shows them after hiding them all.
  void ClockTypeRowsAndPages() {
    const bool unicast = in.transmission == kUnicast, multicast = in.transmission == kMulticast;
    switch (in.clockType) {
      case kMaster:
        if (unicast) {
          Show(PtpShown::CapacityRow);
          out.pages.set(kPagePTPSMPTE, in.profile == kSmpte);
        } else if (multicast) {
          MulticastProfilePage();
          Show(PtpShown::ScopeRow, IPv6());
          Show(PtpShown::TimeoutRow, V2OrLater());
          Show(PtpShown::AnnounceRow, V2OrLater());
          if (in.profile == kC37238 && in.profileVersion == 0) out.timeoutProposal = "2";
          Show(PtpShown::SyncRow);
          Show(PtpShown::DelayRequestRow, V2OrLater());
          DelayMechanismRows();
        }
        out.pages.set(kPagePTPQuality);
        break;
      case kSlave:
        if (unicast) {
          for (PtpShown row :
               {PtpShown::AnnounceRow, PtpShown::SyncRow, PtpShown::DurationRow, PtpShown::LoadBalancingRow,
                PtpShown::GroupIdRow, PtpShown::ValidityRow, PtpShown::HoppingRow, PtpShown::PrimaryRow,
                PtpShown::AlternateCheckRow, PtpShown::AlternateRow}) {
            Show(row);
          }
          MasterAddressTexts();
        } else if (multicast) {
          Show(PtpShown::ScopeRow, IPv6());
          Show(PtpShown::TimeoutRow, V2OrLater());
          DelayMechanismRows();
        }
        Show(PtpShown::DelayRequestRow);
        break;
      case kControllerOrAuto:
        if (unicast) {
          Show(PtpShown::AnnounceRow);
          Show(PtpShown::DurationRow);
          out.pages.set(kPagePTPULB);
        } else if (multicast) {
          MulticastProfilePage();
          Show(PtpShown::ScopeRow, IPv6());
          Show(PtpShown::TimeoutRow, V2OrLater());
          if (in.profile == kC37238) out.timeoutProposal = "3";
          Show(PtpShown::AnnounceRow, V2OrLater());
          Show(PtpShown::SyncRow);
          Show(PtpShown::DelayRequestRow);
          DelayMechanismRows();
          out.pages.set(kPagePTPQuality);
        }
        break;
      default: break;
    }
  }

  void MulticastProfilePage() {
    if (in.profile == kC37238) {
      out.pages.set(kPagePTPC37238);
    } else if (in.profile == kSmpte) {
      out.pages.set(kPagePTPSMPTE);
    }
  }

  // The hybrid box belongs to the delay mechanism: shown with it for E2E on
  // PTPv2 and later.
  void DelayMechanismRows() {
    Show(PtpShown::DelayMechanismRow);
    Show(PtpShown::HybridRow, in.delayMechanism == 1 && V2OrLater());
  }

  void MasterAddressTexts() {
    const bool ipv4 = in.protocol == 0, ipv6 = in.protocol == 1, mac = !ipv4 && !ipv6;
    Show(PtpShown::PrimaryIPv4Text, ipv4);
    Show(PtpShown::PrimaryIPv6Text, ipv6);
    Show(PtpShown::PrimaryMacText, mac);
    Show(PtpShown::AlternateIPv4Text, ipv4);
    Show(PtpShown::AlternateIPv6Text, ipv6);
    Show(PtpShown::AlternateMacText, mac);
  }

  void ProfileRows() {
    const bool multicast = in.transmission == kMulticast;
    Show(PtpShown::ProfileVersionRow, multicast && in.profile == kC37238);
    Show(PtpShown::DestinationMacRow, multicast && in.profile == 2);
  }

  void QualityRows() {
    Show(PtpShown::QualityV1Block, V1());
    Show(PtpShown::QualityBlock, !V1());
    Show(PtpShown::CustomGmText, in.gmClockId != 0);
    const bool parent = V1() && in.gmClockId != 0;
    Show(PtpShown::ParentRow, parent);
    Show(PtpShown::CustomParentText, parent && in.parentClockId != 0);
    // A PTPv1 group shows neither time-source row, whatever is stored.
    Show(PtpShown::TimeSourceRow, !V1());
    Show(PtpShown::CustomTimeSourceRow, !V1() && in.timeSource == 8);
    Show(PtpShown::TimeScaleRow, !V1());
    Show(PtpShown::TimeTraceableRow, !V1());
    Show(PtpShown::FrequencyTraceableRow, !V1());
  }

  // The edition decides the blocks; with none selected they stay as the
  // builder made them.
  void C37238Blocks() {
    Show(PtpShown::C37Block2017, in.profileVersion != 0);
    Show(PtpShown::C37AlternateOffsetBlock, in.profileVersion != 1 || in.includeAtoi);
  }

  // The selections as the rules read them: PTPv1's hidden profile as "Custom".
  static PtpVisibilityInput InUse(PtpVisibilityInput input) {
    input.profile = PtpProfileInUse(input.version, input.profile);
    return input;
  }

  const PtpVisibilityInput in;
  PtpVisibility out;
};

}  // namespace

PtpVisibility ComputePtpVisibility(const PtpVisibilityInput& input) { return Rules(input).Run(); }

