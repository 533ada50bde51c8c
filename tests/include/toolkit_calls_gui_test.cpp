// The toolkit's calls below wx, each declared once with its C signature: the
// toolkit the program is built with has every one, and one that a toolkit
// lacks is said once, with what the program does without it.
#include <gtest/gtest.h>

#include <string>

#include "support/KitTestAccess.h"
#include "wx/krtToolkitCalls.h"

namespace {

TEST(ToolkitCalls, TheBuildsToolkitHasEachCall) {
  for (const krtToolkitSymbol* symbol : krtToolkitSymbols)
    EXPECT_NE(symbol->GetAddress(), nullptr) << KitTestAccess::Name(*symbol);
}

TEST(ToolkitCalls, AMissingCallIsSaidOnceWithWhatIsDoneWithoutIt) {
  const krtToolkitCall<void(void*)> missing{"krt_no_such_toolkit_call", "nothing is done"};
  testing::internal::CaptureStderr();
  const bool found = missing.Get() != nullptr || missing.Get() != nullptr;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(found);
  EXPECT_EQ(said, "krtrc: the toolkit has no krt_no_such_toolkit_call; nothing is done\n");
}

}  // namespace
