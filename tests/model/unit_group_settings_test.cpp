// Every entry of a group's field list reaches each place that copies a
// group's settings, but for those a copy leaves out on purpose: a field added
// to the list that one of them drops fails here, by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace unit_group_settings_test {
namespace {

using GroupRef = KRTRef<KRTUnitGroup>;

// A value of the field's type other than the one given.
std::string Changed(const std::string& value) { return value + " changed"; }
template <typename Number>
Number Changed(Number value) {
  if constexpr (std::is_same_v<Number, bool>)
    return !value;
  else
    return Number(value + 1);
}

// One entry of the field list: a change of it, and whether a group holds the
// value a settings struct has.
struct FieldCase {
  const char* name;
  void (*change)(KRTUnitGroupSettings&);
  bool (*holds)(const KRTUnitGroup&, const KRTUnitGroupSettings&);
};

#define KRT_FIELD_CASE(type, name, Name, init)                       \
  {#name, [](KRTUnitGroupSettings& s) { s.name = Changed(s.name); }, \
   [](const KRTUnitGroup& g, const KRTUnitGroupSettings& s) { return g.Get##Name() == s.name; }},
const FieldCase kFields[] = {KRT_UNIT_GROUP_FIELDS(KRT_FIELD_CASE)};
#undef KRT_FIELD_CASE

KRTUnitGroupSettings Base() {
  KRTUnitGroupSettings settings;
  settings.id = 7;
  settings.owner = "alice";
  settings.name = "Lab";
  return settings;
}

GroupRef Build(const KRTUnitGroupSettings& settings) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
  KRTUnitGroupParts parts;
  parts.unitCount = 2;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  return GroupRef::Adopt(new KRTUnitGroup(settings, parts));
}

KRTUnitGroupSettings With(const FieldCase& field) {
  KRTUnitGroupSettings settings = Base();
  field.change(settings);
  return settings;
}

TEST(UnitGroupSettings, TheConstructorFromValuesKeepsEveryField) {
  for (const FieldCase& field : kFields) {
    const KRTUnitGroupSettings settings = With(field);
    EXPECT_TRUE(field.holds(*Build(settings), settings)) << field.name;
  }
}

// The id is the one the group was found by, the owner the local one.
TEST(UnitGroupSettings, TheMergeTakesEveryFieldButIdAndOwnerFromTheServicesCopy) {
  const std::set<std::string> kept = {"id", "owner"};
  for (const FieldCase& field : kFields) {
    auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 250000, 0, ""));
    daemon->AddUnitGroup(Build(Base()).Detach());
    const KRTUnitGroupSettings received = With(field);
    daemon->MergeUnitGroup(Build(received).get(), true);
    const KRTUnitGroup& local = *daemon->GetUnitGroup(0);
    EXPECT_TRUE(field.holds(local, kept.count(field.name) ? Base() : received)) << field.name;
  }
}

// The next group has an id and a name of its own, and does not run.
TEST(UnitGroupSettings, TheNextGroupTakesEveryFieldButIdAndName) {
  const std::set<std::string> own = {"id", "name"};
  for (const FieldCase& field : kFields) {
    const KRTUnitGroupSettings settings = With(field);
    GroupRef source = Build(settings);
    source->SetRunning(true);
    auto next = GroupRef::Adopt(new KRTUnitGroup(source.get()));
    if (!own.count(field.name)) {
      EXPECT_TRUE(field.holds(*next, settings)) << field.name;
    }
    EXPECT_EQ(next->GetId(), settings.id + 1) << field.name;
    EXPECT_EQ(next->GetName(), "Unit Group " + std::to_string(settings.id + 2)) << field.name;
    EXPECT_FALSE(next->IsRunning());
  }
}

}  // namespace
}  // namespace unit_group_settings_test
