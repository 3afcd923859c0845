#pragma once
// cBot: the scripted player of `--bot` runs, a test and demo facility.
//
// It feeds the same touch events a finger would: a drag on the joystick toward the
// nearest character or crowd the player's crowd can absorb, and a tap on the
// results page's next button once it is up. Nothing in the game knows it is there;
// it only reads the game's state to decide where to drag.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace app {

class cBot : public eng::Component {
 public:
  // Where the drag starts: open ground for the floating joystick, clear of the
  // dead zones. [Unit: px from the bottom-left of a 1080x1920 screen]
  static constexpr glm::vec2 kDragStart{540.0f, 700.0f};
  static constexpr float kDragReach = 160.0f;  // full deflection [Unit: px]
  // The bot's finger id, far from the ids SDL gives real fingers.
  static constexpr int64_t kFinger = 9001;

  void Update() override;

  int LevelsWon() const { return m_levelsWon; }
  int LevelsLost() const { return m_levelsLost; }
  // Levels that ended, won or lost.
  int LevelsEnded() const { return m_levelsWon + m_levelsLost; }
  double LastEndTime() const { return m_endedAt; }  // [Unit: s] unscaled
  // Idle: one short nudge that starts the level timer, then hands off.
  bool m_Idle = false;

 private:
  void Steer(const glm::vec3& from, const glm::vec3& to);
  void Release();

  bool m_fingerDown = false;
  int m_framesDown = 0;
  double m_endedAt = -1.0;  // unscaled time the level ended
  int m_levelsWon = 0;
  int m_levelsLost = 0;
  int m_lastState = -1;
  int m_nudgeFrames = 0;
};

}  // namespace app
