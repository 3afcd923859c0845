#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {
std::error_code Errno() { return {errno, std::generic_category()}; }

std::error_code SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno();
  std::error_code ec;
  if (::fsync(fd) != 0) ec = Errno();
  ::close(fd);
  return ec;
}
}  // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool keepBackup) {
  const std::filesystem::path folder = path.parent_path();
  // One writer per file (the main thread); a temporary left by a killed process is
  // simply overwritten.
  const std::filesystem::path temp = path.string() + ".tmp";

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Errno();
  std::error_code ec;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ec = Errno();
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (!ec && ::fsync(fd) != 0) ec = Errno();
  if (::close(fd) != 0 && !ec) ec = Errno();
  if (ec) {
    ::unlink(temp.c_str());
    return ec;
  }

  if (keepBackup && std::filesystem::exists(path)) {
    const std::filesystem::path backup = path.string() + ".bak";
    // Link the old file as the backup before it is replaced; the old name keeps
    // pointing at it until the rename below.
    const std::filesystem::path backupTemp = backup.string() + ".tmp";
    ::unlink(backupTemp.c_str());
    std::error_code copyError;
    if (::link(path.c_str(), backupTemp.c_str()) != 0) {
      // No hard links on this file system: a synced copy does the same job.
      std::filesystem::copy_file(path, backupTemp, std::filesystem::copy_options::overwrite_existing, copyError);
      if (!copyError) {
        const int bfd = ::open(backupTemp.c_str(), O_RDONLY | O_CLOEXEC);
        if (bfd >= 0) {
          ::fsync(bfd);
          ::close(bfd);
        }
      }
    }
    if (copyError || ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
      ec = copyError ? copyError : Errno();
      ::unlink(backupTemp.c_str());
      ::unlink(temp.c_str());
      return ec;
    }
  }

  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ec = Errno();
    ::unlink(temp.c_str());
    return ec;
  }
  return SyncFolder(folder);
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, const std::string& text, bool keepBackup) {
  return WriteFileAtomically(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), keepBackup);
}

}  // namespace eng
