#pragma once
// cPage: one page of the interface. A page template's root carries this
// component and an animator; its first child, the page object, holds what is
// seen. Showing activates the page object and fires the animator's
// "TransitionIn"; hiding fires "TransitionOut". The resting states of the
// controller (tagged "On" and "Off", watched by cPageStaticOn / cPageStaticOff)
// end the transitions.
//
// States: hidden (object inactive) -> Show -> transitioning in -> (resting "On")
// -> shown -> Hide -> transitioning out -> (resting "Off") -> hidden. A hide
// during the in-transition abandons it; a show during the out-transition starts
// a new in-transition. Buttons and sliders are interactable only while shown.
//
// A transition always ends: one whose animator does not come to rest within
// m_fTransitionTimeout seconds of real time is completed with a warning, so a
// page with a broken controller cannot hold every control of the game (they
// all refuse presses while any page transitions).
//
// Contents: ids and fields | queries | show and hide | completion | tools

#include <map>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/buttons/ButtonId.h"
#include "ui/controls/Slider.h"
#include "ui/pages/InterfaceRef.h"
#include "ui/pages/PageId.h"

namespace eng {
class Button;
class Slider;
class RectTransform;
}  // namespace eng
class IPageTransition;
class cButton;
class ITextUpdater;
class cUIManager;

class cPage : public eng::Component {
 public:
  using ePage = ::ePage;

  // ---- editor-set
  ePage m_Page = ePage::NOT_SET;
  std::shared_ptr<eng::AnimatorController> m_AnimatorController;
  eng::AnimatorUpdateMode m_AnimatorUpdateMode = eng::AnimatorUpdateMode::UnscaledTime;
  // [Unit: s, real time] [Limit: > 0] longest a transition may take before it is
  // completed without its animator.
  float m_fTransitionTimeout = 3.0f;

  // ---- run time
  eng::Ref<eng::GameObject> m_PageObject;
  eng::Ref<eng::Animator> m_Animator;
  bool m_bIsTransitioningIN = false;
  bool m_bIsTransitioningOUT = false;
  int m_nShownCount = 0;
  std::vector<eng::Ref<eng::Button>> m_ButtonComponents;
  // Buttons marked for global access, by id (the first of an id wins).
  std::map<eButton, eng::Ref<cButton>> m_ButtonReferences;
  std::vector<eng::Ref<eng::Slider>> m_Sliders;
  // Sliders marked for global access, by id (the first of an id wins).
  std::map<cSlider::eSlider, eng::Ref<cSlider>> m_SliderReferences;
  std::vector<eng::Ref<eng::Animation>> m_Animations;
  std::vector<InterfaceRef<ITextUpdater>> m_TextToUpdate;
  std::vector<InterfaceRef<IPageTransition>> m_PageTransitions;
  eng::Ref<cUIManager> m_UIManager;
  const int m_TransitionInTrigger = eng::Animator::StringToHash("TransitionIn");
  const int m_TransitionOutTrigger = eng::Animator::StringToHash("TransitionOut");
  const int m_TransitionAlternative = eng::Animator::StringToHash("Alternative");
  bool m_HaveAlternativeTransitions = false;

  // ---- queries
  bool IsInTransition() const { return m_bIsTransitioningIN || m_bIsTransitioningOUT; }
  bool IsTransitioningOut() const { return m_bIsTransitioningOUT; }
  // The page object is active in the hierarchy (showing, shown or hiding).
  bool IsPageActive() const;
  int GetShownCount() const { return m_nShownCount; }
  // A button of this page marked for global access; null when there is none.
  cButton* TryGetButton(eButton type) const;
  // A slider of this page marked for global access; null when there is none.
  cSlider* TryGetSlider(cSlider::eSlider type) const;
  eng::Animator* GetAnimator() const { return m_Animator.Get(); }

  // ---- show and hide: true when a transition was started
  bool Show(bool bAlternativeTransition);
  bool Hide(bool bAlternativeTransition);

  // ---- completion (the resting-state watchers, and the time-out)
  void TransitionInComplete();
  // Ignored unless the page is really going out: an "Off" rest that arrives
  // after a new Show must not switch the page off under its in-transition.
  void TransitionOutComplete();

  // ---- controls
  void SetButtonsInteractable(bool interactable);
  void SetSlidersInteractable(bool interactable);
  // Appends the rectangle of every button of the page.
  void GetButtonsRectTransforms(std::vector<eng::RectTransform*>& into) const;
  void SetAnimationsCulling(eng::AnimationCullingType type);

  // ---- editor-time tools (no caller in the game)
  void DisableAllRaycastTargets();
  void SetAllAnimationTagsToKeepCullingType();
  void SetAllAnimatorsTagsToKeepCullingType();

  void Awake() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Page", m_Page);
    v("m_AnimatorController", m_AnimatorController);
    v("m_AnimatorUpdateMode", m_AnimatorUpdateMode);
    v("m_fTransitionTimeout", m_fTransitionTimeout);
  }

 private:
  void SetupReferences();
  void SetControlsInteractable(bool interactable);
  void ResetAlternative();

  float m_TransitionElapsed = 0.0f;  // [Unit: s, real time] since the current transition started
};
