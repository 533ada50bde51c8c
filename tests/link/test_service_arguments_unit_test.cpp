// The command line of krt_testsvc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakesvc/TestServiceArguments.h"

namespace {

TEST(TestServiceArguments, DefaultsSuitTheController) {
  const TestServiceArguments read = ReadTestServiceArguments({});
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.settings.tcpPort, 63624);
  EXPECT_EQ(read.settings.announcePort, 65353);
  EXPECT_EQ(read.settings.groups, 2u);
  EXPECT_FALSE(read.settings.anonymous);
  EXPECT_TRUE(read.settings.users.empty());
}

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
  EXPECT_EQ(s.major, 2);
  EXPECT_EQ(s.minor, 1);
  EXPECT_EQ(s.patch, 13);
  EXPECT_EQ(ReadTestServiceArguments({"--no-announce"}).settings.announcePort, 0);
  EXPECT_TRUE(ReadTestServiceArguments({"--help"}).help);
}

TEST(TestServiceArguments, RefusesWhatItCannotServe) {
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
  };
  for (const auto& arguments : bad)
    EXPECT_NE(ReadTestServiceArguments(arguments).error, "") << arguments[0] << " " << arguments.back();
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven.insert(eleven.end(), {"--user", "u" + std::to_string(i) + ":pw"});
  EXPECT_EQ(ReadTestServiceArguments(eleven).error, "at most 10 users");
}

}  // namespace
