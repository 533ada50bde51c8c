#pragma once

// Has the toolkit's text library start reading the font configuration (a few
// dozen files) now, in the thread it keeps for that, so that the reading
// runs beside the toolkit's own start instead of the main window's first text
// waiting for it. Does nothing where that library is not loaded.
void StartReadingFontConfiguration();
