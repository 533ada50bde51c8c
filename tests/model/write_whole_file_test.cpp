#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/AppFolders.h"
#include "model/WriteWholeFile.h"
#include "support/ModelFileSeams.h"
#include "support/TempHome.h"

namespace {

std::string Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

size_t EntryCount(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

using Writer = bool (*)(const std::string&, const void*, size_t, mode_t);

// The unnamed-file way and the named way of filesystems without it keep the
// same promises.
const struct {
  const char* name;
  Writer write;
} kWriters[] = {{"unnamed temporary", WriteWholeFile},
                {"named temporary", ModelFileTestAccess::WriteWholeFileThroughNamedTemporary}};

TEST(WriteWholeFile, CreatesAndReplacesWithTheGivenMode) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const std::string path = home.Path() + "/file";
    ASSERT_TRUE(write(path, "first, longer text", 18, 0600));
    EXPECT_EQ(Contents(path), "first, longer text");
    EXPECT_EQ(Mode(path), 0600u);

    ASSERT_TRUE(write(path, "second", 6, 0600));
    EXPECT_EQ(Contents(path), "second");     // replaced whole, no tail of the old text
    EXPECT_EQ(EntryCount(home.Path()), 1u);  // no temporary left beside it

    mode_t old = umask(022);
    ASSERT_TRUE(write(path, "third", 5, 0666));
    umask(old);
    EXPECT_EQ(Mode(path), 0644u);
  }
}

TEST(WriteWholeFile, FailureLeavesTheOldFileAndNoTemporary) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const std::string path = home.Path() + "/file";
    ASSERT_TRUE(write(path, "kept", 4, 0600));

    // A folder that cannot be written: a plain file stands where it should be.
    errno = 0;
    EXPECT_FALSE(write(path + "/inside", "x", 1, 0600));
    EXPECT_EQ(errno, ENOTDIR);

    // A write that stops half way: the file size limit cuts it short.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 3;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = write(path, "too long for the limit", 22, 0600);
    int error = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);

    EXPECT_EQ(Contents(path), "kept");
    EXPECT_EQ(EntryCount(home.Path()), 1u);

    // A folder where the file should be: the temporary copy goes too.
    const std::string folder = home.Path() + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(write(folder, "x", 1, 0600));
    EXPECT_EQ(EntryCount(home.Path()), 2u);
  }
}

