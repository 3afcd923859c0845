/*
 * Checks a link's form, then passes it to one process-wide opener that SetUrlOpener swaps. With no
 * opener set, an accepted link is only logged and counts as opened.
 */
#include "engine/platform/OpenURL.h"

#include <cctype>

#include "engine/core/Log.h"

namespace eng {

namespace {
UrlOpener& Opener() {
  static UrlOpener o;
  return o;
}
// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsOpenableURL(std::string_view url) {
  bool scheme = false;
  for (std::string_view s : {std::string_view("market://"), std::string_view("https://"), std::string_view("http://")})
    if (StartsWithNoCase(url, s) && url.size() > s.size()) scheme = true;
  if (!scheme) return false;
  // Refuses spaces, control characters and DEL. unsigned char lets bytes from 0x80 up pass; as
  // negative signed values they would fail the first test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log::Error(fmt::format("OpenURL refused \"{}\": only market://, https:// and http:// links are opened", url));
    return false;
  }
  const std::string text(url);
  UrlOpener& o = Opener();
  if (!o) {
    Log::Info("OpenURL: " + text);
    return true;
  }
  if (!o(text)) {
    Log::Error("OpenURL: the system could not open " + text);
    return false;
  }
  return true;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace eng
