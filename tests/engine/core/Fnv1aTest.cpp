#include "engine/core/Fnv1a.h"

#include <gtest/gtest.h>

namespace {

// The published FNV-1a check values for 32 bits; the 64-bit hash keeps its own
// offset basis (see Fnv1a.h). Stored ids and hashes depend on neither moving.
TEST(Fnv1a, MatchesTheReferenceValues) {
  const struct {
    const char* text;
    uint32_t h32;
    uint64_t h64;
  } cases[] = {
      {"", 0x811c9dc5u, 1469598103934665603ull},
      {"a", 0xe40c292cu, 4953267810257967366ull},
      {"foobar", 0xbf9cf968u, 9870438755804841970ull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::Fnv1a32Of(c.text), c.h32) << c.text;
    eng::Fnv1a64 h;
    h.Bytes(c.text, std::string_view(c.text).size());
    EXPECT_EQ(h.Value(), c.h64) << c.text;
  }
  static_assert(eng::Fnv1a32Of("a") == 0xe40c292cu);
}

}  // namespace
