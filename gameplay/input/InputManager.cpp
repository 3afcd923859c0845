/*
 * Turns the engine's finger events into presses for one receiver. Finger-down runs the refusals,
 * takes a free slot in m_TouchInputs and lists a pointer to it in m_Pressed; finger-move and
 * finger-up look the press up by finger index and report swipe, stay and up. The bits in
 * m_InputBlockers decide both whether new presses are accepted and whether the UI event system
 * runs. Receiver calls may come back into this class and reset it, so the handlers look the
 * receiver up again and recheck the slot after calling out.
 */
#include "gameplay/input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "foundation/Main.h"
#include "foundation/platform/PlatformUtils.h"

ENG_ENUM_NAMES(cInputManager::eSwipeDirection, {{cInputManager::eSwipeDirection::HORIZONTAL, "HORIZONTAL"},
                                                {cInputManager::eSwipeDirection::VERTICAL, "VERTICAL"},
                                                {cInputManager::eSwipeDirection::BOTH, "BOTH"},
                                                {cInputManager::eSwipeDirection::NONE, "NONE"}});
ENG_COMPONENT(cInputManager);

namespace {

// The density at which receivers state their swipe lengths.
constexpr float kReferenceDpi = 212.0f;

std::function<bool()>& AdvertActiveQuery() {
  static std::function<bool()> query;
  return query;
}

constexpr int Bits(cInputManager::InputBlocker b) { return static_cast<int>(b); }

// Converts by number, so the two phase enums must keep matching values.
eng::PointerPhase ToPointerPhase(eng::FingerPhase p) { return static_cast<eng::PointerPhase>(static_cast<int>(p)); }

}  // namespace

// ------------------------------------------------------------------ touch slots

bool cInputManager::cInputTouch::UpdateSwipe(float minSwipe, eSwipeDirection direction) {
  if (Swiped) return false;
  // Measures the straight distance from the start, not the path, so a drag that returns to its
  // start gives 0. From (100, 100) to (130, 140), BOTH gives 50, VERTICAL 40 and HORIZONTAL 30; a
  // threshold of 45 is met by BOTH alone.
  const glm::vec2 d = EndPosition - StartPosition;
  float length = 0.0f;
  switch (direction) {
    case eSwipeDirection::BOTH: length = glm::length(d); break;
    case eSwipeDirection::VERTICAL: length = std::fabs(d.y); break;
    case eSwipeDirection::HORIZONTAL: length = std::fabs(d.x); break;
    case eSwipeDirection::NONE: return false;
  }
  Swiped = minSwipe <= length;
  return Swiped;
}

// ------------------------------------------------------------------ creation

void cInputManager::Awake() {
  m_EventSystem = GetComponent<eng::EventSystem>();
  // The event system sees the same fingers as the game, one pointer per finger.
  if (eng::EventSystem* es = m_EventSystem.Get()) {
    es->SetPointerSource([](std::vector<eng::PointerSample>& out) {
      for (const eng::Finger& f : eng::Input::Fingers()) out.push_back({f.index, ToPointerPhase(f.phase), f.position});
    });
    es->SetSubmitSource([] { return eng::Input::SubmitPressed(); });
  }
  m_DownToken = eng::Input::onFingerDown.Subscribe([this](const eng::Finger& f) { TouchFingerDown(f); });
  m_MoveToken = eng::Input::onFingerMove.Subscribe([this](const eng::Finger& f) { TouchFingerMove(f); });
  m_UpToken = eng::Input::onFingerUp.Subscribe([this](const eng::Finger& f) { TouchFingerUp(f); });

  // Sized here and not resized afterwards: m_Pressed holds pointers into this vector, which a
  // reallocation would leave dangling.
  m_TouchInputs.assign(MaxFingers, cInputTouch{});
  m_Pressed.reserve(MaxFingers);
  Main::InputManager = this;
}

void cInputManager::OnEnable() {
  ResetInput();
  SyncSelectableRegistration();
}

void cInputManager::OnDisable() {
  // Compares before calling, so the stored pointer is not dereferenced once another registry has
  // taken over or the old one is gone.
  if (m_SelectableRegistry && m_SelectableRegistry == IUIManagerSelectableRegistry::Current())
    m_SelectableRegistry->DeRegisterSelectable(this);
  m_SelectableRegistry = nullptr;
}

void cInputManager::OnDestroy() {
  eng::Input::onFingerDown.Unsubscribe(m_DownToken);
  eng::Input::onFingerMove.Unsubscribe(m_MoveToken);
  eng::Input::onFingerUp.Unsubscribe(m_UpToken);
  if (eng::EventSystem* es = m_EventSystem.Get()) {
    es->SetPointerSource({});
    es->SetSubmitSource({});
  }
}

// The page system may come up after us (or be replaced), so the registration
// follows whichever registry is current.
void cInputManager::SyncSelectableRegistration() {
  IUIManagerSelectableRegistry* current = IUIManagerSelectableRegistry::Current();
  if (current == m_SelectableRegistry) return;
  m_SelectableRegistry = current;
  if (current) current->RegisterSelectable(this);
}

