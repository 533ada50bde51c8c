#pragma once
// A service whose NTP groups count at fixed rates, and the program's model
// of them as the dispatcher keeps it: each group's statistics answered in
// turn, the answers spread over the interval the requests take to go round
// (a second, or more for a service of more groups than a second's requests
// ask), and the service's stops, starts, new and deleted groups heard as
// they happen. Time is StatisticsClock's, which the test holds
// (HeldStatisticsClock) and this service moves.
//
// The truth is what the service's own answers would give at one moment,
// taken as the summary's arithmetic takes it: the summed totals over the
// longest counting time, and the last second the running groups' rates. A
// stopped group's counting time stands from its stop; a start resets its
// statistics, as the service does.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/StatisticsClock.h"
#include "support/StatisticsClockTestAccess.h"

class CountingService {
 public:
  static constexpr uint64_t kSentPerSecond = 255;      // NTP requests sent
  static constexpr uint64_t kReceivedPerSecond = 650;  // NTP requests received

  // `groups` running groups from now on; the program hears of them (its
  // login) at once unless `loginLater`.
  CountingService(uint32_t groups, uint64_t answerIntervalUs, bool loginLater = false) : intervalUs(answerIntervalUs) {
    for (uint32_t i = 0; i < groups; ++i) AddOnService();
    if (!loginLater) Login();
  }

  uint64_t Now() const { return StatisticsClock::NowMicros(); }

  // The program logs in: it learns of every group and its running state,
  // and the groups' answers begin.
  void Login() {
    for (uint32_t id = 1; id <= service.size(); ++id) Learn(id);
  }
  void Stop(uint32_t first, uint32_t count) {
    ForEach(first, count, [this](uint32_t id) { StopOne(id); });
  }
  void Start(uint32_t first, uint32_t count) {
    ForEach(first, count, [this](uint32_t id) { StartOne(id); });
  }
  void Add(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Learn(AddOnService());
  }
  void Delete(uint32_t first, uint32_t count) {
    ForEach(first, count, [this](uint32_t id) {
      service.erase(id);
      model.erase(id);
    });
  }

  // Moves the clock on by `micros`, every answer due on its way taken in
  // at its moment.
  void Pass(uint64_t micros) {
    const uint64_t until = Now() + micros;
    while (!answersDue.empty() && answersDue.begin()->first <= until) {
      const auto [at, id] = *answersDue.begin();
      answersDue.erase(answersDue.begin());
      if (model.count(id) == 0) continue;  // deleted meanwhile
      StatisticsClockTestAccess::Advance(at - Now());
      Answer(id);
      answersDue.emplace(at + intervalUs, id);
    }
    StatisticsClockTestAccess::Advance(until - Now());
  }

  // The program's groups, in the order the service listed them.
  std::vector<KRTRef<KRTUnitGroup>> Groups() const {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (const auto& [id, group] : model) groups.push_back(group);
    return groups;
  }

  // What the service's answers would give now, per second.
  double AverageSent() const { return Average(kSentPerSecond); }
  double AverageReceived() const { return Average(kReceivedPerSecond); }
  double LastSecondSent() const { return double(kSentPerSecond) * RunningGroups(); }
  double LastSecondReceived() const { return double(kReceivedPerSecond) * RunningGroups(); }

 private:
  struct Counting {
    bool running = true;
    uint64_t countedUs = 0;  // up to `since`
    uint64_t since = 0;
    uint64_t ElapsedAt(uint64_t now) const { return countedUs + (running ? now - since : 0); }
  };

  uint32_t AddOnService() {
    service[++lastId] = Counting{true, 0, Now()};
    return lastId;
  }

  void StopOne(uint32_t id) {
    Counting& group = service.at(id);
    group.countedUs = group.ElapsedAt(Now());
    group.running = false;
    if (model.count(id)) model[id]->SetRunning(false);  // the stop's notice
  }

  void StartOne(uint32_t id) {
    service.at(id) = Counting{true, 0, Now()};
    if (model.count(id)) model[id]->SetRunning(true);
  }

