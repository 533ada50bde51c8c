// The command line of krt_testsvc.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fakesvc/TestServiceArguments.h"
#include "fakesvc/TestServiceSwitches.h"

namespace {

// An empty argument list must read without error and give the values below; the ports, group count
// and off switches are what a run with no arguments starts from.
TEST(TestServiceArguments, DefaultsSuitTheController) {
  const TestServiceArguments read = ReadTestServiceArguments({});
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.settings.tcpPort, 63624);
  EXPECT_EQ(read.settings.announcePort, 65353);
  EXPECT_EQ(read.settings.groups, 2u);
  EXPECT_FALSE(read.settings.anonymous);
  EXPECT_TRUE(read.settings.users.empty());
  EXPECT_EQ(read.settings.msPerFrame, 0u);
  EXPECT_FALSE(read.settings.stopReadingAfter);
  EXPECT_EQ(read.settings.dropFramesFor, 0u);
  EXPECT_FALSE(read.settings.keepAfterGoodbye);
  EXPECT_EQ(read.settings.socketBytesPerSecond, 0u);
  EXPECT_EQ(read.settings.answerDelayLeastMs, 0u);
  EXPECT_EQ(read.settings.answerDelayMostMs, 0u);
  // None of the timed switches is set, so the list of steps built from these settings is empty.
  EXPECT_TRUE(TestServiceSteps(read.settings).empty());
}

// The switches of a slow or careless service, at the ends of their ranges.
TEST(TestServiceArguments, SlowServiceSwitches) {
  using S = TestServiceSettings;
  // Each case pairs an argument list with a predicate over the settings read; only the fields a
  // predicate names are checked, so the others may hold anything.
  const struct {
    std::vector<std::string> arguments;
    // A lambda that captures nothing converts to this plain function pointer, which lets all cases
    // sit in one aggregate array.
    bool (*holds)(const S&);
  } cases[] = {
      {{"--slow-reading", "1"}, [](const S& s) { return s.msPerFrame == 1; }},
      {{"--slow-reading", "1999"}, [](const S& s) { return s.msPerFrame == 1999; }},
      {{"--stop-reading-after", "0"}, [](const S& s) { return s.stopReadingAfter == 0u; }},
      {{"--stop-reading-after", "86400"}, [](const S& s) { return s.stopReadingAfter == 86400u; }},
      {{"--drop-frames-for", "1"}, [](const S& s) { return s.dropFramesFor == 1 && s.dropFrom == 0; }},
      {{"--drop-from", "86400", "--drop-frames-for", "86400"},
       [](const S& s) { return s.dropFramesFor == 86400 && s.dropFrom == 86400; }},
      {{"--keep-after-goodbye"}, [](const S& s) { return s.keepAfterGoodbye; }},
      {{"--read-bytes-per-second", "16"}, [](const S& s) { return s.socketBytesPerSecond == 16; }},
      {{"--read-bytes-per-second", "1000000000"}, [](const S& s) { return s.socketBytesPerSecond == 1000000000; }},
      {{"--answer-delay-ms", "100-200"},
       [](const S& s) { return s.answerDelayLeastMs == 100 && s.answerDelayMostMs == 200; }},
      {{"--answer-delay-ms", "150"},
       [](const S& s) { return s.answerDelayLeastMs == 150 && s.answerDelayMostMs == 150; }},
      {{"--answer-delay-ms", "0-1999"},
       [](const S& s) { return s.answerDelayLeastMs == 0 && s.answerDelayMostMs == 1999; }},
      // The login's answer within 2 s, at the least.
      {{"--slow-reading", "1899", "--answer-delay-ms", "100-1999"},
       [](const S& s) { return s.msPerFrame == 1899 && s.answerDelayLeastMs == 100; }},
  };
  // Each case must read with an empty error and satisfy its predicate; a failure prints the first
  // and last argument, such as "--drop-from 86400" for the two-switch case.
  for (const auto& c : cases) {
    const TestServiceArguments read = ReadTestServiceArguments(c.arguments);
    EXPECT_EQ(read.error, "") << c.arguments[0];
    EXPECT_TRUE(c.holds(read.settings)) << c.arguments[0] << " " << c.arguments.back();
  }
}

// The timed switches turn at their second from the start, earliest first.
TEST(TestServiceArguments, TimedSwitchesBecomeStepsInOrder) {
  // The switches are given out of order: stop at 30 s, drop from 5 s for 10 s. The steps must come
  // back sorted by time, so the drop at 5 s is first.
  const TestServiceArguments read =
      ReadTestServiceArguments({"--stop-reading-after", "30", "--drop-frames-for", "10", "--drop-from", "5"});
  ASSERT_EQ(read.error, "");
  const std::vector<TestServiceStep> steps = TestServiceSteps(read.settings);
  // Two steps, not three: the drop-frames-for value becomes the length written into the drop
  // step's text, not a step of its own.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].at, std::chrono::seconds(5));
  EXPECT_EQ(steps[0].what, "drops every frame it reads for 10 s");
  EXPECT_EQ(steps[1].at, std::chrono::seconds(30));
  EXPECT_EQ(steps[1].what, "stops reading");
}

