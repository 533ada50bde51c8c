// The program's descriptors: the soft limit raised to the hard one at start
// and the one it started with given to the programs it starts, and a login
// that found none left told as what it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ChildProcess.h"
#include "app/ConnectFailureText.h"
#include "app/DescriptorBudget.h"
#include "support/SoftDescriptorLimit.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

namespace descriptor_budget_test {
namespace {

// The lowest descriptor number free now: a soft limit of it leaves none.
rlim_t LowestFreeDescriptor() {
  const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(probe);
  return rlim_t(probe);
}

// What this computer knows of a failed login goes before the reasons a
// service may have: no descriptor, a source port still held, no cipher.
TEST(ConnectFailureText, SaysWhatThisComputerKnows) {
  const std::string reasons = UserLoginFailureText();
  const struct {
    ConnectFailureCause cause;
    std::string text;
  } cases[] = {
      {{}, reasons},
      {{ECONNREFUSED}, reasons},
      {{EMFILE}, "Could not connect:\nToo many open files."},
      {{ENFILE}, "Could not connect:\nToo many open files in system."},
      {{0, true, 63625},
       "Could not connect:\nThe local TCP port 63625 is still held by another connection to this service.\nTry again "
       "later, or choose another TCP source port in the preferences."},
      {{0, false, 0, true},
       "Could not connect:\nThe cipher library (libcrypto) could not be loaded,\nso the user's password cannot be "
       "sent.\nLog in anonymously, or try again once it can be loaded."},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectFailureText(reasons, c.cause), c.text) << c.text;
}

TEST(DescriptorBudget, TheSoftLimitIsRaisedToTheHardOne) {
  rlimit now{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  SoftDescriptorLimit lowered(std::min<rlim_t>(now.rlim_max, 256));
  ASSERT_TRUE(lowered.ok);
  EXPECT_TRUE(RaiseDescriptorLimit());
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  EXPECT_EQ(now.rlim_cur, now.rlim_max);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program started (as the local service and the desktop's opener are)
// gets the soft limit this one started with, whatever it raised for itself,
// and SIGPIPE at its default though this one ignores it.
TEST(DescriptorBudget, AProgramStartedGetsTheLimitThisOneStartedWith) {
  const rlim_t starting = SoftDescriptorLimit::LowerThanTheHardOne();
  if (starting == 0) GTEST_SKIP() << "the hard limit leaves no lower one to start with";
  TempHome home;
  const std::string out = home.Path() + "/child";
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &saved), 0);
  pid_t pid = -1;
  {
    SoftDescriptorLimit lowered(starting);
    ASSERT_TRUE(lowered.ok);
    ASSERT_TRUE(RaiseDescriptorLimit());
    // The child writes its limit and its ignored signals, then a last line.
    pid = StartChildProcess(
        {"sh", "-c", "{ ulimit -Sn; sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status; echo end; } > \"$0\"", out});
  }
  sigaction(SIGPIPE, &saved, nullptr);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(out).find("end\n") != std::string::npos; }, std::chrono::seconds(10)))
      << ReadFile(out);
  std::istringstream lines(ReadFile(out));
  std::string limit, ignored;
  std::getline(lines, limit);
  std::getline(lines, ignored);
  EXPECT_EQ(limit, std::to_string(starting));
  const unsigned long long mask = std::stoull(ignored, nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
}

TEST(DescriptorBudget, AProgramThatIsNotThereIsNotStarted) {
  EXPECT_EQ(StartChildProcess({"krt-program-that-does-not-exist"}), -1);
  EXPECT_EQ(StartChildProcess({"/nonexistent/folder/sh"}), -1);
  EXPECT_EQ(StartChildProcess({}), -1);
}

// With every descriptor taken, a login's socket cannot be opened: the user
// is told so, not the reasons a service may have. (Only the probe runs
// while none is left: the sanitizers' own checks need descriptors.)
TEST(DescriptorBudget, NoDescriptorLeftIsToldAsWhatItIs) {
  EXPECT_EQ(DescriptorShortage(), 0);
  int shortage = 0;
  {
    SoftDescriptorLimit none(LowestFreeDescriptor());
    ASSERT_TRUE(none.ok);
    shortage = DescriptorShortage();
  }
  EXPECT_EQ(shortage, EMFILE);
  ConnectFailureCause cause;
  cause.shortage = shortage;
  EXPECT_EQ(ConnectFailureText(AnonymousLoginFailureText(true), cause), "Could not connect:\nToo many open files.");
  EXPECT_EQ(DescriptorShortage(), 0);
}

}  // namespace
}  // namespace descriptor_budget_test
