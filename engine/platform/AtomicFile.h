#pragma once
// Crash-safe file replacement: a file is either its old content or its new one,
// never a torn mix, whatever happens to the process or the machine meanwhile.

#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace eng {

// Writes `bytes` to a temporary file in the same folder, syncs it, renames it over
// `path` and syncs the folder. When keepBackup is set, the file being replaced is
// kept as "<path>.bak" (hard link, so the replacement stays one atomic rename).
// On failure the old file is untouched, the temporary file removed, and the error
// returned (e.g. no space left on device, permission denied).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                    bool keepBackup = false);
std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                                    bool keepBackup = false);

}  // namespace eng
