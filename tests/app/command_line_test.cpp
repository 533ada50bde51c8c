// What the program does with its arguments before any window opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RecordKeyNotes.h"
#include "app/ServiceVersion.h"

namespace {

TEST(CommandLine, HelpAndVersionEndTheProgramAnythingElseRunsIt) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
  };
  const Case cases[] = {
      {{}, CommandLineAction::kRun},
      {{"--version"}, CommandLineAction::kVersion},
      {{"--help"}, CommandLineAction::kHelp},
      {{"extra", "--version"}, CommandLineAction::kVersion},
      {{"--version", "--help"}, CommandLineAction::kVersion},
      {{"--help", "--version"}, CommandLineAction::kHelp},
      {{"-h", "-v", "--versions", "version", "--help=1"}, CommandLineAction::kRun},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(ReadCommandLineAction(c.arguments), c.action) << shown;
  }
}

// The window's header and --version show the same version.
TEST(CommandLine, VersionIsTheOneTheWindowShows) {
  std::string shown = FormatProgramVersion();
  shown.pop_back();  // its blank before the empty suffix
  EXPECT_EQ(VersionText(), "krtrc " + shown + "\n");
  EXPECT_NE(HelpText().find(shown), std::string::npos);
  EXPECT_EQ(IgnoredArgumentNote("--verbose"), "krtrc: ignoring argument \"--verbose\" (see krtrc --help)\n");
}

TEST(RecordKeyNotes, SaidOnlyForAFileThatIsIgnored) {
  EXPECT_EQ(RecordKeyStartNote("/h/record.key", ""), "");
  EXPECT_EQ(RecordKeyLoginNote(""), "");
  EXPECT_EQ(RecordKeyStartNote("/h/record.key", "it is a symbolic link"),
            "krtrc: /h/record.key is ignored: it is a symbolic link; user records use the built-in key\n");
  EXPECT_EQ(RecordKeyLoginNote("it is a symbolic link"),
            "\n\nrecord.key is ignored: it is a symbolic link.\n"
            "User records use the built-in key, which must match the service's.");
}

}  // namespace
