#pragma once
// The images of the editor's buttons: the compiled-in image of one of the
// editor's ten names, and the buttons waiting for their hover, pressed and
// disabled looks.
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

class krtModernButton;

class EditorImages {
 public:
  // The null bitmap for any name but the editor's own (letter case counts).
  static wxBitmap Lookup(const wxString& name);

  // A button made of `image`, dressed with its other looks by Dress().
  void Remember(krtModernButton& button, const char* image);
  void Dress();

 private:
  std::vector<std::pair<krtModernButton*, const char*>> waiting;
};
