#pragma once
// The "Outdated" box's links: what the box says where the desktop could not
// open one.
#include <string>

// The note for a link whose address could not be opened: a mail address
// ("mailto:…") asks the user to write to it, any other to open it in a
// browser of their own.
std::string LinkNotOpenedNote(const std::string& url);
