#pragma once
// How many status or summary windows a click opens, and what the user is
// asked or told first. Selecting thousands of rows is one keystroke; a
// window per row would leave the program no time for its tick.
#include <cstddef>
#include <string>

// Up to this many windows open without a question.
constexpr size_t kWindowsOpenedUnasked = 10;
// A page keeps no more windows open than this, those still to be made
// included: every open window is read and redrawn on every tick, and a few
// dozen already take a noticeable part of it; past that the main window
// would stop answering, and a close would take seconds.
constexpr size_t kWindowsOpenedAtMost = 50;

enum class WindowKind { kStatusDetails, kStatisticsSummary };

struct WindowCountVerdict {
  size_t open = 0;       // how many of the wanted windows open, the first ones
  bool ask = false;      // only after a Yes to `text`
  std::string text;      // the question, or what is said when none can open
  std::string title;     // the box's title
};

// The verdict for a click that would open `wanted` windows of this kind on
// a page that keeps `kept` windows open or still to be made.
WindowCountVerdict DecideWindowCount(size_t wanted, size_t kept, WindowKind kind);
