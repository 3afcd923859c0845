#pragma once
// Crash-safe file replacement: a file is either its old content or its new one,
// never a torn mix, whatever happens to the process or the machine meanwhile.

#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace eng {

// Writes `bytes` to "<path>.tmp" (created anew: never through a link or into a
// file another name shares), syncs it, renames it over `path` and syncs the
// folder. Something at `path` that is neither a regular file nor a link (a
// folder, a device such as /dev/full, a FIFO) is refused before anything is
// written. When keepBackup is set and `path` is a regular file, its content is
// first copied to "<path>.bak" the same way (a synced "<path>.bak.tmp" renamed
// over it), so no kill point leaves two names for one file and the main name
// never goes missing; if that fails nothing is replaced. A link at `path` is
// replaced by the file, never followed. On failure the old file is untouched,
// the temporary files removed, and the error returned (no space left,
// permission denied).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                    bool keepBackup = false);
std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                                    bool keepBackup = false);

// Removes what a writer killed in the middle of WriteFileAtomically leaves of
// `path` ("<path>.tmp", "<path>.bak.tmp"; the main file or its backup still
// holds the last whole write). Returns the names removed. Call it before the
// first write of the file, while none is under way.
std::vector<std::string> RemoveUnfinishedWrites(const std::filesystem::path& path);

// Opens `path` to append to it: a new regular file, or an existing one that is
// not a link, FIFO or device (those are refused, never followed or waited on).
// -1 with errno set on failure.
int OpenForAppending(const std::filesystem::path& path);

}  // namespace eng
