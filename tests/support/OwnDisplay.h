#pragma once
// Tests that type keys, move the pointer or read the screen need an X server
// that no other test program uses: the server gives keys to whatever window
// has the pointer or the focus, whichever program it belongs to. CTest runs
// them on a display of their own (the entry gui_tests.own_display, for the
// cases listed in KRT_OWN_DISPLAY_TESTS in tests/CMakeLists.txt); the entries
// that share a display set KRT_SHARED_DISPLAY, and such a test run there
// fails with this note instead of passing or failing by luck.
#include <gtest/gtest.h>

#include <cstdlib>

inline ::testing::AssertionResult OnADisplayOfItsOwn() {
  const char* shared = std::getenv("KRT_SHARED_DISPLAY");
  if (shared == nullptr || *shared == '\0') return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "this test sends real input or reads the screen, and other test programs share its display: "
            "add it to KRT_OWN_DISPLAY_TESTS in tests/CMakeLists.txt";
}
