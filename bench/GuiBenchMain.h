#pragma once

// The main() of every benchmark that runs real windows: starts wx (under
// Xvfb), runs the registered benchmarks and shuts wx down again.

// Windows that read and write the controller's settings get a home folder
// of the run's own, so that a bench never touches the user's files.
enum class BenchHome { Inherited, OwnFolder };

int RunGuiBenchmarks(int argc, char** argv, BenchHome home);

// Handles what the toolkit has queued (sizing, realizing, painting) until
// nothing is left.
void RunPendingWork();

class wxWindow;
// GTK's own answer to whether a window is mapped.
bool IsMapped(wxWindow* window);
