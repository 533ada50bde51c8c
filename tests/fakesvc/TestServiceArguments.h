#pragma once
// The command line of krt_testsvc, the test service as a program: a way to
// try the controller without a lab. It is test code, not a krtd.
#include <cstdint>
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
};

struct TestServiceArguments {
  TestServiceSettings settings;
  bool help = false;
  std::string error;  // the first problem; empty when the arguments are good
};

constexpr uint32_t kTestServiceMaxGroups = 100;
constexpr size_t kTestServiceMaxUsers = 10;
// A user's name and password each fill a 16-byte record field.
constexpr size_t kTestServiceTextBytes = 16;

TestServiceArguments ReadTestServiceArguments(const std::vector<std::string>& arguments);
std::string TestServiceUsage();
