#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DescriptorBudget.h"
#include "app/KRTRC.h"

wxIMPLEMENT_APP_NO_MAIN(KRTRC);

// --help and --version are answered, and unknown arguments refused, before
// the toolkit starts: they need no display and open no window. Without a
// display the toolkit would fail first and leave the user guessing at a
// mistyped option.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (ReadCommandLineAction(arguments)) {
    case CommandLineAction::kRefuse:
      std::fputs(UnknownArgumentNotes(arguments).c_str(), stderr);
      return kBadArgumentsStatus;
    case CommandLineAction::kHelp: return PrintText(HelpText(), stdout, stderr);
    case CommandLineAction::kVersion: return PrintText(VersionText(), stdout, stderr);
    case CommandLineAction::kRun: break;
  }
  // A lab's logins, the files and the toolkit's own need more descriptors
  // than a desktop's soft limit may give; the hard limit is the system's
  // word. Without it the program runs all the same, within the soft one.
  RaiseDescriptorLimit();
  return wxEntry(argc, argv);
}
