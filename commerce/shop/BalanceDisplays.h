#pragma once
// The displays of the store's currency dealers:
//   cCoinsDisplay       the coin balance of Main::Coins (the shop's and the looks
//                       page's balance), popping its text when the balance changes
//   cLockerKeysDisplay  one icon per locker key of Main::LockerKeys; the game makes
//                       no key dealer, so it stays inert
// Each observes its dealer only while enabled; the dealer's first call-back is its
// opening balance. They live with the store because the dealers do.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace eng { class Label; }
class cCurrencyDealer;

class cCoinsDisplay : public eng::Component {
 public:
  // ---- editor-set
  eng::Ref<eng::Label> m_Text;
  bool m_bScaleWhenChanged = true;
  float m_fScaleTime = 0.75f;  // [Unit: s, unscaled]
  float m_fScaleFactor = 3.0f;
  eng::AnimationCurve m_ScaleCurve;

  // ---- run time
  int64_t m_ReportedBalance = -1;
  int64_t m_DelayedAmount = 0;
  int64_t m_LastDelayedChange = 0;
  float m_fScaleTimeCounter = 0.0f;

  // The display keeps showing the balance without `amount` until released.
  void DelayChange(int64_t amount);
  void ReleaseDelayedChange();
  void Refresh();
  void onBalanceChanged(int eventType, int64_t value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Text", m_Text);
    v("m_bScaleWhenChanged", m_bScaleWhenChanged);
    v("m_fScaleTime", m_fScaleTime);
    v("m_fScaleFactor", m_fScaleFactor);
    v("m_ScaleCurve", m_ScaleCurve);
  }

 private:
  eng::Routine RefreshLater();
  eng::EventToken m_Token = 0;
  std::shared_ptr<cCurrencyDealer> m_Dealer;  // the one subscribed to
};

class cLockerKeysDisplay : public eng::Component {
 public:
  // ---- editor-set
  std::vector<eng::Ref<eng::GameObject>> m_Icons;    // one per key slot
  std::vector<eng::Ref<eng::GameObject>> m_Effects;  // one particle effect per key slot

  // ---- run time
  int64_t m_ReportedBalance = -1;
  int64_t m_EffectRemainingValue = 0;

  void Refresh();
  void ShowEffect(int key);
  void onBalanceChanged(int eventType, int64_t value);

  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("m_Icons", m_Icons);
    v("m_Effects", m_Effects);
  }

 private:
  eng::Routine RefreshLater();
  eng::EventToken m_Token = 0;
  std::shared_ptr<cCurrencyDealer> m_Dealer;
};
