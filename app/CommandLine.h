#pragma once
// The program takes no arguments but two that print and end it before any
// window opens (and before the link binds its ports). Every other argument
// is ignored with a word on stderr; the toolkit takes its own (--display)
// out before the program sees them.
#include <string>
#include <vector>

enum class CommandLineAction { kRun, kHelp, kVersion };

// The first of --help and --version decides; without either the program runs.
CommandLineAction ReadCommandLineAction(const std::vector<std::string>& arguments);
std::string HelpText();
std::string VersionText();
// One line for an argument the program ignores.
std::string IgnoredArgumentNote(const std::string& argument);
