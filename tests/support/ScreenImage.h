#pragma once
// What the X server shows in an area of the screen, read as xwd reads it.
// wx's screen DC is not used for this: on GTK 3 it reads through GDK's
// surface of the root window, which after one program window has been read
// and destroyed went on showing that window instead of the ones mapped since.
#include <wx/gdicmn.h>
#include <wx/image.h>

// The area's pixels (clipped to the screen); an invalid image when the
// display cannot be opened.
wxImage ScreenImage(const wxRect& area);
