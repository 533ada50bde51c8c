// The editor never shows a stored value as another one: values beyond what
// a control takes show as stored, or as no selection, and OK then either
// keeps them as they were or refuses, never saves another value. Under Xvfb.
#include <gtest/gtest.h>

#include <wx/datectrl.h>

#include <functional>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"
#include "support/EditorFixture.h"
#include "support/EditorGroups.h"
#include "support/MessageBoxHook.h"

namespace {

// Fixture for the editor's stored-value checks. The MessageBoxHook records every box the editor
// raises, so a test can read what OK said without a modal box blocking it.
class StoredValuesTest : public EditorTest {
 protected:
  StoredValuesTest() {
    // Each dialog handed to the hook's OnOtherDialog callback gets wxID_NONE as its answer, so no
    // test waits on it.
    hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
  }  // the editor itself runs

  // OK's refusal: the text of its box, "stayed open" without one, or empty
  // when OK saved.
  std::string Refusal() {
    // Only boxes added after this count belong to this press. PickingAValueLetsOkSaveIt presses OK
    // several times on one dialog, and an earlier refusal must not be read again.
    const size_t before = hook.Count();
    const int result = PressOk();
    // The first box titled "Error" from this press is the refusal; any other box is passed over.
    for (size_t i = before; i < hook.Boxes().size(); ++i)
      if (hook.Boxes()[i].isMessageBox && hook.Boxes()[i].title == "Error")
        return hook.Boxes()[i].message.utf8_string();
    // With no error box, wxID_OK means OK saved and gives the empty string. Any other result means
    // the dialog stayed open without a box.
    return result == wxID_OK ? std::string() : "stayed open";
  }

  // Cases whose controls live on PTP pages call this first. Later settings, such as OnLayerTwo or
  // the security keys, build on it.
  static void Ptp(KRTUnitGroup& group) {
    group.SetKind(kKRTKindPTP);
    group.GetPTPParams()->SetClockMode(0);  // a multicast Master
  }

  // Lives as long as the fixture, so its count grows over every press in one test.
  MessageBoxHook hook;
};

// Builds the editor's refusal text. Refused("DSCP", "7") gives "\"7\" is not a valid\n value for
// \"DSCP\"!", the same form as the literal refusals written out in the cases.
std::string Refused(const char* label, const char* value = "") {
  return std::string("\"") + value + "\" is not a valid\n value for \"" + label + "\"!";
}

}  // namespace

