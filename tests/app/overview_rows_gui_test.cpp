// The service rows of the main page: a row that comes while the window is
// already on the screen looks as one that was there when it opened.
#include <gtest/gtest.h>

#include "support/MainWindowFixture.h"
#include "support/PumpEvents.h"

namespace {

TEST_F(MainWindowTest, ARowAddedWhileOpenHasTheSizeAndPlaceOfOneThereAtTheStart) {
  OpenMainWindow();
  AddService({"10.0.0.1"});
  Tick();  // the first tick, as the window opens
  ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen() && Row(0)->IsShownOnScreen(); }));
  PumpEvents(200);
  AddService({"10.0.0.2"});
  Tick();
  PumpEvents(200);
  const wxRect first = Row(0)->GetRect();
  const wxRect added = Row(1)->GetRect();
  EXPECT_EQ(added.GetSize(), first.GetSize());
  EXPECT_EQ(added.y, first.y);
  EXPECT_GT(added.x, first.GetRight());
  // What a resize of the window would make of them.
  window->SendSizeEvent();
  PumpEvents(200);
  EXPECT_EQ(Row(0)->GetRect(), first);
  EXPECT_EQ(Row(1)->GetRect(), added);
}

}  // namespace
