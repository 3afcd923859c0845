/*
 * Runs on/off switches and the groups that tie them together. A click goes from OnPointerDown,
 * which sets the press flag, through InternalToggle to Set, which changes the value, has the group
 * switch the others off, fades the check mark and raises onValueChanged. The group calls Set on
 * its members in turn, so the two classes re-enter each other; Set's early return on an unchanged
 * value ends that. A toggle joins its group's list on enable and leaves it on disable.
 */
#include "ui/controls/Toggle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "ui/controls/PressRules.h"

ENG_COMPONENT(cToggle);
ENG_COMPONENT(cToggleGroup);

// ============================================================== toggle

void cToggle::Awake() { eng::Selectable::Awake(); }

void cToggle::OnEnable() {
  eng::Selectable::OnEnable();
  controls::RegisterSelectable(this);
  hasPointerDown = false;
  SetToggleGroup(m_Group.Get(), false);
  PlayEffect(true);
  // Only an animator of its own: a page's animator moving the page around it
  // writes nothing of the toggle's, and would fight the check mark's own fade.
  m_Animator = GetComponent<eng::Animator>();
  if (eng::Animator* a = m_Animator.Get())
    m_AppliedToken = a->ValuesApplied.Subscribe([this] { OnDidApplyAnimationProperties(); });
}

void cToggle::OnDidApplyAnimationProperties() {
  const eng::Graphic* g = graphic.Get();
  if (!g) return;
  // The visible alpha is the product of the graphic's own alpha and its fade, so either one at
  // zero counts as off.
  const bool animatedOn = std::fabs(g->Colour().a * g->FadeColour().a) > 1e-5f;
  if (animatedOn == m_IsOn) return;
  // Set ignores an unchanged value, so m_IsOn takes the animated value first. A toggle that is on
  // while the animation shows 0 becomes off here, and Set(true) then turns it on again, fades the
  // mark back and raises the event.
  m_IsOn = animatedOn;
  Set(!animatedOn, true);
}

void cToggle::OnDisable() {
  if (eng::Animator* a = m_Animator.Get(); a && m_AppliedToken) a->ValuesApplied.Unsubscribe(m_AppliedToken);
  m_AppliedToken = 0;
  m_Animator = nullptr;
  // Leaves the group's list but keeps m_Group, so the next enable joins the same group again.
  SetToggleGroup(nullptr, false);
  controls::DeregisterSelectable(this);
  hasPointerDown = false;
  eng::Selectable::OnDisable();
}

void cToggle::Start() { PlayEffect(true); }

void cToggle::OnDestroy() {
  // Disabling has already taken it out of the group's list.
  if (cToggleGroup* g = m_Group.Get()) g->EnsureValidState();
}

void cToggle::SetToggleGroup(cToggleGroup* newGroup, bool setMemberValue) {
  // The old group is reached through m_Group, so it must be left before that is overwritten.
  // Passing the same group again moves the toggle to the end of the list, which matters to
  // EnsureValidState, as it favours the first.
  if (cToggleGroup* old = m_Group.Get()) old->UnregisterToggle(this);
  if (setMemberValue) m_Group = newGroup;
  // A disabled toggle just stores the group; OnEnable registers it later.
  if (newGroup && IsActiveAndEnabled()) {
    newGroup->RegisterToggle(this);
    if (m_IsOn) newGroup->NotifyToggleOn(this, true);
  }
}

void cToggle::Set(bool value, bool sendCallback) {
  if (m_IsOn == value) return;
  m_IsOn = value;
  cToggleGroup* g = m_Group.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // m_IsOn is written before the group is asked, so AnyTogglesOn already counts the new value.
    // When B turns on, the group calls Set(false) on A; A finds B on and stays off. Were B's value
    // written later, A would find no member on and switch itself back on.
    if (m_IsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      m_IsOn = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  // Comes after the group's decision, so the mark and the event carry the final value.
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (sendCallback) onValueChanged.Raise(m_IsOn);
}

void cToggle::PlayEffect(bool instant) {
  eng::Graphic* g = graphic.Get();
  if (!g) return;
  g->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeDuration, true);
}

void cToggle::InternalToggle() {
  if (!IsActiveAndEnabled() || !IsInteractable() || !hasPointerDown) return;
  Set(!m_IsOn, true);
}

void cToggle::OnPointerDown(eng::PointerEventData& e) {
  if (controls::AnyPageTransitioning()) return;
  eng::Selectable::OnPointerDown(e);
  // A press the base accepted cancels other controls; the flag below is set either way, as
  // InternalToggle tests interactability again.
  if (m_CancelOtherToggles && CurrentState() == eng::SelectionState::Pressed) controls::CancelOtherSelectables(this);
  hasPointerDown = true;
}

void cToggle::OnPointerClick(eng::PointerEventData&) { InternalToggle(); }

void cToggle::CancellingSelectablePressed(IUIManagerSelectable*) {
  if (!m_CancelledByOtherToggles) return;
  ClearPressState();
  hasPointerDown = false;
}

// ============================================================== group

bool cToggleGroup::Contains(const cToggle* toggle) const {
  return std::any_of(m_Toggles.begin(), m_Toggles.end(), [&](const eng::Ref<cToggle>& t) { return t.Get() == toggle; });
}

void cToggleGroup::RegisterToggle(cToggle* toggle) {
  if (toggle && !Contains(toggle)) m_Toggles.emplace_back(toggle);
}

void cToggleGroup::UnregisterToggle(cToggle* toggle) {
  // Entries whose toggle no longer exists are dropped on the way.
  std::erase_if(m_Toggles, [&](const eng::Ref<cToggle>& t) { return t.Get() == toggle || !t; });
}

void cToggleGroup::NotifyToggleOn(cToggle* toggle, bool sendCallback) {
  if (!toggle || !Contains(toggle)) return;
  const auto members = m_Toggles;  // a member's call-back may change the list
  for (const auto& t : members)
    if (cToggle* other = t.Get(); other && other != toggle) other->Set(false, sendCallback);
}

void cToggleGroup::EnsureValidState() {
  std::erase_if(m_Toggles, [](const eng::Ref<cToggle>& t) { return !t; });
  if (!m_AllowSwitchOff && !AnyTogglesOn() && !m_Toggles.empty()) {
    cToggle* first = m_Toggles.front().Get();
    // Set reaches NotifyToggleOn just while toggle and group are both active, so it is also called
    // directly; members already off ignore it.
    first->Set(true, true);
    NotifyToggleOn(first, true);
  }
  const std::vector<cToggle*> on = ActiveToggles();
  for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
}

bool cToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<cToggle*> cToggleGroup::ActiveToggles() const {
  std::vector<cToggle*> on;
  for (const auto& t : m_Toggles)
    if (cToggle* toggle = t.Get(); toggle && toggle->isOn()) on.push_back(toggle);
  return on;
}

cToggle* cToggleGroup::GetFirstActiveToggle() const {
  for (const auto& t : m_Toggles)
    if (cToggle* toggle = t.Get(); toggle && toggle->isOn()) return toggle;
  return nullptr;
}

void cToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = m_AllowSwitchOff;
  // Without this, Set would turn the last member back on. The old rule returns after the loop, so
  // a group without switch-off can stay all off until EnsureValidState next runs.
  m_AllowSwitchOff = true;
  const auto members = m_Toggles;
  for (const auto& t : members)
    if (cToggle* toggle = t.Get()) toggle->Set(false, sendCallback);
  m_AllowSwitchOff = old;
}
