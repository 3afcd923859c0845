#pragma once
// cLevel: the component on the root of every level template. It holds the level
// timer, which waits for the player's first joystick move after every (re)fill
// and runs only while the run is in GAMEPLAY, the navigation-area bounds used for
// random spawn points, the player spawn point, and the level's two feedback
// players: the start feedback plays on the first move after a fill, the
// completion feedback on a win (its particle burst placed near the leader). The
// events OnLevelStartFeedback and OnLevelCompleteFeedback are raised with them.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng { class FeedbackPlayer; class Transform; }
class ParticlesInstantiationFeedback;

// Axis-aligned box given by its centre and half sizes.
struct sBounds {
  glm::vec3 m_Center{0.0f};
  glm::vec3 m_Extents{0.0f};  // [Unit: m] half sizes, >= 0
  template <class V> void Describe(V& v) {
    v("m_Center", m_Center);
    v("m_Extents", m_Extents);
  }
  friend bool operator==(const sBounds&, const sBounds&) = default;
};

class cLevel : public eng::Component {
 public:
  struct sAreaBounds {
    int m_AreaIndex = 0;
    sBounds m_Bounds;
    template <class V> void Describe(V& v) {
      v("m_AreaIndex", m_AreaIndex);
      v("m_Bounds", m_Bounds);
    }
  };

  // Joystick magnitude above which a frame counts as player input.
  static constexpr float kInputThreshold = 0.05f;

  // ---- editor-set
  eng::Ref<eng::Transform> m_PlayerSpawnPoint;
  eng::Ref<eng::FeedbackPlayer> m_OnLevelStartFeedback;
  eng::Ref<eng::FeedbackPlayer> m_OnLevelCompleteFeedback;
  std::vector<sAreaBounds> AreaBounds;
  std::array<glm::vec4, 6> areaColors{{{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}}};

  // ---- run time
  float m_LevelTimer = 0.0f;    // [Unit: s] seconds left
  float m_StartingTime = 0.0f;  // [Unit: s] the timer's full value
  bool m_LevelRecievedInput = false;
  // The first particle-instantiation feedback of the completion feedback (Init).
  eng::Ref<ParticlesInstantiationFeedback> m_ParticlesInstantiation;
  // [Unit: m] how far from the leader the completion burst may land, on x and z.
  static constexpr float kCompleteBurstSpread = 15.0f;

  eng::Event<> OnLevelStartFeedback;
  eng::Event<> OnLevelCompleteFeedback;

  // Fills the timer with the level's time limit and shows it on the heads-up display.
  void Init(float timeLimit);
  // The player moved: the first call after a fill plays the start feedback.
  void SetLevelInput();
  // Called each frame with the joystick's magnitude; above 0.05 it is SetLevelInput().
  void SetInputMagnitude(float magnitude);
  // The timer becomes `time` (set, not added) and waits for the next move; the full
  // value grows to `time` when that is larger.
  void AddExtraTime(float time);
  // Places the completion burst near the leader, then plays the completion feedback.
  void OnLevelComplete();
  // The particle-instantiation feedback's target: the leader's position plus a random
  // offset in [-15, 15] on x and z, moved to the nearest navigation-mesh point within
  // the level mesh's extent (kept as it is when there is none).
  void RefreshLevelCompleteFeedback();
  // The first AreaBounds entry with this index, or an empty box at the origin.
  sBounds GetNavAreaBounds(int areaIndex) const;

  float TimeLeft() const { return m_LevelTimer; }
  // m_LevelTimer / m_StartingTime; 0 while the full value is 0.
  float TimeDelta() const { return m_StartingTime > 0.0f ? m_LevelTimer / m_StartingTime : 0.0f; }
  eng::Transform* PlayerSpawnPoint() const;

  // Throws AssetError without a spawn point or with area bounds out of range.
  void OnFieldsLoaded() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_PlayerSpawnPoint", m_PlayerSpawnPoint);
    v("m_OnLevelStartFeedback", m_OnLevelStartFeedback);
    v("m_OnLevelCompleteFeedback", m_OnLevelCompleteFeedback);
    v("AreaBounds", AreaBounds);
    v("areaColors", areaColors);
  }
};
