#include "app/CommandLine.h"

#include <cerrno>
#include <cstring>

#include "app/ProgramVersion.h"
#include "model/Utf8Text.h"

namespace {

constexpr char kEndOfOptions[] = "--";

// A long argument (a pasted file, a runaway script) would fill the terminal.
constexpr size_t kShownArgumentCharacters = 200;

// The toolkit's (GTK's and GDK's) options, each with its value, as
// "--display :1" or "--display=:1". The debugging ones are taken only by a
// toolkit built for debugging; others leave them to the program, which lets
// them pass.
struct ToolkitOption {
  const char* name;
  bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"--display", true},           {"--class", true},     {"--name", true},         {"--gtk-module", true},
    {"--g-fatal-warnings", false}, {"--gtk-debug", true}, {"--gtk-no-debug", true}, {"--gdk-debug", true},
    {"--gdk-no-debug", true},
};

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }
bool IsVersion(const std::string& argument) { return argument == "--version" || argument == "-V"; }
bool IsHelpOrVersion(const std::string& argument) { return IsHelp(argument) || IsVersion(argument); }

const ToolkitOption* FindToolkitOption(const std::string& argument) {
  for (const ToolkitOption& option : kToolkitOptions) {
    const std::string name = option.name;
    if (argument == name) return &option;
    if (option.takesValue && argument.compare(0, name.size() + 1, name + "=") == 0) return &option;
  }
  return nullptr;
}

// The argument as its note shows it: whole, or its first characters and a
// word that it was cut.
std::string ShownArgument(const std::string& argument) {
  const std::string shown = CutUtf8ToCharacters(argument, kShownArgumentCharacters);
  if (shown.size() == argument.size()) return "\"" + argument + "\"";
  return "\"" + shown + "\" (cut to its first " + std::to_string(kShownArgumentCharacters) + " characters)";
}

}  // namespace

CommandLineAction ReadCommandLineAction(const std::vector<std::string>& arguments) {
  if (!UnknownArgumentNotes(arguments).empty()) return CommandLineAction::kRefuse;
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;
    if (IsHelp(argument)) return CommandLineAction::kHelp;
    if (IsVersion(argument)) return CommandLineAction::kVersion;
  }
  return CommandLineAction::kRun;
}

std::string HelpText() {
  return "Usage: krtrc [-h | --help | -V | --version] [--]\n"
         "KRT Remote Control " KRT_VERSION_TEXT
         ": finds the KRT services (krtd) on the local network and controls them.\n"
         "  -h, --help     print this text and exit\n"
         "  -V, --version  print the version and exit\n"
         "      --         end the options: no argument after it is read as one\n"
         "The toolkit's own options (such as --display) are understood; any other argument is refused,\n"
         "even beside --help or --version: it is named and the program exits with status 2.\n";
}

std::string VersionText() { return "krtrc " KRT_VERSION_TEXT "\n"; }

int PrintText(const std::string& text, std::FILE* out, std::FILE* errors) {
  // The write may only fail at the flush, when the buffer goes out.
  if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out)) return 0;
  const int error = errno;
  std::fprintf(errors, "krtrc: could not write to standard output: %s\n", std::strerror(error));
  return 1;
}

std::string UnknownArgumentNotes(const std::vector<std::string>& arguments) {
  std::string notes;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kEndOfOptions && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsHelpOrVersion(argument)) continue;
    const ToolkitOption* option = optionsEnded ? nullptr : FindToolkitOption(argument);
    if (option == nullptr) {
      notes += "krtrc: unknown argument " + ShownArgument(argument) + " (see krtrc --help)\n";
    } else if (option->takesValue && argument == option->name) {
      if (i + 1 < arguments.size())
        ++i;  // its value, whatever it reads
      else
        notes += "krtrc: option " + ShownArgument(argument) + " needs a value\n";
    }
  }
  return notes;
}
