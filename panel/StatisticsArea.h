#pragma once
// The summed statistics under a unit-group page's grid: a title with the
// button that saves them, over the 41 values in three columns
// (SummarizedStatistics.h). It shows what the page sums and touches only the
// texts that changed. A value keeps the room the layout gave it: one that
// outgrows it (billions of packets at millions a second) ends with an
// ellipsis and is whole in its tooltip, and the window keeps its size and
// place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/defs.h>

class krtPanel;
class krtStaticText;
class krtValueText;
class wxBoxSizer;

class StatisticsArea {
 public:
  // Fills `panel`: the title gets the window id `titleId`, the save button
  // `saveId` (a click runs `onSave`), the values firstValueId + row.
  void Create(krtPanel* panel, wxWindowID titleId, wxWindowID saveId, wxWindowID firstValueId,
              std::function<void()> onSave);
  // The value texts in the order of kSummaryRows, and the title; none
  // leaves the title as it is.
  void Show(const std::vector<std::string>& values, const std::optional<std::string>& title);

 private:
  void CreateColumn(krtPanel* panel, int column, wxBoxSizer* columnSizer, wxWindowID firstValueId);

  krtStaticText* title = nullptr;
  std::vector<krtValueText*> valueTexts;
  std::vector<std::string> shownValues;
};
