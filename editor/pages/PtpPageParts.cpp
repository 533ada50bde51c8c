/*
 * Adds fixed-size controls that the PTP pages share into rows a PageRowBuilder lays out.
 * Sign-and-magnitude fields, length-limited texts, stacked check boxes and hexadecimal fields are
 * built here, and the first unit's MAC is read from a unit group.
 */
#include "editor/pages/PtpPageParts.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "editor/PageRowBuilder.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

// The 50-pixel sign and the 147-pixel magnitude sit side by side. The magnitude drops its left
// border.
void SignedField(PageRowBuilder& rows, wxSizer* row, int signId, int magnitudeId, wxChoice*& sign,
                 wxTextCtrl*& magnitude) {
  sign = rows.Choice(row, signId, {"-", "+"});
  sign->SetMinSize(wxSize(50, 27));
  sign->SetSize(wxSize(50, 27));
  magnitude = rows.Text(row, magnitudeId, wxSize(147, 27));
  row->GetItem(magnitude)->SetFlag(wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL);
}

wxTextCtrl* LimitedText(PageRowBuilder& rows, wxSizer* row, int id, unsigned maxLength) {
  wxTextCtrl* text = rows.Text(row, id);
  text->SetMaxLength(maxLength);
  return text;
}

wxCheckBox* StackedBox(wxWindow* panel, wxSizer* stack, int id, const char* text) {
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  stack->Add(line, 0, wxEXPAND, 0);
  auto* box = new krtCheckBox(panel, id, wxGetTranslation(text), wxDefaultPosition, wxSize(200, -1));
  box->SetValue(false);
  line->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  line->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);
  return box;
}

// The prefix keeps a left border and the field a right border, so together they frame like one
// input.
wxTextCtrl* HexField(PageRowBuilder& rows, wxSizer* row, int id) {
  auto* prefix = new krtStaticText(rows.Panel(), wxID_STATIC, wxGetTranslation("0x"), wxDefaultPosition, wxSize(20, -1));
  row->Add(prefix, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  wxTextCtrl* text = rows.Text(row, id, wxSize(178, 27));
  row->GetItem(text)->SetFlag(wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL);
  return text;
}

// Reads under the group's lock. With no unit at index 0 the result is 0.
uint64_t FirstUnitMac(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  const KRTUnit* unit = group.GetUnit(0);
  return unit ? unit->GetMacAddress()->GetMac48() : 0;
}
