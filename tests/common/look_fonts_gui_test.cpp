// The look's fonts against the faces that draw them. The text library
// measures a font through the description of the face it found, so a font
// whose face describes itself otherwise is loaded a second time the first time
// a window measures a text in it.
#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/fontutil.h>

#include <ostream>
#include <string>

#include "common/Look.h"
#include "support/GuiTest.h"
#include "support/ToolkitCall.h"

namespace {

struct Face {
  std::string family;
  int weight = 0;
  int style = 0;
  bool operator==(const Face& other) const {
    return family == other.family && weight == other.weight && style == other.style;
  }
};

void PrintTo(const Face& face, std::ostream* out) {
  *out << face.family << " weight " << face.weight << " style " << face.style;
}

Face Describe(const PangoFontDescription* description) {
  const auto family = ToolkitCall<const char* (*)(const PangoFontDescription*)>("pango_font_description_get_family");
  const auto weight = ToolkitCall<int (*)(const PangoFontDescription*)>("pango_font_description_get_weight");
  const auto style = ToolkitCall<int (*)(const PangoFontDescription*)>("pango_font_description_get_style");
  const char* name = family(description);
  return Face{name ? name : "", weight(description), style(description)};
}

// What the text library's font map finds for the font, as that face
// describes itself.
Face FaceFor(const wxFont& font) {
  const auto contextGet = ToolkitCall<void* (*)()>("gdk_pango_context_get");
  const auto load = ToolkitCall<void* (*)(void*, const PangoFontDescription*)>("pango_context_load_font");
  const auto describe = ToolkitCall<PangoFontDescription* (*)(void*)>("pango_font_describe");
  const auto freeDescription = ToolkitCall<void (*)(PangoFontDescription*)>("pango_font_description_free");
  const auto unref = ToolkitCall<void (*)(void*)>("g_object_unref");
  void* context = contextGet();
  void* loaded = load(context, font.GetNativeFontInfo()->description);
  PangoFontDescription* description = describe(loaded);
  const Face face = Describe(description);
  freeDescription(description);
  unref(loaded);
  unref(context);
  return face;
}

TEST(LookFontsTest, EachFontAsksForTheFaceThatDrawsIt) {
  ASSERT_TRUE(ToolkitCall<void*>("pango_context_load_font")) << "the toolkit's text library is not loaded";
  const struct {
    wxFontStyle style;
    wxFontWeight weight;
  } cases[] = {{wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL},
               {wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD},
               {wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL},
               {wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", weight " << c.weight);
    const wxFont look = LookFont(10, c.style, c.weight);
    const Face face = FaceFor(look);
    ASSERT_EQ(face.family, "FreeSans") << "the program's face is not installed";
    // Measured with the font loaded once: the face is what the font asks for.
    EXPECT_EQ(face, Describe(look.GetNativeFontInfo()->description));
    // The same face (so the same look) as the plain request by name finds.
    EXPECT_EQ(face, FaceFor(wxFont(10, wxFONTFAMILY_SWISS, c.style, c.weight, false, "FreeSans")));
  }
}

}  // namespace
