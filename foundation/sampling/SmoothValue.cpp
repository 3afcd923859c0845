/*
 * Eases a shown value towards a target, with an optional delay first. SetValue arms both timers,
 * Tick runs the delay down and then the smooth time, and Skip puts the object back to idle, where
 * Tick does nothing.
 */
#include "foundation/sampling/SmoothValue.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

cSmoothValue::cSmoothValue(float value, float smoothTime)
    : m_fActualValue(value), mf_DynamicValue(value), m_fFromValue(value), m_fSmoothTime(smoothTime) {}

float cSmoothValue::EaseInOut(float p) { return p * p * (3.0f - 2.0f * p); }

void cSmoothValue::SetValue(float newValue) {
  if (newValue == m_fActualValue) return;
  // Starting from the shown value keeps a change in mid-transition free of jumps; the delay and
  // full smooth time begin again.
  m_fFromValue = mf_DynamicValue;
  m_fActualValue = newValue;
  m_fSmoothTimeTimer = m_fSmoothTime;
  m_fDelayTimer = m_fSetDelay;
  m_bIsIdle = false;
}

void cSmoothValue::Tick() { Tick(eng::Time::DeltaTime()); }

void cSmoothValue::Tick(float dt) {
  if (m_bIsIdle) return;
  if (m_fDelayTimer > 0.0f) {
    m_fDelayTimer -= dt;
    if (m_fDelayTimer > 0.0f) return;
    // Time left over from the delay goes to the transition: 0.1 s of delay and a 0.3 s frame leave
    // 0.2 s.
    dt = std::fabs(m_fDelayTimer);
  }
  m_fSmoothTimeTimer = std::max(0.0f, m_fSmoothTimeTimer - dt);
  const float c = std::clamp(EaseInOut(GetProgress()), 0.0f, 1.0f);
  mf_DynamicValue = m_fFromValue + (m_fActualValue - m_fFromValue) * c;
  if (m_fSmoothTimeTimer <= 0.0f) Skip();
}

float cSmoothValue::GetProgress() const {
  if (m_bIsIdle) return 1.0f;
  // A zero (or negative) smooth time is an instant transition, not 0/0.
  if (!(m_fSmoothTime > 0.0f)) return 1.0f;
  return std::clamp(1.0f - m_fSmoothTimeTimer / m_fSmoothTime, 0.0f, 1.0f);
}

void cSmoothValue::Skip() {
  m_bIsIdle = true;
  m_fSmoothTimeTimer = 0.0f;
  mf_DynamicValue = m_fActualValue;
  m_fFromValue = m_fActualValue;
}
