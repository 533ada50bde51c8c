// A window with every control of the kit, saved as kit_screenshot.png in the
// working folder (the build's tests folder) for people to look at.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "graphics/KRTImages.h"
#include "support/GuiTest.h"
#include "support/PumpEvents.h"
#include "support/ScreenImage.h"
#include "wx/krtWx.h"

namespace kit_screenshot_gui_test {
namespace {

// Header and label colour, used again as text colour on the page, the grid and the notebook.
const wxColour kFrameBlue(0x00, 0x33, 0x55);
// Background of the frame behind all panels.
const wxColour kWindowBlue(0x02, 0x6B, 0xB9);
// Background of the grid cells and of the icon strip.
const wxColour kCellBlue(0x70, 0xB2, 0xE3);

// Stems are expanded into full resource paths by ButtonRow; their order decides which buttons come
// out disabled.
const char* const kButtons[] = {"plus",     "edit",      "delete",     "delete_all", "load",   "save",
                                "play_all", "stop_all",  "media_play", "media_stop", "status", "summary",
                                "clear_all", "clear",    "gears",      "close",      "server_client", "reset",
                                "refresh",  "copy",      "up",         "down"};

// Builds a button sized to its resource bitmap and gives it further images through
// KRTSetButtonImages from the same name, so a disabled button shows its disabled look.
krtModernButton* ImageButton(wxWindow* parent, const wxString& name, bool enabled) {
  auto* button = new krtModernButton(parent, wxID_STATIC, KRTGetBitmapResource(name), wxDefaultPosition,
                                     KRTGetBitmapResource(name).GetSize());
  KRTSetButtonImages(*button, name);
  button->Enable(enabled);
  return button;
}

wxSizer* ButtonRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  int i = 0;
  for (const char* stem : kButtons) {
    const wxString name = wxString::Format("krtlib/graphics/buttons/button_%s.xpm", stem);
    // i++ % 7 != 6 disables the buttons at indices 6, 13 and 20, so three of the 22 show the
    // disabled state.
    row->Add(ImageButton(parent, name, i++ % 7 != 6), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  }
  // Two 24-pixel arrows, the right one disabled, show both states at that size as well.
  row->Add(ImageButton(parent, "krtlib/graphics/buttons/24/button_left.xpm", true), 0, wxALIGN_CENTER_VERTICAL);
  row->Add(ImageButton(parent, "krtlib/graphics/buttons/24/button_right.xpm", false), 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

// One row of form controls in set states: PTP chosen, the box checked, a borderless bitmap button
// and a ball bitmap.
wxSizer* FormRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new krtStaticText(parent, wxID_STATIC, "IP Address:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new krtTextCtrl(parent, wxID_ANY, "192.168.0.10", wxDefaultPosition, wxSize(150, -1)), 0,
           wxALIGN_CENTER_VERTICAL | wxALL, 3);
  wxArrayString modes;
  modes.Add("NTP");
  modes.Add("PTP");
  auto* choice = new krtChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, modes);
  choice->SetSelection(1);
  row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  auto* check = new krtCheckBox(parent, wxID_ANY, "Include IPv6");
  check->SetValue(true);
  row->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new krtButton(parent, wxID_OK, "OK"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  auto* menu = new krtBitmapButton(parent, 20001, KRTGetBitmapResource("krtlib/graphics/16/bg_grey/navigate_open_bg_grey_16.xpm"),
                                   wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxBU_AUTODRAW);
  row->Add(menu, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new krtStaticBitmap(parent, wxID_STATIC,
                               KRTGetBitmapResource("krtlib/graphics/24/bg_white/bullet_ball_red_bg_white_24.xpm")),
           0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return row;
}

wxWindow* IconStrip(wxWindow* parent) {
  // wxHSCROLL with a scroll rate of (1, 0) scrolls sideways only, one pixel per step.
  auto* strip = new krtScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 80), wxHSCROLL | wxBORDER_NONE);
  strip->SetBackgroundColour(kCellBlue);
  strip->SetScrollRate(1, 0);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* row1 = new krtPanel(strip, wxID_ANY);
  row1->SetBackgroundColour(wxColour(0xF7, 0xF7, 0xF7));
  auto* icons = new wxBoxSizer(wxHORIZONTAL);
  // Each service icon variant listed here, then two 64-pixel images, sits on a light inner panel.
  for (KRTServiceIcon icon : {KRTServiceIcon::StarYellow, KRTServiceIcon::StarRed, KRTServiceIcon::StarGreen,
                              KRTServiceIcon::StarGrey, KRTServiceIcon::Outdated})
    icons->Add(new krtStaticBitmap(row1, wxID_STATIC, KRTGetServiceIcon(icon)), 0, wxALL, 3);
  icons->Add(new krtStaticBitmap(row1, wxID_STATIC, KRTGetBitmapResource("krtlib/graphics/64/stop.xpm")), 0, wxALL, 3);
  icons->Add(new krtStaticBitmap(row1, wxID_STATIC, KRTGetBitmapResource("krtlib/graphics/64/tallwick.xpm")), 0,
             wxALL, 3);
  row1->SetSizer(icons);
  row->Add(row1, 0, wxALL, 3);
  strip->SetSizer(row);
  // FitInside sizes the scrollable area to the sizer, so icons wider than the strip can be
  // scrolled to.
  strip->FitInside();
  return strip;
}

wxWindow* Grid(wxWindow* parent) {
  auto* grid = new krtGrid(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 110));
  // Three rows in row-selection mode, so selecting row 2 below shows selection colours across the
  // whole row.
  grid->CreateGrid(3, 4, wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->EnableGridLines(false);
  grid->SetColLabelSize(30);
  grid->SetLabelBackgroundColour(kFrameBlue);
  grid->SetLabelTextColour(*wxWHITE);
  grid->SetDefaultCellBackgroundColour(kCellBlue);
  grid->SetDefaultCellTextColour(kFrameBlue);
  const char* labels[] = {"Status", "ID", "Name", "Units"};
  for (int c = 0; c < 4; ++c) grid->SetColLabelValue(c, labels[c]);
  for (int r = 0; r < 3; ++r) {
    grid->SetRowSize(r, 25);
    // Column 0 draws the state ball: running for rows 0 and 2, stopped for row 1 (r != 1).
    grid->SetCellRenderer(r, 0, new wxBmpCellRenderer(r != 1));
    grid->SetCellValue(r, 1, wxString::Format("%d", r + 1));
    // Row r reads id r + 1, name "Group A" to "Group C" from 'A' + r, and units 1000, 2000 and
    // 3000.
    grid->SetCellValue(r, 2, wxString::Format("Group %c", 'A' + r));
    grid->SetCellValue(r, 3, wxString::Format("%d", 1000 * (r + 1)));
  }
  grid->SelectRow(2);
  return grid;
}

wxWindow* Lists(wxWindow* parent) {
  auto* panel = new krtPanel(parent, wxID_ANY);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* list = new krtListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 110), wxLC_REPORT);
  list->AppendColumn("Counter", wxLIST_FORMAT_LEFT, 60, 2);
  list->AppendColumn("Value", wxLIST_FORMAT_RIGHT, 40, 1);
  for (int i = 0; i < 4; ++i) {
    list->InsertItem(i, wxString::Format("Requests sent %d", i));
    // The second column holds 1234 times (i + 1): 1234, 2468, 3702 and 4936.
    list->SetItem(i, 1, wxString::Format("%d", 1234 * (i + 1)));
  }
  row->Add(list, 1, wxEXPAND | wxRIGHT, 5);
  wxArrayString slaves;
  for (int i = 1; i <= 6; ++i) slaves.Add(wxString::Format("Slave 10.0.0.%d", i));
  auto* box = new krtListBox(panel, 23401, wxDefaultPosition, wxSize(180, 110), slaves, wxLB_SINGLE);
  // Selecting the second entry shows the list box's selection colours.
  box->SetSelection(1);
  row->Add(box, 0);
  panel->SetSizer(row);
  return panel;
}

