#include "model/KRTUnit.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRef.h"

struct KRTUnit::PTPDetails {
  double portStateTime = 0;
  uint32_t portStateValue = 0;
  std::vector<KRTDefClass*> peerAddresses;
  std::vector<KRTPTPUnicastControlledMaster*> controlledMasters;
  std::vector<KRTPTPUnicastSlave*> unicastSlaves;
};

namespace {

// Every unit's memory starts with a header that names its block, or none
// for a unit of its own allocation; the header keeps the unit aligned.
struct alignas(std::max_align_t) SlotHeader {
  void* block;
};

}  // namespace

// Memory for a block of units. A large block is mapped whole, in huge pages
// where the system gives them, and faulted in with one call: a group of
// tens of thousands of units then costs a few page faults instead of one
// for every eleven units, which in a virtual machine is most of its cost.
class BlockMemory {
 public:
  static constexpr size_t kHugePage = size_t(2) << 20;
  static constexpr size_t kMappedFrom = size_t(1) << 20;

  // `bytes` or more; null when none could be had.
  static void* Get(size_t bytes, size_t* granted) {
    if (bytes < kMappedFrom) {
      *granted = bytes;
      return std::malloc(bytes);
    }
    const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // Mapped with a huge page's room to spare, then cut to a huge page's boundary.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    if (const size_t tail = start + size + kHugePage - (aligned + size))
      munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Both are hints: without them the pages come one fault at a time.
    madvise(block, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(block, size, MADV_POPULATE_WRITE);
#endif
    *granted = size;
    return block;
  }

  static void Free(void* memory, size_t granted) {
    if (granted < kMappedFrom)
      std::free(memory);
    else
      munmap(memory, granted);
  }
};

// Slots of units, freed when the last unit made in it goes. The count is
// atomic: units are released on whichever thread lets go of them last.
struct KRTUnit::Batch::Block {
  std::atomic<size_t> live{0};
  size_t bytes = 0;
  size_t slots = 0;
  size_t used = 0;

  static constexpr size_t Aligned(size_t size) {
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  }
  static constexpr size_t SlotSize() { return Aligned(sizeof(SlotHeader) + sizeof(KRTUnit)); }
  static constexpr size_t HeaderSize() { return Aligned(sizeof(Block)); }

