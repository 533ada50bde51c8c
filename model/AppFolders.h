#pragma once
#include <cstddef>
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
// missing, empty, unreadable, shorter than its size said or larger than
// memory holds. Only a regular file is opened, and without waiting: a FIFO,
// a device or a folder counts as a file that cannot be read. It has no
// bound: a file the user opens is read by ReadPickedFile with the bound of
// its kind.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// The same for the first `limit` bytes, for a file of the desktop's whose
// reader needs no more; the file may be a symbolic link.
bool ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// The same for the controller's own files in its folder (settings, saved
// connections): a symbolic link as the last name counts as missing, and only
// the first `limit` bytes are read, as the reader has no use for more.
bool ReadOwnFile(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// Why a file the user picked was not read.
enum class FileReadStatus {
  kRead,
  kUnreadable,  // missing, no access, a read error: `error` is the errno
  kNotRegular,  // a FIFO, a device, a socket or a folder (`error` EISDIR)
  kTooLarge,    // larger than the reader's limit
};
struct FileReadResult {
  FileReadStatus status = FileReadStatus::kRead;
  int error = 0;
};

// Reads a whole regular file the user picked, as ReadWholeFile does, but an
// empty file reads as no bytes, and a file larger than `limit` is refused
// before a byte of it is read. `out` is empty unless the file was read.
FileReadResult ReadPickedFile(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// The base folders themselves, as the platform names them.
std::string GetLocalDataBase();
std::string GetDocumentsBase();