// Builds a frame with a header, a two-page notebook and a status panel, shows it, lets it draw,
// then saves its screen area as a PNG.
TEST(KitScreenshot, EveryControlInOneWindow) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "KRT widget kit", wxDefaultPosition, wxSize(940, 720));
  frame->SetIcon(KRTGetIconResource("krtlib/graphics/64/tallwick.xpm"));
  frame->SetBackgroundColour(kWindowBlue);
  // The font is set on the frame before its children are made, so they can inherit it.
  frame->SetFont(wxFont(wxFontInfo(10).FaceName("FreeSans")));
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* header = new krtPanel(frame, wxID_STATIC, wxDefaultPosition, wxSize(-1, 65));
  header->SetBackgroundColour(kFrameBlue);
  auto* headerRow = new wxBoxSizer(wxHORIZONTAL);
  headerRow->Add(new krtStaticBitmap(header, wxID_STATIC, KRTGetBitmapResource("krtlib/graphics/krt.xpm")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
  header->SetSizer(headerRow);
  top->Add(header, 0, wxEXPAND);

  auto* notebook = new krtNotebook(frame, 10001, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
  notebook->SetForegroundColour(kFrameBlue);
  auto* page = new krtPanel(notebook, 10002);
  page->SetBackgroundColour(*wxWHITE);
  page->SetForegroundColour(kFrameBlue);
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(ButtonRow(page), 0, wxALL, 5);
  pageSizer->Add(FormRow(page), 0, wxALL, 5);
  pageSizer->Add(IconStrip(page), 0, wxEXPAND | wxALL, 5);
  pageSizer->Add(Grid(page), 0, wxEXPAND | wxALL, 5);
  pageSizer->Add(Lists(page), 1, wxEXPAND | wxALL, 5);
  page->SetSizer(pageSizer);
  // Main is selected, and the empty Overview page adds a second tab to show.
  notebook->AddPage(page, "Main", true);
  notebook->AddPage(new krtPanel(notebook, wxID_ANY), "Overview", false);
  top->Add(notebook, 1, wxEXPAND);

  auto* statusPanel = new krtPanel(frame, wxID_STATIC, wxDefaultPosition, wxSize(-1, 30));
  statusPanel->SetBackgroundColour(kFrameBlue);
  auto* statusSizer = new wxBoxSizer(wxVERTICAL);
  // The status bar sits inside its own panel, with 10 pixels of padding left and right, in white
  // on the header blue.
  auto* bar = new krtStatusBar(statusPanel, 10050, wxBORDER_NONE);
  bar->SetForegroundColour(*wxWHITE);
  bar->SetBackgroundColour(kFrameBlue);
  bar->SetFont(wxFont(wxFontInfo(8).FaceName("FreeSans")));
  bar->SetFieldsCount(1);
  statusSizer->Add(bar, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  statusPanel->SetSizer(statusSizer);
  top->Add(statusPanel, 0, wxEXPAND);
  frame->SetSizer(top);
  // Laying out before showing gives the first paint the final sizes.
  frame->Layout();
  frame->Show();
  bar->SetText("Scanning network...", 0);
  bar->SetText("Field 1", 1);
  // Events are pumped so the window has been drawn before the screen is read.
  PumpEvents(300);

  const wxRect area(frame->GetScreenPosition(), frame->GetSize());
  // The file is written relative to the working folder; the expectation fails if SaveFile cannot
  // write it.
  EXPECT_TRUE(ScreenImage(area).SaveFile("kit_screenshot.png", wxBITMAP_TYPE_PNG));
  frame->Destroy();
  // Destroy only schedules deletion of a top-level window; running idle processing here deletes
  // the frame before the test ends.
  wxTheApp->ProcessIdle();
}

}  // namespace
}  // namespace kit_screenshot_gui_test
