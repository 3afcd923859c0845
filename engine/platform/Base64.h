#pragma once
// Base64: standard Base64 with padding (RFC 4648, section 4), over OpenSSL's codec.
//
//   eng::EncodeBase64(bytes)      -> "UE5H" for {'P', 'N', 'G'}
//   eng::DecodeBase64("UE5H")     -> {'P', 'N', 'G'}; nullopt for anything that is
//                                    not exactly that form
//
// Decoding is strict: a length that is a multiple of 4, only the 64 letters of the
// alphabet, and '=' only as one or two padding characters at the very end. No
// white space, no line breaks, no URL alphabet.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string EncodeBase64(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace eng
