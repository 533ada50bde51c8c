#pragma once
// The program's look: one face ("FreeSans", Swiss family) and the named
// colours its windows use. Windows take their fonts and colours from here
// only.
#include <wx/colour.h>
#include <wx/font.h>

wxFont LookFont(int points, wxFontStyle style = wxFONTSTYLE_NORMAL, wxFontWeight weight = wxFONTWEIGHT_NORMAL,
                wxFontFamily family = wxFONTFAMILY_SWISS);
inline wxFont LookBoldFont(int points) { return LookFont(points, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }
inline wxFont LookHeadingFont(int points) { return LookFont(points, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD); }

// #026BB9: the background of every top-level window and dialog.
wxColour LookWindowBlue();
// #003355: frames, grid labels and the text of every page and field.
wxColour LookFrameBlue();
// #70B2E3: the service list and the group grid's cells.
wxColour LookListBlue();
// #0552C6: the summary window's hidden first field.
wxColour LookFieldBlue();
// #F7F7F7: the inside of an overview row.
wxColour LookRowGrey();
// #026BB9, the window blue: the mark of the overview row that has the
// keyboard's focus, 5:1 against the row's grey.
wxColour LookFocusMark();
// #525252: the text of a unit-group page.
wxColour LookPageGrey();
// #FFFFFF: the inside of pages, dialogs' panels and framed areas, and the
// group grid's selected rows.
wxColour LookPageWhite();
// #FFFFFF: text and stripes on the window blue (the main window's header and
// status bar) and the group grid's column labels.
wxColour LookHeaderWhite();
