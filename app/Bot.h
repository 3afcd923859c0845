#pragma once
// cBot: the scripted player of `--bot` and `--bot-script` runs, a test and demo
// facility. It plays only as a person would: it taps buttons it finds on the
// visible pages (the centre of the button's rectangle, through injected
// touches, so the real hit test, press rules and router run) and steers with
// the joystick toward the nearest character the crowd may take. It reads the
// game's state to decide what to do and never calls a manager.
//
// Free play (`--bot`): taps play on the title, steers through each level, taps
// the results page's button once it is up.
// Script (`--bot-script FILE`): a JSON list of steps, run in order:
//   {"tap": "<eButton name>"}        a visible button with that id
//   {"tap_object": "<name>"}         a visible UI object by its name
//   {"tap_at": [x, y]}               a point [Unit: px from the top-left]
//   {"tap_objects": ["<name>", ...]} one finger on each visible UI object, all down
//                                    in one frame and lifted together the next
//   {"expect_text": ["<name>", "<text>"]} the visible label of that name shows the text
//   {"drag": [x0, y0, x1, y1, s]}    a straight drag over s seconds of real time
//   {"wait": s}                      s seconds of real time
//   {"play_level": true}             the free-play steering until the level ends
//   {"back": true}                   the back key (as Escape), once no page is moving
//   {"expect_page": "<ePage name>"}  that page is visible
//   {"expect_state": "<state name>"} the app state machine is in that state
//   {"expect_fit": true}             every button the player can see lies inside the
//                                    screen's safe region and no two of them overlap
//   {"screenshot": "<name>.png"}     writes the frame drawn last beside the --screenshot
//                                    file (a run that draws nothing logs and goes on)
// A tap or an expectation waits up to kStepPatience seconds of real time for
// its button or its condition; then the script fails with one line naming the
// step and what was seen instead.
//
// Called once per frame, after the world's tick; what it injects is read at the
// next frame's start. While the loading screen is up the bot waits, touching nothing.

#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace app {

class cBot {
 public:
  // The finger ids, far from the ids SDL gives real fingers.
  static constexpr int64_t kStickFinger = 9001;
  static constexpr int64_t kTapFinger = 9002;
  // Where the drag starts, as a share of the screen from the bottom-left: open
  // ground for the floating joystick, clear of the dead zones.
  static constexpr glm::vec2 kDragStart{0.5f, 0.365f};
  // Full deflection at the reference width 1080; scaled with the screen width
  // as the canvas is. [Unit: px]
  static constexpr float kDragReach = 160.0f;
  // Frames one stick press is held before it is lifted and pressed again.
  static constexpr int kRepressFrames = 600;
  // Frames run after the last step, so its tap is lifted and its press handled.
  static constexpr int kFramesAfterScript = 3;
  static constexpr double kStepPatience = 5.0;  // [Unit: s, real time]
  // Longest a play_level step may take. [Unit: s, real time]
  static constexpr double kLevelPatience = 600.0;

  struct sStep {
    nlohmann::json raw;  // as written, for the failure line
    std::string kind;
    std::string name;
    std::vector<float> numbers;
    std::vector<std::string> names;  // tap_objects, expect_text
  };

  // Parses a script; an error text for a malformed one.
  static std::optional<std::string> ParseScript(const nlohmann::json& script, std::vector<sStep>& out);
  // Reads and parses a script file (a regular file of at most kMaxScriptBytes,
  // JSON under the asset loader's limits); the reason when it cannot be used.
  static std::optional<std::string> ReadScript(const std::filesystem::path& path, std::vector<sStep>& out);
  static constexpr size_t kMaxScriptBytes = 4u << 20;

  explicit cBot(glm::ivec2 screen) : m_screen(screen) {}
  void SetIdle(bool idle) { m_Idle = idle; }
  void SetScript(std::vector<sStep> steps) { m_script = std::move(steps); m_scripted = true; }
  // Writes the frame drawn last under a file name of a screenshot step; unset in
  // runs that draw nothing.
  using CaptureFn = std::function<bool(const std::string& file)>;
  void SetCapture(CaptureFn capture) { m_capture = std::move(capture); }

  // The first button a player can see that is not wholly inside `safe` (screen
  // pixels from the bottom-left, x0 y0 x1 y1) or that overlaps another one; empty
  // when every one fits.
  static std::string ButtonMisfit(glm::ivec2 screen, glm::vec4 safe);

  void Step();

  int LevelsWon() const { return m_levelsWon; }
  int LevelsLost() const { return m_levelsLost; }
  int LevelsEnded() const { return m_levelsWon + m_levelsLost; }
  double LastEndTime() const { return m_endedAt; }  // [Unit: s] unscaled
  // The last step is done and its touches have reached the game.
  bool ScriptDone() const { return m_scripted && !m_failed && m_framesAfterScript >= kFramesAfterScript; }
  // The failure line of a script step, once one failed.
  const std::optional<std::string>& Failure() const { return m_failure; }

 private:
  void Watch();
  void PlayFreely();
  void RunScript();
  // One frame of steering; false once there is nothing to steer (not in play).
  bool SteerLevel();
  void Steer(const glm::vec3& from, const glm::vec3& to);
  void ReleaseStick();
  // Taps: down this frame, up the next.
  void BeginTap(glm::vec2 screenPoint);  // another finger when one is down already
  bool TapInProgress();
  void Fail(const std::string& seen);
  std::string SeenPages() const;
  double Now() const;

  glm::ivec2 m_screen;
  bool m_Idle = false;
  bool m_scripted = false;
  CaptureFn m_capture;
  std::vector<sStep> m_script;
  size_t m_stepIndex = 0;
  int m_framesAfterScript = 0;
  double m_stepStarted = -1.0;
  bool m_stepActed = false;      // the step's tap or drag went out
  bool m_sawLevelRunning = false;
  bool m_failed = false;
  std::optional<std::string> m_failure;

  bool m_stickDown = false;
  int m_stickFrames = 0;
  glm::vec2 m_stickAt{0.0f};
  bool m_tapDown = false;
  std::vector<glm::vec2> m_tapAt;  // one finger each, from kTapFinger on
  int m_tapCooldown = 0;         // frames before free play taps again

  double m_endedAt = -1.0;
  int m_levelsWon = 0;
  int m_levelsLost = 0;
  int m_lastRunState = -1;
  int m_nudgeFrames = 0;
};

}  // namespace app
