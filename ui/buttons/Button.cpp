#include "ui/buttons/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cButton);

bool cButton::AnyPageTransitioning() {
  const cUIManager* ui = Main::UIManager.Get();
  return ui && ui->IsTransitioning();
}

void cButton::OnPointerDown(eng::PointerEventData& e) {
  if (AnyPageTransitioning()) return;
  eng::Button::OnPointerDown(e);
  if (m_CancelOtherButtons && IsPressed())
    if (cUIManager* ui = Main::UIManager.Get()) ui->CancelOtherSelectables(this);
  hasPointerDown = true;
}

void cButton::OnPointerClick(eng::PointerEventData&) { Press(); }

void cButton::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable() || !hasPointerDown || AnyPageTransitioning()) return;
  // The flag goes first: an action may disable this button (its page hides).
  hasPointerDown = false;
  if (!ButtonPressed()) return;
  onClick.Raise();
}

void cButton::OnSubmit() {
  Press();
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  DoStateTransition(eng::SelectionState::Pressed, true);
  StopRoutine(m_SubmitFade);
  m_SubmitFade = StartRoutine(OnFinishSubmit());
}

eng::Routine cButton::OnFinishSubmit() {
  const float fade = Colours().fadeDuration;
  float elapsed = 0.0f;
  while (elapsed < fade) {
    co_await eng::WaitFrames{1};
    elapsed += eng::Time::UnscaledDeltaTime();
  }
  DoStateTransition(CurrentState(), false);
}

bool cButton::ButtonPressed() {
  if (!cButtonActions::PassesGate(m_Button, this)) return false;
  cButtonActions::NotifyPress(this);
  RunAction(m_Button, this);
  PlayFeedback(m_ButtonSoundOnPress);
  return true;
}

void cButton::PlayFeedback(int sound) {
  if (IButtonHaptics* haptics = cButtonActions::Haptics()) haptics->PlayTransient(kHapticIntensity, kHapticSharpness);
  if (sound != kNoSound)
    if (IButtonSound* audio = cButtonActions::Sound()) audio->TryPlaySound(sound);
}

void cButton::OnEnable() {
  eng::Button::OnEnable();
  const auto older = [](const cButton* a, const cButton* b) { return a->InstanceId() < b->InstanceId(); };
  s_Enabled.insert(std::upper_bound(s_Enabled.begin(), s_Enabled.end(), this, older), this);
  RegisterBackButton();
  if (cUIManager* ui = Main::UIManager.Get()) ui->RegisterSelectable(this);
  hasPointerDown = false;
}

void cButton::OnDisable() {
  eng::Button::OnDisable();
  std::erase(s_Enabled, this);
  DeregisterBackButton();
  if (cUIManager* ui = Main::UIManager.Get()) ui->DeRegisterSelectable(this);
  hasPointerDown = false;
}

void cButton::RegisterBackButton() {
  if (!m_RespondToBackButton) return;
  if (cUIBackButtonManager* back = Main::BackButtonManager.Get()) back->RegisterBackButton(this);
}

void cButton::DeregisterBackButton() {
  if (!m_RespondToBackButton) return;
  if (cUIBackButtonManager* back = Main::BackButtonManager.Get()) back->DeRegisterBackButton(this);
}

bool cButton::BackButtonPressed() {
  if (!m_RespondToBackButton || !GetGameObject().ActiveInHierarchy() || !IsInteractable() || AnyPageTransitioning())
    return false;
  ButtonPressed();
  return true;
}

void cButton::CancellingSelectablePressed(IUIManagerSelectable*) {
  if (!m_CancelledByOtherButtons) return;
  ClearPressState();
  hasPointerDown = false;
}
