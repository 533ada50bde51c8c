#pragma once
// A drop-down of the editor's pages as OK reads it.
#include <string>
#include <utility>

constexpr int kNoSelection = -1;

// The item a drop-down shows, or kNoSelection when the group's stored value
// has none; `storedText` then names that value, so that OK refuses it by
// name instead of saving what the page did not show. It reads as its item
// wherever a number is wanted, as the choice's selection did.
struct FormChoice {
  int item = kNoSelection;
  std::string storedText;

  FormChoice(int item = kNoSelection) : item(item) {}
  FormChoice(int item, std::string storedText) : item(item), storedText(std::move(storedText)) {}
  operator int() const { return item; }
};
