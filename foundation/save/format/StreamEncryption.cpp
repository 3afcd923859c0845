/*
 * Encrypts and decrypts whole buffers in memory through OpenSSL's EVP calls. Encrypt draws a fresh
 * vector, writes it in front of the cipher text and passes that same memory to the cipher, so
 * Decrypt can take it from the first 16 bytes. Failures surface as save::SaveError, and no partial
 * result is returned.
 */
#include "foundation/save/format/StreamEncryption.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fmt/format.h>

#include <memory>

#include "foundation/save/format/SaveError.h"

namespace Ventrix::Crypto {

namespace {
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The returned context is never null and frees itself on every exit, throws included.
CipherCtx NewCtx() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw save::SaveError("Cannot create a cipher context.");
  return ctx;
}
}  // namespace

std::vector<uint8_t> StreamEncryption::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain) {
  if (key.size() != keySize / 8) throw save::SaveError(fmt::format("Encryption key must be 32 bytes, got {}.", key.size()));
  // Padding adds 1 to 16 bytes, so one spare block is enough. For 20 plain bytes the buffer has
  // 52, the cipher text takes 32, and the final resize leaves 48.
  std::vector<uint8_t> out(ivSize + plain.size() + 16);
  // A zero byte in the vector is redrawn, which keeps the other bytes uniform.
  for (int i = 0; i < ivSize; ++i) {
    do {
      if (RAND_bytes(&out[i], 1) != 1) throw save::SaveError("The secure random source failed.");
    } while (out[i] == 0);
  }
  CipherCtx ctx = NewCtx();
  int len1 = 0, len2 = 0;
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), out.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + ivSize, &len1, plain.data(), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + ivSize + len1, &len2) != 1)
    throw save::SaveError("Encryption failed.");
  out.resize(ivSize + len1 + len2);
  return out;
}

std::vector<uint8_t> StreamEncryption::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  // This must come before subspan, whose offset may not exceed the size.
  if (data.size() < static_cast<size_t>(ivSize))
    throw save::SaveError(fmt::format("Failed to read IV from stream ({} of {} bytes read).", data.size(), ivSize));
  if (key.size() != keySize / 8) throw save::SaveError(fmt::format("Encryption key must be 32 bytes, got {}.", key.size()));
  auto cipher = data.subspan(ivSize);
  // Even an empty plain text encrypts to one full padding block, so an empty cipher text cannot
  // come from Encrypt. The upper limit is the largest multiple of 16 that fits the int length
  // OpenSSL takes.
  if (cipher.empty() || cipher.size() % 16 != 0 || cipher.size() > 0x7FFFFFF0u) throw save::SaveError(kCutShort);
  std::vector<uint8_t> out(cipher.size() + 16);
  CipherCtx ctx = NewCtx();
  int len1 = 0, len2 = 0;
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), data.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out.data(), &len1, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out.data() + len1, &len2) != 1)
    throw save::SaveError(kWrongKey);
  out.resize(len1 + len2);
  return out;
}

void StreamEncryption::Write(std::vector<uint8_t>& stream, std::string_view text) {
  stream.insert(stream.end(), text.begin(), text.end());
}

}  // namespace Ventrix::Crypto
