/*
 * Tests the value layer of the PTP Security page. PtpSecurityPageFrom turns stored parameters into
 * form texts and items. CheckPtpSecurity checks those texts in a fixed order and returns the first
 * refusal. SavePtpSecurity writes the form back, and ReadKeyPerMessageType spreads the eight
 * message-type choices over the sixteen-entry key table. Checking and saving look at the page only
 * for version 0x12 with the mechanism on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/PtpSecurityValues.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"

namespace ptp_security_values_test {
namespace {

// These are the version bytes as the parameters store them.
constexpr uint8_t kPTPv2 = 2, kPTPv21 = 0x12;

// Four different keys of 64 digits and IDs 1 to 4.
PtpSecurityForm ValidForm() {
  PtpSecurityForm form;
  form.securityParameterPointer = "7";
  for (int i = 0; i < 4; ++i) {
    form.keyIds[i] = std::to_string(i + 1);
    form.keys[i] = std::string(64, char('a' + i));
  }
  // Item 0 is None and item n stands for key index n-1, as the loader test shows for Announce and
  // Sync.
  form.messageTypes = {1, 2, 3, 4, 4, 4, 0, 0};
  return form;
}

// Flattens a refusal into one comparable string: label and value for an invalid value, otherwise
// title and text, and empty when nothing is refused.
std::string Describe(const std::optional<FormFailure>& refusal) {
  if (!refusal) return "";
  if (refusal->kind == FailureKind::kInvalidValue) return "invalid " + refusal->label + " " + refusal->value;
  return refusal->title + " " + refusal->text;
}

KRTRef<KRTPTPParams> NewParams() { return KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams()); }

// Keeps only the selected item of each of the eight message-type rows.
std::array<int, 8> Items(const PtpSecurityForm& form) {
  std::array<int, 8> items{};
  for (size_t c = 0; c < items.size(); ++c) items[c] = form.messageTypes[c].item;
  return items;
}

}  // namespace

TEST(PtpSecurityValues, LoaderShowsTheGroupsValues) {
  auto params = NewParams();
  KRTPTPSecurityKeys keys{};
  for (int i = 0; i < 4; ++i) {
    // IDs 0xFFFFFFF0 to 0xFFFFFFF3 are stored in an int32 but shown unsigned, from 4294967280 up.
    keys[i].keyId = int32_t(0xFFFFFFF0u + uint32_t(i));
    // Byte b of key i is 0xA0 + b + i, so key 0 starts a0a1 and key 3 ends c0c1c2.
    for (int b = 0; b < 32; ++b) keys[i].key[b] = uint8_t(0xA0 + b + i);
  }
  params->SetSecurityKeys(keys.data());
  params->SetSecurityParameterPointer(200);
  KRTPTPKeyPerMessageType table;
  table.fill(kKRTPTPNoKey);
  table[0xB] = 0xFF;  // Announce: "None"
  table[0x0] = 2;     // Sync: "Key #3"
  table[0x8] = 7;     // Follow Up: no such key, no selection
  table[0x1] = 0;     // the delay pair differs: entry 1 shows
  table[0x2] = 3;
  table[0x9] = 3;
  table[0x3] = 1;
  table[0xA] = 4;
  table[0xC] = 1;
  table[0xD] = 0x80;
  params->SetKeyPerMessageType(table.data());
  params->SetSecurityAllowCorrectionChange(false);
  params->SetSecurityDiscardNonCompliant(true);

  const PtpSecurityForm form = PtpSecurityPageFrom(*params);
  EXPECT_EQ(form.securityParameterPointer, "200");
  EXPECT_EQ(form.keyIds[0], "4294967280");
  EXPECT_EQ(form.keyIds[3], "4294967283");
  EXPECT_EQ(form.keys[0].substr(0, 8), "a0a1a2a3");
  EXPECT_EQ(form.keys[3].substr(56), "bfc0c1c2");
  EXPECT_EQ(form.keys[3].size(), 64u);
  // Sync's 2 gives item 3. The 0x1/0x2 pair shows 0x1's 0 as item 1, and the 0x3/0x9 pair shows
  // 0x9's 3 as item 4. The values 7, 4 and 0x80 name no key and leave -1.
  const std::array<int, 8> selections = {0, 3, -1, 1, 4, -1, 2, -1};
  EXPECT_EQ(Items(form), selections);
  // An entry the choice cannot show is named by its number.
  EXPECT_EQ(form.messageTypes[2].storedText, "7");
  EXPECT_EQ(form.messageTypes[7].storedText, "128");
  EXPECT_FALSE(form.allowCorrectionChange);
  EXPECT_TRUE(form.discardNonCompliant);
}

TEST(PtpSecurityValues, NewGroupShowsTheModelDefaults) {
  const PtpSecurityForm form = PtpSecurityPageFrom(*NewParams());
  EXPECT_EQ(form.securityParameterPointer, "0");
  EXPECT_EQ(form.keyIds, (std::array<std::string, 4>{"1", "2", "3", "4"}));
  // A new parameter set gives Announce key index 0, Sync 1, Follow Up 2, the next three rows index
  // 3 and the last two None.
  const std::array<int, 8> selections = {1, 2, 3, 4, 4, 4, 0, 0};
  EXPECT_EQ(Items(form), selections);
  EXPECT_TRUE(form.allowCorrectionChange);
  EXPECT_FALSE(form.discardNonCompliant);
}

TEST(PtpSecurityValues, TableReadFromTheChoices) {
  KRTPTPKeyPerMessageType stored;
  for (int i = 0; i < 16; ++i) stored[i] = uint8_t(i);  // none of these survives where a choice writes
  // "Key #2" for "(Peer) Delay Request:" writes both delay requests.
  KRTPTPKeyPerMessageType table = ReadKeyPerMessageType({1, 2, 3, 2, 0, 4, 0, 0}, stored);
  // Entries 0x4 to 0x7, 0xE and 0xF belong to no choice and come out 0xFF whatever was stored. The
  // fifth choice's None clears both 0x3 and 0x9.
  const KRTPTPKeyPerMessageType expected = {1, 1,    1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            2, 0xFF, 3, 0,    0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(table, expected);
  // A choice left without a selection keeps both of its stored entries.
  stored[0x1] = 0;
  stored[0x2] = 3;
  table = ReadKeyPerMessageType({1, 2, 3, -1, 0, 4, 0, 0}, stored);
  EXPECT_EQ(table[0x1], 0);
  EXPECT_EQ(table[0x2], 3);
  // Entries that no choice covers are still overwritten with 0xFF.
  EXPECT_EQ(table[0x4], 0xFF);
  EXPECT_EQ(table[0xF], 0xFF);
}

TEST(PtpSecurityValues, KeyTextsAndTheirOrder) {
  struct Row {
    const char* name;
    void (*change)(PtpSecurityForm&);
    const char* refusal;
  };
  // Each row changes a valid form in one way. The refusals show the check order: key texts before
  // key IDs, equal pairs before the SSP, and the SSP before the message types. Among the pairs the
  // lowest pair comes first, and a pair's IDs come before its keys.
  const Row rows[] = {
      {"valid", [](PtpSecurityForm&) {}, ""},
      {"upper-case digits", [](PtpSecurityForm& f) { f.keys[0] = std::string(64, 'F'); }, ""},
      {"an empty key", [](PtpSecurityForm& f) { f.keys[1].clear(); }, "invalid Key #2: "},
      {"63 digits", [](PtpSecurityForm& f) { f.keys[2].resize(63); },
       "invalid Key #3: ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"},
      {"65 digits", [](PtpSecurityForm& f) { f.keys[3] += "d"; },
       "invalid Key #4: ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"},
      {"a digit that is not hexadecimal", [](PtpSecurityForm& f) { f.keys[0][10] = 'g'; },
       "invalid Key #1: aaaaaaaaaagaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"key texts before key IDs",
       [](PtpSecurityForm& f) {
         // 4294967296 is 2^32, one past the largest 32-bit ID, yet the broken key text below is
         // reported instead.
         f.keyIds[0] = "4294967296";
         f.keys[3] = "0";
       },
       "invalid Key #4: 0"},
      {"a key ID beyond 32 bits", [](PtpSecurityForm& f) { f.keyIds[1] = "4294967296"; },
       "invalid Key #2 ID: 4294967296"},
      {"the largest key ID", [](PtpSecurityForm& f) { f.keyIds[1] = "4294967295"; }, ""},
      {"equal IDs name the lower key first", [](PtpSecurityForm& f) { f.keyIds[3] = "2"; },
       "Error Key #2 ID and Key #4 ID may not be equal!"},
      {"equal keys", [](PtpSecurityForm& f) { f.keys[2] = f.keys[0]; }, "Error Key #1 and Key #3 may not be equal!"},
      {"keys equal whatever their case", [](PtpSecurityForm& f) { f.keys[1] = std::string(64, 'A'); },
       "Error Key #1 and Key #2 may not be equal!"},
      {"IDs before keys of the same pair",
       [](PtpSecurityForm& f) {
         f.keyIds[1] = "1";
         f.keys[1] = f.keys[0];
       },
       "Error Key #1 ID and Key #2 ID may not be equal!"},
      {"an earlier pair first",
       [](PtpSecurityForm& f) {
         // Keys 3 and 4 now share ID 3, but the equal keys of pair 1 and 2 are reported.
         f.keyIds[3] = "3";
         f.keys[1] = f.keys[0];
       },
       "Error Key #1 and Key #2 may not be equal!"},
      {"empty IDs are equal IDs",
       [](PtpSecurityForm& f) {
         // Empty IDs are not refused on their own, and two of them compare equal.
         f.keyIds[0].clear();
         f.keyIds[1].clear();
       },
       "Error Key #1 ID and Key #2 ID may not be equal!"},
      {"SSP 256", [](PtpSecurityForm& f) { f.securityParameterPointer = "256"; },
       "invalid Security Parameter Pointer (SSP): 256"},
      {"SSP after the pairs",
       [](PtpSecurityForm& f) {
         f.securityParameterPointer = "256";
         f.keyIds[1] = "1";
       },
       "Error Key #1 ID and Key #2 ID may not be equal!"},
      {"an empty SSP is 0", [](PtpSecurityForm& f) { f.securityParameterPointer.clear(); }, ""},
      {"a stored entry no choice item shows",
       [](PtpSecurityForm& f) {
         // A row without a selection whose stored entry names no key is refused with that number.
         f.messageTypes[2] = {-1, "7"};
       },
       "invalid Follow Up: 7"},
      {"the message types after the SSP",
       [](PtpSecurityForm& f) {
         f.messageTypes[0] = {-1, "128"};
         f.securityParameterPointer = "256";
       },
       "invalid Security Parameter Pointer (SSP): 256"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PtpSecurityForm form = ValidForm();
    row.change(form);
    // For PTPv2 or with the mechanism off, the same form must pass unchecked.
    EXPECT_EQ(Describe(CheckPtpSecurity(kPTPv21, true, form).refusal), row.refusal);
    // PTPv2, or the security mechanism off: the page is not looked at.
    EXPECT_EQ(Describe(CheckPtpSecurity(kPTPv2, true, form).refusal), "");
    EXPECT_EQ(Describe(CheckPtpSecurity(kPTPv21, false, form).refusal), "");
  }
}

TEST(PtpSecurityValues, CheckedValuesAndSave) {
  PtpSecurityForm form = ValidForm();
  form.keyIds[3] = "4294967295";
  // Upper-case digits are accepted, and each byte takes two digits, so key[0] is 0x01 and key[7]
  // is 0xEF.
  form.keys[1] = "0123456789ABCDEF" + std::string(48, '0');
  form.messageTypes = {2, 0, 3, 1, 1, 0, 4, 3};
  form.allowCorrectionChange = false;
  form.discardNonCompliant = true;
  const PtpSecurityCheck check = CheckPtpSecurity(kPTPv21, true, form);
  ASSERT_FALSE(check.refusal);

  auto params = NewParams();
  const KRTPTPSecurityKeys before = params->GetSecurityKeys();
  // Neither PTPv2 nor the mechanism off writes anything, so the keys and the message table keep
  // their defaults.
  SavePtpSecurity(*params, kPTPv2, true, form);
  SavePtpSecurity(*params, kPTPv21, false, form);
  EXPECT_EQ(std::memcmp(params->GetSecurityKeys().data(), before.data(), sizeof before), 0);
  EXPECT_EQ(params->GetKeyPerMessageType(), KRTPTPKeyPerMessageDefault);

  SavePtpSecurity(*params, kPTPv21, true, form);
  const KRTPTPSecurityKeys keys = params->GetSecurityKeys();
  EXPECT_EQ(params->GetSecurityParameterPointer(), 7);
  EXPECT_EQ(uint32_t(keys[3].keyId), 0xFFFFFFFFu);
  EXPECT_EQ(keys[1].key[0], 0x01);
  EXPECT_EQ(keys[1].key[7], 0xEF);
  EXPECT_EQ(keys[1].key[31], 0x00);
  const KRTPTPKeyPerMessageType table = params->GetKeyPerMessageType();
  // Announce's item 2 stores key index 1, Sync's item 0 stores 0xFF, and item 1 of the two pair
  // rows writes 0 to 0x2 and 0x3.
  EXPECT_EQ(table[0xB], 1);
  EXPECT_EQ(table[0x0], 0xFF);
  EXPECT_EQ(table[0x8], 2);
  EXPECT_EQ(table[0x2], 0);
  EXPECT_EQ(table[0x3], 0);
  EXPECT_EQ(table[0xD], 2);
  EXPECT_FALSE(params->GetSecurityAllowCorrectionChange());
  EXPECT_TRUE(params->GetSecurityDiscardNonCompliant());
  // What was saved loads back as it was entered.
  const PtpSecurityForm loaded = PtpSecurityPageFrom(*params);
  // Key digits load back in lower case.
  EXPECT_EQ(loaded.keys[1], "0123456789abcdef" + std::string(48, '0'));
  EXPECT_EQ(loaded.keyIds[3], "4294967295");
}

TEST(PtpSecurityValues, NewKeysAreRandomLowerCaseDigits) {
  const std::string first = NewPtpKeyText(), second = NewPtpKeyText();
  EXPECT_EQ(first.size(), 64u);
  // The text has sixty-four digits, all lower-case hex.
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
  // A generated key is accepted by ReadPtpKeyText.
  EXPECT_TRUE(ReadPtpKeyText(first));
}
}  // namespace ptp_security_values_test
