/*
 * Turns krt_testsvc's command line into TestServiceSettings, stops at the first problem and leaves
 * that problem's message in error. Flags without a value set their field at once. An option with a
 * value is looked up in kNumberOptions, whose entries carry a range, the words for the message and
 * a store function; otherwise it goes to the parser for a user, a version or an answer delay. Two
 * checks that span options run after the loop, and TestServiceUsage gives the help text.
 */
#include "fakesvc/TestServiceArguments.h"

#include <cstdlib>

namespace {

// A decimal number from `low` to `high`, nothing else.
bool ReadArgumentNumber(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
  // Only digits are allowed, so a sign, space or hex prefix never reaches strtoul. Ten digits are
  // enough for the widest range, 1000000000, and any value above high still fails. For example,
  // "070" reads as 70, while "" and "-1" fail.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtoul(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

// An option that takes a number: its range, as its message says it, and
// where the number goes.
struct NumberOption {
  const char* name;
  unsigned long low, high;
  const char* what;  // "a port", "seconds", ...
  // Converts the checked value to the width of its field; the range keeps it fitting.
  void (*store)(TestServiceSettings& settings, unsigned long value);
};

// Only options whose value is one number in a range live here. --stop-reading-after fills an
// optional, so a given 0 differs from no value at all. --announce-port cannot be 0; only
// --no-announce sets 0.
const NumberOption kNumberOptions[] = {
    {"--port", 1, 65535, "a port", [](TestServiceSettings& s, unsigned long v) { s.tcpPort = uint16_t(v); }},
    {"--announce-port", 1, 65535, "a port",
     [](TestServiceSettings& s, unsigned long v) { s.announcePort = uint16_t(v); }},
    {"--groups", 0, kTestServiceMaxGroups, "a number",
     [](TestServiceSettings& s, unsigned long v) { s.groups = uint32_t(v); }},
    {"--slow-reading", 1, kTestServiceMaxMsPerFrame, "milliseconds",
     [](TestServiceSettings& s, unsigned long v) { s.msPerFrame = uint32_t(v); }},
    {"--stop-reading-after", 0, kTestServiceMaxSeconds, "seconds",
     [](TestServiceSettings& s, unsigned long v) { s.stopReadingAfter = uint32_t(v); }},
    {"--drop-frames-for", 1, kTestServiceMaxSeconds, "seconds",
     [](TestServiceSettings& s, unsigned long v) { s.dropFramesFor = uint32_t(v); }},
    {"--drop-from", 0, kTestServiceMaxSeconds, "a second",
     [](TestServiceSettings& s, unsigned long v) { s.dropFrom = uint32_t(v); }},
    {"--read-bytes-per-second", kTestServiceMinBytesPerSecond, kTestServiceMaxBytesPerSecond, "a number",
     [](TestServiceSettings& s, unsigned long v) { s.socketBytesPerSecond = uint32_t(v); }},
};

// Matches exactly; gives nullptr for flags, the text options and anything unknown.
const NumberOption* FindNumberOption(const std::string& name) {
  for (const NumberOption& option : kNumberOptions)
    if (name == option.name) return &option;
  return nullptr;
}

// The number of `option` into the settings; the problem, or "".
std::string ReadNumberOption(const NumberOption& option, const std::string& text, TestServiceSettings& settings) {
  unsigned long value = 0;
  // On failure the settings stay as they were, and the message reads, for example, "--groups takes
  // a number from 0 to 100".
  if (!ReadArgumentNumber(text, option.low, option.high, value))
    return std::string(option.name) + " takes " + option.what + " from " + std::to_string(option.low) + " to " +
           std::to_string(option.high);
  option.store(settings, value);
  return std::string();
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
  // Written only once all three parts have been read.
  settings.major = uint8_t(major);
  settings.minor = uint8_t(minor);
  settings.patch = uint16_t(patch);
  return true;
}

// NAME:PASSWORD; the name holds no colon, the password may.
std::string ReadUser(const std::string& text, TestServiceSettings& settings) {
  // The first colon splits the text, so "op:a:b" gives the name op and the password "a:b".
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return "--user takes NAME:PASSWORD";
  TestServiceUser user{text.substr(0, colon), text.substr(colon + 1)};
  if (user.name.empty() || user.password.empty()) return "--user needs a name and a password";
  // The 16 in the message is written out and matches kTestServiceTextBytes only by hand.
  if (user.name.size() > kTestServiceTextBytes || user.password.size() > kTestServiceTextBytes)
    return "a user's name and password are at most 16 bytes each";
  // Names are compared exactly, so a name differing only in case counts as a new user.
  for (const TestServiceUser& known : settings.users)
    if (known.name == user.name) return "user " + user.name + " given twice";
  // Checked after the duplicate test, so an eleventh distinct user fails here.
  if (settings.users.size() == kTestServiceMaxUsers) return "at most 10 users";
  settings.users.push_back(user);
  return std::string();
}

// LEAST or LEAST-MOST milliseconds; LEAST alone is also the most.
std::string ReadAnswerDelay(const std::string& text, TestServiceSettings& settings) {
  // Without a dash, substr(0, npos) is the whole text and mostText is the same, so "30" gives 30
  // to 30. "5-20" gives 5 to 20, while "20-5", "5-" and "-5" fail.
  const size_t dash = text.find('-');
  const std::string mostText = dash == std::string::npos ? text : text.substr(dash + 1);
  unsigned long least = 0, most = 0;
  if (!ReadArgumentNumber(text.substr(0, dash), 0, kTestServiceMaxAnswerDelayMs, least) ||
      !ReadArgumentNumber(mostText, 0, kTestServiceMaxAnswerDelayMs, most) || most < least)
    return "--answer-delay-ms takes LEAST or LEAST-MOST milliseconds from 0 to " +
           std::to_string(kTestServiceMaxAnswerDelayMs) + ", LEAST not above MOST";
  settings.answerDelayLeastMs = uint32_t(least);
  settings.answerDelayMostMs = uint32_t(most);
  return std::string();
}

}  // namespace

TestServiceArguments ReadTestServiceArguments(const std::vector<std::string>& arguments) {
  TestServiceArguments read;
  TestServiceSettings& settings = read.settings;
  bool dropFromGiven = false;
  // The loop ends as soon as an error is set, so only the first problem is reported.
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
    if (option == "--keep-after-goodbye") {
      settings.keepAfterGoodbye = true;
      continue;
    }
    const NumberOption* number = FindNumberOption(option);
    // Any argument that matches nothing, including a bare value without its option, is reported as
    // an unknown option.
    if (!number && option != "--user" && option != "--service-version" && option != "--answer-delay-ms") {
      read.error = "unknown option " + option;
      break;
    }
    // An option that takes a value but comes last fails here.
    if (i + 1 == arguments.size()) {
      read.error = option + " needs a value";
      break;
    }
    // The next argument is taken as the value whatever it is, so "--port --help" fails as a bad
    // port rather than asking for help.
    const std::string& value = arguments[++i];
    if (number)
      read.error = ReadNumberOption(*number, value, settings);
    else if (option == "--service-version" && !ReadVersion(value, settings))
      read.error = "--service-version takes MAJOR.MINOR.PATCH, e.g. 2.2.0";
    else if (option == "--user")
      read.error = ReadUser(value, settings);
    else if (option == "--answer-delay-ms")
      read.error = ReadAnswerDelay(value, settings);
    // Recorded even when the value failed, though the loop then stops anyway.
    dropFromGiven = dropFromGiven || option == "--drop-from";
  }
  // A start without a span would drop nothing, which is not what was asked.
  if (read.error.empty() && dropFromGiven && settings.dropFramesFor == 0)
    read.error = "--drop-from needs --drop-frames-for";
  // Its time over the login's frame, then the delay of its answer.
  if (read.error.empty() && settings.msPerFrame + settings.answerDelayLeastMs > kTestServiceMaxMsPerFrame)
    read.error = "--slow-reading and the least of --answer-delay-ms together leave no login its answer within 2 s";
  // --help does not stop the reading, so error can still be filled, and settings may hold values
  // read before a failure. For example, --slow-reading 1500 with --answer-delay-ms 600 sums to
  // 2100 and fails the last check.
  return read;
}

