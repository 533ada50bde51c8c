// Every setting of a service's field list makes the whole trip the
// preferences give it: the settings block the service sends, the model it is
// read into, the working copy the dialog edits and OK's write into a model.
// A setting added to the list that one of those steps drops fails here, by
// name; what the list holds besides settings is named below, on purpose.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "model/DaemonConfigBlock.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"
#include "prefs/ApplyServicePreferences.h"
#include "prefs/ServiceWorkingCopy.h"

namespace service_settings_test {
namespace {

using DaemonRef = KRTRef<KRTDaemon>;

// What the service reports of itself and the pages' flags: the block does
// not carry them and the preferences do not edit them.
const std::set<std::string> kNotSettings = {"runtime",      "runtimeSeconds", "runningUnits",    "versionMajor",
                                            "versionMinor", "versionPatch",   "versionSuffix",   "cpuCores",
                                            "cpuLoad",      "rowsDirty",      "settingsChanged", "garbledUsers"};

// A value of the field's type other than the one given; the flags are 0 or
// 1 in the block.
std::string Changed(const std::string& value) { return value + "changed.txt"; }
template <typename Number>
Number Changed(Number value) {
  if constexpr (std::is_same_v<Number, uint8_t>)
    return value ? 0 : 1;
  else
    return Number(value + 1);
}

// One entry of the field list: a change of it, and whether two models agree
// on it.
struct FieldCase {
  std::string name;
  void (*change)(KRTDaemon&);
  bool (*same)(const KRTDaemon&, const KRTDaemon&);
};

#define KRT_FIELD_CASE(type, name, Name, init)                       \
  {#name, [](KRTDaemon& d) { d.Set##Name(Changed(d.Get##Name())); }, \
   [](const KRTDaemon& a, const KRTDaemon& b) { return a.Get##Name() == b.Get##Name(); }},
const FieldCase kFields[] = {KRT_DAEMON_FIELDS(KRT_FIELD_CASE)};
#undef KRT_FIELD_CASE

std::vector<FieldCase> Settings() {
  std::vector<FieldCase> settings;
  for (const FieldCase& field : kFields)
    if (!kNotSettings.count(field.name)) settings.push_back(field);
  return settings;
}

DaemonRef Fresh() { return DaemonRef::Adopt(new KRTDaemon(2, 3, 4, 0, 63624, 8, 12, 90, 250000, 0, "")); }

// The preferences write the UDP ports only while announcements are on (the
// default) and the statistics interval and file only while statistics go to
// a file: here every setting is written.
DaemonRef WrittenWhole() {
  DaemonRef daemon = Fresh();
  daemon->SetStatisticsToFile(1);
  return daemon;
}

// The service's block read into a fresh model, loaded into a working copy
// and written by OK into another fresh model.
DaemonRef Trip(const KRTDaemon& service) {
  std::vector<uint8_t> bytes(kDaemonConfigBlockSize);
  WriteDaemonConfigBlock(service, RecordBlock(bytes.data(), kDaemonConfigBlockSize), 0, 0);
  DaemonRef received = Fresh();
  ApplyDaemonConfigBlock(*received, RecordBlockView(bytes.data(), kDaemonConfigBlockSize));
  ServiceWorkingCopy copy;
  LoadWorkingCopy(*received, copy);
  DaemonRef written = Fresh();
  WriteServicePreferences(*written, copy);
  return written;
}

// The settings on which the two models differ.
std::string Differing(const KRTDaemon& a, const KRTDaemon& b) {
  std::string names;
  for (const FieldCase& field : Settings())
    if (!field.same(a, b)) names += " " + field.name;
  for (int i = 0; i < kLimitCount; ++i)
    if (!ModelLimitAddress(a, i)->Equals(ModelLimitAddress(b, i))) names += " limit " + std::to_string(i);
  return names;
}

TEST(ServiceSettings, TheNamesLeftOutAreOfTheList) {
  size_t found = 0;
  for (const FieldCase& field : kFields) found += kNotSettings.count(field.name);
  EXPECT_EQ(found, kNotSettings.size());
}

TEST(ServiceSettings, EverySettingSurvivesBlockModelWorkingCopyAndOk) {
  for (const FieldCase& field : Settings()) {
    DaemonRef service = WrittenWhole();
    field.change(*service);
    ASSERT_FALSE(field.same(*service, *WrittenWhole())) << field.name;
    DaemonRef written = Trip(*service);
    EXPECT_EQ(Differing(*service, *written), "") << "changed: " << field.name;
  }
}

TEST(ServiceSettings, EveryAddressLimitSurvivesTheSameTrip) {
  for (int limit = 0; limit < kLimitCount; ++limit) {
    DaemonRef service = WrittenWhole();
    KRTNetAddr* address = ModelLimitAddress(*service, limit);
    uint8_t raw[16] = {};
    address->GetRaw(raw);
    raw[KRTNetAddr::ByteWidth(LimitType(limit)) - 1] ^= 0x5A;
    address->SetRaw(raw, LimitType(limit));
    DaemonRef written = Trip(*service);
    EXPECT_EQ(Differing(*service, *written), "") << "changed: limit " << limit;
  }
}

}  // namespace
}  // namespace service_settings_test
