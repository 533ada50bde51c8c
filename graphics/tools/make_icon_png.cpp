// Build-time tool: writes the program's window icon (graphics/64/tallwick.xpm)
// as PNG files in the sizes of the desktop's hicolor icon theme, for the
// desktop entry. It only scales the program's own image down.
//
//   make_icon_png OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/<S>x<S>/apps/krtrc.png
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/64/tallwick.xpm"

namespace {

bool WriteIcon(const wxImage& source, const std::string& folder, int size) {
  const wxString sizeFolder = wxString::Format("%s/%dx%d/apps", folder, size, size);
  if (!wxFileName::Mkdir(sizeFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
  const wxImage scaled = size == source.GetWidth() ? source : source.Scale(size, size, wxIMAGE_QUALITY_HIGH);
  return scaled.SaveFile(sizeFolder + "/krtrc.png", wxBITMAP_TYPE_PNG);
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;  // the base only: no display is needed
  if (!toolkit.IsOk() || argc < 3) {
    std::fputs("usage: make_icon_png OUTPUT_FOLDER SIZE...\n", stderr);
    return 2;
  }
  wxImage::AddHandler(new wxPNGHandler);
  wxImage source(tallwick_xpm);
  if (!source.IsOk()) return 1;
  source.InitAlpha();  // the XPM's transparent colour becomes an alpha channel
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // Larger sizes would only blur the original.
    if (size <= 0 || size > source.GetWidth() || !WriteIcon(source, argv[1], size)) {
      std::fprintf(stderr, "make_icon_png: cannot write the %s-pixel icon\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
