#pragma once
// The toolkit's file chooser widget inside a file dialog's window, which
// takes a typed location; null when there is none. GTK is loaded with wx;
// its functions are found at run time.
#include <string>

#include "support/ToolkitCall.h"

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
