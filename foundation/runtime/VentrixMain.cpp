/*
 * Derives the save key from the bundle identifier and keeps a per-install GUID in a text file. The
 * key is held as Base64 text in one static string, built on first request and decoded again for
 * each caller that wants bytes. The GUID is not cached: each call reads the file, and a new one is
 * made and written only when no usable one is found.
 */
#include "foundation/runtime/VentrixMain.h"

#include <openssl/rand.h>

#include <fmt/format.h>

#include <cctype>
#include <optional>
#include <random>
#include <system_error>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/AtomicFile.h"
#include "foundation/save/format/Crc32.h"
#include "foundation/save/format/SaveError.h"

namespace Ventrix::Base::Runtime {

std::string VentrixMain::_uniqueGameID;

std::string EncodeBase64(const std::vector<uint8_t>& bytes) { return eng::EncodeBase64(bytes); }

std::vector<uint8_t> DecodeBase64(const std::string& text) {
  if (text.size() % 4 != 0) throw save::SaveError("Base64 text has a length that is not a multiple of 4.");
  std::optional<std::vector<uint8_t>> bytes = eng::DecodeBase64(text);
  if (!bytes) throw save::SaveError("Base64 text is malformed.");
  return std::move(*bytes);
}

const std::string& VentrixMain::GetUniqueGameID() {
  // Empty text means not built yet, so an earlier SetUniqueGameIDFor call takes precedence over
  // the application's own identifier.
  if (_uniqueGameID.empty()) SetUniqueGameIDFor(eng::Application::BundleIdentifier());
  return _uniqueGameID;
}

void VentrixMain::SetUniqueGameIDFor(const std::string& bundleIdentifier) {
  Helpers::Crc32 crc;
  // The standard fixes this generator's output for a given seed, so an identifier yields the same
  // key on every platform. Another generator, or a standard distribution in the loop below, could
  // change the key and leave existing saves unreadable.
  std::mt19937 rng(crc.ComputeChecksum(bundleIdentifier));
  std::vector<uint8_t> key(32);
  for (auto& b : key) b = static_cast<uint8_t>(rng() & 0xFFu);
  _uniqueGameID = EncodeBase64(key);
}

std::vector<uint8_t> VentrixMain::GetEncryptionKey() { return DecodeBase64(GetUniqueGameID()); }

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormatGuid(const uint8_t (&b)[16]) {
  return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                     b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

// Accepts the 32-digit form, with or without hyphens at 8-4-4-4-12, optionally
// inside braces or parentheses, surrounded by blanks.
std::optional<std::string> ParseGuid(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  text = text.substr(start);
  // The length check comes first because front() and back() need a non-empty string.
  if (text.size() >= 2 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, text.size() - 2);
  // 36 is 32 digits plus 4 hyphens; once the hyphens are dropped, both forms share the path below.
  if (text.size() == 36) {
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i)
      if (i != 8 && i != 13 && i != 18 && i != 23) digits += text[i];
    text = digits;
  }
  if (text.size() != 32) return std::nullopt;
  uint8_t b[16];
  for (int i = 0; i < 16; ++i) {
    int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one byte: "af" gives 10 * 16 + 15 = 175.
    b[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  // Formatting from the bytes normalises the text, so upper-case or unhyphenated input comes back
  // in the one lowercase form.
  return FormatGuid(b);
}

std::string NewGuid() {
  uint8_t b[16];
  if (RAND_bytes(b, 16) != 1) {
    for (auto& x : b) x = static_cast<uint8_t>(eng::Random::Range(0, 256));
  }
  // The low four bits stay random: 0xC7 becomes 0x47.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return FormatGuid(b);
}

}  // namespace

std::string VentrixMain::GetUniqueIdentifier() {
  const std::filesystem::path path = eng::Application::PersistentDataPath() / "qauid.txt";
  std::optional<std::string> id;
  std::error_code ec;
  // exists() follows links and reports false for a dangling one, so the link itself is tested too.
  if (std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec)) {
    // A line of 36 characters; a FIFO, a device or a huge file in its place holds none.
    const eng::BoundedRead r = eng::ReadBoundedFile(path, 4096);
    // Without a newline, find() gives npos and the whole text is parsed.
    if (r.bytes) id = ParseGuid(r.bytes->substr(0, r.bytes->find('\n')));
    if (!id) {
      eng::Log::Warning("The install identifier file " + path.string() + " holds no identifier; making a new one");
      std::filesystem::remove(path, ec);
      if (ec) eng::Log::Warning("Cannot delete " + path.string() + ": " + ec.message());
    }
  }
  if (!id) id = NewGuid();
  // A file that parsed is left untouched. If the removal above failed, nothing is written, and the
  // next call makes a different identifier.
  if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) {
    // Never through a link that stands in its place.
    if (std::error_code wec = eng::WriteFileAtomically(path, *id + '\n'))
      eng::Log::Warning("Cannot write the install identifier file " + path.string() + ": " + wec.message());
  }
  return *id;
}

}  // namespace Ventrix::Base::Runtime
