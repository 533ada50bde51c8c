// The editor asks the toolkit for nothing it refuses: opening it on any kind
// of group and showing each of its pages prints no GTK critical or warning
// (a control sized below its least height makes one).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "support/EditorFixture.h"

namespace toolkit_criticals_gui_test {
namespace {

// What the program writes to its standard error while this lives, where
// GTK writes its criticals and warnings (its own log calls go to GLib's
// writer, which no test can hook twice).
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    file = std::tmpfile();
    if (file && saved >= 0) dup2(fileno(file), STDERR_FILENO);
  }
  ~StandardErrorCapture() { Take(); }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // What was written, and the standard error given back.
  std::string Take() {
    std::string text;
    if (!file) return text;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    file = nullptr;
    std::fputs(text.c_str(), stderr);  // still in the test's log
    return text;
  }

 private:
  int saved = -1;
  std::FILE* file = nullptr;
};

// The lines of GTK's, GDK's and GLib's complaints in a text.
std::vector<std::string> ToolkitComplaints(const std::string& text) {
  std::vector<std::string> complaints;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    for (const char* kind : {"-CRITICAL **", "-WARNING **"})
      if (line.find(kind) != std::string::npos) complaints.push_back(line);
    start = end + 1;
  }
  return complaints;
}

class ToolkitCriticalsTest : public EditorTest {
 protected:
  KRTUnitGroup* PtpGroup(uint8_t version, int32_t transmission, uint8_t clockMode) {
    return AddPtpGroup(next++, version, transmission, clockMode);
  }

  uint32_t next = 1;
};

TEST_F(ToolkitCriticalsTest, NoneForAnyKindOfGroup) {
  const std::vector<std::pair<const char*, std::function<KRTUnitGroup*()>>> groups = {
      {"NTP client with keys",
       [this] {
         KRTUnitGroup* g = AddGroup(next++);
         g->GetNTPParams()->SetAuthentication(true);
         return g;
       }},
      {"PTPv1 multicast Master", [this] { return PtpGroup(1, 1, 0); }},
      {"PTPv2 multicast Slave", [this] { return PtpGroup(2, 1, 1); }},
      {"PTPv2 unicast Master", [this] { return PtpGroup(2, 0, 0); }},
      {"PTPv2.1 unicast Slave with load balancing",
       [this] {
         KRTUnitGroup* g = PtpGroup(0x12, 0, 1);
         g->GetPTPUnicastParams()->SetUseLoadBalancing(true);
         return g;
       }},
      {"PTPv2.1 unicast Slave with security",
       [this] {
         KRTUnitGroup* g = PtpGroup(0x12, 0, 1);
         g->GetPTPParams()->SetSecurityMechanism(true);
         return g;
       }},
      {"PTPv2 unicast Controller with its controlled masters", [this] { return PtpGroup(2, 0, 2); }},
  };
  for (const auto& [name, make] : groups) {
    SCOPED_TRACE(name);
    StandardErrorCapture standardError;
    Open(make());
    ShowEveryPage();
    for (const std::string& complaint : ToolkitComplaints(standardError.Take())) ADD_FAILURE() << complaint;
    dialog->Destroy();
    PumpEvents(20);
  }
}

}  // namespace
}  // namespace toolkit_criticals_gui_test
