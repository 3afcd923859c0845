#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {
std::error_code Errno() { return {errno, std::generic_category()}; }

// A folder, device or FIFO where a file is to be written or appended to.
struct NotRegularCategory : std::error_category {
  const char* name() const noexcept override { return "file kind"; }
  std::string message(int) const override { return "not a regular file"; }
};
std::error_code NotRegular() {
  static const NotRegularCategory category;
  return {1, category};
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno();
  std::error_code ec;
  if (::fsync(fd) != 0) ec = Errno();
  ::close(fd);
  return ec;
}

// A new file at `temp`, created exclusively. One writer per file (the main thread
// or the background writer), so a file already there is a killed writer's: its
// name is removed (a link is unlinked, not followed) and the file made anew.
int CreateTemporary(const std::filesystem::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(temp.c_str(), kFlags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0644);
  return fd;
}

std::error_code WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno();
    }
    written += static_cast<size_t>(n);
  }
  return {};
}

// Writes and syncs `bytes` as a new file at `temp`; removes it on failure.
std::error_code WriteTemporary(const std::filesystem::path& temp, const uint8_t* data, size_t size) {
  const int fd = CreateTemporary(temp);
  if (fd < 0) return Errno();
  std::error_code ec = WriteAll(fd, data, size);
  if (!ec && ::fsync(fd) != 0) ec = Errno();
  if (::close(fd) != 0 && !ec) ec = Errno();
  if (ec) ::unlink(temp.c_str());
  return ec;
}

// The content of `path` when it is a regular file (not a link, FIFO or device);
// `present` is false when there is nothing there to keep.
std::error_code ReadRegular(const std::filesystem::path& path, std::vector<uint8_t>& bytes, bool& present) {
  present = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ELOOP ? std::error_code{} : Errno();
  std::error_code ec;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ec = Errno();
  } else if (S_ISREG(st.st_mode)) {
    present = true;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
      if (got == bytes.size()) bytes.resize(got + 65536);
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ec = Errno();
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return ec;
}
}  // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool keepBackup) {
  const std::filesystem::path folder = path.parent_path();
  const std::filesystem::path temp = WithSuffix(path, ".tmp");
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    return NotRegular();
  if (std::error_code ec = WriteTemporary(temp, bytes.data(), bytes.size())) return ec;

  if (keepBackup) {
    // A copy, not a second link to the old file: a kill between the two renames
    // then leaves a backup and a main file that are separate files, and the next
    // write's rename over the backup always takes effect.
    std::vector<uint8_t> old;
    bool present = false;
    std::error_code ec = ReadRegular(path, old, present);
    if (!ec && present) {
      const std::filesystem::path backupTemp = WithSuffix(path, ".bak.tmp");
      ec = WriteTemporary(backupTemp, old.data(), old.size());
      if (!ec && ::rename(backupTemp.c_str(), WithSuffix(path, ".bak").c_str()) != 0) {
        ec = Errno();
        ::unlink(backupTemp.c_str());
      }
    }
    if (ec) {
      ::unlink(temp.c_str());
      return ec;
    }
  }

  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::error_code ec = Errno();
    ::unlink(temp.c_str());
    return ec;
  }
  return SyncFolder(folder);
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& text, bool keepBackup) {
  return WriteFileAtomically(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), keepBackup);
}

std::vector<std::string> RemoveUnfinishedWrites(const std::filesystem::path& path) {
  std::vector<std::string> removed;
  for (const char* suffix : {".tmp", ".bak.tmp"}) {
    const std::filesystem::path p = WithSuffix(path, suffix);
    if (::unlink(p.c_str()) == 0) removed.push_back(p.filename().string());
  }
  return removed;
}

int OpenForAppending(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  // O_NONBLOCK: a FIFO in its place must not hold the game up before fstat refuses it.
  fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace eng
