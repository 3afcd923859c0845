/*
 * Checks that base64 encoding and decoding are exact inverses, and that the decoder returns no
 * value for input outside the strict padded form.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, RoundTripsTheStandardVectors) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(eng::EncodeBase64(Bytes(plain)), coded);
    // The result is optional: the empty string must decode to an empty vector, which differs from
    // no value.
    const auto back = eng::DecodeBase64(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(*back, Bytes(plain));
  }
  // Every byte value once; 256 is 85 * 3 + 1, so this also ends in a padded group.
  const std::vector<uint8_t> all = [] {
    std::vector<uint8_t> v;
    for (int i = 0; i < 256; ++i) v.push_back(static_cast<uint8_t>(i));
    return v;
  }();
  EXPECT_EQ(eng::DecodeBase64(eng::EncodeBase64(all)), all);
}

TEST(Base64, RefusesEverythingButTheStandardForm) {
  // OpenSSL's block decoder alone would take several of these.
  for (const char* bad : {"Zm9", "Zm9vY", "Zm=v", "=m9v", "Zg=a", "Z===", "====", " Zm9v", "Zm9v ", "Zm9v\n",
                          "Zm\n9v", "Zm-_", "Zm9v*A==", "Zg==Zg=="}) {
    // The cases cover bad lengths, misplaced padding, white space, the URL-safe alphabet and data
    // after the padding.
    EXPECT_FALSE(eng::DecodeBase64(bad)) << bad;
  }
}

}  // namespace
