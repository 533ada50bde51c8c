/*
 * Gives one test a fresh temporary folder as HOME, with the XDG data and config variables unset,
 * and puts all three back afterwards: each variable's value, or its absence, is saved before any
 * change, and the destructor restores them and deletes the folder with its contents.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// Points HOME and the XDG folders at a fresh temporary folder for one test
// and restores them afterwards.
class TempHome {
 public:
  TempHome() {
    // mkdtemp replaces the Xs in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/krt-test-XXXXXX";
    root = mkdtemp(pattern);
    Save("HOME");
    Save("XDG_DATA_HOME");
    Save("XDG_CONFIG_HOME");
    setenv("HOME", root.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  ~TempHome() {
    for (auto& [name, value] : saved) {
      if (value.first) setenv(name.c_str(), value.second.c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  const std::string& Path() const { return root; }

 private:
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved.emplace_back(name, std::make_pair(value != nullptr, value ? std::string(value) : std::string()));
  }
  std::string root;
  // Each entry holds a name, whether it was set, and its value, so a variable set to empty is
  // restored as set rather than unset.
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};
