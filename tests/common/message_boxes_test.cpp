#include <gtest/gtest.h>

#include <wx/defs.h>

#include "common/MessageBoxes.h"

TEST(MessageBoxes, FieldsAreNamedByTheirLabelLessATrailingColon) {
  EXPECT_EQ(FieldName("ID:"), "ID");
  EXPECT_EQ(FieldName("Max. Utilization"), "Max. Utilization");
  EXPECT_EQ(FieldName(""), "");
  EXPECT_EQ(InvalidValueText("4096", "ID:"), "\"4096\" is not a valid\n value for \"ID\"!");
  EXPECT_EQ(EqualValuesText("Key #1 ID:", "Key #2 ID:"), "\"Key #1 ID\" and \"Key #2 ID\"\nmay not be equal!");
}

// Escape and the close box never answer Yes: they give Cancel where the box
// has it, No on a question, OK on a box that only tells.
TEST(MessageBoxes, EscapeAndTheCloseBoxAnswerNoOrCancel) {
  const struct {
    long style;
    int answer;
  } cases[] = {
      {wxYES_NO | wxICON_QUESTION, wxID_NO},
      {wxYES_NO | wxYES_DEFAULT | wxICON_EXCLAMATION, wxID_NO},
      {wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, wxID_NO},
      {wxYES_NO | wxCANCEL, wxID_CANCEL},
      {wxOK | wxCANCEL, wxID_CANCEL},
      {wxOK | wxICON_ERROR, wxID_OK},
      {wxOK | wxICON_INFORMATION | wxCENTRE, wxID_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(CloseAnswer(c.style), c.answer) << std::hex << c.style;
}
