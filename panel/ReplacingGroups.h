#pragma once
// An opened group file's groups on their way into a service: they take the
// place of the service's groups once the service has answered the deletes
// of those. In place any earlier, what the service still says about an old
// group (its delete, its statistics, the echo of an edit, its units'
// details) would act on whichever loaded group holds its id or its units'
// addresses by the time it arrives; and no pause is long enough for a
// service that reads slowly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "panel/GroupCommands.h"

class KRTDaemon;
class KRTUnitGroup;

class ReplacingGroups {
 public:
  // The loaded groups wait for the answers to the deletes among `removed`
  // (the commands that took the old groups out of the model). Groups still
  // waiting from an earlier file give way to them (the user was asked
  // whether to replace them), and the deletes they waited for are waited
  // for still.
  void Wait(std::vector<KRTRef<KRTUnitGroup>> loaded, const GroupCommands& removed);
  bool IsWaiting() const { return !groups.empty(); }
  size_t Count() const { return groups.size(); }
  // Once the service has answered every delete waited for: appends the
  // groups to the service's model, in file order, and returns a record of
  // each to queue (a group whose id another took meanwhile, a group added
  // or a delete asked since, takes the next free one). Before that,
  // nothing, and the model is unchanged. Holds the model's lock, never a
  // connection's.
  GroupCommands TakeWhenDeletesAnswered(KRTDaemon& daemon);
  // Whether the service has answered every delete waited for: the groups
  // would take their place on the next look. Changes nothing.
  bool DeletesAnswered(const KRTDaemon& daemon) const;
  // What the page says while the groups wait, as of the last look; empty
  // when none wait: "Waiting for the service to delete 3 unit groups; then
  // the 5 opened take their place."
  std::string Notice() const;

 private:
  std::vector<KRTRef<KRTUnitGroup>> groups;
  std::vector<uint32_t> deletes;  // the ids, in the order asked
  size_t answered = 0;            // the deletes at the front known answered
};
