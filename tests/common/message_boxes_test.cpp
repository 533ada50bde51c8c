#include <gtest/gtest.h>

#include "common/MessageBoxes.h"

TEST(MessageBoxes, FieldsAreNamedByTheirLabelLessATrailingColon) {
  EXPECT_EQ(FieldName("ID:"), "ID");
  EXPECT_EQ(FieldName("Max. Utilization"), "Max. Utilization");
  EXPECT_EQ(FieldName(""), "");
  EXPECT_EQ(InvalidValueText("4096", "ID:"), "\"4096\" is not a valid\n value for \"ID\"!");
  EXPECT_EQ(EqualValuesText("Key #1 ID:", "Key #2 ID:"), "\"Key #1 ID\" and \"Key #2 ID\"\nmay not be equal!");
}