// The defaults, ranges and limits in this text are written out by hand, so they match the
// initializers and constants in TestServiceArguments.h only as long as both are changed together.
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
         "A slow or careless service (seconds count from its start):\n"
         "  --slow-reading MS        spends MS milliseconds over each frame it reads,\n"
         "                           1 to 1999: krtrc gives a login 2 s for its answer\n"
         "                           and logs in up to 1800\n"
         "  --stop-reading-after S   stops reading S seconds after its start, 0 to 86400\n"
         "  --drop-frames-for S      drops every frame it reads for S seconds, 1 to 86400,\n"
         "  --drop-from S            from second S on, 0 to 86400 (default 0)\n"
         "  --keep-after-goodbye     ignores a controller's goodbye: keeps the connection\n"
         "                           open and goes on sending until the controller closes it\n"
         "  --read-bytes-per-second N  takes at most N bytes a second from each\n"
         "                           connection, 16 to 1000000000; the rest waits in its\n"
         "                           system's receive buffer. krtrc gives a login 2 s\n"
         "                           and logs in from 70 (anonymously from 20)\n"
         "  --answer-delay-ms L[-M]  answers each frame it reads L to M milliseconds later\n"
         "                           (drawn for each, never out of order), 0 to 1999,\n"
         "                           reading on meanwhile; its records and relays go on\n"
         "                           time. krtrc gives a login 2 s for its answer: with\n"
         "                           --slow-reading, L plus its MS is at most 1999\n"
         "It ends on Ctrl+C (SIGINT) or SIGTERM.\n";
}
