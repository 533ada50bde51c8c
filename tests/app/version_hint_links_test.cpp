// What the "Outdated" box says where a link could not be opened.
#include <gtest/gtest.h>

#include "app/VersionHintLinks.h"

namespace {

TEST(VersionHintLinks, AMailAddressIsToBeWrittenToAnyOtherOpened) {
  EXPECT_EQ(LinkNotOpenedNote("https://downloads.example.com/krt/"),
            "No web browser could be started: open https://downloads.example.com/krt/ yourself.");
  EXPECT_EQ(LinkNotOpenedNote("mailto:support@example.com"),
            "No mail program could be started: write to support@example.com yourself.");
}

}  // namespace
