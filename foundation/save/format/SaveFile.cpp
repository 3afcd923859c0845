/*
 * Loads, replaces and removes save files, with a sibling backup as the second source. Load tries
 * the main file first; if it fails, it is moved aside and the backup goes through the same check,
 * then is written back if the main name is free. The caller's check reports damage by throwing,
 * which TryFile turns into a reason string. Load puts a bad file's reason in its result, while
 * ReadAll, WriteAtomically and Delete throw SaveError.
 */
#include "foundation/save/format/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "foundation/save/format/SaveError.h"

namespace save {

namespace fs = std::filesystem;

namespace {

std::string Errno() { return std::strerror(errno); }

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

// Returns the new path, or an empty one when the move failed and the file keeps its old name. The
// plain time stamp is tried first, then the stamp with -1, -2 and so on up to -999, so files set
// aside within one second stay apart.
fs::path Quarantine(const fs::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int i = 0; i < 1000; ++i) {
    fs::path target = path;
    target += i == 0 ? fmt::format(".corrupt-{}", stamp) : fmt::format(".corrupt-{}-{}", stamp, i);
    std::error_code ec;
    if (fs::exists(target, ec)) continue;
    // link + unlink never replaces an existing quarantined file.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return target;
    }
    // A name taken since the exists test, or held by a dangling link which that test does not see,
    // leads to the next number. Other link errors, such as a file system without hard links, fall
    // through to rename.
    if (errno == EEXIST) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    break;
  }
  eng::Log::Error(fmt::format("Cannot move the damaged save file {} aside: {}", path.string(), Errno()));
  return {};
}

// Reads and checks one file. Returns "" when good, else the reason.
std::string TryFile(const fs::path& path, const SaveFile::Check& check, std::vector<uint8_t>& bytes) {
  try {
    bytes = SaveFile::ReadAll(path);
    check(bytes);
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

// lstat does not follow links, so a link to nothing still counts as present.
bool Exists(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

bool IsDanglingLink(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

fs::path SaveFile::BackupPath(const fs::path& path) {
  fs::path p = path;
  p += ".bak";
  return p;
}

fs::path SaveFile::TempPath(const fs::path& path) {
  fs::path p = path;
  p += ".tmp";
  return p;
}

std::vector<uint8_t> SaveFile::ReadAll(const fs::path& path) {
  eng::BoundedRead r = eng::ReadBoundedFile(path, kMaxFileBytes);
  if (!r.bytes) {
    if (r.missing) throw SaveError(fmt::format("Cannot open {}: {}.", path.string(), r.error));
    throw SaveError(fmt::format("Cannot read {}: {}.", path.string(), r.error));
  }
  return {r.bytes->begin(), r.bytes->end()};
}

void SaveFile::WriteAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
  if (std::error_code ec = eng::WriteFileAtomically(path, bytes, /*keepBackup=*/true))
    throw SaveError(fmt::format("Cannot write {}: {}.", path.string(), ec.message()));
}

LoadResult SaveFile::Load(const fs::path& path, const Check& check) {
  LoadResult r;
  const fs::path bak = BackupPath(path);
  std::string why;
  if (!Exists(path) || IsDanglingLink(path)) {
    // Deleted, or gone in a recovery that was killed half-way: the backup is the
    // last good save, and losing all progress silently is the worst outcome.
    if (!Exists(bak)) return r;  // NotFound
    why = "the file is missing.";
    eng::Log::Error(fmt::format("Save file {} is missing; trying its backup", path.string()));
    // Left in place, the link would count as an existing main file and block the restore below.
    if (Exists(path)) ::unlink(path.c_str());  // the dangling link
  } else {
    why = TryFile(path, check, r.bytes);
    if (why.empty()) {
      r.status = LoadResult::Status::Loaded;
      return r;
    }
    eng::Log::Error(fmt::format("Save file {} is damaged: {}", path.string(), why));
    if (fs::path q = Quarantine(path); !q.empty()) {
      eng::Log::Error(fmt::format("Moved the damaged save file aside as {}", q.filename().string()));
      r.quarantined.push_back(q);
    }
  }
  r.error = why;
  if (Exists(bak)) {
    std::string bakWhy = TryFile(bak, check, r.bytes);
    if (bakWhy.empty()) {
      r.status = LoadResult::Status::Loaded;
      r.fromBackup = true;
      eng::Log::Warning(fmt::format("Loaded the backup {} instead", bak.filename().string()));
      // Restore it as the main file, so a run that ends before its next save
      // still finds the data under the main name.
      try {
        // The name is still taken when Quarantine could not move the damaged file, which then
        // stays as it is. A failed restore is only logged, as the backup's bytes are already in
        // r.bytes.
        if (!Exists(path)) WriteAtomically(path, r.bytes);
      } catch (const SaveError& e) {
        eng::Log::Error(e.what());
      }
      return r;
    }
    r.error += " The backup failed too: " + bakWhy;
    eng::Log::Error(fmt::format("Backup {} is damaged too: {}", bak.string(), bakWhy));
    if (fs::path q = Quarantine(bak); !q.empty()) r.quarantined.push_back(q);
  }
  // TryFile can leave bytes here that were read but failed the check.
  r.bytes.clear();
  r.status = LoadResult::Status::Error;
  return r;
}

void SaveFile::Delete(const fs::path& path) {
  for (const fs::path& p : {path, BackupPath(path), TempPath(path), TempPath(BackupPath(path))}) {
    // A missing file is skipped; the first other failure ends the loop, so later names in the list
    // may remain.
    if (::unlink(p.c_str()) != 0 && errno != ENOENT)
      throw SaveError(fmt::format("Cannot delete {}: {}.", p.string(), Errno()));
  }
}

}  // namespace save
