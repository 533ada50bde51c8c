#pragma once

// Makes connections (class 23) known to the record codec: the link calls it
// at start-up, before the saved connections are read; a new connection calls
// it too, so that any connection can be written. Calling it again is harmless.
void RegisterConnectionRecord();