// Each case stores a value through the model and opens the editor. It checks that the value's
// control shows the value as stored, or shows no selection. Then it presses OK and checks that the
// group's record comes back byte for byte unchanged.
TEST_F(StoredValuesTest, ShownAsStoredAndNeverSavedAsAnother) {
  struct Case {
    const char* name;
    std::function<void(KRTUnitGroup&)> store;
    int id;               // the control that shows the value
    const char* shown;    // a text's value, or "" for a choice without a selection
    std::string refusal;  // empty: OK saves the group as it was
  };
  // Cases come in two runs. The first holds values a choice or date picker cannot select, which
  // show as no selection or an invalid date. The second holds numbers longer than their text field
  // takes from the keyboard, which must still show in full.
  const Case cases[] = {
      {"an interface the service does not have", [](KRTUnitGroup& g) { g.SetInterfaceIndex(99); }, kIdNetworkInterface,
       "", Refused("Network Interface", "99")},
      {"IEEE 802.3 on an NTP group", OnLayerTwo, kIdNetworkProtocol, "", Refused("Network Protocol", "3")},
      {"a protocol beyond every list", [](KRTUnitGroup& g) { g.SetNetworkProtocol(7); }, kIdNetworkProtocol, "",
       Refused("Network Protocol", "7")},
      {"a DSCP class beyond the list", [](KRTUnitGroup& g) { g.SetDSCPClass(7); }, kIdDscp, "", Refused("DSCP", "7")},
      {"an AF value outside the AF table",
       [](KRTUnitGroup& g) {
         g.SetDSCPClass(3);
         g.SetDSCP(0x2E);
       },
       kIdDscpAf, "", Refused("DSCP", "0x2E")},
      {"a CS value outside the CS table",
       [](KRTUnitGroup& g) {
         g.SetDSCPClass(4);
         g.SetDSCP(0x2A);
       },
       kIdDscpCs, "", Refused("DSCP", "0x2A")},
      {"a DSCP class beyond the list on IEEE 802.3, which hides it",
       [](KRTUnitGroup& g) {
         // The class is stored after the group is on IEEE 802.3. The DSCP row is hidden there, so
         // the class is not checked and OK saves with no refusal.
         Ptp(g);
         OnLayerTwo(g);
         g.SetDSCPClass(7);
       },
       kIdDscp, "", ""},
      {"a leap second beyond the list, date simulation on",
       [](KRTUnitGroup& g) {
         // Compare with the "date simulation off" case: the same day beyond the calendar is
         // refused only while simulation is active.
         g.GetDateSimParams()->SetActive(true);
         g.GetDateSimParams()->SetLeapSecondIndicator(3);
       },
       kIdLeapSecond, "", Refused("Leap Second", "3")},
      {"a day beyond the calendar, date simulation on",
       [](KRTUnitGroup& g) {
         g.GetDateSimParams()->SetActive(true);
         g.GetDateSimParams()->SetSimulatedDateTime(4294967295);
       },
       kIdSimulatedDate, "", Refused("Simulated Date", "2106-02-07")},
      {"an NTP stratum of 0", [](KRTUnitGroup& g) { g.GetNTPParams()->SetStratum(0); }, kIdNtpStratum, "",
       Refused("Stratum", "0")},
      {"an announce interval of -20",
       [](KRTUnitGroup& g) {
         Ptp(g);
         g.GetPTPParams()->SetAnnounceInterval(-20);
       },
       kIdPtpAnnounceInterval, "", Refused("Announce Interval", "-20")},
      {"a clock accuracy the list does not name",
       [](KRTUnitGroup& g) {
         Ptp(g);
         g.GetPTPParams()->SetClockAccuracy(0x80);
       },
       kIdGmClockAccuracy, "", Refused("GM Clock Accuracy", "0x80")},
      {"a message type's key beyond the four",
       [](KRTUnitGroup& g) {
         Ptp(g);
         KRTPTPParams* params = g.GetPTPParams();
         // 0x12 is the version the other suites name PTPv2.1. With the security mechanism on, the
         // key per message type is in play.
         params->SetVersion(0x12);
         params->SetSecurityMechanism(true);
         KRTPTPKeyPerMessageType table = params->GetKeyPerMessageType();
         table[0x8] = 7;  // Follow Up
         // The table is a copy; the change counts only once it is written back through data().
         params->SetKeyPerMessageType(table.data());
       },
       kIdAnnounceKey + 2, "", Refused("Follow Up", "7")},
      {"a day beyond the calendar, date simulation off",
       [](KRTUnitGroup& g) { g.GetDateSimParams()->SetSimulatedDateTime(4294967295); }, kIdSimulatedDate, "", ""},
      // Numbers longer than their field takes from the keyboard.
      {"a MAC cache timeout of five digits", [](KRTUnitGroup& g) { g.SetMacCacheTimeout(4000000000u); },
       kIdMacCacheTimeout, "4000000000", ""},
      {"a request timeout of five digits", [](KRTUnitGroup& g) { g.SetRequestTimeout(65535); }, kIdRequestTimeout,
       "65535", ""},
      {"a subnet mask of three digits", [](KRTUnitGroup& g) { g.SetPrefixLength(200); }, kIdSubnetMask, "200",
       "\"200\" is not a valid\n value for \"Subnet Mask\"!"},
      {"a VLAN ID beyond 4095, VLAN off", [](KRTUnitGroup& g) { g.GetVLANSimParams()->SetVlanId(65535); }, kIdVlanId,
       "65535", ""},
      {"a VLAN ID beyond 4095, VLAN on",
       [](KRTUnitGroup& g) {
         g.GetVLANSimParams()->SetActive(true);
         g.GetVLANSimParams()->SetVlanId(65535);
       },
       kIdVlanId, "65535", "\"65535\" is not a valid\n value for \"ID\"!"},
      {"failure times of ten digits",
       [](KRTUnitGroup& g) {
         g.GetFailSimParams()->SetActive(true);
         // Both bounds of the time between failures have ten digits. The control checked is the
         // upper one.
         g.GetFailSimParams()->SetTbfFrom(2000000000);
         g.GetFailSimParams()->SetTbfTo(2100000000);
         g.GetFailSimParams()->SetTtrTo(100000);
       },
       kIdTbfTo, "2100000000", ""},
      {"an NTP root delay of ten digits", [](KRTUnitGroup& g) { g.GetNTPParams()->SetRootDelay(4000000000u); },
       kIdNtpRootDelay, "4000000000", ""},
      {"an MD5 reference ID of eight digits",
       [](KRTUnitGroup& g) {
         g.GetNTPParams()->SetRefIdType(kKRTNTPRefIdMD5);
         g.GetNTPParams()->SetRefId(0x12345678);
       },
       kIdNtpReferenceHash, "12345678", ""},
      {"a fast sync interval of five digits", [](KRTUnitGroup& g) { g.GetNTPParams()->SetFastSyncIntervalMs(65535); },
       kIdNtpFastSyncInterval, "65535", ""},
      {"a security key ID of ten digits",
       [](KRTUnitGroup& g) {
         Ptp(g);
         KRTPTPParams* params = g.GetPTPParams();
         params->SetVersion(0x12);
         params->SetSecurityMechanism(true);
         KRTPTPSecurityKeys keys = params->GetSecurityKeys();
         // keys[0] is the key whose ID field KeyIdField(1) names in this case.
         keys[0].keyId = 4000000000u;
         params->SetSecurityKeys(keys.data());
       },
       KeyIdField(1), "4000000000", ""},
      {"a C37.238 edition the choice does not list",
       [](KRTUnitGroup& g) {
         Ptp(g);
         OnLayerTwo(g);
         g.GetPTPParams()->SetProfile(1);
         g.GetPTPProfileParams()->SetPowerProfileVersion(5);
         // The grandmaster ID gives the checked text field a value to show. The refusal comes from
         // the profile version 5, which the choice does not list.
         g.GetPTPProfileParams()->SetGrandmasterId(0x1234);
       },
       kIdGrandmasterId, "1234", Refused("Profile Version", "5")},
  };
  // Each case adds its group under a fresh ID.
  uint32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KRTUnitGroup* group = AddGroup(id++);
    c.store(*group);
    // The owner is set before the snapshot, so it is part of what must come back unchanged.
    group->SetOwner("Anonymous");
    // After OK, the record must equal this whether OK saved or refused.
    const std::vector<uint8_t> before = Record(group);
    Open(group);
    wxWindow* control = dialog->FindWindow(c.id);
    // The control's type picks the check. A text must show the stored digits, and a choice must
    // have no selection. Any other control is taken as the date picker, whose date must be
    // invalid.
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
      EXPECT_EQ(text->GetValue().utf8_string(), c.shown);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
      EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    } else {
      EXPECT_FALSE(Control<wxDatePickerCtrl>(c.id).GetValue().IsValid());
    }
    EXPECT_EQ(Refusal(), c.refusal);
    EXPECT_EQ(Record(group), before);  // saved as it was, or not at all
    // Destroyed each time so the next case opens a fresh dialog.
    dialog->Destroy();
  }
}

