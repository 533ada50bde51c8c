#pragma once
// What every program that starts the windows under test shares (the GUI
// suite's main, the windows' benchmarks): include it in the one file of the
// program that holds main().
#include <cstdio>
#include <cstdlib>

// GTK, GLib, D-Bus and fontconfig keep process-lifetime allocations that the
// leak checker would report; our own code is still checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\n"
         "leak:libX11.so\nleak:libatk\nleak:libharfbuzz.so\nleak:libgdk_pixbuf\n"
         // libcrypto's per-thread state of a connection thread still ending at exit.
         "leak:libcrypto.so\n";
}

// Call before wx starts: the windows reach no accessibility bus or settings
// service of a desktop the program may be started from, so GTK's start waits
// on neither and no setting of the user's changes.
inline void KeepToTheTestDisplay() {
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GSETTINGS_BACKEND", "memory", 0);
}

// Why wx did not start, on stderr.
inline void ReportNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "cannot start wx on display %s\n"
               "An X server that resets when its last client leaves (Xvfb without -noreset) drops\n"
               "a client that connects meanwhile, as when test programs share one server.\n",
               display ? display : "(none: DISPLAY is not set)");
}
