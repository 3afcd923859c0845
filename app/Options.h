#pragma once
// The command line of crowdgame.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool audio = false;           // headless runs open the sound device only when asked
  long frames = -1;             // -1: until quit
  float fixedDt = 1.0f / 60.0f; // [Unit: s] frame step of headless runs
  std::optional<uint32_t> seed;
  std::string dataDir;          // empty: the user's data folder
  std::string assetsDir;        // empty: ./assets, then the folder beside the executable
  int width = 1080, height = 1920;
  bool sizeGiven = false;       // --size was given: it wins over the window size kept from the last run
  bool bot = false;
  int botLevels = -1;           // quit once the bot has seen this many levels end (-1: never)
  bool botIdle = false;         // the bot nudges the joystick once, then stands still
  std::string botScript;        // a JSON list of steps the bot runs instead of free play
  std::string screenshot;       // write a PNG of frame atFrame and exit
  long atFrame = 1;
  bool atFrameGiven = false;
  std::string debugBar;         // open the developer bar on this window at start (empty: closed)
  std::string logLevel = "info";
  std::string scene;            // start in assets/scenes/<scene>.json (an example scene) instead
  bool buildAttributes = false;  // print the build-time declarations as JSON and exit
  std::string tool;             // run this developer command over the page templates, then exit
  bool help = false;
  bool version = false;
};

// Parses argv; returns an error text for a bad command line.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& out);
const char* UsageText();

}  // namespace app
