/*
 * Reads a whole file into memory under a size cap, checking the open descriptor rather than the
 * path, so that the checks and the reads concern the same file. A failure returns with `error` set
 * and `bytes` unset; an empty file succeeds with an empty string.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace eng {

BoundedRead ReadBoundedFile(const std::filesystem::path& path, size_t maxBytes) {
  BoundedRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    r.missing = errno == ENOENT;
    r.error = std::strerror(errno);
    return r;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = std::strerror(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = "not a regular file";
    return r;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    r.error = "larger than the limit of " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")";
    return r;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came, so retrying loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = std::strerror(errno);
      return r;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The size from fstat is only a snapshot. A file of exactly maxBytes passes.
    if (text.size() > maxBytes) {
      r.error = "grew past the limit of " + std::to_string(maxBytes) + " bytes while being read";
      return r;
    }
  }
  r.bytes = std::move(text);
  return r;
}

}  // namespace eng
