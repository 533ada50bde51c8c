/*
 * Checks how file names are matched and completed: an ending becomes a glob matching each letter
 * in either case, a dialog wildcard lists each ending as typed and then caselessly after its
 * description, and a chosen save path gets its ending added unless its last name already has it.
 * The replace question's wording is checked too.
 */
#include <gtest/gtest.h>

#include "common/FileMessages.h"
#include "common/FileWildcard.h"

TEST(FileWildcard, EveryEndingAsTypedThenLetterByLetterInBothCases) {
  EXPECT_EQ(CaselessPattern("krt"), "*.[kK][rR][tT]");
  EXPECT_EQ(CaselessPattern("Ptp1"), "*.[pP][tT][pP]1");
  EXPECT_EQ(FileDialogWildcard("Text (*.txt)", {"txt"}), "Text (*.txt)|*.txt;*.[tT][xX][tT]");
  // Each ending in turn, as typed and then caseless: "a" gives "*.a;*.[aA]", then "b2" gives
  // "*.b2;*.[bB]2", with the digit kept as is.
  EXPECT_EQ(FileDialogWildcard("Two (*.a;*.b2)", {"a", "b2"}), "Two (*.a;*.b2)|*.a;*.[aA];*.b2;*.[bB]2");
}

// The program adds a save's ending itself, in any case, to the name only:
// an ending of a folder or another ending of the name is no ending of the
// file.
TEST(FileWildcard, ASaveGivesItsFileItsEnding) {
  const struct {
    const char* chosen;
    const char* ending;
    const char* written;
  } cases[] = {
      {"/tmp/x/many200", "krt", "/tmp/x/many200.krt"},
      {"/tmp/x/many200.krt", "krt", "/tmp/x/many200.krt"},
      {"/tmp/x/MANY200.KRT", "krt", "/tmp/x/MANY200.KRT"},
      {"/tmp/x/many200.Krt", "krt", "/tmp/x/many200.Krt"},
      {"/tmp/x/many200.krtu", "krt", "/tmp/x/many200.krtu.krt"},
      {"/tmp/x.krt/many200", "krt", "/tmp/x.krt/many200.krt"},
      {"/tmp/x/krt", "krt", "/tmp/x/krt.krt"},
      {"/tmp/x/stats.txt", "txt", "/tmp/x/stats.txt"},
      {"/tmp/x/stats", "txt", "/tmp/x/stats.txt"},
      {"/tmp/x/stats.krt", "txt", "/tmp/x/stats.krt.txt"},
      {"/home/lab/users.krtu", "krtu", "/home/lab/users.krtu"},
      {"/home/lab/USERS.KRTU", "krtu", "/home/lab/USERS.KRTU"},
      {"/home/lab/users", "krtu", "/home/lab/users.krtu"},
      {"/home/lab/users.txt", "krtu", "/home/lab/users.txt.krtu"},
      {"/home/lab.krtu/users", "krtu", "/home/lab.krtu/users.krtu"},
      {"users", "krtu", "users.krtu"},
  };
  for (const auto& c : cases) {
    const SaveTarget target = SaveTargetOf(c.chosen, c.ending);
    EXPECT_EQ(target.path, c.written) << c.chosen;
    // A target counts as completed exactly when its path differs from the chosen one, as "users"
    // becoming "users.krtu" does.
    EXPECT_EQ(target.completed, target.path != c.chosen) << c.chosen;
  }
  EXPECT_EQ(ReplaceFileQuestion("/home/lab/users.krtu"),
            "'/home/lab/users.krtu'\nalready exists.\nDo you want to replace it?");
}
