// The modal work a pass of the tick collects runs after the pass, in the
// order it came, and acts on no service of a handler the pass runs inside.
#include <gtest/gtest.h>

#include <string>

#include "app/ModalWork.h"
#include "common/ServiceWindows.h"
#include "support/GuiTest.h"

namespace modal_work_gui_test {
namespace {

class ModalWorkTest : public GuiTest {};

TEST_F(ModalWorkTest, CollectedWorkRunsInOrderAndActsOnNoServiceOfTheHandlerAround) {
  wxFrame* frame = NewFrame();
  wxFrame* gone = NewFrame();
  const char service = 0;
  // A tick that runs inside a dialog of one service's handler.
  ServiceScope handler(reinterpret_cast<const KRTRemoteConnection*>(&service));
  KRTModalWork work;
  work.BeginPass();
  std::string ran;
  const KRTRemoteConnection* actedOn = ServiceActedOnBy(frame);
  work.Add(frame, [&] {
    ran += "a";
    actedOn = ServiceActedOnBy(frame);
  });
  work.Add(gone, [&] { ran += "b"; });
  work.Add(frame, [&] { ran += "c"; });
  KRTModalWork collected = work.EndPass();
  EXPECT_EQ(ran, "");  // nothing runs inside the pass
  delete gone;         // its owner went meanwhile: dropped
  collected.Run([] { return true; });
  EXPECT_EQ(ran, "ac");
  EXPECT_EQ(actedOn, nullptr);
}

}  // namespace
}  // namespace modal_work_gui_test
