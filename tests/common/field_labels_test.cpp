// Every label of a window folder (the editor, the preferences, the views) is
// written once: the page that shows it and the check that names it in a
// refusal use the same text, so that a renamed label renames the message
// too. The folders' sources are read as text; a label is a string literal
// that ends with a colon, and each folder is scanned on its own.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A string literal of a C++ source as written (escapes kept), and whether
// it is the first argument of a call other than the translation's `_(...)`,
// as a field's name given to a message's function is.
struct Literal {
  std::string text;
  bool callArgument = false;
};

bool IsCallArgument(const std::string& source, size_t quote) {
  size_t i = quote;
  while (i > 0 && std::isspace(static_cast<unsigned char>(source[i - 1]))) --i;
  if (i == 0 || source[i - 1] != '(') return false;
  size_t end = --i;
  while (i > 0 && (std::isalnum(static_cast<unsigned char>(source[i - 1])) || source[i - 1] == '_')) --i;
  const std::string callee = source.substr(i, end - i);
  return !callee.empty() && callee != "_" && callee != "wxGetTranslation";
}

// The string literals of a C++ source, outside comments and character
// literals.
std::vector<Literal> StringLiterals(const std::string& source) {
  std::vector<Literal> literals;
  size_t i = 0;
  const size_t n = source.size();
  while (i < n) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (source[i] == '"' || source[i] == '\'') {
      const char quote = source[i];
      const bool callArgument = IsCallArgument(source, i);
      std::string text;
      for (++i; i < n && source[i] != quote; ++i) {
        if (source[i] == '\\' && i + 1 < n) text += source[i++];
        text += source[i];
      }
      ++i;
      if (quote == '"') literals.push_back({text, callArgument});
    } else {
      ++i;
    }
  }
  return literals;
}

bool IsLabel(const std::string& literal) { return literal.size() > 1 && literal.back() == ':'; }

// Each label written more than once, or spelt out by name in a message
// ("\"Name\" may not ...") or to a message's function (TooLongText("Name",
// ...)), with the files that write it.
std::vector<std::string> LabelsWrittenTwice(const std::map<std::string, std::string>& sources) {
  std::map<std::string, std::vector<std::string>> labels;  // label -> files, once per writing
  std::vector<std::pair<std::string, Literal>> texts;      // file, literal
  for (const auto& [file, source] : sources) {
    for (const Literal& literal : StringLiterals(source)) {
      if (IsLabel(literal.text)) labels[literal.text].push_back(file);
      texts.emplace_back(file, literal);
    }
  }
  std::vector<std::string> found;
  for (const auto& [label, files] : labels) {
    std::vector<std::string> writers = files;
    const std::string name = label.substr(0, label.size() - 1);
    for (const auto& [file, literal] : texts)
      if (literal.text.find("\\\"" + name + "\\\"") != std::string::npos ||
          (literal.callArgument && literal.text == name))
        writers.push_back(file);
    if (writers.size() < 2) continue;
    std::string line = "\"" + label + "\" in";
    for (const std::string& file : writers) line += " " + file;
    found.push_back(line);
  }
  return found;
}

// The sources of one window folder, by their paths in it.
std::map<std::string, std::string> FolderSources(const char* folder) {
  const char* tests = std::getenv("KRT_TEST_SOURCE_DIR");
  const std::filesystem::path root = std::filesystem::path(tests ? tests : "tests") / ".." / folder;
  std::map<std::string, std::string> sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    std::ifstream in(entry.path());
    sources[std::filesystem::relative(entry.path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return sources;
}

}  // namespace

TEST(FieldLabels, TheScanFindsALabelWrittenTwice) {
  const std::map<std::string, std::string> sources = {
      {"Page.cpp",
       "// \"Units:\" in a comment is no writing\n"
       "rows.Label(row, \"Units:\"); rows.Label(row, \"Name:\"); rows.Label(row, \"Gap:\"); rows.Label(row, "
       "\"File:\");\n"
       "const char c = '\"';  /* \"Gap:\" */ rows.Label(row, \"Speed:\"); list->AppendColumn(_(\"Speed\"));"},
      {"Check.cpp",
       "InvalidValueFailure(text, \"Units:\");\n"
       "Error(\"\\\"Name\\\" may not be empty!\"); Error(\"Gap: none\"); return TooLongText( \"File\", 64);"},
  };
  EXPECT_EQ(LabelsWrittenTwice(sources),
            (std::vector<std::string>{"\"File:\" in Page.cpp Check.cpp", "\"Name:\" in Page.cpp Check.cpp",
                                      "\"Units:\" in Check.cpp Page.cpp"}));
}

// Each window folder on its own: two windows may show one text.
TEST(FieldLabels, NoLabelOfAWindowFolderIsWrittenTwice) {
  const struct {
    const char* folder;
    size_t files;       // at least: the folder was found
    const char* label;  // one the scan must see
  } folders[] = {
      {"editor", 50, "Recommendation Validity:"},
      {"prefs", 20, "Confirm Password:"},
      {"views", 20, "Port State:"},
  };
  for (const auto& f : folders) {
    const std::map<std::string, std::string> sources = FolderSources(f.folder);
    ASSERT_GT(sources.size(), f.files) << f.folder << "'s sources were not found";
    std::set<std::string> labels;
    for (const auto& [file, source] : sources)
      for (const Literal& literal : StringLiterals(source))
        if (IsLabel(literal.text)) labels.insert(literal.text);
    EXPECT_TRUE(labels.count(f.label)) << f.folder;
    for (const std::string& twice : LabelsWrittenTwice(sources)) ADD_FAILURE() << f.folder << ": " << twice;
  }
}
