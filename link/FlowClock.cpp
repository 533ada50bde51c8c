/*
 * Now() reads the steady clock until a test swaps this atomic source.
 */
#include "link/FlowClock.h"

std::atomic<FlowClock::Source> FlowClock::source{&FlowClock::Steady};
