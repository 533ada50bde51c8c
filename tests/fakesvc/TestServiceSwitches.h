#pragma once
// The switches of a slow or careless service that krt_testsvc's command line
// turns: those that hold from its start, and those due at a given second.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "fakesvc/TestServiceArguments.h"

// A switch turned at `at` from the service's start.
struct TestServiceStep {
  std::chrono::seconds at;
  std::string what;  // told on stdout as it is turned
  std::function<void(FakeService&)> turn;
};

// Turns the switches that hold from the start; call before the service starts.
void ApplyTestServiceSwitches(FakeService& service, const TestServiceSettings& settings);
// The timed switches, earliest first.
std::vector<TestServiceStep> TestServiceSteps(const TestServiceSettings& settings);
