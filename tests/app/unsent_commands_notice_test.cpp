/*
 * Checks the status-bar and dialog texts built from a service's unsent or unread commands:
 * StalledServicesNotice for services silent while commands wait, RefusedRequestsNotice for
 * services whose requests went unanswered, and ConnectionEndedText for a connection that has
 * ended. Each test runs a table of cases through one function and compares the whole text, so
 * wording, singular and plural forms and which service is named are all fixed here. An empty
 * expected text means no notice at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/UnsentCommandsNotice.h"

// The threshold lies between 29 s and 30 s: 29 s gives nothing, 30 s is named. In the "two" case
// lab1 (31 s) and lab2 (95 s) pass it and lab3 (10 s) does not, so lab2 is named with "1 more
// service", and only lab2's counts appear.
TEST(UnsentCommandsNotice, TheStatusBarNamesTheServiceSilentLongestWithCommandsWaiting) {
  // Durations are in microseconds, so s is one second.
  const int64_t s = 1'000'000;
  // Going by the expected texts, each service reads as name, silence, commands waiting here,
  // commands waiting in its system.
  const struct {
    const char* name;
    std::vector<ServiceSending> services;
    std::string notice;
  } cases[] = {
      {"none", {}, ""},
      {"at work: under half a minute", {{"lab1", 29 * s, 500, 0}}, ""},
      {"nothing of the user's waits", {{"lab1", 90 * s, 0, 0}}, ""},
      {"waiting here and in its system",
       {{"lab1", 45 * s, 12001, 3904}},
       "Service 'lab1' has answered nothing for 45 s while your commands waited: 12001 commands are waiting here, 3904 "
       "in its system"},
      {"all here",
       {{"lab1", 45 * s, 15905, 0}},
       "Service 'lab1' has answered nothing for 45 s while your commands waited: 15905 commands are waiting here"},
      {"all in its system",
       {{"lab1", 45 * s, 0, 20}},
       "Service 'lab1' has answered nothing for 45 s while your commands waited: 20 commands are waiting in its "
       "system"},
      {"one command",
       {{"lab1", 30 * s, 1, 0}},
       "Service 'lab1' has answered nothing for 30 s while your commands waited: 1 command is waiting here"},
      {"one in its system",
       {{"lab1", 30 * s, 0, 1}},
       "Service 'lab1' has answered nothing for 30 s while your commands waited: 1 command is waiting in its system"},
      {"two: the longest named",
       {{"lab1", 31 * s, 7, 0}, {"lab2", 95 * s, 20, 1}, {"lab3", 10 * s, 9, 0}},
       "Service 'lab2' and 1 more service have answered nothing; 'lab2' for 95 s while your commands waited: 20 "
       "commands are waiting here, 1 in "
       "its "
       "system"},
      {"three",
       {{"a", 31 * s, 7, 0}, {"b", 32 * s, 8, 0}, {"c", 33 * s, 9, 0}},
       "Service 'c' and 2 more services have answered nothing; 'c' for 33 s while your commands waited: 9 commands are "
       "waiting here"},
  };
  // The case name tags any failure, so a broken row can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(StalledServicesNotice(c.services), c.notice) << c.name;
}

// A service that asks faster than it reads is named for a while after its
// last request went unanswered: the latest of them.
TEST(UnsentCommandsNotice, AServiceWhoseRequestsWentUnansweredIsNamedForAWhile) {
  const int64_t s = 1'000'000;
  // The time since the last unanswered request is in microseconds. The latest request is the one
  // with the smallest time: lab1 at 1 s is named over lab2 at 3 s, while 10 s is too long ago to
  // name.
  auto refusing = [](const char* service, uint64_t refused, int64_t since) {
    ServiceSending sending;
    sending.service = service;
    sending.refusedRequests = refused;
    sending.sinceLastRefusedMicros = since;
    return sending;
  };
  // A refusal count of 0 gives no notice, and neither does a count of 70 that is 10 s old.
  const struct {
    const char* name;
    std::vector<ServiceSending> services;
    std::string notice;
  } cases[] = {
      {"none refused", {refusing("lab1", 0, -1)}, ""},
      {"long ago", {refusing("lab1", 70, 10 * s)}, ""},
      {"one",
       {refusing("lab1", 5308, 2 * s)},
       "Service 'lab1' asks faster than it reads: 5308 of its requests were not answered"},
      {"one request",
       {refusing("lab1", 1, 0)},
       "Service 'lab1' asks faster than it reads: 1 of its requests was not answered"},
      {"the latest named",
       {refusing("lab1", 9, 1 * s), refusing("lab2", 4, 3 * s)},
       "Service 'lab1' asks faster than it reads: 9 of its requests were not answered"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusedRequestsNotice(c.services), c.notice) << c.name;
}

// Going by the expected texts, an ending reads as name, commands not reached, commands reached but
// not shown read, of those the ones the page shows carried out, and whether memory ran out.
TEST(UnsentCommandsNotice, AnEndedConnectionSaysWhatDidNotReachTheServiceAndWhatMayNotHaveBeenRead) {
  // All zeros with no memory failure give an empty text. Running out of memory is said first,
  // followed by any count of commands not reached.
  const struct {
    ServiceEnding ending;
    std::string text;
  } cases[] = {
      {{"lab1", 0, 0, 0, false}, ""},
      {{"lab1", 15905, 0, 0, false},
       "The connection to\n'lab1'\nended before everything reached the service:\n15905 commands did not reach the "
       "service."},
      {{"lab1", 1, 0, 0, false},
       "The connection to\n'lab1'\nended before everything reached the service:\n1 command did not reach the service."},
      {{"lab1", 0, 1, 0, false},
       "The connection to\n'lab1'\nended before the service showed it read everything:\n1 command reached the "
       "service, which did not "
       "show it read it:\nit may or may not be carried out."},
      {{"lab1", 7, 12504, 0, false},
       "The connection to\n'lab1'\nended before everything reached the service:\n7 commands did not reach the "
       "service.\n12504 commands "
       "reached the service, which did not show it read them:\nthey may or may not be carried out."},
      {{"lab1", 0, 4, 1, false},
       "The connection to\n'lab1'\nended before the service showed it read everything:\n4 commands reached the "
       "service, which did not show it read them (of which 1 the page shows carried out):\nthey may or may not be "
       "carried out."},
      {{"lab1", 0, 1, 1, false},
       "The connection to\n'lab1'\nended before the service showed it read everything:\n1 command reached the "
       "service, which did not show it read it (the page shows it carried out):\nit may or may not be carried out."},
      {{"lab1", 0, 0, 0, true},
       "The connection to\n'lab1'\nwas ended: this computer has no memory left\nfor what the service sent."},
      {{"lab1", 3, 0, 0, true},
       "The connection to\n'lab1'\nwas ended: this computer has no memory left\nfor what the service sent.\n"
       "3 commands did not reach the service."},
  };
  // Only the count of commands not reached labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(ConnectionEndedText(c.ending), c.text) << c.ending.notReached;
}
