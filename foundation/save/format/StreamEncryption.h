#pragma once
// StreamEncryption: AES-256-CBC with PKCS#7 padding, the 16-byte vector first.
//
// Layout of an encrypted file: bytes 0..15 the initialisation vector (fresh from
// the system's secure random source, no byte zero), then the cipher text.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Ventrix::Crypto {

class StreamEncryption {
 public:
  static constexpr int keySize = 256;  // bits
  static constexpr int ivSize = 16;    // bytes

  // Encrypts `plain` with a 32-byte key. Throws save::SaveError when the key is not
  // 32 bytes or the random source fails.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain);

  // Reverses Encrypt. Fewer than 16 bytes throws save::SaveError with
  // "Failed to read IV from stream (<n> of 16 bytes read)."; every other failure
  // (wrong key, damaged data, bad padding, cut length) throws the single message
  // kUnreadable, so callers cannot tell padding faults from other faults.
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> data);

  // The UTF-8 bytes of a text appended to a buffer.
  static void Write(std::vector<uint8_t>& stream, std::string_view text);

  static constexpr const char* kUnreadable = "Encrypted save data is unreadable (wrong key or damaged file).";
};

}  // namespace Ventrix::Crypto