// Once the user picks what the page could not show, OK saves it.
TEST_F(StoredValuesTest, PickingAValueLetsOkSaveIt) {
  // Three unshowable values at once. OK names one per press, in the order interface, DSCP, date,
  // and each pick clears one of them.
  KRTUnitGroup* group = AddGroup(0);
  group->SetInterfaceIndex(99);
  group->SetDSCPClass(7);
  group->GetDateSimParams()->SetActive(true);
  group->GetDateSimParams()->SetSimulatedDateTime(4294967295);
  Open(group);
  EXPECT_EQ(Refusal(), Refused("Network Interface", "99"));
  Pick(kIdNetworkInterface, 1);
  EXPECT_EQ(Refusal(), Refused("DSCP", "7"));
  Pick(kIdDscp, 1);
  EXPECT_EQ(Refusal(), Refused("Simulated Date", "2106-02-07"));
  // Only the day is picked; the stored start's time of day stays.
  Control<wxDatePickerCtrl>(kIdSimulatedDate).SetValue(wxDateTime(1, wxDateTime::Jan, 2100));
  EXPECT_EQ(Refusal(), "");
  EXPECT_EQ(group->GetInterfaceIndex(), 11u);
  EXPECT_EQ(group->GetDSCPClass(), 1);
  EXPECT_EQ(group->GetDSCP(), 0x2E);
  // The result is the picked day plus the stored start's 06:28 (the time SplitUtcStart gives for
  // 4294967295), without its seconds.
  EXPECT_EQ(group->GetDateSimParams()->GetSimulatedDateTime(), 4102444800 + 6 * 3600 + 28 * 60);
}

// The DSCP row shows the one field the stored class has, and none for a
// class the choice cannot show.
TEST_F(StoredValuesTest, TheDscpRowShowsOnlyTheFieldOfItsClass) {
  // Each row holds a stored class and DSCP and says which of the AF, CS and custom fields must
  // show. Class 7 is one the choice cannot show, so it shows none.
  const struct {
    int32_t dscpClass;
    uint8_t dscp;
    bool af, cs, custom;
  } cases[] = {{0, 0x00, false, false, false},
               {3, 0x2E, true, false, false},  // its list without a selection
               {4, 0x10, false, true, false},
               {5, 0x3F, false, false, true},
               {7, 0x00, false, false, false}};
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dscpClass);
    KRTUnitGroup* group = AddGroup(id++);
    group->SetDSCPClass(c.dscpClass);
    group->SetDSCP(c.dscp);
    Open(group);
    // The class choice always shows. At most one value field follows it, and class 3 with an AF
    // value outside its table still shows its list.
    EXPECT_TRUE(Shown(kIdDscp));
    EXPECT_EQ(Shown(kIdDscpAf), c.af);
    EXPECT_EQ(Shown(kIdDscpCs), c.cs);
    EXPECT_EQ(Shown(kIdDscpCustom), c.custom);
    dialog->Destroy();
  }
}