// The start time /proc gives a process (field 22 of its stat), as text.
std::string StartOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return field;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// What a save cut short by a crash leaves goes at the next start; what is
// not exactly such a leftover stays.
TEST(WriteWholeFile, LeftoverTemporaryFilesAreRemoved) {
  TempHome home;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), self = std::to_string(getpid());
  const std::string selfSave = ".krtrc-save." + self + "." + StartOf(getpid());
  const std::string folder = home.Path() + "/";
  struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"a.krtc.krtrc-save." + gone + ".5.0", true},
      {"c.krt.krtrc-save." + gone + ".5.17", true},  // whichever target it was for
      {"a.krtc" + selfSave + ".3", true},            // this process saves nothing at its start
      {"a.krtc.krtrc-save." + self + ".1.3", true},  // an earlier process with this id
      {"a.krtc.krtrc-save.1.1.0", !StartOf(1).empty() && StartOf(1) != "1"},
      {"a.krtc.krtrc-save.1." + StartOf(1) + ".0", false},  // a running process's save may be under way
      {"a.krtc", false},
      {".krtrc-save." + gone + ".5.0", false},
      {"a.krtc.krtrc-save." + gone + ".5", false},
      {"a.krtc.krtrc-save." + gone + ".5.x", false},
      {"a.krtc.krtrc-save." + gone + "..5.0", false},
      {"photo.tmp.2024.01.15", false},  // a name of the user's
  };
  for (const auto& c : cases) std::ofstream(folder + c.name) << "x";
  const std::string link = "a.krtc.krtrc-save." + gone + ".5.1", directory = "a.krtc.krtrc-save." + gone + ".5.2";
  ASSERT_EQ(symlink((folder + "a.krtc").c_str(), (folder + link).c_str()), 0);
  ASSERT_EQ(mkdir((folder + directory).c_str(), 0700), 0);

  RemoveLeftoverTemporaryFiles(folder);
  for (const auto& c : cases) EXPECT_EQ(access((folder + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  struct stat st {};
  EXPECT_EQ(lstat((folder + link).c_str(), &st), 0) << "a link is no file of ours";
  EXPECT_EQ(lstat((folder + directory).c_str(), &st), 0);
  RemoveLeftoverTemporaryFiles(home.Path() + "/missing/");  // nothing to do, no harm
}

// The temporary name the current save gave, seen from the step hook.
std::string namedTemporary;
std::string watchedFolder;

void NoteTemporary(SaveStep step) {
  if (step != SaveStep::kNamed) return;
  for (const std::string& name : Entries(watchedFolder))
    if (name.find(".krtrc-save.") != std::string::npos) namedTemporary = name;
}

// A name already taken is passed over, however many are (more than the 16
// tries a save once made), and one of an earlier process with this id goes,
// so that neither makes a save fail.
TEST(WriteWholeFile, ATakenTemporaryNameDoesNotFailTheSave) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    TempHome home;
    const std::string path = home.Path() + "/config.krt";
    ASSERT_TRUE(writer.write(path, "old", 3, 0600));
    watchedFolder = home.Path();
    ModelFileTestAccess::SetSaveStepHook(NoteTemporary);
    ASSERT_TRUE(writer.write(path, "new", 3, 0600));
    ModelFileTestAccess::SetSaveStepHook(nullptr);
    // "<target>.krtrc-save.<pid>.<start>.<count>": the next counts taken by
    // files of someone else, the same counts of an earlier life left over.
    const size_t countAt = namedTemporary.rfind('.') + 1;
    ASSERT_NE(countAt, 0u) << namedTemporary;
    const std::string stem = namedTemporary.substr(0, countAt);
    const int count = std::stoi(namedTemporary.substr(countAt));
    const std::string earlier = "config.krt.krtrc-save." + std::to_string(getpid()) + ".1.";
    constexpr int kTaken = 40;
    for (int next = count + 1; next <= count + kTaken; ++next) {
      std::ofstream(home.Path() + "/" + stem + std::to_string(next)) << "taken";
      std::ofstream(home.Path() + "/" + earlier + std::to_string(next)) << "left";
    }
    ASSERT_TRUE(writer.write(path, "newer", 5, 0600));
    EXPECT_EQ(Contents(path), "newer");
    for (int next = count + 1; next <= count + kTaken; ++next) {
      EXPECT_EQ(Contents(home.Path() + "/" + stem + std::to_string(next)), "taken");
      EXPECT_FALSE(std::filesystem::exists(home.Path() + "/" + earlier + std::to_string(next)));
    }
  }
}

SaveStep killAt = SaveStep::kStarted;

void KillAtStep(SaveStep step) {
  if (step == killAt) kill(getpid(), SIGKILL);
}

