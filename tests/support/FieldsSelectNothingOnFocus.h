#pragma once
// A desktop whose text fields select nothing as they take the focus, for a
// test's scope: GTK's setting gtk-entry-select-on-focus, on by default, is
// off on some desktops, where a field focused by the program shows only its
// cursor unless the program selects its text itself.
#include "support/ToolkitCall.h"

class FieldsSelectNothingOnFocus {
 public:
  FieldsSelectNothingOnFocus() { Set(false); }
  ~FieldsSelectNothingOnFocus() { Set(true); }
  FieldsSelectNothingOnFocus(const FieldsSelectNothingOnFocus&) = delete;
  FieldsSelectNothingOnFocus& operator=(const FieldsSelectNothingOnFocus&) = delete;

 private:
  static void Set(bool select) {
    void* settings = ToolkitCall<void* (*)()>("gtk_settings_get_default")();
    ToolkitCall<void (*)(void*, const char*, ...)>("g_object_set")(settings, "gtk-entry-select-on-focus", int(select),
                                                                   nullptr);
  }
};