// ------------------------------------------------------------------ receiver

void cInputManager::RegisterInputReceiver(IReceiveInput* receiver, bool bReceive) {
  if (bReceive) {
    m_InputReceiver = receiver;
    // Engine objects supply a life token that InputReceiver() checks; for other receivers it stays
    // null, and they must unregister before they are destroyed. The threshold is computed once
    // here: a length of 50 at 424 dpi becomes 50 * (424 / 212) = 100 px.
    const auto* object = dynamic_cast<const eng::Object*>(receiver);
    m_InputReceiverLife = object ? object->Life() : nullptr;
    if (receiver)
      m_fSwipeMinimumLength =
          receiver->GetMinimumSwipeLength() * (Ventrix::Base::Runtime::PlatformUtils::EffectiveDPI() / kReferenceDpi);
  } else if (receiver == m_InputReceiver) {
    // Reached only for the current receiver, so a late unregister from a replaced one leaves its
    // successor in place.
    m_InputReceiver = nullptr;
    m_InputReceiverLife.reset();
  }
}

IReceiveInput* cInputManager::InputReceiver() const {
  if (m_InputReceiverLife && !m_InputReceiverLife->alive) return nullptr;
  return m_InputReceiver;
}

// ------------------------------------------------------------------ blockers

void cInputManager::SetAdvertActiveQuery(std::function<bool()> isAdvertActive) {
  AdvertActiveQuery() = std::move(isAdvertActive);
}

void cInputManager::SetInputBlockerActive(InputBlocker blocker, bool active) {
  if (active) {
    m_InputBlockers |= Bits(blocker);
    // Tests all raised bits, not just the new one. GameEventSystem (0x10000) lies outside the
    // touch mask 0xFFFF, so on its own it leaves presses running.
    if (m_InputBlockers & msc_TouchInputMask) ResetInput();
  } else {
    m_InputBlockers &= ~Bits(blocker);
    if (blocker == InputBlocker::AdFramework) ResetInput();
  }
  // Derived from the whole set, so lowering one blocker keeps the UI off while another in the mask
  // is still raised. GameTouchInput (0x100) is outside 0xFF00FF: it stops game touches but not the
  // UI.
  SetEventSystemEnabled((m_InputBlockers & msc_EventSystemMask) == 0);
}

bool cInputManager::IsInputBlockerActive(InputBlocker blocker) const { return IsInputBlockerActive(Bits(blocker)); }

void cInputManager::ResetInput() {
  ResetPresses();
  eng::Input::CancelAll();
}

void cInputManager::ResetAllInput() {
  SetEventSystemEnabled(false);
  SetEventSystemEnabled(true);
  ResetInput();
}

void cInputManager::SetEventSystemEnabled(bool bEnabled) {
  if (eng::EventSystem* es = m_EventSystem.Get()) es->SetEnabled(bEnabled);
}

void cInputManager::ResetPresses() {
  // Copied: a receiver may start or end presses from inside its cancel.
  const std::vector<cInputTouch*> pressed = m_Pressed;
  // Emptied before the callbacks, so a nested reset does not cancel these presses twice. Each slot
  // keeps Pressed set until its own cancel has returned, which stops a press begun inside the
  // callback from taking it.
  m_Pressed.clear();
  for (cInputTouch* t : pressed) {
    if (IReceiveInput* r = InputReceiver()) r->ProcessTapCancel(t->FingerID, t->EndPosition);
    t->Pressed = false;
    t->Swiped = false;
    t->FingerID = -1;
  }
}

// ------------------------------------------------------------------ polling

bool cInputManager::HasSwiped() const {
  return std::any_of(m_Pressed.begin(), m_Pressed.end(), [](const cInputTouch* t) { return t->Swiped; });
}

bool cInputManager::IsPressed(glm::vec2& position, bool bTouchBegan) const {
  if (m_InputBlockers & msc_TouchInputMask) return false;
  const std::vector<eng::Finger>& fingers = eng::Input::Fingers();
  if (fingers.empty()) return false;
  const eng::Finger& first = fingers.front();
  const bool hit = bTouchBegan ? first.phase == eng::FingerPhase::Began : first.phase == eng::FingerPhase::Ended;
  if (hit) position = first.position;
  return hit;
}

bool cInputManager::IsTouchInDeadZone(glm::vec2 p, glm::ivec2 screen) {
  const float h = static_cast<float>(screen.y), w = static_cast<float>(screen.x);
  // Integer division drops the remainder: a 1080 x 1920 screen gives bandX = 16 and bandY = 120.
  // The low limits are exclusive and the high ones inclusive, so y = 120 may start a press while y
  // = 1800 may not.
  const float bandY = static_cast<float>(screen.y / 16), bandX = static_cast<float>(screen.x / 64);
  return p.y < bandY || h - p.y <= bandY || p.x < bandX || w - p.x <= bandX;
}

