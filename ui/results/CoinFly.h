#pragma once
// cCoinFly: the burst of coins on the results page. Each coin has its own feedback
// player: a first PositionFeedback scatters it around the burst's origin, one
// labelled "FlyToBar" flies it to the coin counter. Coins 0 to the amount play
// (one every 0.07 s of real time); the rest stay hidden.
//
//   idle --PlayCoinFly--> playing --Restart--> idle
// A second PlayCoinFly while playing does nothing; only Restart (the page has
// gone, or the restart button) makes it idle again.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace eng { class FeedbackPlayer; }

class cCoinFly : public eng::Component {
 public:
  static constexpr float kScatterRadius = 150.0f;  // [Unit: canvas units]
  static constexpr float kCoinInterval = 0.07f;    // [Unit: s, real time]
  static constexpr float kAfterLastCoin = 0.9f;    // [Unit: s, real time]
  static constexpr const char* kFlyLabel = "FlyToBar";

  // ---- editor-set
  std::vector<eng::Ref<eng::FeedbackPlayer>> m_CoinIndividualFeedbacks;
  glm::vec3 m_TargetScale{0.8f, 0.8f, 0.8f};  // designer data, not read
  bool m_Gem = false;                          // designer data, not read

  // ---- run time
  glm::vec3 m_targetPos{0.0f};
  int m_Amount = 0;
  bool m_IsPlaying = false;

  void PlayCoinFly(int amount);
  // While playing: the target follows the results page's coin counter.
  void SetTargetPos();
  void Restart();

  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_CoinIndividualFeedbacks", m_CoinIndividualFeedbacks);
    v("m_TargetScale", m_TargetScale);
    v("m_Gem", m_Gem);
  }

 private:
  eng::Routine Burst();
  void Unsubscribe();
  eng::RoutineHandle m_Burst;
  size_t m_AdjustedToken = 0;
};
