// The table of the editor's filtered fields: one row per field, the filters
// in the numbers the pages use them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editor/UnitGroupFieldTable.h"

namespace {

// FindFilteredField must return the table's own entry, the same address as in kFilteredFields, so
// a caller can compare pointers; an id seen twice fails the set insert and is reported by its
// number.
TEST(FieldTable, EachFieldOnceWithinTheEditorsIds) {
  std::set<int> ids;
  for (const FilteredField& field : kFilteredFields) {
    EXPECT_TRUE(ids.insert(field.id).second) << field.id;
    EXPECT_GT(field.id, 22100);
    EXPECT_LT(field.id, 23000);
    EXPECT_EQ(FindFilteredField(field.id), &field);
  }
  EXPECT_EQ(FindFilteredField(22102), nullptr);  // the group name takes any text
  EXPECT_EQ(FindFilteredField(22109), nullptr);  // a display
}

TEST(FieldTable, FiltersInTheirNumbers) {
  std::map<InputFilter, int> counts;
  // Each filter's counter starts at zero in the map, so a filter with no field at all reads 0 and
  // fails its expectation instead of being skipped.
  for (const FilteredField& field : kFilteredFields) ++counts[field.filter];
  // The counts below add up to 78 fields: 29 + 12 + 10 + 7 + 6 + 6 + 4 + 2 + 1 + 1.
  EXPECT_EQ(counts[InputFilter::Digits], 29);  // three of them before a range display
  EXPECT_EQ(counts[InputFilter::UInt8], 12);
  EXPECT_EQ(counts[InputFilter::HexDigits], 10);
  EXPECT_EQ(counts[InputFilter::IPv4], 7);
  EXPECT_EQ(counts[InputFilter::IPv6], 6);
  EXPECT_EQ(counts[InputFilter::Mac], 6);
  EXPECT_EQ(counts[InputFilter::UInt16], 4);
  EXPECT_EQ(counts[InputFilter::Percent], 2);
  EXPECT_EQ(counts[InputFilter::Int16], 1);
  EXPECT_EQ(counts[InputFilter::NumberList], 1);
}

TEST(FieldTable, RangeDisplaysFollowTheirFilters) {
  const struct {
    int id;
    InputFilter filter;
    int maxLength;
    FieldKeyAction action;
  } rows[] = {
      {22103, InputFilter::Digits, 7, FieldKeyAction::SimulatedUnits},
      {22108, InputFilter::Mac, 17, FieldKeyAction::MacRange},
      {22110, InputFilter::IPv4, 15, FieldKeyAction::IPv4Range},
      {22111, InputFilter::IPv6, 37, FieldKeyAction::IPv6Range},
      {22114, InputFilter::Digits, 2, FieldKeyAction::SubnetMask},
      {22115, InputFilter::Digits, 3, FieldKeyAction::NetworkPrefix},
      // The four security keys: hexadecimal, laid out in the page's lines.
      {22904, InputFilter::HexDigits, 0, FieldKeyAction::KeyLines},
      {22908, InputFilter::HexDigits, 0, FieldKeyAction::KeyLines},
      {22912, InputFilter::HexDigits, 0, FieldKeyAction::KeyLines},
      {22916, InputFilter::HexDigits, 0, FieldKeyAction::KeyLines},
  };
  // ASSERT_NE ends the test at a missing id, so the lines after it never dereference a null field.
  for (const auto& row : rows) {
    const FilteredField* field = FindFilteredField(row.id);
    ASSERT_NE(field, nullptr) << row.id;
    EXPECT_EQ(field->filter, row.filter) << row.id;
    EXPECT_EQ(field->maxLength, row.maxLength) << row.id;
    EXPECT_EQ(field->action, row.action) << row.id;
  }
  int others = 0;
  // A bool adds 1 to the sum for each field whose action is plain Filter.
  for (const FilteredField& field : kFilteredFields) others += field.action == FieldKeyAction::Filter;
  // 68 plain-Filter fields plus the ten rows listed above make 78, the same total as the filter
  // counts in FiltersInTheirNumbers.
  EXPECT_EQ(others, 68);
}

}  // namespace
