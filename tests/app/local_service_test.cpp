/*
 * Starts the local service program through PATH and checks its argument, its standard descriptors
 * and that it is reaped, and that a program found nowhere yields -1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/LocalService.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

namespace local_service_test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A stand-in service that records how it was started.
class FakeService : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = home.Path() + "/krtd";
    // The script writes its arguments, each ended by '|', then where descriptors 0 to 2 lead, one
    // per line, into a temporary file and renames it, so "started" appears only once complete.
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/started\"\n"
                             "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                             "printf '%s|' \"$@\" > \"$out.tmp\"\n"
                             "echo \"$fds\" >> \"$out.tmp\"\n"
                             "mv \"$out.tmp\" \"$out\"\n";
    chmod(script.c_str(), 0700);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    // The test's home goes first on PATH, so a lookup of "krtd" finds this script; an unset PATH
    // is restored as an empty one.
    setenv("PATH", (home.Path() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

  TempHome home;
  std::string oldPath;
};

TEST_F(FakeService, StartsWithoutShellOutputToDevNullAndIsReaped) {
  const pid_t pid = StartLocalService();
  ASSERT_GT(pid, 0);
  const std::string started = home.Path() + "/started";
  ASSERT_TRUE(WaitUntil([&] { return access(started.c_str(), F_OK) == 0; }, std::chrono::seconds(5)));
  // A single "-d" argument, then /dev/null for standard input, output and error.
  EXPECT_EQ(ReadFile(started), "-d|/dev/null\n/dev/null\n/dev/null\n");
  // Reaped: no zombie stays behind.
  const std::string proc = "/proc/" + std::to_string(pid);
  // On failure the process's stat line is printed; its state field shows a zombie.
  EXPECT_TRUE(WaitUntil([&] { return access(proc.c_str(), F_OK) != 0; }, std::chrono::seconds(5))) << ReadFile(proc + "/stat");
}

TEST_F(FakeService, MissingProgramIsReportedNotRun) {
  EXPECT_EQ(StartLocalService("krtd-that-does-not-exist"), -1);
}

}  // namespace
}  // namespace local_service_test
