#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>

class KRTDefClass;

// What makes two waiting things of a connection the same: their message
// type and what they are about (an object, which the waiting thing holds so
// that no other object takes its address meanwhile, or a unit as a service
// named it, by its address).
struct KindKey {
  int32_t type = 0;
  const KRTDefClass* object = nullptr;
  uint64_t unitAddress = 0;
  bool operator==(const KindKey& other) const {
    return type == other.type && object == other.object && unitAddress == other.unitAddress;
  }
};

// The rule of a queue that a service or a window can fill by asking again
// and again (the status windows' repeated requests, the answers to a
// service's requests): one of a kind waits at a time, and a second of the
// same kind is merged into it, so that the queue is bounded by the kinds,
// not by the asking.
class OneOfAKind {
 public:
  // Runs `join` (which puts the thing into its queue) unless one of the
  // kind `key` waits already: false then, and nothing runs. A join that
  // throws leaves nothing behind.
  template <typename Join>
  bool Admit(const KindKey& key, Join&& join) {
    if (!waiting.insert(key).second) return false;
    try {
      join();
    } catch (...) {
      waiting.erase(key);
      throw;
    }
    return true;
  }
  // The thing of kind `key` left its queue.
  void Leave(const KindKey& key) { waiting.erase(key); }
  bool Waits(const KindKey& key) const { return waiting.count(key) > 0; }

 private:
  struct Hash {
    size_t operator()(const KindKey& key) const {
      return (std::hash<const KRTDefClass*>()(key.object) ^ std::hash<uint64_t>()(key.unitAddress)) * 31 +
             size_t(key.type);
    }
  };
  std::unordered_set<KindKey, Hash> waiting;
};
