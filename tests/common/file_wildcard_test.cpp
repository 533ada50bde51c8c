#include <gtest/gtest.h>

#include "common/FileWildcard.h"

TEST(FileWildcard, EveryEndingAsTypedThenLetterByLetterInBothCases) {
  EXPECT_EQ(CaselessPattern("krt"), "*.[kK][rR][tT]");
  EXPECT_EQ(CaselessPattern("Ptp1"), "*.[pP][tT][pP]1");
  EXPECT_EQ(FileDialogWildcard("Text (*.txt)", {"txt"}), "Text (*.txt)|*.txt;*.[tT][xX][tT]");
  EXPECT_EQ(FileDialogWildcard("Two (*.a;*.b2)", {"a", "b2"}), "Two (*.a;*.b2)|*.a;*.[aA];*.b2;*.[bB]2");
}
