// Every label of the editor's fields is written once: the page that shows it
// and the check that names it in a refusal use the same text, so that a
// renamed label renames the message too. The editor's sources are read as
// text; a label is a string literal that ends with a colon.
#include <gtest/gtest.h>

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

// The string literals of a C++ source as written (escapes kept), outside
// comments and character literals.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> literals;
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
      std::string text;
      for (++i; i < n && source[i] != quote; ++i) {
        if (source[i] == '\\' && i + 1 < n) text += source[i++];
        text += source[i];
      }
      ++i;
      if (quote == '"') literals.push_back(text);
    } else {
      ++i;
    }
  }
  return literals;
}

bool IsLabel(const std::string& literal) { return literal.size() > 1 && literal.back() == ':'; }

// Each label written more than once, or spelt out by name in a message
// ("\"Name\" may not ..."), with the files that write it.
std::vector<std::string> LabelsWrittenTwice(const std::map<std::string, std::string>& sources) {
  std::map<std::string, std::vector<std::string>> labels;  // label -> files, once per writing
  std::vector<std::pair<std::string, std::string>> texts;  // file, literal
  for (const auto& [file, source] : sources) {
    for (const std::string& literal : StringLiterals(source)) {
      if (IsLabel(literal)) labels[literal].push_back(file);
      texts.emplace_back(file, literal);
    }
  }
  std::vector<std::string> found;
  for (const auto& [label, files] : labels) {
    std::vector<std::string> writers = files;
    const std::string name = label.substr(0, label.size() - 1);
    for (const auto& [file, literal] : texts)
      if (literal.find("\\\"" + name + "\\\"") != std::string::npos) writers.push_back(file);
    if (writers.size() < 2) continue;
    std::string line = "\"" + label + "\" in";
    for (const std::string& file : writers) line += " " + file;
    found.push_back(line);
  }
  return found;
}

std::map<std::string, std::string> EditorSources() {
  const char* tests = std::getenv("KRT_TEST_SOURCE_DIR");
  const std::filesystem::path root = std::filesystem::path(tests ? tests : "tests") / ".." / "editor";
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
       "rows.Label(row, \"Units:\"); rows.Label(row, \"Name:\"); rows.Label(row, \"Gap:\");\n"
       "const char c = '\"';  /* \"Gap:\" */ rows.Label(row, \"Speed:\");"},
      {"Check.cpp",
       "InvalidValueFailure(text, \"Units:\");\n"
       "Error(\"\\\"Name\\\" may not be empty!\"); Error(\"Gap: none\"); Error(\"Speed\");"},
  };
  EXPECT_EQ(LabelsWrittenTwice(sources),
            (std::vector<std::string>{"\"Name:\" in Page.cpp Check.cpp", "\"Units:\" in Check.cpp Page.cpp"}));
}

TEST(FieldLabels, NoEditorLabelIsWrittenTwice) {
  const std::map<std::string, std::string> sources = EditorSources();
  ASSERT_GT(sources.size(), 50u) << "the editor's sources were not found";
  std::set<std::string> labels;
  for (const auto& [file, source] : sources)
    for (const std::string& literal : StringLiterals(source))
      if (IsLabel(literal)) labels.insert(literal);
  EXPECT_TRUE(labels.count("Recommendation Validity:"));  // the scan sees the labels
  for (const std::string& twice : LabelsWrittenTwice(sources)) ADD_FAILURE() << twice;
}
