#pragma once
// Image buttons dressed from the program's compiled-in images.
#include <wx/string.h>

class krtModernButton;

// Gives a button its pressed, normal (which shows it and enables the button),
// disabled and hover images, in that order, by the resource name of its
// normal image; all null for other names.
void KRTSetButtonImages(krtModernButton& button, const wxString& name);
