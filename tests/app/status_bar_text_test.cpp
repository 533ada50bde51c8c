#include <gtest/gtest.h>

#include "app/DiscoveryNotice.h"
#include "app/StatusBarText.h"

TEST(StatusBarText, ScanningTextGrowsToTwentySevenCharactersThenRestarts) {
  std::string text;
  std::vector<size_t> lengths;
  for (int step = 0; step < 14; ++step) {
    text = NextScanningText(text);
    lengths.push_back(text.size());
  }
  const std::vector<size_t> expected = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 16, 17};
  EXPECT_EQ(lengths, expected);
  EXPECT_EQ(text, "Scanning network.");
  // A service's text left from another page starts the scan again.
  EXPECT_EQ(NextScanningText("Anonymous@localhost --- Runtime: 0d"), "Scanning network");
  EXPECT_EQ(NextScanningText("Scanning"), "Scanning network");
}

TEST(StatusBarText, CountsAndPageTexts) {
  EXPECT_EQ(FormatFoundDaemons(0), "Found KRT Daemons (0):");
  EXPECT_EQ(FormatFoundDaemons(12), "Found KRT Daemons (12):");
  EXPECT_EQ(FormatServiceStatus(false, "admin", "10.0.0.7", "0d, 00h, 01m, 05s", "40"),
            "admin@10.0.0.7 --- Runtime: 0d, 00h, 01m, 05s --- Simulated Units: 40");
  EXPECT_EQ(FormatServiceStatus(true, "ignored", "localhost", "1d, 01h, 01m, 01s", "0"),
            "Anonymous@localhost --- Runtime: 1d, 01h, 01m, 01s --- Simulated Units: 0");
  EXPECT_EQ(FormatServiceStatus(false, "", "::1", "x", "1"), "@::1 --- Runtime: x --- Simulated Units: 1");
  EXPECT_EQ(FormatOverviewStatus(2, 5000000000ULL),
            "Overview --- Connected Services: 2 --- Simulated Units: 5000000000");
}

TEST(StatusBarText, DiscoveryNotices) {
  EXPECT_EQ(FormatDiscoveryLimitNotice(1024),
            "Ignoring announcements from further services: 1024 services discovered, the most this program lists");

  DiscoveryNotice notice;
  const std::string limit = FormatDiscoveryLimitNotice(1024);
  const std::string failure = "Cannot listen for services on UDP port 65353 (0.0.0.0): Address already in use";
  const int hold = DiscoveryNotice::kIgnoringHoldTicks;
  notice.OnTick(0);
  EXPECT_EQ(notice.Text(1024, ""), "");
  // Said while announcements keep being ignored, a sender once a second
  // (every fourth tick) enough to keep it...
  uint64_t ignored = 0;
  for (int tick = 0; tick < 5 * hold; ++tick) {
    if (tick % 4 == 0) ++ignored;
    notice.OnTick(ignored);
    EXPECT_EQ(notice.Text(1024, ""), limit) << tick;
  }
  // ...and for the silence rule's time from the tick that sees the last
  // one, then no more.
  int ticksSaid = 0;
  notice.OnTick(++ignored);
  for (int tick = 0; tick < 3 * hold; ++tick) {
    if (notice.Text(1024, "") == limit) ++ticksSaid;
    notice.OnTick(ignored);
  }
  EXPECT_EQ(ticksSaid, hold);
  EXPECT_EQ(notice.Text(1024, ""), "");
  // Ignored again, said again.
  notice.OnTick(ignored + 3);
  EXPECT_EQ(notice.Text(1024, ""), limit);

  // A listener that cannot listen is said first, for as long as it cannot.
  EXPECT_EQ(notice.Text(1024, failure), failure);
  DiscoveryNotice quiet;
  for (int tick = 0; tick < 3 * hold; ++tick) {
    quiet.OnTick(0);
    EXPECT_EQ(quiet.Text(1024, failure), failure) << tick;
  }
  EXPECT_EQ(quiet.Text(1024, ""), "");
}
