#pragma once

// Idle and update-UI events go only to the windows that ask for them
// (wxWS_EX_PROCESS_IDLE, wxWS_EX_PROCESS_UI_UPDATES): no window of the
// program handles either, and sending them walks every window after each
// tick. The program's start calls this, and so do the suites and benchmarks
// that run its windows.
void SendIdleWorkOnlyWhereAsked();