  // The group's record reaches the program; its answers come in turn from
  // the next round of requests on, spread over the interval.
  void Learn(uint32_t id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 12, uint16_t(0x0200)));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 12)));
    auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "counting", 1, mac.get(), ip.get()));
    group->SetRunning(service.at(id).running);
    model[id] = group;
    answersDue.emplace(Now() + 1 + uint64_t(learned++ % spread()) * intervalUs / spread(), id);
  }

  // As the dispatcher takes an answer in: the sets, then the note, under
  // one hold of the group.
  void Answer(uint32_t id) {
    auto it = model.find(id);
    if (it == model.end()) return;
    KRTUnitGroup& group = *it->second;
    const uint64_t elapsed = service.at(id).ElapsedAt(Now());
    KRTLock hold(&group);
    group.GetStats()->SetElapsed(elapsed);
    group.GetNTPStats()->SetRequestsSent(kSentPerSecond * elapsed / 1000000);
    group.GetNTPStats()->SetRequestsReceived(kReceivedPerSecond * elapsed / 1000000);
    group.NoteStatisticsReceived();
  }

  double Average(uint64_t perSecond) const {
    uint64_t longest = 0;
    double total = 0;
    for (const auto& [id, group] : model) {
      const uint64_t elapsed = service.at(id).ElapsedAt(Now());
      longest = std::max(longest, elapsed);
      total += double(perSecond * elapsed / 1000000);
    }
    return longest == 0 ? 0 : total * 1e6 / double(longest);
  }

  uint64_t RunningGroups() const {
    uint64_t running = 0;
    for (const auto& [id, group] : model) running += service.at(id).running ? 1 : 0;
    return running;
  }

  void ForEach(uint32_t first, uint32_t count, const std::function<void(uint32_t)>& change) {
    for (uint32_t id = first; id < first + count; ++id) change(id);
  }

  // A round of requests goes over this many groups; new ones take the next
  // places in it.
  uint64_t spread() const { return std::max<uint64_t>(1, service.size()); }

  const uint64_t intervalUs;
  uint32_t lastId = 0;
  uint64_t learned = 0;
  std::map<uint32_t, Counting> service;
  std::map<uint32_t, KRTRef<KRTUnitGroup>> model;
  std::multimap<uint64_t, uint32_t> answersDue;  // when, which group
};

// A lab engineer's day with a counting service: groups stopped, started,
// added and deleted, while the program watches or before it logs in.
struct ServiceChangeCase {
  const char* what;
  uint32_t groups;
  uint64_t answerIntervalUs;
  bool loginLater;
  // At whole seconds of the service's time, in order.
  std::vector<std::pair<uint64_t, std::function<void(CountingService&)>>> changes;
  uint64_t checkFromSeconds;  // and a second after each change
  uint64_t untilSeconds;
  double tolerancePercent;
};

inline const std::vector<ServiceChangeCase>& ServiceChangeCases() {
  using S = CountingService;
  static const std::vector<ServiceChangeCase> cases = {
      {"16 steady groups", 16, 1000000, false, {}, 10, 30, 0.1},
      {"8 of 16 stopped before the login",
       16,
       1000000,
       true,
       {{10, [](S& s) { s.Stop(9, 8); }}, {30, [](S& s) { s.Login(); }}},
       0,
       50,
       1},
      {"8 of 16 stopped while watched", 16, 1000000, false, {{14, [](S& s) { s.Stop(9, 8); }}}, 10, 35, 1},
      {"8 of 16 stopped and started again",
       16,
       1000000,
       false,
       {{14, [](S& s) { s.Stop(9, 8); }}, {25, [](S& s) { s.Start(9, 8); }}},
       10,
       45,
       1},
      {"8 added to 16", 16, 1000000, false, {{20, [](S& s) { s.Add(8); }}}, 10, 40, 1},
      {"8 of 16 deleted", 16, 1000000, false, {{20, [](S& s) { s.Delete(9, 8); }}}, 10, 35, 1},
      // Past a second's requests each group is asked less often.
      {"1,000 steady groups", 1000, 1000000, false, {}, 10, 20, 0.1},
      {"5,000 steady groups", 5000, 5000000, false, {}, 12, 22, 0.1},
      {"100 of 5,000 stopped", 5000, 5000000, false, {{15, [](S& s) { s.Stop(4901, 100); }}}, 12, 30, 1},
      {"100 of 5,000 stopped, started again, and 100 added",
       5000,
       5000000,
       false,
       {{15, [](S& s) { s.Stop(4901, 100); }}, {22, [](S& s) { s.Start(4901, 100); }}, {28, [](S& s) { s.Add(100); }}},
       12,
       36,
       1},
  };
  return cases;
}

// Runs a case on the held clock from the service's start, summing as the
// program does: on its tick every 250 ms, or for a service of more groups
// than a tick passes over, once a second (the pass of a thread of its own);
// `tick` is told whether its figures count.
inline void RunServiceChangeCase(const ServiceChangeCase& c,
                                 const std::function<void(CountingService&, bool counts)>& tick) {
  CountingService service(c.groups, c.answerIntervalUs, c.loginLater);
  const uint64_t start = service.Now();
  const uint64_t stepUs = c.groups > 1024 ? 1000000 : 250000;
  uint64_t lastChangeUs = 0;
  size_t next = 0;
  for (uint64_t atUs = stepUs; atUs <= c.untilSeconds * 1000000; atUs += stepUs) {
    service.Pass(start + atUs - service.Now());
    while (next < c.changes.size() && c.changes[next].first * 1000000 <= atUs) {
      c.changes[next++].second(service);
      lastChangeUs = atUs;
    }
    const bool counts = atUs >= c.checkFromSeconds * 1000000 && (lastChangeUs == 0 || atUs >= lastChangeUs + 1000000);
    tick(service, counts);
  }
}
