#pragma once
// Crc32: the reflected CRC-32 of IEEE 802.3 (as in zlib), table driven.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Ventrix::Base::Helpers {

class Crc32 {
 public:
  // Fills the 256-entry table (polynomial 0xEDB88320).
  Crc32();

  // Checksum of the bytes; an empty input gives 0. "123456789" gives 0xCBF43926.
  uint32_t ComputeChecksum(std::span<const uint8_t> bytes) const;
  uint32_t ComputeChecksum(std::string_view text) const;

  // The checksum's four bytes, least significant first.
  std::array<uint8_t, 4> ComputeChecksumBytes(std::span<const uint8_t> bytes) const;

 private:
  std::array<uint32_t, 256> _table{};
};

}  // namespace Ventrix::Base::Helpers
