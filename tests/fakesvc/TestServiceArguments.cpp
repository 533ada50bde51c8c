#include "fakesvc/TestServiceArguments.h"

#include <cstdlib>

namespace {

// A decimal number from `low` to `high`, nothing else.
bool ReadArgumentNumber(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtoul(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

bool ReadPort(const std::string& text, uint16_t& port) {
  unsigned long value = 0;
  if (!ReadArgumentNumber(text, 1, 65535, value)) return false;
  port = uint16_t(value);
  return true;
}

bool ReadVersion(const std::string& text, TestServiceSettings& settings) {
  const size_t first = text.find('.');
  if (first == std::string::npos) return false;
  const size_t second = text.find('.', first + 1);
  if (second == std::string::npos) return false;
  unsigned long major = 0, minor = 0, patch = 0;
  if (!ReadArgumentNumber(text.substr(0, first), 0, 255, major) ||
      !ReadArgumentNumber(text.substr(first + 1, second - first - 1), 0, 255, minor) ||
      !ReadArgumentNumber(text.substr(second + 1), 0, 65535, patch))
    return false;
  settings.major = uint8_t(major);
  settings.minor = uint8_t(minor);
  settings.patch = uint16_t(patch);
  return true;
}

// NAME:PASSWORD; the name holds no colon, the password may.
std::string ReadUser(const std::string& text, TestServiceSettings& settings) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return "--user takes NAME:PASSWORD";
  TestServiceUser user{text.substr(0, colon), text.substr(colon + 1)};
  if (user.name.empty() || user.password.empty()) return "--user needs a name and a password";
  if (user.name.size() > kTestServiceTextBytes || user.password.size() > kTestServiceTextBytes)
    return "a user's name and password are at most 16 bytes each";
  for (const TestServiceUser& known : settings.users)
    if (known.name == user.name) return "user " + user.name + " given twice";
  if (settings.users.size() == kTestServiceMaxUsers) return "at most 10 users";
  settings.users.push_back(user);
  return std::string();
}

}  // namespace

TestServiceArguments ReadTestServiceArguments(const std::vector<std::string>& arguments) {
  TestServiceArguments read;
  TestServiceSettings& settings = read.settings;
  for (size_t i = 0; i < arguments.size() && read.error.empty(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help") {
      read.help = true;
      continue;
    }
    if (option == "--anonymous") {
      settings.anonymous = true;
      continue;
    }
    if (option == "--no-announce") {
      settings.announcePort = 0;
      continue;
    }
    const bool takesValue = option == "--port" || option == "--announce-port" || option == "--groups" ||
                            option == "--user" || option == "--service-version";
    if (!takesValue) {
      read.error = "unknown option " + option;
      break;
    }
    if (i + 1 == arguments.size()) {
      read.error = option + " needs a value";
      break;
    }
    const std::string& value = arguments[++i];
    unsigned long groups = 0;
    if (option == "--port" && !ReadPort(value, settings.tcpPort))
      read.error = "--port takes a port from 1 to 65535";
    else if (option == "--announce-port" && !ReadPort(value, settings.announcePort))
      read.error = "--announce-port takes a port from 1 to 65535";
    else if (option == "--groups" && !ReadArgumentNumber(value, 0, kTestServiceMaxGroups, groups))
      read.error = "--groups takes a number from 0 to 100";
    else if (option == "--groups")
      settings.groups = uint32_t(groups);
    else if (option == "--service-version" && !ReadVersion(value, settings))
      read.error = "--service-version takes MAJOR.MINOR.PATCH, e.g. 2.2.0";
    else if (option == "--user")
      read.error = ReadUser(value, settings);
  }
  return read;
}

std::string TestServiceUsage() {
  return "Usage: krt_testsvc [options]\n"
         "A test service for trying krtrc without a lab. It answers on 127.0.0.1 only and\n"
         "simulates nothing: unit groups change only its own model. It is not a krtd.\n"
         "  --port N                 TCP port for logins (default 63624)\n"
         "  --announce-port N        UDP port on 127.0.0.1 its announcements go to, every\n"
         "                           second (default 65353, where krtrc listens)\n"
         "  --no-announce            no announcements: enter 127.0.0.1 in krtrc by hand\n"
         "  --groups N               unit groups it starts with, 0 to 100 (default 2)\n"
         "  --user NAME:PASSWORD     a public user with the Administrator role (up to 10)\n"
         "  --anonymous              allow anonymous logins\n"
         "  --service-version X.Y.Z  the version it reports (default 2.2.0; below 2.2\n"
         "                           krtrc offers its version hint instead of a login)\n"
         "  --help                   print this text and exit\n"
         "It ends on Ctrl+C (SIGINT) or SIGTERM.\n";
}
