#pragma once
// The model's file seams, defined where its code must contain them and
// declared here, for the tests alone.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "model/RecordCipher.h"
#include "model/WriteWholeFile.h"

// Reads record.key again at the next use; the program reads it once.
void ReloadRecordKey();

// WriteWholeFile through a temporary file that has its name from the start,
// as on filesystems without unnamed files: a kill before the rename leaves
// it, for the next save beside it to remove.
bool WriteWholeFileThroughNamedTemporary(const std::string& path, const void* data, size_t size, mode_t mode);

// Called at every step of every save of this process; null for none.
void SetSaveStepHook(SaveStepHook hook);
