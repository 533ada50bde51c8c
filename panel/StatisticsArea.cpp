#include "panel/StatisticsArea.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "panel/SummarizedStatistics.h"
#include "panel/ToolButtonTable.h"

namespace {

krtStaticText* NewStatisticsText(wxWindow* parent, wxWindowID id, const wxString& text, const wxFont& font) {
  auto* label = new krtStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  label->SetFont(font);
  return label;
}

// Until it is first drawn GTK measures a text in its default font, which is
// larger than the statistics' fonts: a page built behind others would ask
// the window for far more room than it needs. Sized from the text's own
// font it asks for what it needs from the start.
void SizeToText(krtStaticText* text) {
  const wxSize extent = text->GetTextExtent(text->GetLabelText());
  text->SetMinSize(wxSize(extent.x + 1, extent.y));
}

// The room a statistics value keeps at least: a count of seven digits at a
// rate of five. A counter can reach twenty digits at a rate of more: room
// for that in three columns would not fit a laptop's screen, so a longer
// value is cut to its room with an ellipsis.
const char* const kWidestValue = "0000000 (00000.00/sec)";

}  // namespace

void StatisticsArea::Create(krtPanel* panel, wxWindowID titleId, wxWindowID saveId, wxWindowID firstValueId,
                            std::function<void()> onSave) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(column);
  column->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);

  auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(titleRow, 0, wxEXPAND, 5);
  titleRow->Add(15, 0, 0, 0, 5);
  title = NewStatisticsText(panel, titleId, wxGetTranslation(kSummarizedStatisticsTitle), LookHeadingFont(11));
  titleRow->Add(title, 1, wxALIGN_CENTER_VERTICAL, 5);
  // The save image of the tool row, with all four of its images.
  const char* image = kToolButtons[kBtnSaveConfiguration].image;
  auto* save = new krtModernButton(panel, saveId, KRTGetBitmapResource(image), wxDefaultPosition, wxSize(32, 32), 0,
                                   "staticBitmap");
  KRTSetButtonImages(*save, image);
  save->SetToolTip(wxGetTranslation("Save Statistics"));
  save->Bind(wxEVT_LEFT_UP, [onSave = std::move(onSave)](wxMouseEvent& event) {
    event.Skip();  // the button draws itself released
    onSave();
  });
  titleRow->Add(save, 0, wxALIGN_CENTER_VERTICAL, 5);
  titleRow->Add(10, 0, 0, 0, 5);
  column->Add(0, 15, 0, 0, 5);

  auto* columnsRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(columnsRow, 1, wxEXPAND, 5);
  columnsRow->Add(15, 0, 0, 0, 5);
  valueTexts.assign(kSummaryValueCount, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnsRow->Add(columnSizer, 1, wxEXPAND, 5);
    CreateColumn(panel, i, columnSizer, firstValueId);
  }
  columnsRow->Add(15, 0, 0, 0, 5);
  column->Add(0, 15, 0, 0, 5);
  shownValues.assign(kSummaryValueCount, std::string());
}

void StatisticsArea::CreateColumn(krtPanel* panel, int column, wxBoxSizer* columnSizer, wxWindowID firstValueId) {
  const wxFont titleFont = LookHeadingFont(10);
  const wxFont rowFont = LookFont(8);
  bool first = true;
  for (const SummarySection& section : kSummarySections) {
    if (section.column != column) continue;
    if (!first) columnSizer->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    first = false;
    // The "PTP:" rows stand in the column itself, the others in a section.
    wxBoxSizer* sectionSizer = columnSizer;
    if (column != 1) {
      sectionSizer = new wxBoxSizer(wxVERTICAL);
      columnSizer->Add(sectionSizer, 0, wxEXPAND, 5);
    }
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    sectionSizer->Add(titleRow, 0, wxEXPAND, 5);
    krtStaticText* sectionTitle = NewStatisticsText(panel, wxID_STATIC, wxGetTranslation(section.title), titleFont);
    SizeToText(sectionTitle);
    titleRow->Add(sectionTitle, 1, wxALIGN_CENTER_VERTICAL, 5);
    titleRow->Add(7, 7, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
      if (kSummaryRows[i].gapBefore) sectionSizer->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);
      auto* counterRow = new wxBoxSizer(wxHORIZONTAL);
      sectionSizer->Add(counterRow, 0, wxEXPAND, 5);
      krtStaticText* label = NewStatisticsText(panel, wxID_STATIC, wxGetTranslation(kSummaryRows[i].label), rowFont);
      SizeToText(label);
      counterRow->Add(label, 3, wxALIGN_CENTER_VERTICAL, 5);
      counterRow->Add(7, 7, 0, 0, 5);
      auto* value = new krtValueText(panel, firstValueId + i, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxST_ELLIPSIZE_END);
      value->SetFont(rowFont);
      // Room for a long value whatever it shows now: taken from its text,
      // what the page needs would depend on the values of the moment.
      value->SetMinSize(wxSize(value->GetTextExtent(kWidestValue).x, -1));
      counterRow->Add(value, 2, wxALIGN_CENTER_VERTICAL, 5);
      counterRow->Add(7, 7, 0, 0, 5);
      valueTexts[size_t(i)] = value;
    }
  }
}

void StatisticsArea::Show(const std::vector<std::string>& values, const std::optional<std::string>& newTitle) {
  for (size_t i = 0; i < values.size() && i < valueTexts.size(); ++i) {
    if (shownValues[i] == values[i]) continue;
    valueTexts[i]->SetLabelText(wxString::FromUTF8(values[i]));
    shownValues[i] = values[i];
  }
  if (newTitle) {
    const wxString text = ToDisplayText(*newTitle);
    if (title->GetLabelText() != text) title->SetLabelText(text);
  }
}
