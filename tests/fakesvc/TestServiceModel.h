#pragma once
// What krt_testsvc starts with: the test service's switches and its model
// (identity, one interface, users, unit groups) from the command line.
#include "fakesvc/FakeService.h"
#include "fakesvc/TestServiceArguments.h"

// Loopback only, announcements and daemon records once a second.
FakeServiceOptions MakeTestServiceOptions(const TestServiceSettings& settings);
// Call before the service starts.
void FillTestServiceModel(KRTDaemon& model, const TestServiceSettings& settings);
