/*
 * Keeps the coin text and the locker key icons in step with their dealers. Enabling subscribes and
 * disabling unsubscribes; in between, a reported balance is stored and drawn at once if it is the
 * opening one, otherwise by a routine one frame later. The coin display can also hold back an
 * announced amount until it is released.
 */
#include "commerce/shop/BalanceDisplays.h"

#include <algorithm>

#include <fmt/format.h>

#include "commerce/shop/QuorStoreMonitors.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "foundation/pools/EffectParts.h"

ENG_COMPONENT(cCoinsDisplay);
ENG_COMPONENT(cLockerKeysDisplay);

namespace {
using EventType = cCurrencyDealer::EventType;
}

// ---------------------------------------------------------------- coins

void cCoinsDisplay::Awake() {
  // Without a curve there is no pop to play, so scaling is switched off and the text's scale is
  // left alone.
  if (m_bScaleWhenChanged && m_ScaleCurve.Empty()) m_bScaleWhenChanged = false;
}

void cCoinsDisplay::OnEnable() {
  m_Dealer = Main::Coins;
  if (!m_Dealer) return;
  // The handler holds a reference and resolves it on each call, so a call after the display is
  // gone does nothing.
  eng::Ref<cCoinsDisplay> self(this);
  m_Token = m_Dealer->Subscribe([self](EventType t, int64_t value) {
    if (cCoinsDisplay* d = self.Get()) d->onBalanceChanged(static_cast<int>(t), value);
  });
}

void cCoinsDisplay::OnDisable() {
  // Uses the stored dealer, not Main::Coins, so the token goes back to the dealer that issued it.
  if (m_Dealer && m_Token) m_Dealer->Unsubscribe(m_Token);
  m_Dealer.reset();
  m_Token = 0;
  m_DelayedAmount = 0;
  m_LastDelayedChange = 0;
  if (m_bScaleWhenChanged) {
    m_fScaleTimeCounter = 0.0f;
    // Disabling can cut a pop short, and Update no longer runs to bring the scale back to 1.
    if (eng::Label* text = m_Text.Get()) text->GetTransform().SetLocalScale(glm::vec3(1.0f));
  }
}

// Call it before the dealer reports the change. At 100 coins, DelayChange(20) makes a report of
// 120 match the announced change, so the text stays at 100 until ReleaseDelayedChange shows 120.
void cCoinsDisplay::DelayChange(int64_t amount) {
  m_DelayedAmount += amount;
  m_LastDelayedChange = amount;
}

void cCoinsDisplay::ReleaseDelayedChange() {
  if (m_DelayedAmount == 0) return;
  m_DelayedAmount = 0;
  Refresh();
}

void cCoinsDisplay::Refresh() {
  if (eng::Label* text = m_Text.Get()) text->SetText(fmt::format("{}", m_ReportedBalance - m_DelayedAmount));
}

void cCoinsDisplay::onBalanceChanged(int eventType, int64_t value) {
  // The stored balance starts at -1, so an opening balance of 0 still counts as a change and is
  // drawn.
  if (value == m_ReportedBalance) return;
  const int64_t old = m_ReportedBalance;
  m_ReportedBalance = value;
  if (static_cast<EventType>(eventType) == EventType::OPENING_BALANCE) Refresh();
  else if (value - old != m_LastDelayedChange) StartRoutine(RefreshLater());
  m_LastDelayedChange = 0;
}

eng::Routine cCoinsDisplay::RefreshLater() {
  co_await eng::WaitFrames{1};
  if (m_bScaleWhenChanged) m_fScaleTimeCounter = m_fScaleTime;
  Refresh();
}

void cCoinsDisplay::Update() {
  // The second test also keeps the division below from dividing by zero.
  if (!(m_fScaleTimeCounter > 0.0f) || !(m_fScaleTime > 0.0f)) return;
  m_fScaleTimeCounter = std::max(0.0f, m_fScaleTimeCounter - eng::Time::UnscaledDeltaTime());
  // Runs from 0 to 1 as the counter falls. With a factor of 3, a curve value of 0.5 gives a scale
  // of 2.
  const float t = 1.0f - m_fScaleTimeCounter / m_fScaleTime;
  const float s = 1.0f + (m_fScaleFactor - 1.0f) * std::clamp(m_ScaleCurve.Evaluate(t), 0.0f, 1.0f);
  if (eng::Label* text = m_Text.Get()) text->GetTransform().SetLocalScale(glm::vec3(s));
}

// ---------------------------------------------------------------- locker keys

void cLockerKeysDisplay::OnEnable() {
  m_Dealer = Main::LockerKeys;
  if (!m_Dealer) return;
  eng::Ref<cLockerKeysDisplay> self(this);
  m_Token = m_Dealer->Subscribe([self](EventType t, int64_t value) {
    if (cLockerKeysDisplay* d = self.Get()) d->onBalanceChanged(static_cast<int>(t), value);
  });
}

void cLockerKeysDisplay::OnDisable() {
  if (m_Dealer && m_Token) m_Dealer->Unsubscribe(m_Token);
  m_Dealer.reset();
  m_Token = 0;
  m_EffectRemainingValue = 0;
}

void cLockerKeysDisplay::onBalanceChanged(int eventType, int64_t value) {
  if (value == m_ReportedBalance) return;
  const int64_t old = m_ReportedBalance;
  m_ReportedBalance = value;
  if (static_cast<EventType>(eventType) == EventType::OPENING_BALANCE) {
    Refresh();
    return;
  }
  m_EffectRemainingValue = value - old;
  StartRoutine(RefreshLater());
}

eng::Routine cLockerKeysDisplay::RefreshLater() {
  co_await eng::WaitFrames{1};
  Refresh();
}

void cLockerKeysDisplay::Refresh() {
  for (size_t i = 0; i < m_Icons.size(); ++i)
    if (eng::GameObject* icon = m_Icons[i].Get()) icon->SetActive(static_cast<int64_t>(i) < m_ReportedBalance);
  const int64_t d = m_EffectRemainingValue;
  if (d == 0) return;
  const int64_t n = static_cast<int64_t>(m_Effects.size());
  // Slots from `from` up to but not including `to` have changed. Going from 1 key to 3 gives slots
  // 1 and 2; going from 3 to 1 gives the same two, now as the ones lost.
  const int64_t from = d > 0 ? m_ReportedBalance - d : m_ReportedBalance;
  const int64_t to = d > 0 ? m_ReportedBalance : m_ReportedBalance - d;  // one past the last
  for (int64_t k = std::max<int64_t>(from, 0); k < std::min(to, n); ++k) ShowEffect(static_cast<int>(k));
  // Cleared so that another Refresh does not replay the effects.
  m_EffectRemainingValue = 0;
}

void cLockerKeysDisplay::ShowEffect(int key) {
  if (key < 0 || static_cast<size_t>(key) >= m_Effects.size()) return;
  if (eng::GameObject* go = m_Effects[static_cast<size_t>(key)].Get())
    if (auto* effect = go->GetComponent<iParticleEffect>()) effect->Play(true);
}
