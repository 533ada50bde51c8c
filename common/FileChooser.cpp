#include "common/FileChooser.h"

#include <wx/filedlg.h>

std::optional<std::string> ChooseWithFileDialog(wxWindow* parent, const FileChoice& choice) {
  wxFileDialog dialog(parent, choice.message, wxString::FromUTF8(choice.folder), choice.name,
                      wxString::FromUTF8(choice.wildcard), choice.style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(dialog.GetPath().fn_str());
}
