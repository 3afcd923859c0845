/*
 * Moves a page between hidden and shown using two flags, one for each direction of travel. Awake
 * must come first: it registers the page, finds the page object, prepares the animator and gathers
 * the controls, animations, texts and listeners that later calls walk. Show and Hide then lock the
 * controls and fire an animator trigger. The resting-state watchers, or the clock in Update, call
 * the matching completion method, which settles the page, reports to cAppStateLink and tells the
 * listeners.
 */
#include "ui/pages/Page.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/Main.h"
#include "ui/buttons/Button.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/IAwake.h"
#include "ui/pages/IPageTransition.h"
#include "ui/pages/ITextUpdater.h"
#include "ui/pages/PageInputBlocker.h"
#include "ui/pages/PageStaticStates.h"
#include "ui/pages/UIManager.h"

namespace {
constexpr const char* kKeepCullingTag = "KeepAnimationCullingType";

// Returns the component already on the object and adds one only when there is none, so a template
// may carry its own, set up in the editor, without a second being stacked beside it.
template <class T>
T* EnsureComponent(eng::GameObject& go) {
  if (T* t = go.GetComponent<T>()) return t;
  return go.AddComponent<T>();
}
}  // namespace

// ============================================================== set-up

void cPage::Awake() {
  m_UIManager = Main::UIManager;
  if (cUIManager* ui = m_UIManager.Get()) {
    // A refused page stops here with no page object set, so Show and Hide return false on it, and
    // cUIManager::CreatePages sees that the slot holds another page and destroys this one.
    if (!ui->RegisterPage(m_Page, this)) return;  // a data error, logged by the manager
  } else {
    eng::Log::Error("Page " + PageName(m_Page) + " woke without a UI manager; nothing can show it");
  }

  eng::Transform& root = GetTransform();
  if (root.ChildCount() == 0) {
    eng::Log::Error("Page " + PageName(m_Page) + " has no page object (the root's first child)");
    return;
  }
  // Only this child is switched on and off by Show and Hide. The root, with the animator, the
  // watchers and this component, is left out of the switch.
  m_PageObject = &root.GetChild(0)->GetGameObject();

  eng::GameObject& go = GetGameObject();
  eng::Animator* animator = EnsureComponent<eng::Animator>(go);
  m_Animator = animator;
  if (m_AnimatorController) animator->SetController(m_AnimatorController);
  else eng::Log::Error("Page " + PageName(m_Page) + " Animator not assigned!");
  if (!animator->Controller()) eng::Log::Error("Page " + PageName(m_Page) + " Animator not assigned!");
  animator->SetUpdateMode(m_AnimatorUpdateMode);
  // The animator is meant to run only during a transition: Show and Hide enable it, and
  // ResetAlternative switches it off again at the end.
  animator->SetEnabled(false);
  m_HaveAlternativeTransitions = animator->Controller() && animator->HasParameter(m_TransitionAlternative);
  // Without the two watchers no resting state would reach the page, and each transition would last
  // until the time-out.
  EnsureComponent<cPageStaticOn>(go)->Watch(*animator);
  EnsureComponent<cPageStaticOff>(go)->Watch(*animator);

  // The lists are filled before OnAwake runs, so a button or slider that a screen creates in
  // OnAwake is not among them.
  SetupReferences();

  std::vector<IAwake*> awake;
  go.GetComponentsInChildren<IAwake>(awake, true);
  for (IAwake* a : awake) a->OnAwake();

  if (eng::GameObject* page = m_PageObject.Get()) page->SetActive(false);
}

// Clears and refills each list from the whole tree below the root, inactive objects included, so a
// second run replaces the entries instead of doubling them.
void cPage::SetupReferences() {
  eng::GameObject& go = GetGameObject();
  m_PageTransitions.clear();
  std::vector<IPageTransition*> transitions;
  go.GetComponentsInChildren<IPageTransition>(transitions, true);
  for (IPageTransition* t : transitions) m_PageTransitions.emplace_back(t);

  m_ButtonComponents.clear();
  std::vector<eng::Button*> buttons;
  go.GetComponentsInChildren<eng::Button>(buttons, true);
  m_ButtonReferences.clear();
  // Each button joins the list that transitions lock, but only a cButton with
  // m_bAccessButtonGlobally also enters the map, so TryGetButton returns null for an unmarked one.
  for (eng::Button* b : buttons) {
    m_ButtonComponents.emplace_back(b);
    if (auto* button = dynamic_cast<cButton*>(b); button && button->m_bAccessButtonGlobally)
      m_ButtonReferences.try_emplace(button->m_Button, button);
  }

  m_Sliders.clear();
  m_SliderReferences.clear();
  std::vector<eng::Slider*> sliders;
  go.GetComponentsInChildren<eng::Slider>(sliders, true);
  for (eng::Slider* s : sliders) {
    m_Sliders.emplace_back(s);
    if (auto* slider = dynamic_cast<cSlider*>(s); slider && slider->m_bAccessSliderGlobally)
      m_SliderReferences.try_emplace(slider->m_Slider, slider);
  }
  // Has to follow both loops, because it walks the two lists they have just filled.
  SetControlsInteractable(false);

  m_Animations.clear();
  std::vector<eng::Animation*> animations;
  go.GetComponentsInChildren<eng::Animation>(animations, true);
  for (eng::Animation* a : animations) {
    // A tagged animation stays out of the list, so neither the next line nor SetAnimationsCulling
    // touches its culling type.
    if (a->GetGameObject().CompareTag(kKeepCullingTag)) continue;
    a->SetCullingType(eng::AnimationCullingType::BasedOnRenderers);
    m_Animations.emplace_back(a);
  }

  m_TextToUpdate.clear();
  std::vector<ITextUpdater*> texts;
  go.GetComponentsInChildren<ITextUpdater>(texts, true);
  for (ITextUpdater* t : texts)
    if (t->RefreshOnPageTransition()) m_TextToUpdate.emplace_back(t);
}

