#pragma once
// cToggle and cToggleGroup: an on/off switch and the set of switches of which at
// most one is on (exactly one unless the group allows switching off).
//
// The toggle keeps the game's press rule: it flips only on a click whose press
// began on it, a press on any other control cancels that press, and a press
// while a page moves is ignored. Its check-mark graphic fades in and out in real
// time (0.1 s, or at once with the None transition).
//
// A group without switch-off whose only "on" member is clicked keeps it on and
// still reports "on" through the member's onValueChanged.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/UIManagerSelectable.h"

class cToggleGroup;

class cToggle : public eng::Selectable,
                public IUIManagerSelectable,
                public eng::IPointerClickHandler,
                public eng::ISubmitHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };
  static constexpr float kFadeDuration = 0.1f;  // [Unit: s, real time]

  // ---- editor-set
  bool m_CancelOtherToggles = true;
  bool m_CancelledByOtherToggles = true;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  eng::Ref<eng::Graphic> graphic;  // the check mark
  eng::Ref<cToggleGroup> m_Group;
  bool m_IsOn = false;

  // ---- run time
  eng::Event<bool> onValueChanged;
  bool hasPointerDown = false;

  bool isOn() const { return m_IsOn; }
  void setIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  void Set(bool value, bool sendCallback);
  cToggleGroup* group() const { return m_Group.Get(); }
  void setGroup(cToggleGroup* newGroup) { SetToggleGroup(newGroup, true); }
  void SetToggleGroup(cToggleGroup* newGroup, bool setMemberValue);
  void PlayEffect(bool instant);
  void InternalToggle();
  // Canvas-element steps of the toolkit; a toggle has nothing to build.
  void Rebuild() {}
  void LayoutComplete() {}
  void GraphicUpdateComplete() {}

  void CancellingSelectablePressed(IUIManagerSelectable* selectable) override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnSubmit() override { InternalToggle(); }
  // After an animator wrote this frame's values: a check mark the animation faded
  // in or out counts as that value, and the toggle is set back (with its
  // call-back), so its value wins over the animation.
  void OnDidApplyAnimationProperties();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    eng::Selectable::Describe(v);
    v("m_CancelOtherToggles", m_CancelOtherToggles);
    v("m_CancelledByOtherToggles", m_CancelledByOtherToggles);
    v("toggleTransition", toggleTransition);
    v("graphic", graphic);
    v("m_Group", m_Group);
    v("m_IsOn", m_IsOn);
  }

 private:
  eng::Ref<eng::Animator> m_Animator;  // an animator on the toggle's own object
  eng::EventToken m_AppliedToken = 0;
};

class cToggleGroup : public eng::Component {
 public:
  bool m_AllowSwitchOff = false;
  std::vector<eng::Ref<cToggle>> m_Toggles;  // no duplicates

  bool allowSwitchOff() const { return m_AllowSwitchOff; }
  void setAllowSwitchOff(bool allow) { m_AllowSwitchOff = allow; }

  void RegisterToggle(cToggle* toggle);
  void UnregisterToggle(cToggle* toggle);
  // Switches every other member off.
  void NotifyToggleOn(cToggle* toggle, bool sendCallback = true);
  // Without switch-off at least one member is on; of several, the first stays on.
  void EnsureValidState();
  bool AnyTogglesOn() const;
  std::vector<cToggle*> ActiveToggles() const;
  cToggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);

  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

  template <class V> void Describe(V& v) { v("m_AllowSwitchOff", m_AllowSwitchOff); }

 private:
  bool Contains(const cToggle* toggle) const;
};

ENG_ENUM_NAMES(cToggle::ToggleTransition, {{cToggle::ToggleTransition::None, "None"},
                                           {cToggle::ToggleTransition::Fade, "Fade"}});
