#pragma once
// The model's file seams (RecordKeySeams, WholeFileSaveSeams), private to
// all but this friend.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "model/LibcryptoCalls.h"
#include "model/RecordCipher.h"
#include "model/WriteWholeFile.h"

struct ModelFileTestAccess {
  static void ReloadRecordKey() { RecordKeySeams::Reload(); }
  // The cipher library's next load looks for `name` (null: the real one).
  static void LoadCipherLibrary(const char* name) { LibcryptoSeams::LoadNext(name); }
  static bool WriteWholeFileThroughNamedTemporary(const std::string& path, const void* data, size_t size, mode_t mode) {
    return WholeFileSaveSeams::WriteThroughNamedTemporary(path, data, size, mode);
  }
  static void SetSaveStepHook(SaveStepHook hook) { WholeFileSaveSeams::SetStepHook(hook); }
};
