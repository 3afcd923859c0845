#pragma once
// cButton: every button of the interface. A press runs the action of its id
// (the one central switch in ButtonRouter.cpp: the app's action router), then
// the common feedback (a haptic tap, the button's sound), then its click event.
//
// Press rules:
//   - nothing happens while any page transitions (pointer down, click, back key);
//   - a press needs its own pointer-down: down on A and up on B presses neither;
//   - pressing one control cancels the press of every other registered control
//     (m_CancelOtherButtons / m_CancelledByOtherButtons), so of two fingers only
//     the later can complete;
//   - with m_RespondToBackButton the back key runs the action and feedback (not
//     the click event; for a button without an id, whose click event is its only
//     action, that too) while the button is active and interactable and its page
//     is the one the player is on (cUIManager::TopmostPage).
// Actions whose managers live above the UI come from cButtonActions.

#include <string>
#include <vector>

#include "engine/canvas/Selectable.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "gameplay/input/UIManagerSelectable.h"
#include "ui/buttons/ButtonId.h"
#include "ui/popups/UIBackButtonManager.h"

class cButton : public eng::Button,
                public IUIManagerSelectable,
                public Quorvin::UI::IUIBackButtonListener,
                public eng::ISubmitHandler {
 public:
  using eButton = ::eButton;
  static constexpr int kNoSound = -1;  // cAudioManager::eSound NOT_SET
  // The common haptic tap.
  static constexpr float kHapticIntensity = 0.3f;
  static constexpr float kHapticSharpness = 0.5f;

  // ---- editor-set
  eButton m_Button = eButton::NOT_SET;
  int m_ButtonSoundOnPress = kNoSound;  // cAudioManager::eSound played after the action
  bool m_CancelOtherButtons = true;
  bool m_CancelledByOtherButtons = true;
  bool m_RespondToBackButton = false;
  bool m_bAccessButtonGlobally = false;  // listed by its page's id lookup
  bool m_bSelectedOnScreenEnter = false;   // designer data; nothing reads it
  bool m_EnableAutomaticNavigation = false;

  // ---- run time
  // A pointer went down on this button and its press is neither used nor cancelled.
  bool hasPointerDown = false;

  // The action of m_Button, then the feedback. False when a gate dropped the press.
  bool ButtonPressed();
  // The guarded press of a click or a submit.
  void Press();
  // A keyboard submit (Enter or Space on the selected button): acts only after a
  // pointer went down; the button shows pressed for its tint's fade time either way.
  void OnSubmit() override;
  eng::Event<>& OnClick() { return onClick; }

  // Runs the router's action for `id` (and any handler registered for it) as a
  // press of `button` would; null stands for a button without an object.
  static void RunAction(eButton id, cButton* button);
  // The common feedback of a press: the haptic tap and `sound` (kNoSound: none).
  static void PlayFeedback(int sound);
  // The enabled buttons of every world, oldest first (the order a scan of a
  // world's objects finds them in). Kept by enable and disable, so a lookup
  // every frame walks the enabled buttons only, not every object.
  static const std::vector<cButton*>& Enabled() { return s_Enabled; }

  // ---- event handlers
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- back key and cancelling
  void RegisterBackButton() override;
  void DeregisterBackButton() override;
  bool BackButtonPressed() override;
  // For buttons made in code: lists or unlists the button with the back key at once
  // when it is already enabled.
  void SetRespondToBackButton(bool respond);
  void CancellingSelectablePressed(IUIManagerSelectable* selectable) override;

  template <class V> void Describe(V& v) {
    eng::Selectable::Describe(v);
    v("m_Button", m_Button);
    v("m_ButtonSoundOnPress", m_ButtonSoundOnPress);
    v("m_CancelOtherButtons", m_CancelOtherButtons);
    v("m_CancelledByOtherButtons", m_CancelledByOtherButtons);
    v("m_RespondToBackButton", m_RespondToBackButton);
    v("m_bAccessButtonGlobally", m_bAccessButtonGlobally);
    v("m_bSelectedOnScreenEnter", m_bSelectedOnScreenEnter);
    v("m_EnableAutomaticNavigation", m_EnableAutomaticNavigation);
  }

 private:
  static bool AnyPageTransitioning();
  // Waits the tint's fade time in real time, frame by frame, then shows the
  // button's state again.
  eng::Routine OnFinishSubmit();
  eng::RoutineHandle m_SubmitFade;
  // Every enabled button of every world, by age (instance id).
  static inline std::vector<cButton*> s_Enabled;
};
