/*
 * Plays a staggered coin burst as a routine. PlayCoinFly fixes the amount and target and starts
 * Burst, which aims and reveals the coins one at a time, while a safe-region subscription
 * refreshes the target until the burst ends. Restart stops it all and allows another play.
 */
#include "ui/results/CoinFly.h"

#include "engine/anim/FeedbackPlayer.h"
#include "engine/anim/PositionFeedback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/Main.h"
#include "ui/results/ResultsScreen.h"
#include "ui/screenfit/SafeRegionHelper.h"

void cCoinFly::PlayCoinFly(int amount) {
  if (m_IsPlaying) return;
  m_IsPlaying = true;
  m_Amount = amount;
  // Needs m_IsPlaying already set, since SetTargetPos returns early otherwise.
  SetTargetPos();
  Unsubscribe();
  eng::Ref<cCoinFly> self(this);
  m_AdjustedToken = cSafeRegionHelper::FullyAdjusted.Subscribe([self] {
    if (cCoinFly* fly = self.Get()) fly->SetTargetPos();
  });
  StopRoutine(m_Burst);
  m_Burst = StartRoutine(Burst());
}

void cCoinFly::SetTargetPos() {
  if (!m_IsPlaying) return;
  const cResultsScreen* results = Main::ResultsScreen.Get();
  // Without a counter the last known target stays in use.
  if (const eng::GameObject* counter = results ? results->m_CoinCounter.Get() : nullptr)
    m_targetPos = counter->GetTransform().Position();
}

eng::Routine cCoinFly::Burst() {
  for (size_t i = 0; i < m_CoinIndividualFeedbacks.size(); ++i) {
    eng::FeedbackPlayer* coin = m_CoinIndividualFeedbacks[i].Get();
    if (!coin) continue;
    bool first = true;
    for (eng::Feedback* f : coin->Feedbacks()) {
      auto* move = dynamic_cast<eng::PositionFeedback*>(f);
      if (!move) continue;
      if (first) {
        const glm::vec2 p = eng::Random::InsideUnitCircle() * kScatterRadius;
        move->destinationPosition = {p.x, p.y, 0.0f};
        move->initialPosition = {0.0f, 0.0f, 0.0f};
        first = false;
      } else if (move->Label() == kFlyLabel) {
        // Read when this coin's turn comes, so a later target change reaches only the coins not
        // yet prepared.
        move->destinationPosition = m_targetPos;
      }
    }
    // Coins 0 to the amount, so a reward of 3 shows four.
    coin->GetGameObject().SetActive(static_cast<long long>(i) <= m_Amount);
    co_await eng::WaitSecondsRealtime{kCoinInterval};
  }
  co_await eng::WaitSecondsRealtime{kAfterLastCoin};
  Unsubscribe();
  co_await eng::WaitFrames{1};
  // m_IsPlaying stays true here, so a finished burst still blocks replay until Restart.
  m_Burst = {};
}

void cCoinFly::Restart() {
  // Stopped before the coins are hidden, so the routine cannot reveal one again afterwards.
  StopRoutine(m_Burst);
  m_Burst = {};
  for (const auto& ref : m_CoinIndividualFeedbacks) {
    eng::FeedbackPlayer* coin = ref.Get();
    if (!coin) continue;
    coin->StopFeedbacks();
    coin->GetGameObject().SetActive(false);
  }
  Unsubscribe();
  m_IsPlaying = false;
}

void cCoinFly::Unsubscribe() {
  if (m_AdjustedToken) cSafeRegionHelper::FullyAdjusted.Unsubscribe(m_AdjustedToken);
  m_AdjustedToken = 0;
}

void cCoinFly::OnDestroy() { Unsubscribe(); }

ENG_COMPONENT(cCoinFly);
