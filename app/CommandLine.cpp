#include "app/CommandLine.h"

#include <cerrno>
#include <cstring>

#include "app/ProgramVersion.h"

namespace {

constexpr char kEndOfOptions[] = "--";

}  // namespace

CommandLineAction ReadCommandLineAction(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;
    if (argument == "--help" || argument == "-h") return CommandLineAction::kHelp;
    if (argument == "--version" || argument == "-V") return CommandLineAction::kVersion;
  }
  return CommandLineAction::kRun;
}

std::string HelpText() {
  return "Usage: krtrc [--help | --version]\n"
         "KRT Remote Control " KRT_VERSION_TEXT
         ": finds the KRT services (krtd) on the local network and controls them.\n"
         "  -h, --help     print this text and exit\n"
         "  -V, --version  print the version and exit\n"
         "Other arguments are ignored; the toolkit's own options (such as --display) are understood.\n";
}

std::string VersionText() { return "krtrc " KRT_VERSION_TEXT "\n"; }

int PrintText(const std::string& text, std::FILE* out, std::FILE* errors) {
  // The write may only fail at the flush, when the buffer goes out.
  if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out)) return 0;
  const int error = errno;
  std::fprintf(errors, "krtrc: could not write to standard output: %s\n", std::strerror(error));
  return 1;
}

std::string IgnoredArgumentNotes(const std::vector<std::string>& arguments) {
  std::string notes;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    notes += "krtrc: ignoring argument \"" + argument + "\" (see krtrc --help)\n";
  }
  return notes;
}
