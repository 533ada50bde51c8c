// The program's own files in its folder (rc_config.krtc, rc_connec.krtc,
// record.key) replaced by something that is no regular file, unreadable,
// cut short, too long or damaged: the start goes through, never waits on a
// FIFO, and gives the documented result for each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"
#include "model/RecordCodec.h"
#include "support/ControllerHome.h"
#include "support/LoopbackPorts.h"
#include "support/ModelFileSeams.h"

namespace start_files_net_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

enum class Shape { kFifo, kSymlink, kFolder, kNoAccess, kShort, kLong, kDamaged };

const char* Name(Shape shape) {
  switch (shape) {
    case Shape::kFifo: return "FIFO";
    case Shape::kSymlink: return "symbolic link to a good file";
    case Shape::kFolder: return "folder";
    case Shape::kNoAccess: return "mode 000";
    case Shape::kShort: return "short";
    case Shape::kLong: return "long";
    case Shape::kDamaged: return "damaged";
  }
  return "";
}

void Write(const std::string& path, const Bytes& bytes, mode_t mode = 0600) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  chmod(path.c_str(), mode);
}

Bytes Join(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One of the program's files: its good content and what is made of it.
struct OwnFile {
  const char* name;
  Bytes good, cut, longer, damaged;
};

void Place(const std::string& path, Shape shape, const OwnFile& file) {
  switch (shape) {
    case Shape::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Shape::kSymlink:
      Write(path + ".real", file.good);
      ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
      break;
    case Shape::kFolder: ASSERT_EQ(mkdir(path.c_str(), 0700), 0); break;
    case Shape::kNoAccess: Write(path, file.good, 0); break;
    case Shape::kShort: Write(path, file.cut); break;
    case Shape::kLong: Write(path, file.longer); break;
    case Shape::kDamaged: Write(path, file.damaged); break;
  }
}

// What the start made of the files.
struct Started {
  bool settingsRead = false;      // the settings file's values, not the defaults
  size_t restored = 0;            // connections listed
  bool keyFromFile = false;       // user records enciphered with record.key's key
};

Bytes Enciphered() {
  Bytes block(kUserBlockSize, 0x41);
  EncipherUserBlock(block.data());
  return block;
}

// The start as the program makes it, on a thread of its own so that a start
// that hangs fails the test instead of stopping it. Afterwards the key file
// is gone, so that the default key can be compared with the one used.
Started Start(const std::string& fifoToRelease) {
  ModelFileTestAccess::ReloadRecordKey();  // read again at its first use
  auto started = std::async(std::launch::async, [] {
    KRTRef<KRTRemoteControl> link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
    Started result;
    result.settingsRead = link->GetIncludeIPv6() == 1;
    result.restored = link->GetConnectionCount();
    link->Shutdown();
    return std::make_pair(result, Enciphered());
  });
  if (started.wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "the start waits";
    close(open(fifoToRelease.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked reader go on
  }
  auto [result, enciphered] = started.get();
  std::remove(RecordKeyFilePath().c_str());
  ModelFileTestAccess::ReloadRecordKey();
  result.keyFromFile = enciphered != Enciphered();
  ModelFileTestAccess::ReloadRecordKey();
  return result;
}

Bytes SavedConnection() {
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.2", kKRTParseAny));
  KRTRef<KRTRemoteUser> user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 0, "secret", 0));
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(ClosedTcpPort()).get(), address.get(), user.get(), 0));
  Bytes record(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(record.data(), uint32_t(record.size()), position, connection.get());
  record.resize(position);
  return record;
}

TEST(StartFiles, EachOwnFileInEveryShape) {
  // Root reads a file of mode 000 all the same: for it that file is a good one.
  const bool root = geteuid() == 0;
  ControllerHome home(true);
  Bytes settings(kKRTSettingsFileSize);
  KRTRemoteControlSettings values = home.settings;
  values.includeIPv6 = 1;
  uint8_t image[kKRTSettingsFileSize];
  EncodeSettings(values, image);
  settings.assign(image, image + sizeof image);
  Bytes damagedSettings = settings;
  for (size_t i = 16; i < 144; ++i) damagedSettings[i] = 0xFF;  // folder texts without an end
  for (size_t i = 144; i < 160; ++i) damagedSettings[i] = 0xA5;

  const Bytes record = SavedConnection();
  const Bytes key = Text("000102030405060708090A0B0C0D0E0F\n");
  const OwnFile files[] = {
      {"rc_config.krtc", settings, Bytes(settings.begin(), settings.begin() + 100),
       Join(settings, Bytes(1 << 20, 0x5A)), damagedSettings},
      {"rc_connec.krtc", record, Bytes(record.begin(), record.end() - 9), Join(record, Bytes(100000, 0x7F)),
       Join(Join(Bytes{0x7F, 23, 0, 0, 0x7F}, record), Bytes(7, 0xEE))},
      {"record.key", key, Text("0001020304\n"), Text("000102030405060708090A0B0C0D0E0F0001020304050607\n"),
       Text("zz0102030405060708090A0B0C0D0E0F\n")},
  };
  for (const OwnFile& file : files) {
    for (Shape shape : {Shape::kFifo, Shape::kSymlink, Shape::kFolder, Shape::kNoAccess, Shape::kShort,
                        Shape::kLong, Shape::kDamaged}) {
      SCOPED_TRACE(std::string(file.name) + " as " + Name(shape));
      const std::string path = home.File(file.name);
      Write(home.File("rc_config.krtc"), settings);  // saving on, IPv6 shown
      std::remove(path.c_str());
      Place(path, shape, file);
      const bool used = shape == Shape::kLong || shape == Shape::kDamaged || (shape == Shape::kNoAccess && root);
      const Started started = Start(path);
      const std::string name = file.name;
      // The settings' defaults when the file is not used: IPv6 hidden, and
      // no restore either.
      EXPECT_EQ(started.settingsRead, name != "rc_config.krtc" || used);
      if (name == "rc_connec.krtc") {
        EXPECT_EQ(started.restored, used ? 1u : 0u);
      }
      // The key is used only whole, alone on its line, from a private file.
      EXPECT_EQ(started.keyFromFile, name == "record.key" && shape == Shape::kNoAccess && root);
      chmod(path.c_str(), 0600);
      std::remove(path.c_str());
      rmdir(path.c_str());
      std::remove((path + ".real").c_str());
    }
  }
}

// A save cut short by a crash left its temporary file: the next start
// removes it, and nothing that is not its own.
TEST(StartFiles, LeftoverTemporaryFilesOfASaveAreRemoved) {
  ControllerHome home;
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // a process that is gone
  const std::string leftover = home.File("rc_connec.krtc.krtrc-save.") + std::to_string(child) + ".5.0";
  const std::string foreign = home.File("notes.tmp.") + std::to_string(child) + ".0";
  Write(leftover, Text("half a record"));
  Write(foreign, Text("not ours"));
  KRTRef<KRTRemoteControl> link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
  link->Shutdown();
  EXPECT_NE(access(leftover.c_str(), F_OK), 0);
  EXPECT_EQ(access(foreign.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace start_files_net_test
