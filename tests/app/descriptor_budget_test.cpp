// The program's descriptors: the soft limit raised to the hard one at start,
// and a login that found none left told as what it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "app/ConnectFailureText.h"
#include "app/DescriptorBudget.h"

namespace descriptor_budget_test {
namespace {

// The soft limit set for a scope, and the one before it set back after.
class SoftLimit {
 public:
  explicit SoftLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &before);
    rlimit lowered = before;
    lowered.rlim_cur = soft;
    ok = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~SoftLimit() { setrlimit(RLIMIT_NOFILE, &before); }
  SoftLimit(const SoftLimit&) = delete;
  SoftLimit& operator=(const SoftLimit&) = delete;
  bool ok = false;

 private:
  rlimit before{};
};

// The lowest descriptor number free now: a soft limit of it leaves none.
rlim_t LowestFreeDescriptor() {
  const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(probe);
  return rlim_t(probe);
}

TEST(ConnectFailureText, SaysWhenNoDescriptorWasLeft) {
  const std::string reasons = UserLoginFailureText();
  const struct {
    int shortage;
    std::string text;
  } cases[] = {
      {0, reasons},
      {ECONNREFUSED, reasons},
      {EMFILE, "Could not connect:\nToo many open files."},
      {ENFILE, "Could not connect:\nToo many open files in system."},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectFailureText(reasons, c.shortage), c.text) << c.shortage;
}

TEST(DescriptorBudget, TheSoftLimitIsRaisedToTheHardOne) {
  rlimit now{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  SoftLimit lowered(std::min<rlim_t>(now.rlim_max, 256));
  ASSERT_TRUE(lowered.ok);
  EXPECT_TRUE(RaiseDescriptorLimit());
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  EXPECT_EQ(now.rlim_cur, now.rlim_max);
}

// With every descriptor taken, a login's socket cannot be opened: the user
// is told so, not the reasons a service may have. (Only the probe runs
// while none is left: the sanitizers' own checks need descriptors.)
TEST(DescriptorBudget, NoDescriptorLeftIsToldAsWhatItIs) {
  EXPECT_EQ(DescriptorShortage(), 0);
  int shortage = 0;
  {
    SoftLimit none(LowestFreeDescriptor());
    ASSERT_TRUE(none.ok);
    shortage = DescriptorShortage();
  }
  EXPECT_EQ(shortage, EMFILE);
  EXPECT_EQ(ConnectFailureText(AnonymousLoginFailureText(true), shortage), "Could not connect:\nToo many open files.");
  EXPECT_EQ(DescriptorShortage(), 0);
}

}  // namespace
}  // namespace descriptor_budget_test
