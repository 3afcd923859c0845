#pragma once
// ReadBoundedFile: the whole of a file that comes from outside (an asset, the
// preferences, a save), read only when it is a regular file no larger than a
// limit. Opening never blocks (a FIFO in a file's place cannot hold up the
// start) and the size is checked before a byte is read (a link to /dev/zero
// or a huge file is refused at once).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

struct BoundedRead {
  std::optional<std::string> bytes;  // set when the file was read
  std::string error;                 // otherwise why not, as a phrase ("not a regular file")
  bool missing = false;              // the file does not exist
};

BoundedRead ReadBoundedFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace eng
