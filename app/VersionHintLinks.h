#pragma once
// The "Outdated" box's links: how the desktop opens one, and what the box
// says where it could not.
#include <string>

// The note for a link whose address could not be opened: a mail address
// ("mailto:…") asks the user to write to it, any other to open it in a
// browser of their own.
std::string LinkNotOpenedNote(const std::string& url);

// Opens the link in the desktop's browser or mail program through the
// desktop's opener, xdg-open or else GIO's, started as this program starts
// every other (ChildProcess.h): the toolkit's own way starts them with the
// descriptor limit this program raised for itself. False when no opener
// could be started.
bool OpenLinkOnDesktop(const std::string& url);
