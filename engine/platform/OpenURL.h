#pragma once
// OpenURL: hands a link to the system browser or store app.
//
// Only market://, https:// and http:// links are passed on (scheme compared
// without regard to case); anything else, and any link with a control character
// or a space, is refused with an error logged. The link goes to the opener as one
// string, never through a shell. The default opener only logs the link; the app
// installs the real one (SDL_OpenURL) in windowed runs:
//
//   eng::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

#include <functional>
#include <string>
#include <string_view>

namespace eng {

using UrlOpener = std::function<bool(const std::string& url)>;

// True when the link was accepted and the opener reported success.
bool OpenURL(std::string_view url);
// True for the links OpenURL passes on.
bool IsOpenableURL(std::string_view url);
// nullptr restores the logging opener. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace eng
