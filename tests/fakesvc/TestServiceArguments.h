#pragma once
// The command line of krt_testsvc, the test service as a program: a way to
// try the controller without a lab. It is test code, not a krtd.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestServiceUser {
  std::string name;
  std::string password;
};

struct TestServiceSettings {
  uint16_t tcpPort = 63624;
  uint16_t announcePort = 65353;  // on 127.0.0.1; 0: no announcements
  uint32_t groups = 2;
  bool anonymous = false;
  std::vector<TestServiceUser> users;
  uint8_t major = 2, minor = 2;
  uint16_t patch = 0;
  // A slow or careless service; the seconds count from the service's start.
  uint32_t msPerFrame = 0;                   // spent over each frame it reads; 0: none
  std::optional<uint32_t> stopReadingAfter;  // seconds
  uint32_t dropFramesFor = 0;                // seconds of frames dropped; 0: none
  uint32_t dropFrom = 0;                     // the second the drop begins
  bool keepAfterGoodbye = false;
  uint32_t socketBytesPerSecond = 0;  // read from each socket at most; 0: no limit
  // Each answer leaves this long after the frame it answers was read, drawn
  // from the least to the most; 0 and 0: at once.
  uint32_t answerDelayLeastMs = 0, answerDelayMostMs = 0;
};

struct TestServiceArguments {
  TestServiceSettings settings;
  bool help = false;
  std::string error;  // the first problem; empty when the arguments are good
};

constexpr uint32_t kTestServiceMaxGroups = 100;
// krtrc gives a login 2 s for its answer (KRTRemoteConnection::kLoginLimit),
// and the answer comes only once the service has spent its time over the
// login's frame: with 2 s or more no login could ever succeed.
constexpr uint32_t kTestServiceMaxMsPerFrame = 1999;
// The login's answer is delayed too, after the time spent over its frame:
// together they stay within the same bound.
constexpr uint32_t kTestServiceMaxAnswerDelayMs = kTestServiceMaxMsPerFrame;
// A day: the longest span or start of a timed switch.
constexpr uint32_t kTestServiceMaxSeconds = 86400;
// The least rate at which the smallest login, an anonymous one of 32 bytes,
// can be read within those 2 s: the pace takes a tenth of a second's bytes
// at once, then one byte after another (15 a second take 2.03 s).
constexpr uint32_t kTestServiceMinBytesPerSecond = 16;
constexpr uint32_t kTestServiceMaxBytesPerSecond = 1000000000;
constexpr size_t kTestServiceMaxUsers = 10;
// A user's name and password each fill a 16-byte record field.
constexpr size_t kTestServiceTextBytes = 16;

TestServiceArguments ReadTestServiceArguments(const std::vector<std::string>& arguments);
std::string TestServiceUsage();
