#pragma once
// The program takes no arguments but two that print and end it before any
// window opens (and before the link binds its ports), and the toolkit's own
// (--display), which the toolkit takes. Any other argument, wherever it
// stands, ends it before the toolkit starts, named on stderr: without a
// display the toolkit would fail first, naming none; and a help or version
// printed past a mistyped option would pass in a script as that option's
// success.
#include <cstdio>
#include <string>
#include <vector>

enum class CommandLineAction {
  kRun,
  kHelp,
  kVersion,
  kRefuse,  // name what UnknownArgumentNotes names, end with kBadArgumentsStatus
};

// Any argument the program does not take refuses the run, before --help
// or after it; else the first of --help (-h) and --version (-V) decides;
// without either the program runs. "--" ends the options: what follows it
// is no option, and, since the program takes no operands, refused.
CommandLineAction ReadCommandLineAction(const std::vector<std::string>& arguments);
std::string HelpText();
std::string VersionText();

// Writes `text` to `out` and flushes it; 0, or, when the write failed (a
// full disk, a closed pipe), 1 with the reason on `errors`, so that a
// script sees that nothing was printed.
int PrintText(const std::string& text, std::FILE* out, std::FILE* errors);

// The exit status of a run refused for its arguments.
constexpr int kBadArgumentsStatus = 2;

// One line for each argument the program does not take: all of them but the
// first "--", which only ends the options, and, before it, --help, --version
// (-h, -V) and the toolkit's options with their values; a toolkit option
// without its value is named too. "" when there is none. An argument longer
// than 200 characters is shown cut, with a word that it was.
std::string UnknownArgumentNotes(const std::vector<std::string>& arguments);
