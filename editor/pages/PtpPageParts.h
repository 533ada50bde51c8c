#pragma once
// Building blocks that the PTP pages share.
#include <cstdint>

class KRTUnitGroup;
class PageRowBuilder;
class wxCheckBox;
class wxChoice;
class wxSizer;
class wxTextCtrl;
class wxWindow;

// A sign choice and a magnitude that together take one input's width.
void SignedField(PageRowBuilder& rows, wxSizer* row, int signId, int magnitudeId, wxChoice*& sign,
                 wxTextCtrl*& magnitude);
// A text field whose keyboard limit the page sets itself.
wxTextCtrl* LimitedText(PageRowBuilder& rows, wxSizer* row, int id, unsigned maxLength);
// A check box of a stack: 200 pixels wide, kept at the height of a text line.
wxCheckBox* StackedBox(wxWindow* panel, wxSizer* stack, int id, const char* text);
// The "0x" before a hexadecimal field, which with the 178-pixel field takes
// the width of one input.
wxTextCtrl* HexField(PageRowBuilder& rows, wxSizer* row, int id);

// The first unit's MAC, whose EUI-64 is the own clock identity.
uint64_t FirstUnitMac(const KRTUnitGroup& group);
