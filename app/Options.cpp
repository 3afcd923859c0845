/*
 * Turns argv into an Options struct and holds the usage text. ParseOptions walks the arguments
 * once, left to right; an option with a value takes the next argument, numbers go through
 * ParseNumber, and the first bad argument ends the walk with an error text. A field whose option
 * is absent keeps what the caller passed in. Nothing is acted on here: main reads the filled
 * struct and picks what to run.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace app {

// Nothing ties this text to the branches of ParseOptions, so a new option or a changed range has
// to be edited in both.
const char* UsageText() {
  return R"(Usage: crowdgame [options]
  --headless          run without a window or GL (fixed time steps)
  --audio             a headless run opens the sound device too (and keeps to real time)
  --frames N          stop after N frames
  --fixed-dt S        frame step of headless runs in seconds (default 0.016667)
  --seed N            seed the random source; later reseeds are ignored
  --data-dir DIR      folder for save files and preferences
  --assets DIR        folder the assets are read from
  --size WxH          window or offscreen size (default 1080x1920)
  --bot               a scripted player plays through touch events
  --bot-levels N      quit once the bot has seen N levels end
  --bot-idle          the bot nudges the joystick once, then stands still
  --bot-script FILE   the bot runs the steps of a JSON script (see the README), then quits;
                      a step that fails ends the run with exit code 4
  --screenshot FILE   render offscreen and write frame --at-frame as PNG, then exit
  --at-frame N        frame of the screenshot (default 1; with --bot-script: the script's end)
  --debug-bar WINDOW  open the developer bar on FPS_Graph, Console or History (F1 toggles it)
  --log-level L       debug, info, warning, error or off (default info)
  --scene NAME        start in the scene assets/scenes/NAME.json (ExampleList, Keyboard, LevelMap)
  --version           the version of crowdgame
  --build-attributes  print the build-time declarations (platform needs, store
                      screenshot sizes) as JSON, then exit
  --tool NAME         rewrite the main scene's page templates with a developer command
                      (DisableAllNonEssencialRaycastTargetsSmart), then exit
  --help              this text
A headless run prints one line "SUMMARY {json}" at exit.
)";
}

namespace {
// Succeeds only when the whole text is one number: 12x stops at the x and fails, as does an empty
// text. In the integer branch a value too large for T fails too, and an unsigned T takes no minus
// sign.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      out = static_cast<T>(std::stod(std::string(s), &used));
      return used == s.size();
    } catch (...) {
      return false;
    }
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}
}  // namespace

// Writes into o as it goes, so after an error o may be partly filled and is not to be used. A
// repeated option overwrites the earlier value.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i onto the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: --data-dir --bot names a folder called --bot.
    auto value = [&](std::string_view& v) -> bool {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") o.headless = true;
    else if (a == "--audio") o.audio = true;
    else if (a == "--bot") o.bot = true;
    else if (a == "--bot-idle") o.bot = o.botIdle = true;
    else if (a == "--bot-levels") {
      if (!value(v) || !ParseNumber(v, o.botLevels) || o.botLevels < 1) return "--bot-levels needs a whole number >= 1";
      o.bot = true;
    }
    else if (a == "--bot-script") {
      if (!value(v) || v.empty()) return "--bot-script needs a file";
      o.botScript = v;
      o.bot = true;
    }
    else if (a == "--tool") {
      if (!value(v) || v.empty()) return "--tool needs a tool name";
      o.tool = v;
    } else if (a == "--scene") {
      // A scene name, never a path: letters, digits and underscores only.
      if (!value(v) || v.empty() || v.size() > 64 ||
          !std::all_of(v.begin(), v.end(), [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; }))
        return "--scene needs a scene name (letters, digits, _)";
      o.scene = v;
    }
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--build-attributes") o.buildAttributes = true;
    else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return "--frames needs a whole number >= 0";
    } else if (a == "--fixed-dt") {
      // The range is tested as a negation so that nan, which stod accepts, is refused: its
      // comparisons are false.
      if (!value(v) || !ParseNumber(v, o.fixedDt) || !(o.fixedDt > 0.0f && o.fixedDt <= 1.0f)) return "--fixed-dt needs seconds in (0, 1]";
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseNumber(v, s)) return "--seed needs a whole number";
      // The optional stays empty without --seed, so a seed of 0 still counts as given.
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return "--assets needs a folder";
      o.assetsDir = v;
    } else if (a == "--size") {
      if (!value(v)) return "--size needs WxH";
      const auto x = v.find('x');
      // The find result is tested before substr uses it. 1080x1920 splits into 1080 and 1920;
      // 1080x leaves an empty height and 10x20x30 leaves 20x30, and ParseNumber refuses both.
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
          o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
        return "--size needs WxH with each side from 16 to 8192";
      o.sizeGiven = true;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file";
      o.screenshot = v;
    } else if (a == "--at-frame") {
      if (!value(v) || !ParseNumber(v, o.atFrame) || o.atFrame < 1) return "--at-frame needs a whole number >= 1";
      // Tells an explicit --at-frame 1 from the default 1: a scripted screenshot run pictures the
      // frame its script ends on unless this is set.
      o.atFrameGiven = true;
    } else if (a == "--debug-bar") {
      if (!value(v) || (v != "FPS_Graph" && v != "Console" && v != "History"))
        return "--debug-bar needs FPS_Graph, Console or History";
      o.debugBar = v;
    } else if (a == "--log-level") {
      if (!value(v)) return "--log-level needs a level";
      o.logLevel = v;
    } else {
      return "unknown option " + std::string(a);
    }
  }
  return std::nullopt;
}

}  // namespace app