  // Room for `wanted` units or, in a mapped block, as many as fill it.
  static Block* New(size_t wanted) {
    size_t granted = 0;
    void* memory = BlockMemory::Get(HeaderSize() + wanted * SlotSize(), &granted);
    if (memory == nullptr) throw std::bad_alloc();
    Block* block = new (memory) Block();
    block->bytes = granted;
    block->slots = (granted - HeaderSize()) / SlotSize();
    block->live = 1;  // the batch's own hold until it moves on
    return block;
  }
  void* NextSlot() {
    auto* slot = reinterpret_cast<uint8_t*>(this) + HeaderSize() + used++ * SlotSize();
    reinterpret_cast<SlotHeader*>(slot)->block = this;
    ++live;
    return slot + sizeof(SlotHeader);
  }
  void Drop() {
    if (--live > 0) return;
    const size_t granted = bytes;
    this->~Block();
    BlockMemory::Free(this, granted);
  }
};

// Out of line: inlined into a new expression of this file, it shows the
// compiler the C library's allocation, which it then takes the class's own
// delete (of the constructor's failure) to be mismatched with.
[[gnu::noinline]] void* KRTUnit::operator new(size_t size) {
  auto* header = static_cast<SlotHeader*>(std::malloc(sizeof(SlotHeader) + size));
  if (header == nullptr) throw std::bad_alloc();
  header->block = nullptr;
  return header + 1;
}

void KRTUnit::operator delete(void* pointer) {
  if (pointer == nullptr) return;
  SlotHeader* header = static_cast<SlotHeader*>(pointer) - 1;
  if (header->block)
    static_cast<Batch::Block*>(header->block)->Drop();
  else
    std::free(header);
}

// What a block asks room for: a mapped block's worth while the units still
// to come fill one, else at most a heap block's worth (a size the heap serves
// from what earlier groups gave back, below its own mapping threshold).
constexpr size_t kUnitsPerHeapBlock = 256;

size_t UnitsForNextBlock(size_t left, size_t slotSize) {
  // A mapped block is one huge page: a unit held after its group is gone
  // keeps no more than that.
  if (left * slotSize >= BlockMemory::kMappedFrom) return std::min(left, BlockMemory::kHugePage / slotSize - 1);
  return std::max<size_t>(1, std::min(left, kUnitsPerHeapBlock));
}

KRTUnit::Batch::Batch(size_t count) : left(count) {}

KRTUnit::Batch::~Batch() {
  if (block) block->Drop();
}

KRTUnit* KRTUnit::Batch::Make(const KRTNetAddr* macAddress, const KRTNetAddr* ipAddress, uint32_t timeBetweenFailures,
                              uint32_t timeToRecover) {
  if (block == nullptr || block->used == block->slots) {
    Block* next = Block::New(UnitsForNextBlock(left, Block::SlotSize()));
    if (block) block->Drop();
    block = next;
  }
  if (left > 0) --left;
  void* slot = block->NextSlot();
  // The constructor does not throw: nothing of it allocates.
  return ::new (slot) KRTUnit(macAddress, ipAddress, timeBetweenFailures, timeToRecover);
}

KRTUnit::KRTUnit(const KRTNetAddr* macAddress, const KRTNetAddr* ipAddress, uint32_t timeBetweenFailures,
                 uint32_t timeToRecover)
    : KRTDefClass(kKRTClassUnit),
      macAddress(macAddress, this),
      ipAddress(ipAddress, this),
      timeBetweenFailures(timeBetweenFailures),
      timeToRecover(timeToRecover) {}

KRTUnit::~KRTUnit() {
  if (details) {
    KRTReleaseAll(details->controlledMasters);
    KRTReleaseAll(details->peerAddresses);
    KRTReleaseAll(details->unicastSlaves);
  }
  if (ntpServer) ntpServer->Release();
  if (ptpMaster) ptpMaster->Release();
}

KRTUnit* KRTUnit::NewCopy() const {
  KRTLock hold(this);
  // Held by a reference while it is filled: an allocation that fails on the
  // way releases it.
  auto copy = KRTRef<KRTUnit>::Adopt(new KRTUnit(&macAddress, &ipAddress, timeBetweenFailures, timeToRecover));
  copy->portState = portState;
  copy->ntpDetailFlag = ntpDetailFlag;
  if (ntpServer) copy->GetNTPServer()->Assign(*ntpServer);
  if (ptpMaster) copy->GetPTPMaster()->Assign(*ptpMaster);
  if (details) {
    PTPDetails& to = copy->Details();
    to.portStateTime = details->portStateTime;
    to.portStateValue = details->portStateValue;
    const auto share = [](const auto& from, auto& into) {
      into.reserve(from.size());
      for (auto* entry : from) {
        entry->AddRef();
        into.push_back(entry);
      }
    };
    share(details->peerAddresses, to.peerAddresses);
    share(details->controlledMasters, to.controlledMasters);
    share(details->unicastSlaves, to.unicastSlaves);
  }
  return copy.Detach();
}

KRTUnit::PTPDetails& KRTUnit::Details() {
  if (!details) details = std::make_unique<PTPDetails>();
  return *details;
}

KRTNetAddr* KRTUnit::GetMacAddress() const { return &macAddress; }
KRTNetAddr* KRTUnit::GetIPAddress() const { return &ipAddress; }

KRTNTPServer* KRTUnit::GetNTPServer() const {
  KRTLock hold(this);
  if (!ntpServer) ntpServer = new KRTNTPServer();
  return ntpServer;
}

KRTPTPMaster* KRTUnit::GetPTPMaster() const {
  KRTLock hold(this);
  if (!ptpMaster) ptpMaster = new KRTPTPMaster();
  return ptpMaster;
}

uint32_t KRTUnit::GetTimeBetweenFailures() const {
  KRTLock hold(this);
  return timeBetweenFailures;
}

void KRTUnit::SetTimeBetweenFailures(uint32_t seconds) {
  KRTLock hold(this);
  timeBetweenFailures = seconds;
}

uint32_t KRTUnit::GetTimeToRecover() const {
  KRTLock hold(this);
  return timeToRecover;
}

void KRTUnit::SetTimeToRecover(uint32_t seconds) {
  KRTLock hold(this);
  timeToRecover = seconds;
}

uint8_t KRTUnit::GetNtpDetailFlag() const {
  KRTLock hold(this);
  return ntpDetailFlag;
}

void KRTUnit::SetNtpDetailFlag(uint8_t value) {
  KRTLock hold(this);
  ntpDetailFlag = value;
}

int32_t KRTUnit::GetPortState() const {
  KRTLock hold(this);
  return portState;
}

void KRTUnit::SetPortState(int32_t value) {
  KRTLock hold(this);
  portState = value;
}

double KRTUnit::GetPortStateTime() const {
  KRTLock hold(this);
  return details ? details->portStateTime : 0;
}

void KRTUnit::SetPortStateTime(double seconds) {
  KRTLock hold(this);
  Details().portStateTime = seconds;
}

uint32_t KRTUnit::GetPortStateValue() const {
  KRTLock hold(this);
  return details ? details->portStateValue : 0;
}

void KRTUnit::SetPortStateValue(uint32_t value) {
  KRTLock hold(this);
  Details().portStateValue = value;
}

void KRTUnit::AddPeerAddress(KRTDefClass* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().peerAddresses.push_back(entry);
}

void KRTUnit::ClearPeerAddresses() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->peerAddresses);
}

size_t KRTUnit::GetPeerAddressCount() const {
  KRTLock hold(this);
  return details ? details->peerAddresses.size() : 0;
}

KRTDefClass* KRTUnit::GetPeerAddress(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->peerAddresses, index) : nullptr;
}

void KRTUnit::AddControlledMaster(KRTPTPUnicastControlledMaster* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().controlledMasters.push_back(entry);
}

void KRTUnit::ClearControlledMasters() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->controlledMasters);
}

size_t KRTUnit::GetControlledMasterCount() const {
  KRTLock hold(this);
  return details ? details->controlledMasters.size() : 0;
}

KRTPTPUnicastControlledMaster* KRTUnit::GetControlledMaster(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->controlledMasters, index) : nullptr;
}

void KRTUnit::AddUnicastSlave(KRTPTPUnicastSlave* entry) {
  if (!entry) return;
  KRTLock hold(this);
  Details().unicastSlaves.push_back(entry);
}

void KRTUnit::ClearUnicastSlaves() {
  KRTLock hold(this);
  if (details) KRTReleaseAll(details->unicastSlaves);
}

size_t KRTUnit::GetUnicastSlaveCount() const {
  KRTLock hold(this);
  return details ? details->unicastSlaves.size() : 0;
}

KRTPTPUnicastSlave* KRTUnit::GetUnicastSlave(size_t index) const {
  KRTLock hold(this);
  return details ? KRTElementAt(details->unicastSlaves, index) : nullptr;
}
