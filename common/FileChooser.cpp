#include "common/FileChooser.h"

#include <sys/stat.h>

#include <wx/filedlg.h>
#include <wx/window.h>

#include "common/FileMessages.h"
#include "common/FileWildcard.h"
#include "common/MessageBoxes.h"

namespace {

// Anything of that name, a link that leads nowhere included: the save's
// rename replaces it.
bool NameIsTaken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> ChooseWithFileDialog(wxWindow* parent, const FileChoice& choice) {
  // Over the window that asks or, for a page, the window that holds it:
  // the page hides when its service drops out, and a dialog over a hidden
  // window sinks below the others.
  wxFileDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, choice.message, wxString::FromUTF8(choice.folder),
                      choice.name, wxString::FromUTF8(choice.wildcard), choice.style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(dialog.GetPath().fn_str());
}

std::optional<std::string> ChooseFileToSave(wxWindow* parent, const FileChoice& choice, const std::string& ending,
                                            const FileChooser& choose) {
  const std::optional<std::string> chosen = choose(parent, choice);
  if (!chosen) return std::nullopt;
  const SaveTarget target = SaveTargetOf(*chosen, ending);
  if (target.completed && NameIsTaken(target.path) &&
      !AskWarning(parent, wxString::FromUTF8(ReplaceFileQuestion(target.path)), "Attention"))
    return std::nullopt;
  return target.path;
}
