#pragma once
// How many status or summary windows one click opens, and what the user is
// asked or told first. Selecting thousands of rows is one keystroke; a
// window per row would leave the program no time for its tick.
#include <cstddef>
#include <string>

// Up to this many windows open without a question.
constexpr size_t kWindowsOpenedUnasked = 10;
// No click opens more than this many windows: every open window is read
// and redrawn on every tick, and a few dozen already take a noticeable part
// of it; past that the main window would stop answering.
constexpr size_t kWindowsOpenedAtMost = 50;

enum class WindowKind { kStatusDetails, kStatisticsSummary };

struct WindowCountVerdict {
  size_t open = 0;       // how many of the wanted windows open, the first ones
  bool ask = false;      // only after a Yes to `question`
  std::string question;  // the question's text, when asked
  std::string title;     // the question box's title
};

// The verdict for a click that would open `wanted` windows of this kind.
WindowCountVerdict DecideWindowCount(size_t wanted, WindowKind kind);
