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

  // Reverses Encrypt. Throws save::SaveError saying what is wrong: fewer than 16
  // bytes ("Failed to read IV from stream (<n> of 16 bytes read)."), a cipher
  // text cut inside a block (kDamaged...), or padding that does not check
  // (kWrongKey: another key, or damage in the last two blocks). Without an
  // authentication tag damage elsewhere decrypts to garbage, which the object
  // reader then refuses as damaged data.
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> data);

  // The UTF-8 bytes of a text appended to a buffer.
  static void Write(std::vector<uint8_t>& stream, std::string_view text);

  static constexpr const char* kWrongKey =
      "Encrypted save data does not decrypt with this game's key (another key, or its last blocks are damaged).";
  static constexpr const char* kCutShort = "Encrypted save data is damaged: it is not a whole number of 16-byte blocks.";
};

}  // namespace Ventrix::Crypto
