/*
 * Turns pointer, keyboard and back-key input into one guarded press. A pointer down sets
 * hasPointerDown, and a click or submit then spends it in Press, which calls ButtonPressed for the
 * gate, the action and the feedback, and raises the click event last. The back key goes to
 * ButtonPressed directly, so it needs no pointer down. Enabling and disabling keep the button in
 * s_Enabled and in the lists of the UI and back-button managers.
 */
#include "ui/buttons/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/Page.h"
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
  // Set last, so a cancel that came back to this button during the call above could not clear it.
  hasPointerDown = true;
}

void cButton::OnPointerClick(eng::PointerEventData&) { Press(); }

void cButton::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable() || !hasPointerDown || AnyPageTransitioning()) return;
  // The flag goes first: an action may disable this button (its page hides).
  hasPointerDown = false;
  // A press refused by its gate has already spent the flag, so another try needs a new pointer
  // down.
  if (!ButtonPressed()) return;
  onClick.Raise();
}

void cButton::OnSubmit() {
  Press();
  // The press may have disabled this button, for example by hiding its page; then no fade starts.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  DoStateTransition(eng::SelectionState::Pressed, true);
  // A second submit during the fade starts the wait afresh; the older routine would otherwise end
  // the pressed look early.
  StopRoutine(m_SubmitFade);
  m_SubmitFade = StartRoutine(OnFinishSubmit());
}

eng::Routine cButton::OnFinishSubmit() {
  const float fade = Colours().fadeDuration;
  float elapsed = 0.0f;
  while (elapsed < fade) {
    co_await eng::WaitFrames{1};
    // Unscaled time lets the fade end while the pause page holds the time scale at 0. With a fade
    // of 0.1 s and frames of 0.04 s it waits three frames (0.04, 0.08, 0.12).
    elapsed += eng::Time::UnscaledDeltaTime();
  }
  DoStateTransition(CurrentState(), false);
}

// True means only that the gate let the press through, not that the action found its manager or
// page.
bool cButton::ButtonPressed() {
  if (!cButtonActions::PassesGate(m_Button, this)) return false;
  cButtonActions::NotifyPress(this);
  RunAction(m_Button, this);
  PlayFeedback(m_ButtonSoundOnPress);
  return true;
}

// kNoSound drops the sound only; the tap still plays whenever a haptics front is set.
void cButton::PlayFeedback(int sound) {
  if (IButtonHaptics* haptics = cButtonActions::Haptics()) haptics->PlayTransient(kHapticIntensity, kHapticSharpness);
  if (sound != kNoSound)
    if (IButtonSound* audio = cButtonActions::Sound()) audio->TryPlaySound(sound);
}

void cButton::OnEnable() {
  eng::Button::OnEnable();
  const auto older = [](const cButton* a, const cButton* b) { return a->InstanceId() < b->InstanceId(); };
  // Inserting at the upper bound keeps the list sorted without a new sort: id 5 enabled into 2, 4,
  // 9 goes before 9.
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

// Once the checks pass the result is true, even when a gate then drops the press.
bool cButton::BackButtonPressed() {
  if (!m_RespondToBackButton || !GetGameObject().ActiveInHierarchy() || !IsInteractable() || AnyPageTransitioning())
    return false;
  // Only the page the player is on answers: a page left open under another (the settings
  // page under the developer pages, the heads-up display under the pause page) stays put.
  if (const cUIManager* ui = Main::UIManager.Get())
    if (const cPage* page = GetGameObject().GetComponentInParent<cPage>(); page && ui->TopmostPage() != page) return false;
  // A button without an id acts through its click event alone (the upgrade page's close
  // button), so the key raises that as a tap would.
  if (ButtonPressed() && m_Button == eButton::NO_ID) onClick.Raise();
  return true;
}

void cButton::SetRespondToBackButton(bool respond) {
  if (respond == m_RespondToBackButton) return;
  const bool listed = IsActiveAndEnabled();
  // Both helpers return early while the flag is false, so unlisting must come before the flag
  // changes and listing after it.
  if (listed) DeregisterBackButton();
  m_RespondToBackButton = respond;
  if (listed) RegisterBackButton();
}

// Clearing the flag as well as the look makes the later pointer up harmless: Press finds
// hasPointerDown false and returns.
void cButton::CancellingSelectablePressed(IUIManagerSelectable*) {
  if (!m_CancelledByOtherButtons) return;
  ClearPressState();
  hasPointerDown = false;
}
