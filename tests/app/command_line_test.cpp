// What the program does with its arguments before any window opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RecordKeyNotes.h"
#include "app/ServiceVersion.h"

namespace {

// An argument the program does not take refuses the run wherever it
// stands, before or after --help or --version; without one, the first of
// those two decides, and without either the program runs.
TEST(CommandLine, AnUnknownArgumentRefusesElseHelpOrVersionDecides) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
  };
  const Case cases[] = {
      {{}, CommandLineAction::kRun},
      {{"--version"}, CommandLineAction::kVersion},
      {{"-V"}, CommandLineAction::kVersion},
      {{"--help"}, CommandLineAction::kHelp},
      {{"-h"}, CommandLineAction::kHelp},
      {{"--version", "--help"}, CommandLineAction::kVersion},
      {{"-h", "-V"}, CommandLineAction::kHelp},
      {{"-V", "--"}, CommandLineAction::kVersion},
      {{"--"}, CommandLineAction::kRun},
      {{"--display", ":1", "--help"}, CommandLineAction::kHelp},
      {{"--class=Krt", "--display", ":1"}, CommandLineAction::kRun},
      {{"extra", "--version"}, CommandLineAction::kRefuse},
      {{"--bogus", "--help"}, CommandLineAction::kRefuse},
      {{"--help", "--bogus"}, CommandLineAction::kRefuse},
      {{"-h", "extra"}, CommandLineAction::kRefuse},
      {{"-V", "--bogus"}, CommandLineAction::kRefuse},
      {{"--version", "extra"}, CommandLineAction::kRefuse},
      {{"--help", "--display"}, CommandLineAction::kRefuse},  // a toolkit option without its value
      // No option after "--", and no operand taken.
      {{"--", "--help"}, CommandLineAction::kRefuse},
      {{"--help", "--", "extra"}, CommandLineAction::kRefuse},
      {{"x", "--", "-V", "--version"}, CommandLineAction::kRefuse},
      {{"-v", "-H", "--versions", "version", "--help=1", "-hV"}, CommandLineAction::kRefuse},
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
  EXPECT_NE(HelpText().find("-h, --help"), std::string::npos);
  EXPECT_NE(HelpText().find("-V, --version"), std::string::npos);
  EXPECT_NE(HelpText().find("\n      --         end the options: no argument after it is read as one\n"),
            std::string::npos);
}

// The manual page's SYNOPSIS as man shows it: a line's words, which .RB
// joins (a quoted blank stays), and the lines joined by a blank.
std::string ManualPageSynopsis() {
  const char* tests = std::getenv("KRT_TEST_SOURCE_DIR");
  std::ifstream in(std::string(tests ? tests : "tests") + "/../docs/krtrc.1.in");
  std::string line;
  std::string synopsis;
  bool inSynopsis = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) {
      if (inSynopsis) break;
      inSynopsis = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inSynopsis || line.find(' ') == std::string::npos) continue;
    const bool joined = line.rfind(".RB ", 0) == 0;
    std::string text;
    bool quoted = false;
    for (size_t i = line.find(' ') + 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"')
        quoted = !quoted;
      else if (c != '\\' && (c != ' ' || quoted || !joined))
        text += c;  // a backslash only escapes the minus after it
    }
    synopsis += (synopsis.empty() ? "" : " ") + text;
  }
  return synopsis;
}

// `man krtrc` and --help give the same usage.
TEST(CommandLine, TheUsageLineIsTheManualPagesSynopsis) {
  const std::string help = HelpText();
  EXPECT_EQ(help.substr(0, help.find('\n')), "Usage: " + ManualPageSynopsis());
}

// Every argument is named as unknown but the "--" that ends the options and,
// before it, --help, --version and the toolkit's options with their values;
// after it nothing is an option.
TEST(CommandLine, UnknownArgumentsAreNamed) {
  const auto unknown = [](const char* argument) {
    return "krtrc: unknown argument \"" + std::string(argument) + "\" (see krtrc --help)\n";
  };
  const struct {
    std::vector<std::string> arguments;
    std::string notes;
  } cases[] = {
      {{}, ""},
      {{"--bogus"}, unknown("--bogus")},
      {{"--verbose", "--", "--", "-h"}, unknown("--verbose") + unknown("--") + unknown("-h")},
      {{"--display", ":1", "--display=:2", "--name", "krtrc", "--class=Krt", "--g-fatal-warnings", "--gtk-module", "m",
        "--gtk-debug=all", "--gdk-no-debug", "x", "--"},
       ""},
      // The value goes with its option, whatever it reads.
      {{"--display", "--bogus"}, ""},
      {{"--display", ":1", "file"}, unknown("file")},
      {{"--", "--display", ":1"}, unknown("--display") + unknown(":1")},
      {{"--displays", "-display", "--DISPLAY", "--g-fatal-warnings=1"},
       unknown("--displays") + unknown("-display") + unknown("--DISPLAY") + unknown("--g-fatal-warnings=1")},
      {{"--bogus", "--display"}, unknown("--bogus") + "krtrc: option \"--display\" needs a value\n"},
      // Only the argument not known, not the --help or --version beside it.
      {{"-h", "--version", "extra", "-V", "--help"}, unknown("extra")},
      {{"--help", "--", "--help"}, unknown("--help")},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(UnknownArgumentNotes(c.arguments), c.notes) << shown;
  }
}

// An argument is shown whole up to 200 characters, else cut there with a
// word that it was; a character of several bytes counts once and is never
// split.
TEST(CommandLine, ALongUnknownArgumentIsCut) {
  const std::string e = "\xC3\xA9";  // é
  std::string twoHundredEs;
  for (int i = 0; i < 200; ++i) twoHundredEs += e;
  const std::string cut = " (cut to its first 200 characters)";
  const struct {
    std::string argument;
    std::string shown;
  } cases[] = {
      {std::string(200, 'a'), "\"" + std::string(200, 'a') + "\""},
      {std::string(201, 'a'), "\"" + std::string(200, 'a') + "\"" + cut},
      {std::string(100000, 'a'), "\"" + std::string(200, 'a') + "\"" + cut},
      {twoHundredEs, "\"" + twoHundredEs + "\""},
      {twoHundredEs + "x", "\"" + twoHundredEs + "\"" + cut},
      {std::string(199, 'a') + e + e, "\"" + std::string(199, 'a') + e + "\"" + cut},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnknownArgumentNotes({c.argument}), "krtrc: unknown argument " + c.shown + " (see krtrc --help)\n")
        << c.argument.size() << " bytes";
  }
}

// A text that cannot be written (a full disk) ends the program with 1 and a
// word on stderr, not with success.
TEST(CommandLine, AFailedWriteIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(PrintText(VersionText(), full, errors), 1);
  std::fclose(full);
  std::rewind(errors);
  char said[200] = {};
  std::fread(said, 1, sizeof said - 1, errors);
  EXPECT_EQ(std::string(said), "krtrc: could not write to standard output: No space left on device\n");

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(PrintText("text\n", out, errors), 0);
  std::rewind(out);
  char written[16] = {};
  std::fread(written, 1, sizeof written - 1, out);
  EXPECT_EQ(std::string(written), "text\n");
  std::fclose(out);
  std::fclose(errors);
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
