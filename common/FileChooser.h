#pragma once
// How a window asks the user for a file: the toolkit's file dialog, or a
// stand-in the tests give the window in its place.
#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

class wxWindow;

struct FileChoice {
  wxString message;
  std::string folder;  // proposed folder
  wxString name;       // proposed file name
  std::string wildcard;
  long style = 0;  // wxFD_OPEN or wxFD_SAVE with their flags
};

// The path the user chose, or none when the dialog was cancelled.
using FileChooser = std::function<std::optional<std::string>(wxWindow* parent, const FileChoice& choice)>;

// The toolkit's modal file dialog over `parent`'s top-level window. Its
// result is the path as chosen (GetPath): the folder shown plus the name
// would miss a folder typed with the name. Like every dialog that acts on
// one service, it ends when that service drops out (ServiceWindows.h).
std::optional<std::string> ChooseWithFileDialog(wxWindow* parent, const FileChoice& choice);

// The file a save dialog's user chose, with the save's `ending` ("krt")
// added where the chosen name has none (SaveTargetOf). A file that only the
// completed name names is replaced after a Yes to ReplaceFileQuestion, in
// an "Attention" box over `parent`. None when the dialog was cancelled or
// the answer was No.
std::optional<std::string> ChooseFileToSave(wxWindow* parent, const FileChoice& choice, const std::string& ending,
                                            const FileChooser& choose = ChooseWithFileDialog);
