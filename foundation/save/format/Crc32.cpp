/*
 * Fills a 256-entry table once per object and folds input through it byte by byte; the text and
 * four-byte forms both go through the span version.
 */
#include "foundation/save/format/Crc32.h"

namespace Ventrix::Base::Helpers {

Crc32::Crc32() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t entry = i;
    // Eight shifts, low bit first, give the effect of one whole input byte, so entry 1 becomes
    // 0x77073096.
    for (int bit = 0; bit < 8; ++bit) entry = (entry & 1u) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
    _table[i] = entry;
  }
}

uint32_t Crc32::ComputeChecksum(std::span<const uint8_t> bytes) const {
  if (bytes.empty()) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) crc = _table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

uint32_t Crc32::ComputeChecksum(std::string_view text) const {
  return ComputeChecksum(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::array<uint8_t, 4> Crc32::ComputeChecksumBytes(std::span<const uint8_t> bytes) const {
  uint32_t crc = ComputeChecksum(bytes);
  return {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
}

}  // namespace Ventrix::Base::Helpers
