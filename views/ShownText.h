#pragma once
// A value text of a window that refreshes on the tick: it is written, as
// plain text, only when the model text differs from what it shows, so that
// an unchanged tick neither converts nor repaints anything.
#include <string>
#include <utility>

class krtValueText;

class ShownText {
 public:
  ShownText() = default;
  // `initial` is what the control shows when it is made.
  explicit ShownText(krtValueText* control, std::string initial = std::string())
      : control(control), shown(std::move(initial)) {}

  // `text` is model bytes (shown as Latin-1 where they are not UTF-8).
  void Show(const std::string& text);
  krtValueText* Control() const { return control; }

 private:
  krtValueText* control = nullptr;
  std::string shown;  // what the control shows
};
