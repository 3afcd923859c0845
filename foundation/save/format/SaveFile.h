#pragma once
// SaveFile: crash-safe save files.
//
// A write never leaves a half-written file: the bytes go to "<name>.tmp" in the
// same folder, are flushed to disk, the current file is kept as "<name>.bak"
// (a synced copy, so the main name never disappears), the temporary file is renamed
// over the main one and the folder entry is flushed. A file that does not decode
// is moved aside as "<name>.corrupt-<YYYYmmdd-HHMMSS>" (never overwritten or
// deleted) and the backup is used when it decodes; it is then restored as the
// main file. Main thread only; one writer per file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace save {

struct LoadResult {
  enum class Status {
    Loaded,    // bytes hold a file that passed the check
    NotFound,  // neither the file nor a usable backup exists
    Error,     // the file (and its backup, if any) failed; see error
  };
  Status status = Status::NotFound;
  std::vector<uint8_t> bytes;
  std::string error;                             // why the main file (and backup) failed
  bool fromBackup = false;                       // bytes came from "<name>.bak"
  std::vector<std::filesystem::path> quarantined;  // files moved aside during this load

  bool Loaded() const { return status == Status::Loaded; }
};

class SaveFile {
 public:
  // Throws save::SaveError (with the sentence to log) when the check rejects
  // the bytes. Any other exception is treated the same way.
  using Check = std::function<void(std::span<const uint8_t> bytes)>;

  // Replaces `path` with `bytes` as described above. Throws SaveError when any
  // step fails (folder missing or read-only, disk full ...); the file at `path`
  // is then exactly as it was and the temporary file is removed.
  static void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

  // Reads `path` and runs `check` on it. A file that fails the check (or cannot
  // be read) is quarantined and logged as an error; then "<name>.bak" is tried
  // the same way. A missing main file (or a link to nothing) with a backup
  // present is logged and its backup loaded and restored the same way.
  static LoadResult Load(const std::filesystem::path& path, const Check& check);

  // The largest save file read: the object-graph limit plus the vector and
  // a padding block of an encrypted file.
  static constexpr size_t kMaxFileBytes = (64u << 20) + 32;

  // Reads the whole file; throws SaveError when it cannot be opened or read,
  // is not a regular file (a FIFO, a device, a link to one) or is larger
  // than kMaxFileBytes (checked before reading).
  static std::vector<uint8_t> ReadAll(const std::filesystem::path& path);

  // Removes the file, its backup and stale temporary files. Missing files are
  // fine; other failures throw SaveError.
  static void Delete(const std::filesystem::path& path);

  static std::filesystem::path BackupPath(const std::filesystem::path& path);
  static std::filesystem::path TempPath(const std::filesystem::path& path);
};

}  // namespace save
