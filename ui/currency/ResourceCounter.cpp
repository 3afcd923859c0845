/*
 * Counts a shown number towards its resource's value. OnAwake shows the value without a count;
 * later a change sets start, target and a zeroed timer, and Update interpolates until shown and
 * target agree. Changes are heard while enabled, so OnTransitionInStarted starts a count to catch
 * up on missed ones.
 */
#include "ui/currency/ResourceCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/text/ValueText.h"
#include "gameplay/resources/Resource.h"

long long cResourceCounter::ResourceValue() const {
  // Rounded up, so a remainder of 0.2 still shows as 1.
  return m_Resource ? cResource::SaturateToInt64(std::ceil(static_cast<double>(m_Resource->Value()))) : 0;
}

void cResourceCounter::OnAwake() {
  m_CurrentValue = ResourceValue();
  m_TargetValue = m_CurrentValue;
  Refresh();
  m_Button = GetGameObject().GetComponent<eng::Button>();
}

void cResourceCounter::OnEnable() {
  // The token test keeps a repeated enable from subscribing twice.
  if (m_Resource && !m_Token)
    m_Token = m_Resource->OnValueChanged.Subscribe([this](float v, float c) { OnResourceChanged(v, c); });
}

void cResourceCounter::OnDisable() {
  if (m_Resource && m_Token) m_Resource->OnValueChanged.Unsubscribe(m_Token);
  m_Token = 0;
}

void cResourceCounter::SetValue(int /*value*/) { Refresh(); }

void cResourceCounter::Refresh() {
  if (eng::Label* label = m_Value.Get()) label->SetText(GetValueText(m_CurrentValue));
}

void cResourceCounter::OnResourceChanged(float /*value*/, float /*change*/) {
  // Starting from the shown number avoids a jump in mid-count: at 40 on the way to 100, a new
  // value of 200 counts from 40 over the full duration.
  m_StartValue = m_CurrentValue;
  m_TargetValue = ResourceValue();
  m_Counter = 0.0f;
}

void cResourceCounter::Update() {
  if (m_CurrentValue == m_TargetValue) return;
  m_Counter += eng::Time::UnscaledDeltaTime();
  // A duration of 0 gives t = 1 without dividing, so the next Update lands at once. With 0.5 s,
  // 0.25 s into a count from 10 to 20 shows 15.
  const float t = m_Duration > 0.0f ? std::clamp(m_Counter / m_Duration, 0.0f, 1.0f) : 1.0f;
  // In doubles: a long count between large balances keeps every digit.
  m_CurrentValue = m_StartValue + static_cast<long long>(static_cast<double>(m_TargetValue - m_StartValue) * t);
  Refresh();
}

void cResourceCounter::OnTransitionInStarted() {
  if (eng::Label* title = m_Title.Get(); title && m_Resource) title->SetText(m_Resource->m_ResourceName);
  OnResourceChanged(0.0f, 0.0f);
}

void cResourceCounter::OnTransitionInEnded() {
  if (eng::Button* button = m_Button.Get()) button->SetInteractable(m_AddValue > 0);
}

ENG_COMPONENT(cResourceCounter);
