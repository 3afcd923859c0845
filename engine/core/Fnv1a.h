#pragma once
// Fnv1a: the FNV-1a hash, 32 and 64 bits, over bytes in the order given.
//
//   eng::Fnv1a32 h; h.Text("Run"); int id = static_cast<int>(h.Value());
//
// Its values are stored (look ids in save files, animator parameter hashes in
// assets, navigation-mesh cache keys), so the constants and the byte order of
// every caller must never change.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

template <class T, T kOffsetBasis, T kPrime>
class BasicFnv1a {
 public:
  constexpr void Byte(uint8_t b) {
    m_value ^= b;
    m_value *= kPrime;
  }
  constexpr void Text(std::string_view text) {
    for (const char c : text) Byte(static_cast<uint8_t>(c));
  }
  // The bytes of an object as they lie in memory.
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) Byte(p[i]);
  }
  constexpr T Value() const { return m_value; }

 private:
  T m_value = kOffsetBasis;
};

using Fnv1a32 = BasicFnv1a<uint32_t, 2166136261u, 16777619u>;
// The 64-bit offset basis is the one this code has always used, a digit short of
// the published 14695981039346656037: state hashes in bench/ and the navigation
// cache keys were made with it.
using Fnv1a64 = BasicFnv1a<uint64_t, 1469598103934665603ull, 1099511628211ull>;

constexpr uint32_t Fnv1a32Of(std::string_view text) {
  Fnv1a32 h;
  h.Text(text);
  return h.Value();
}

}  // namespace eng
