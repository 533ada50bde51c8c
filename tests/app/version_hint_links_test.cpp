// What the "Outdated" box says where a link could not be opened, and how
// the desktop's opener is started for one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DescriptorBudget.h"
#include "app/VersionHintLinks.h"
#include "support/SoftDescriptorLimit.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

namespace version_hint_links_test {
namespace {

TEST(VersionHintLinks, AMailAddressIsToBeWrittenToAnyOtherOpened) {
  EXPECT_EQ(LinkNotOpenedNote("https://downloads.example.com/krt/"),
            "No web browser could be started: open https://downloads.example.com/krt/ yourself.");
  EXPECT_EQ(LinkNotOpenedNote("mailto:support@example.com"),
            "No mail program could be started: write to support@example.com yourself.");
}

// A PATH of one folder that holds only the stand-ins a case puts there, so
// that no real opener of the machine ever starts.
class DesktopOpeners : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", home.Path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

  // An opener that writes, with shell builtins only, the arguments it got
  // (each between bars) and its descriptor limit.
  void PutOpener(const std::string& name) {
    const std::string script = home.Path() + "/" + name;
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ printf '|%s' \"$0\" \"$@\"; printf '|\\n'; ulimit -Sn; echo end; } > \"" +
                                 Written() + "\"\n";
    chmod(script.c_str(), 0700);
  }
  std::string Written() const { return home.Path() + "/opened"; }
  std::string WaitForOpener() const {
    std::string text;
    WaitUntil(
        [&] {
          std::ifstream in(Written());
          std::stringstream read;
          read << in.rdbuf();
          text = read.str();
          return text.find("end\n") != std::string::npos;
        },
        std::chrono::seconds(10));
    return text;
  }

  TempHome home;
  std::string oldPath;
};

// The link goes to the opener as one argument as it stands, spaces,
// quotes and the shell's characters left alone; the opener, and the browser
// it starts, get the descriptor limit this program started with.
TEST_F(DesktopOpeners, XdgOpenTakesTheLinkAsOneArgument) {
  const rlim_t starting = SoftDescriptorLimit::LowerThanTheHardOne();
  if (starting == 0) GTEST_SKIP() << "the hard limit leaves no lower one to start with";
  PutOpener("xdg-open");
  PutOpener("gio");
  const std::string url = "https://example.com/a b?c='d'&e=$(f)`g`;h";
  {
    SoftDescriptorLimit lowered(starting);
    ASSERT_TRUE(lowered.ok);
    ASSERT_TRUE(RaiseDescriptorLimit());
    ASSERT_TRUE(OpenLinkOnDesktop(url));
  }
  EXPECT_EQ(WaitForOpener(), "|" + home.Path() + "/xdg-open|" + url + "|\n" + std::to_string(starting) + "\nend\n");
}

TEST_F(DesktopOpeners, GioOpensWhereXdgOpenIsNotThere) {
  PutOpener("gio");
  ASSERT_TRUE(OpenLinkOnDesktop("mailto:support@example.com"));
  const std::string opened = WaitForOpener();
  EXPECT_EQ(opened.substr(0, opened.find('\n') + 1), "|" + home.Path() + "/gio|open|mailto:support@example.com|\n");
}

TEST_F(DesktopOpeners, NoOpenerIsNoLinkOpened) { EXPECT_FALSE(OpenLinkOnDesktop("https://example.com/")); }

}  // namespace
}  // namespace version_hint_links_test