bool cInputManager::IsPositionOverUIObject(glm::vec2 position) {
  const eng::EventSystem* es = eng::EventSystem::Current();
  if (!es) return false;
  std::vector<eng::RaycastHit> hits;
  es->RaycastAll(position, hits);
  // Looks past the first hit, so a label or image lying over a button does not hide it.
  for (const eng::RaycastHit& hit : hits)
    if (hit.gameObject && hit.gameObject->GetComponentInParent<eng::Selectable>()) return true;
  return false;
}

// ------------------------------------------------------------------ call-backs

void cInputManager::CancellingSelectablePressed(IUIManagerSelectable* /*selectable*/) {
  // Drops the presses but leaves the device's fingers alone; a finger that is still down finds no
  // slot for its later moves, which are ignored.
  if (IReceiveInput* r = InputReceiver(); r && r->UICancelsTouch()) ResetPresses();
}

void cInputManager::Update() {
  SyncSelectableRegistration();

  // Next() comes before the feeding, so this frame's text is collected now and becomes current at
  // the next Update.
  m_StringInput.Next();
  for (char c : eng::Input::Text()) m_StringInput.OnTextInput(c);

  if (m_InputBlockers == 0) return;
  if (IsInputBlockerActive(InputBlocker::AdFramework)) {
    const auto& advertActive = AdvertActiveQuery();
    if (!advertActive || !advertActive()) m_InputBlockers &= ~Bits(InputBlocker::AdFramework);
  }
  m_InputBlockers &= ~Bits(InputBlocker::TouchInputNextFrame);
  // Comes after the clearing above, so the UI returns in the same frame. This step can only switch
  // it on; switching off is left to SetInputBlockerActive.
  if ((m_InputBlockers & msc_EventSystemMask) == 0) SetEventSystemEnabled(true);
}

cInputManager::cInputTouch* cInputManager::FindPressed(int fingerIndex) {
  // Pressed is tested too, since a lifting finger's slot is still listed while its swipe handler
  // runs.
  for (cInputTouch* t : m_Pressed)
    if (t->FingerID == fingerIndex && t->Pressed) return t;
  return nullptr;
}

void cInputManager::TouchFingerDown(const eng::Finger& finger) {
  IReceiveInput* receiver = InputReceiver();
  // A refusal holds for the finger's whole contact: without a slot its moves and its lift are
  // ignored, even if the blocker clears meanwhile.
  if (!receiver || (m_InputBlockers & msc_TouchInputMask)) return;
  if (!receiver->AllowMultitouch() && !m_Pressed.empty()) return;
  const int required = receiver->GetRequiredFingerIndex();
  if (required != -1 && required != finger.index) return;
  if (IsPositionOverUIObject(finger.position)) return;
  if (IsTouchInDeadZone(finger.position, eng::Canvas::ScreenSize())) return;

  auto slot = std::find_if(m_TouchInputs.begin(), m_TouchInputs.end(), [](const cInputTouch& t) { return !t.Pressed; });
  if (slot == m_TouchInputs.end()) return;
  slot->StartPosition = slot->EndPosition = finger.position;
  slot->FingerID = finger.index;
  slot->Pressed = true;
  slot->Swiped = false;
  // Listed before anything is called out, so a reset from a callback can find and cancel this
  // press.
  m_Pressed.push_back(&*slot);

  // We are one of the page system's selectables ourselves: spare this press.
  if (receiver->TouchCancelsUI())
    if (IUIManagerSelectableRegistry* registry = IUIManagerSelectableRegistry::Current())
      registry->CancelOtherSelectables(this);
  if (IReceiveInput* r = InputReceiver()) r->ProcessTapDown(slot->FingerID, slot->StartPosition);
}

void cInputManager::TouchFingerMove(const eng::Finger& finger) {
  cInputTouch* t = FindPressed(finger.index);
  if (!t) return;
  t->EndPosition = finger.position;
  if (t->UpdateSwipe(m_fSwipeMinimumLength, m_SwipeDirection))
    if (IReceiveInput* r = InputReceiver()) r->ProcessSwipe(t->FingerID, t->StartPosition, t->EndPosition);
  // The swipe handler may have cancelled the press.
  if (!t->Pressed) return;
  if (IReceiveInput* r = InputReceiver()) r->ProcessTapStay(t->FingerID, t->EndPosition);
}

void cInputManager::TouchFingerUp(const eng::Finger& finger) {
  cInputTouch* t = FindPressed(finger.index);
  if (!t) return;
  t->EndPosition = finger.position;
  t->Pressed = false;
  // Catches a swipe completed by the lift itself and reports it before the tap-up.
  if (t->UpdateSwipe(m_fSwipeMinimumLength, m_SwipeDirection))
    if (IReceiveInput* r = InputReceiver()) r->ProcessSwipe(t->FingerID, t->StartPosition, t->EndPosition);
  // The swipe handler may have reset input, which already cancelled this press.
  if (std::find(m_Pressed.begin(), m_Pressed.end(), t) == m_Pressed.end()) return;
  // The press is still listed during this call, so HasSwiped() and PressedTouches() include it.
  if (IReceiveInput* r = InputReceiver()) r->ProcessTapUp(t->FingerID, t->StartPosition, t->EndPosition);
  t->Swiped = false;
  t->FingerID = -1;
  std::erase(m_Pressed, t);
}
