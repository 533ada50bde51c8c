#pragma once
// The toolkit's file chooser inside a file dialog's window, as a test or a
// benchmark that types into it sees it. GTK is loaded with wx; its functions
// are found at run time.
#include <string>

#include "support/ToolkitCall.h"

// The chooser widget, which takes a typed location; null when there is none.
inline void* FindFileChooserWidget(void* widget) {
  auto typeName = ToolkitCall<const char* (*)(void*)>("g_type_name_from_instance");
  if (std::string(typeName(widget)) == "GtkFileChooserWidget") return widget;
  auto isA = ToolkitCall<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
  auto containerType = ToolkitCall<unsigned long (*)()>("gtk_container_get_type");
  if (!isA(widget, containerType())) return nullptr;
  struct List {
    void* data;
    List* next;
    List* previous;
  };
  List* children = ToolkitCall<List* (*)(void*)>("gtk_container_get_children")(widget);
  void* found = nullptr;
  for (List* child = children; child && !found; child = child->next) found = FindFileChooserWidget(child->data);
  ToolkitCall<void (*)(List*)>("g_list_free")(children);
  return found;
}

// Whether the chooser in the dialog's window is at work: it shows the busy
// pointer over its window from when it begins to read a folder or to look up
// a typed path until it is done. What is typed meanwhile may be undone: a
// folder read to its end selects the name the dialog was opened with where
// the folder holds it, which puts that name back into the location field,
// and an accept cancels the lookup that the one before began.
inline bool FileChooserIsBusy(void* dialog) {
  void* window = ToolkitCall<void* (*)(void*)>("gtk_widget_get_window")(dialog);
  return window && ToolkitCall<void* (*)(void*)>("gdk_window_get_cursor")(window);
}
