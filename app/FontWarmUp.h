#pragma once

// Has the toolkit's text library start reading the font configuration (a few
// dozen files) now, in the thread it keeps for that, so that the reading
// runs while the first window is made instead of the window's first text
// waiting for it. Called once the toolkit has opened its display: started
// with the process, the reading takes the second core while the toolkit
// waits on the X server, and on two cores the start is slower for it.
// Does nothing where that library is not loaded.
void StartReadingFontConfiguration();