// kill -9 at every step of every way a save goes, then another save: of the
// same file, or of another file beside it. Nothing but the files themselves
// is left, and each holds one whole text.
TEST(WriteWholeFile, AKillAtAnyStepLeavesNothingAfterTheNextSave) {
  const SaveStep steps[] = {SaveStep::kStarted, SaveStep::kCreated, SaveStep::kWritten,
                            SaveStep::kSynced,  SaveStep::kNamed,   SaveStep::kClosed};
  for (const auto& writer : kWriters) {
    for (bool replacing : {false, true}) {
      for (SaveStep step : steps) {
        for (bool sameFile : {true, false}) {
          SCOPED_TRACE(std::string(writer.name) + (replacing ? ", replacing" : ", new") + ", step " +
                       std::to_string(int(step)) + (sameFile ? ", same file next" : ", another file next"));
          TempHome home;
          const std::string keys = home.Path() + "/keys.txt", report = home.Path() + "/stats.txt";
          if (replacing) {
            ASSERT_TRUE(writer.write(keys, "old keys", 8, 0600));
          }
          const pid_t child = fork();
          ASSERT_GE(child, 0);
          if (child == 0) {
            killAt = step;
            ModelFileTestAccess::SetSaveStepHook(KillAtStep);
            writer.write(keys, "new keys", 8, 0600);
            _exit(0);  // a step this way does not pass
          }
          int status = 0;
          ASSERT_EQ(waitpid(child, &status, 0), child);
          const std::string next = sameFile ? keys : report;
          ASSERT_TRUE(writer.write(next, "next", 4, 0600));
          const bool finished = !WIFSIGNALED(status);
          std::vector<std::string> expected;
          if (sameFile || replacing || finished) expected.push_back("keys.txt");
          if (!sameFile) expected.push_back("stats.txt");
          EXPECT_EQ(Entries(home.Path()), expected);
          const std::string kept = Contents(keys);
          if (sameFile) {
            EXPECT_EQ(kept, "next");
          } else if (replacing || finished) {
            EXPECT_EQ(kept, finished ? "new keys" : "old keys");
          }
        }
      }
    }
  }
}

// Whether `pid` holds a file of `folder` open that has no name yet.
bool HoldsUnnamedFileIn(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    char target[4096];
    const ssize_t length = readlink(entry.path().c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    const std::string link(target, size_t(length));
    if (link.rfind(folder + "/", 0) == 0 && link.size() > 10 && link.compare(link.size() - 10, 10, " (deleted)") == 0)
      return true;
  }
  return false;
}

// A save killed while its file is written leaves nothing beside the old
// file. The writer is stopped first, and killed only when it is seen
// between the creation of its file and the naming of it.
TEST(WriteWholeFile, AKillWhileWritingLeavesNoFileBehind) {
  TempHome home;
  const std::string path = home.Path() + "/users.krtu";
  ASSERT_TRUE(WriteWholeFile(path, "old", 3, 0600));
  const std::vector<char> large(16 << 20, 'n');
  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteWholeFile(path, large.data(), large.size(), 0600);
    }
    bool killedWhileUnnamed = false;
    for (int attempt = 0; attempt < 20000 && !killedWhileUnnamed; ++attempt) {
      if (!HoldsUnnamedFileIn(child, home.Path())) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      kill(child, SIGSTOP);
      int status = 0;
      waitpid(child, &status, WUNTRACED);
      if (HoldsUnnamedFileIn(child, home.Path())) {
        kill(child, SIGKILL);
        killedWhileUnnamed = true;
      } else {
        kill(child, SIGCONT);
      }
    }
    if (!killedWhileUnnamed) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(killedWhileUnnamed);
    EXPECT_EQ(EntryCount(home.Path()), 1u) << "round " << round;
    const std::string contents = Contents(path);
    EXPECT_TRUE(contents == "old" || contents.size() == large.size()) << "round " << round;
  }
}

// What a kill before the rename leaves (a whole copy under the temporary
// name, or on filesystems without unnamed files a part of one) goes with the
// next save beside it, whichever file that saves; a save of this process
// that may be under way stays.
TEST(WriteWholeFile, TheNextSaveRemovesWhatAKillBeforeTheRenameLeft) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Writer write = writer.write;
    TempHome home;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string folder = home.Path() + "/", path = folder + "users.krtu";
    const std::string gone = ".krtrc-save." + std::to_string(child) + ".5.0";
    const std::string own = "users.krtu.krtrc-save." + std::to_string(getpid()) + "." + StartOf(getpid()) + ".99";
    for (const std::string& name : {"users.krtu" + gone, "keys.txt" + gone, own}) std::ofstream(folder + name) << "x";
    ASSERT_TRUE(write(path, "new", 3, 0600));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"users.krtu", own}));
    EXPECT_EQ(Contents(path), "new");
  }
}

}  // namespace
