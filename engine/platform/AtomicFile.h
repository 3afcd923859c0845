#pragma once
// Crash-safe file replacement: a file is either its old content or its new one,
// never a torn mix, whatever happens to the process or the machine meanwhile.

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace eng {

// Writes `bytes` to "<path>.tmp", syncs it, renames it over `path` and syncs the
// folder. When keepBackup is set, the file being replaced is first kept as
// "<path>.bak" (a hard link, or a synced copy where links are not supported); if
// that fails nothing is replaced. On failure the old file is untouched, the
// temporary file removed, and the error returned (no space left, permission denied).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                    bool keepBackup = false);
std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                                    bool keepBackup = false);

}  // namespace eng