// ============================================================== queries

cButton* cPage::TryGetButton(eButton type) const {
  const auto it = m_ButtonReferences.find(type);
  return it == m_ButtonReferences.end() ? nullptr : it->second.Get();
}

cSlider* cPage::TryGetSlider(cSlider::eSlider type) const {
  const auto it = m_SliderReferences.find(type);
  return it == m_SliderReferences.end() ? nullptr : it->second.Get();
}

bool cPage::IsPageActive() const {
  const eng::GameObject* page = m_PageObject.Get();
  return page && page->ActiveInHierarchy();
}

// ============================================================== show and hide

bool cPage::Show(bool bAlternativeTransition) {
  eng::GameObject* page = m_PageObject.Get();
  if (!page) return false;
  // A page that is showing or shown refuses. Show, Show leaves the count at 1, while Show, Hide,
  // Show makes it 2, because a page on its way out is let through and turned round.
  if (page->ActiveInHierarchy() && !m_bIsTransitioningOUT) return false;

  page->SetActive(true);
  SetControlsInteractable(false);
  // The listed animations play whether visible or not from here until TransitionOutComplete puts
  // culling by renderers back.
  SetAnimationsCulling(eng::AnimationCullingType::AlwaysAnimate);
  for (const auto& t : m_TextToUpdate)
    if (ITextUpdater* text = t.Get()) text->RefreshText();

  if (eng::Animator* animator = m_Animator.Get()) {
    animator->SetEnabled(true);
    if (m_HaveAlternativeTransitions) animator->SetBool(m_TransitionAlternative, bAlternativeTransition);
    animator->SetTrigger(m_TransitionInTrigger);
    m_bIsTransitioningIN = true;
    m_bIsTransitioningOUT = false;
    // Restarting the clock gives this transition the full time-out even when it interrupts a hide
    // that had used part of it.
    m_TransitionElapsed = 0.0f;
  }
  for (const auto& t : m_PageTransitions)
    if (IPageTransition* p = t.Get()) p->OnTransitionInStarted();
  ++m_nShownCount;
  // Every successful Show writes the blocker, true for TRANSITION_SCREEN and false for another
  // page, so showing the next page releases it even before the transition page has hidden.
  cPageInputBlocker::Set(m_Page == ePage::TRANSITION_SCREEN);
  return true;
}

// Returns false for a hidden page or one already leaving, so a repeated call cannot fire the
// trigger again or restart the clock.
bool cPage::Hide(bool bAlternativeTransition) {
  eng::GameObject* page = m_PageObject.Get();
  if (!page || !page->ActiveInHierarchy() || m_bIsTransitioningOUT) return false;

  // Listeners are told before the trigger fires or the object is switched off, while the page is
  // still up.
  for (const auto& t : m_PageTransitions)
    if (IPageTransition* p = t.Get()) p->OnTransitionOutStarted();
  if (eng::Animator* animator = m_Animator.Get()) {
    animator->SetEnabled(true);
    if (m_HaveAlternativeTransitions) animator->SetBool(m_TransitionAlternative, bAlternativeTransition);
    animator->SetTrigger(m_TransitionOutTrigger);
    m_bIsTransitioningOUT = true;
    m_TransitionElapsed = 0.0f;
  } else {
    // With no animator nothing would bring the page to rest, so it is switched off at once and the
    // out flag stays clear.
    page->SetActive(false);
  }
  if (m_Page == ePage::TRANSITION_SCREEN) cPageInputBlocker::Set(false);
  SetControlsInteractable(false);
  // This abandons a show in progress: an "On" rest that still arrives finds the flag clear and
  // TransitionInComplete returns at once.
  m_bIsTransitioningIN = false;
  return true;
}

