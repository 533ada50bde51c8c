/*
 * Builds file-dialog patterns that match an ending in either case, and completes a save's path
 * with its ending where the name lacks it.
 */
#include "common/FileWildcard.h"

#include "model/CompareNoCase.h"

std::string CaselessPattern(const std::string& ending) {
  std::string pattern = "*.";
  for (char c : ending) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    if (!lower && !upper) {
      pattern += c;
      continue;
    }
    // Only ASCII letters become a bracket pair, lower case first, so "k" and "K" both give "[kK]".
    // Digits and dots pass unchanged.
    const char other = lower ? char(c - 'a' + 'A') : char(c - 'A' + 'a');
    pattern += '[';
    pattern += lower ? c : other;
    pattern += lower ? other : c;
    pattern += ']';
  }
  return pattern;
}

std::string FileDialogWildcard(const std::string& description, const std::vector<std::string>& endings) {
  std::string wildcard = description + "|";
  for (size_t i = 0; i < endings.size(); ++i) {
    if (i > 0) wildcard += ';';
    wildcard += "*." + endings[i] + ';' + CaselessPattern(endings[i]);
  }
  return wildcard;
}

SaveTarget SaveTargetOf(const std::string& chosen, const std::string& ending) {
  // Only the part after the last '/' is tested, so a folder such as "/a.krt/x" does not count as
  // ending in "krt".
  const size_t slash = chosen.rfind('/');
  const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (EndsWithNoCase(name, "." + ending)) return {chosen, false};
  return {chosen + "." + ending, true};
}
