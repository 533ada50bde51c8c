#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Folder kinds: 0-4 under the local application data folder, 5-9 under the
// documents folder (see GetAppFolder).
enum AppFolderKind : int {
  kFolderLocalData = 0,
  kFolderLocalVendor = 1,
  kFolderServiceData = 2,
  kFolderControllerData = 3,
  kFolderLocalVendorAlias = 4,
  kFolderDocuments = 5,
  kFolderDocumentsVendor = 6,
  kFolderDocumentsController = 7,
  kFolderSavefiles = 8,
  kFolderStatistics = 9,
};

// The folder of a kind, ending with "/"; each missing level is created
// (mode 0700). Never fails: without a home the base is ".".
std::string GetAppFolder(int kind);

// Creates the directory (and any missing parent) when it does not exist.
// Failures are ignored: the later file operation reports them.
void CreateDirectoryIfMissing(const std::string& path);

// Reads a whole regular file. False, with `out` emptied, when the file is
// missing, empty, unreadable or shorter than its size said.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// The base folders themselves, as the platform names them.
std::string GetLocalDataBase();
std::string GetDocumentsBase();