// "demo:a:b" splits at its first colon, so the password "a:b" keeps the second colon; a
// 16-character name is accepted, and the refusals show that 17 is not.
TEST(TestServiceArguments, OptionsAndTheirValues) {
  const TestServiceArguments read =
      ReadTestServiceArguments({"--port", "4000", "--announce-port", "5000", "--groups", "0", "--user", "demo:a:b",
                                "--user", "0123456789abcdef:pw", "--anonymous", "--service-version", "2.1.13"});
  ASSERT_EQ(read.error, "");
  const TestServiceSettings& s = read.settings;
  EXPECT_EQ(s.tcpPort, 4000);
  EXPECT_EQ(s.announcePort, 5000);
  EXPECT_EQ(s.groups, 0u);
  ASSERT_EQ(s.users.size(), 2u);
  EXPECT_EQ(s.users[0].name, "demo");
  EXPECT_EQ(s.users[0].password, "a:b");
  EXPECT_EQ(s.users[1].name, "0123456789abcdef");
  EXPECT_TRUE(s.anonymous);
  // "2.1.13" is read as major, minor and patch; the refusals show that a missing part, an empty
  // part or a part of 256 is an error.
  EXPECT_EQ(s.major, 2);
  EXPECT_EQ(s.minor, 1);
  EXPECT_EQ(s.patch, 13);
  // --no-announce takes no value and sets the announce port to 0 in place of 65353.
  EXPECT_EQ(ReadTestServiceArguments({"--no-announce"}).settings.announcePort, 0);
  EXPECT_TRUE(ReadTestServiceArguments({"--help"}).help);
}

TEST(TestServiceArguments, RefusesWhatItCannotServe) {
  // Many values sit just past the limits accepted above: slow-reading 1999 passes and 2000 fails,
  // and the last case refuses 1900 plus a least delay of 100, while 1899 plus 100 passes.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},
      {"--port", "0"},
      {"--port", "65536"},
      {"--port", "12a"},
      {"--port", "-1"},
      {"--announce-port", ""},
      {"--groups", "101"},
      {"--groups", "99999999999"},
      {"--user", "demo"},
      {"--user", ":pw"},
      {"--user", "demo:"},
      {"--user", "0123456789abcdefg:pw"},
      {"--user", "a:1", "--user", "a:2"},
      {"--service-version", "2.2"},
      {"--service-version", "2.256.0"},
      {"--service-version", "2..0"},
      {"--verbose"},
      {"--slow-reading", "0"},
      {"--slow-reading", "2000"},  // no login could be answered in time
      {"--slow-reading", "1.5"},
      {"--stop-reading-after"},
      {"--stop-reading-after", "86401"},
      {"--stop-reading-after", "-5"},
      {"--drop-frames-for", "0"},
      {"--drop-frames-for", "86401"},
      {"--drop-frames-for", "10", "--drop-from", "86401"},
      {"--drop-from", "5"},
      {"--keep-after-goodbye", "yes"},
      {"--read-bytes-per-second", "0"},
      {"--read-bytes-per-second", "15"},  // no login could be read in time
      {"--read-bytes-per-second", "1000000001"},
      {"--read-bytes-per-second", "1k"},
      {"--answer-delay-ms"},
      {"--answer-delay-ms", ""},
      {"--answer-delay-ms", "200-100"},
      {"--answer-delay-ms", "2000"},  // no login could be answered in time
      {"--answer-delay-ms", "100-2000"},
      {"--answer-delay-ms", "-100"},
      {"--answer-delay-ms", "100-"},
      {"--answer-delay-ms", "1-2-3"},
      {"--answer-delay-ms", "1.5"},
      {"--slow-reading", "1900", "--answer-delay-ms", "100-150"},
  };
  // Only that some error is set is checked, not its wording.
  for (const auto& arguments : bad)
    EXPECT_NE(ReadTestServiceArguments(arguments).error, "") << arguments[0] << " " << arguments.back();
  // Eleven distinct users, "u0:pw" to "u10:pw", each pass the per-user rules, so the count limit
  // is the only error left, and it is checked by its exact text.
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven.insert(eleven.end(), {"--user", "u" + std::to_string(i) + ":pw"});
  EXPECT_EQ(ReadTestServiceArguments(eleven).error, "at most 10 users");
}

}  // namespace
