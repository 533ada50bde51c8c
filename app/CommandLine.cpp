#include "app/CommandLine.h"

#include "app/ProgramVersion.h"

CommandLineAction ReadCommandLineAction(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") return CommandLineAction::kHelp;
    if (argument == "--version") return CommandLineAction::kVersion;
  }
  return CommandLineAction::kRun;
}

std::string HelpText() {
  return "Usage: krtrc [--help | --version]\n"
         "KRT Remote Control " KRT_VERSION_TEXT
         ": finds the KRT services (krtd) on the local network and controls them.\n"
         "  --help     print this text and exit\n"
         "  --version  print the version and exit\n"
         "Other arguments are ignored; the toolkit's own options (such as --display) are understood.\n";
}

std::string VersionText() { return "krtrc " KRT_VERSION_TEXT "\n"; }

std::string IgnoredArgumentNote(const std::string& argument) {
  return "krtrc: ignoring argument \"" + argument + "\" (see krtrc --help)\n";
}