// ============================================================== completion

void cPage::ResetAlternative() {
  if (eng::Animator* animator = m_Animator.Get()) {
    animator->SetEnabled(false);
    if (m_HaveAlternativeTransitions) animator->SetBool(m_TransitionAlternative, false);
  }
}

void cPage::TransitionInComplete() {
  // Both the "On" watcher and the time-out end here. The first to arrive clears the flag, so the
  // second does nothing.
  if (!m_bIsTransitioningIN) return;
  m_bIsTransitioningIN = false;
  ResetAlternative();
  // Controls are unlocked before the report and the listeners, so a listener that locks a button
  // again has the last word.
  SetControlsInteractable(true);
  cAppStateLink::PageTransitionInEnded.Raise(m_Page);
  for (const auto& t : m_PageTransitions)
    if (IPageTransition* p = t.Get()) p->OnTransitionInEnded();
}

void cPage::TransitionOutComplete() {
  if (!m_bIsTransitioningOUT) return;
  ResetAlternative();
  if (eng::GameObject* page = m_PageObject.Get()) page->SetActive(false);
  SetAnimationsCulling(eng::AnimationCullingType::BasedOnRenderers);
  cAppStateLink::PageTransitionOutEnded.Raise(m_Page);
  for (const auto& t : m_PageTransitions)
    if (IPageTransition* p = t.Get()) p->OnTransitionOutEnded();
  // Cleared last, so IsInTransition still reads true for whoever hears the report or the listener
  // call. TransitionInComplete does the opposite and clears its flag first.
  m_bIsTransitioningOUT = false;
}

void cPage::Update() {
  if (!IsInTransition()) return;
  // Unscaled time goes on while the game's time scale is 0, so a transition begun in a pause can
  // still time out. With the default 3.0 s and frames of 0.5 s, the sixth frame completes it.
  m_TransitionElapsed += eng::Time::UnscaledDeltaTime();
  if (m_TransitionElapsed < m_fTransitionTimeout) return;
  const bool goingIn = m_bIsTransitioningIN;
  eng::Log::Warning(fmt::format("Page {}: the transition {} did not come to rest within {} s; completing it",
                                PageName(m_Page), goingIn ? "in" : "out", m_fTransitionTimeout));
  if (goingIn) TransitionInComplete();
  else TransitionOutComplete();
}

// ============================================================== controls

void cPage::SetControlsInteractable(bool interactable) {
  SetButtonsInteractable(interactable);
  SetSlidersInteractable(interactable);
}

void cPage::SetButtonsInteractable(bool interactable) {
  for (const auto& b : m_ButtonComponents)
    if (eng::Button* button = b.Get()) button->SetInteractable(interactable);
}

void cPage::SetSlidersInteractable(bool interactable) {
  for (const auto& s : m_Sliders)
    if (eng::Slider* slider = s.Get()) slider->SetInteractable(interactable);
}

void cPage::GetButtonsRectTransforms(std::vector<eng::RectTransform*>& into) const {
  for (const auto& b : m_ButtonComponents)
    if (eng::Button* button = b.Get())
      if (auto* rt = dynamic_cast<eng::RectTransform*>(&button->GetTransform())) into.push_back(rt);
}

void cPage::SetAnimationsCulling(eng::AnimationCullingType type) {
  for (const auto& a : m_Animations)
    if (eng::Animation* animation = a.Get()) animation->SetCullingType(type);
}

// ============================================================== tools

void cPage::DisableAllRaycastTargets() {
  std::vector<eng::Graphic*> graphics;
  GetGameObject().GetComponentsInChildren<eng::Graphic>(graphics, true);
  // Only images and labels are changed; another kind of graphic keeps its raycast setting.
  for (eng::Graphic* g : graphics)
    if (dynamic_cast<eng::UiImage*>(g) || dynamic_cast<eng::Label*>(g)) g->SetRaycastTarget(false);
}

// The tag is read by SetupReferences, so it takes effect when the lists are next gathered and
// leaves the present list as it is.
void cPage::SetAllAnimationTagsToKeepCullingType() {
  std::vector<eng::Animation*> animations;
  GetGameObject().GetComponentsInChildren<eng::Animation>(animations, true);
  for (eng::Animation* a : animations) a->GetGameObject().SetTag(kKeepCullingTag);
}

void cPage::SetAllAnimatorsTagsToKeepCullingType() {
  std::vector<eng::Animator*> animators;
  GetGameObject().GetComponentsInChildren<eng::Animator>(animators, true);
  for (eng::Animator* a : animators) a->GetGameObject().SetTag(kKeepCullingTag);
}

ENG_COMPONENT(cPage);
