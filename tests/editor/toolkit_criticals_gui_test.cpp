// The editor asks the toolkit for nothing it refuses: opening it on any kind
// of group, showing each of its pages, scrolling it and closing it prints no
// GTK critical or warning (a control sized below its least height makes
// one). Runs on the suite's screen, where no page scrolls, and by
// tests/CMakeLists.txt under a window manager on a laptop's 1366 x 768 and
// a 1920 x 1080 screen, where pages scroll.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/PtpChoiceLists.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "support/EditorFixture.h"
#include "support/EditorGroups.h"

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
  KRTUnitGroup* PtpGroup(uint8_t version, int32_t transmission, uint8_t clockMode, uint8_t profile = 0) {
    return AddPtpGroup(next++, version, transmission, clockMode, profile);
  }

  // Opened and shown, each page in front in turn, scrolled to its end and
  // back, then hidden and destroyed as a closed dialog is.
  void OpenScrollAndClose(KRTUnitGroup* group) {
    Open(group);
    ShowEveryPage([](size_t, wxWindow* page) {
      auto* scrolled = static_cast<krtScrolledWindow*>(page);
      scrolled->Scroll(0, scrolled->GetVirtualSize().y);
      PumpEvents(20);
      scrolled->Scroll(0, 0);
      PumpEvents(20);
    });
    dialog->Hide();
    PumpEvents(20);
    dialog->Destroy();
    PumpEvents(20);
  }

  uint32_t next = 1;
};

struct GroupKind {
  std::string name;
  std::function<KRTUnitGroup*()> make;
};

// Every role of every profile of every PTP version and transmission, with
// what adds pages (load balancing, security), and NTP with its keys.
TEST_F(ToolkitCriticalsTest, NoneForAnyKindOfGroup) {
  std::vector<GroupKind> kinds = {
      {"NTP client with keys",
       [this] {
         KRTUnitGroup* g = AddGroup(next++);
         g->GetNTPParams()->SetAuthentication(true);
         return g;
       }},
      {"PTPv2.1 unicast Slave with load balancing and security",
       [this] {
         KRTUnitGroup* g = PtpGroup(0x12, 0, 1);
         g->GetPTPUnicastParams()->SetUseLoadBalancing(true);
         g->GetPTPParams()->SetSecurityMechanism(true);
         return g;
       }},
      {"PTPv2.1 unicast Controller, SMPTE, with security and its controlled masters",
       [this] {
         KRTUnitGroup* g = AddGroup(next++);
         MakeSecureController(*g, 10);
         g->GetPTPParams()->SetProfile(3);
         return g;
       }},
  };
  const struct {
    uint8_t version;
    const char* name;
  } versions[] = {{1, "PTPv1"}, {2, "PTPv2"}, {0x12, "PTPv2.1"}};
  for (const auto& version : versions) {
    for (int32_t transmission : {0, 1}) {
      const std::vector<const char*> profiles =
          version.version == 1 ? std::vector<const char*>{"Custom"} : PtpProfileItems(transmission);
      for (size_t profile = 0; profile < profiles.size(); ++profile) {
        const std::vector<const char*> roles = PtpClockTypeItems(transmission, int(profile));
        for (size_t role = 0; role < roles.size(); ++role) {
          if (version.version == 1 && transmission == 0 && role == 2) continue;  // a Controller from PTPv2 on
          kinds.push_back({std::string(version.name) + (transmission == 0 ? " unicast " : " multicast ") + roles[role] +
                               ", " + profiles[profile],
                           [this, version = version.version, transmission, role, profile] {
                             return PtpGroup(version, transmission, uint8_t(role), uint8_t(profile));
                           }});
        }
      }
    }
  }
  for (const GroupKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    StandardErrorCapture standardError;
    OpenScrollAndClose(kind.make());
    for (const std::string& complaint : ToolkitComplaints(standardError.Take())) ADD_FAILURE() << complaint;
  }
}

}  // namespace
}  // namespace toolkit_criticals_gui_test
