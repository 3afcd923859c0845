/*
 * Turns finger events into keystrokes for whoever reads the keyboard's input string. While
 * enabled, cKeyboard keeps one cKeyboardInput for each finger that went down on a key, moves it to
 * the key now under the finger, and runs that key's DoAction when the finger lifts. Keys find the
 * keyboard through Main::Keyboard, which OnAwake sets, to append text or to flip the caps and
 * number states. Pressed looks are driven by SetPressed, whose early return on an unchanged state
 * lets it be called on every move.
 */
#include "ui/keyboard/Keyboard.h"

#include <algorithm>
#include <cctype>

#include "engine/canvas/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

ENG_COMPONENT(cKeyboardKey);
ENG_COMPONENT(cKeyboardLetterKey);
ENG_COMPONENT(cKeyboardShiftKey);
ENG_COMPONENT(cKeyboardSwitchKey);
ENG_COMPONENT(cKeyboardBackKey);
ENG_COMPONENT(cKeyboardSpaceKey);
ENG_COMPONENT(cKeyboard);

namespace {
// Upper case the way the keyboard's culture does it: ASCII letters only, so a
// multi-byte letter passes through whole.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void ShowObject(eng::GameObject* go, bool on) {
  if (go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

// ================================================================== cKeyboardKey

void cKeyboardKey::Awake() {
  m_Image = GetComponent<eng::UiImage>();
  // The resting colour is taken once here; SetPressed tints from it, so repeated presses do not
  // darken the key further.
  if (eng::UiImage* image = m_Image.Get()) m_ImageColour = image->Colour();
}

void cKeyboardKey::OnEnable() { SetPressed(false); }

void cKeyboardKey::Type(const std::string& text) {
  if (cKeyboard* k = Main::Keyboard.Get()) k->AddInput(text);
}

void cKeyboardKey::DoAction() {
  switch (m_Type) {
    case eType::BACK: Type("\b"); break;
    case eType::SPACE: Type(" "); break;
    case eType::RETURN: Type("\r"); break;
    case eType::LETTER:
    case eType::SHIFT:
    case eType::SWITCH: break;
  }
  SetPressed(false);
}

void cKeyboardKey::SetPressed(bool pressed) {
  if (pressed == m_bPressed) return;
  m_bPressed = pressed;
  if (eng::UiImage* image = m_Image.Get()) image->SetColour(pressed ? m_ImageColour * m_PressedColour : m_ImageColour);
}

// ================================================================== cKeyboardLetterKey

void cKeyboardLetterKey::OnEnable() {
  cKeyboardKey::OnEnable();
  Refresh();
}

void cKeyboardLetterKey::Refresh() {
  // DoAction types this stored copy, so Refresh must have run before the first keystroke; OnEnable
  // sees to that.
  m_UppercaseLetter = Upper(m_Letter);
  const cKeyboard* k = Main::Keyboard.Get();
  const std::string& shown = k && k->CapsOn() ? m_UppercaseLetter : m_Letter;
  if (eng::Label* l = m_LetterText.Get()) l->SetText(shown);
  if (eng::Label* l = m_PressedText.Get()) l->SetText(shown);
}

void cKeyboardLetterKey::DoAction() {
  SetPressed(false);
  Type(m_UppercaseLetter);
}

// Case does not matter: 'q' finds a key whose letter is "Q". A letter of several bytes never
// equals a single char.
bool cKeyboardLetterKey::IsLetter(char letter) const { return Upper(m_Letter) == Upper(std::string(1, letter)); }

void cKeyboardLetterKey::SetPressed(bool pressed) {
  // Tested here as well as in the base, whose early return would not stop the label and bubble
  // updates below.
  if (pressed == m_bPressed) return;
  cKeyboardKey::SetPressed(pressed);
  if (eng::Label* l = m_LetterText.Get()) ShowObject(&l->GetGameObject(), !pressed);
  ShowObject(m_Pressed.Get(), pressed);
}

// ================================================================== cKeyboardShiftKey

void cKeyboardShiftKey::OnEnable() {
  cKeyboardKey::OnEnable();
  Refresh();
}

void cKeyboardShiftKey::Refresh() {
  const cKeyboard* k = Main::Keyboard.Get();
  if (eng::UiImage* image = m_CapsImage.Get()) image->SetSprite(k && k->CapsOn() ? m_CapsOnSprite : m_CapsOffSprite);
}

void cKeyboardShiftKey::DoAction() {
  // SetCapsOn redraws the letter keys but not this one, hence the Refresh after it.
  if (cKeyboard* k = Main::Keyboard.Get()) k->SetCapsOn(!k->CapsOn());
  Refresh();
  SetPressed(false);
}

// ================================================================== cKeyboardSwitchKey

void cKeyboardSwitchKey::OnEnable() {
  cKeyboardKey::OnEnable();
  Refresh();
}

void cKeyboardSwitchKey::Refresh() {
  const cKeyboard* k = Main::Keyboard.Get();
  if (eng::Label* l = m_Text.Get()) l->SetText(k && k->ShowNumbers() ? m_AlphabetText : m_NumbersText);
}

void cKeyboardSwitchKey::DoAction() {
  if (cKeyboard* k = Main::Keyboard.Get()) k->SetShowNumbers(!k->ShowNumbers());
  Refresh();
  SetPressed(false);
}

// ================================================================== cKeyboardBackKey

void cKeyboardBackKey::Update() {
  if (!m_bPressed) return;
  // At most one deletion comes out of a frame. With delays of 0.5 and 0.1 and frames of 0.2 s, the
  // timer reads 0.2, 0.4, 0.6 and fires, then fires on every following frame.
  m_HoldTimer += eng::Time::DeltaTime();
  if (m_HoldTimer >= m_HoldToDeleteDelay) {
    // From 0, not from the overshoot: a long frame does not hurry the next repeat.
    m_HoldTimer = 0.0f;
    m_HoldToDeleteDelay = m_RepeatDelay;
    DoAction();
  }
}

void cKeyboardBackKey::DoAction() {
  if (m_bPressed) Type("\b");
}

void cKeyboardBackKey::SetPressed(bool pressed) {
  if (pressed == m_bPressed) return;
  if (pressed) {
    m_HoldToDeleteDelay = m_InitialDelay;
    cKeyboardKey::SetPressed(true);
    // m_bPressed has to be true by now, or DoAction would type nothing. Sliding onto the key gets
    // here too, so that also deletes one character.
    DoAction();
  } else {
    m_HoldTimer = 0.0f;
    cKeyboardKey::SetPressed(false);
  }
}

// ================================================================== cKeyboardSpaceKey

void cKeyboardSpaceKey::Awake() {
  cKeyboardKey::Awake();
  m_RectTransform = GetComponent<eng::RectTransform>();
  eng::Transform* parent = GetTransform().Parent();
  if (!parent) return;
  m_Parent = parent->GetGameObject().GetComponent<eng::RectTransform>();
  m_LayoutGroup = parent->GetGameObject().GetComponent<eng::HorizontalLayoutGroup>();
  for (eng::Transform* child : parent->Children())
    if (child != &GetTransform())
      if (auto* rt = child->GetGameObject().GetComponent<eng::RectTransform>()) m_Siblings.emplace_back(rt);
}

void cKeyboardSpaceKey::OnEnable() {
  cKeyboardKey::OnEnable();
  UpdateWidth();
}

void cKeyboardSpaceKey::Update() { UpdateWidth(); }

void cKeyboardSpaceKey::UpdateWidth() {
  eng::RectTransform* parent = m_Parent.Get();
  eng::RectTransform* self = m_RectTransform.Get();
  if (!parent || !self) return;
  float width = parent->GetRect().Width();
  // The row has one gap per sibling. A row 1000 wide with 3 siblings of 100, spacing 10 and
  // padding 20 and 20 leaves 1000 - 30 - 40 - 300 = 630.
  if (const eng::HorizontalLayoutGroup* g = m_LayoutGroup.Get())
    width -= g->spacing * static_cast<float>(m_Siblings.size()) + g->padding.x + g->padding.y;
  for (const auto& s : m_Siblings)
    if (const eng::RectTransform* rt = s.Get()) width -= rt->GetRect().Width();
  const glm::vec2 size = self->SizeDelta();
  // Runs every frame, so the size is written only when it differs.
  if (size.x != width) self->SetSizeDelta({width, size.y});
}

// ================================================================== cKeyboardInput

cKeyboardInput::cKeyboardInput(int finger, cKeyboardKey* key) : m_Finger(finger), m_Key(key) { Refresh(); }

void cKeyboardInput::Update(cKeyboardKey* key) {
  if (m_Key.Get() != key) {
    if (cKeyboardKey* old = m_Key.Get()) old->SetPressed(false);
    m_Key = key;
  }
  // Needed even when the key is the same: if two fingers hold one key and one lifts, the key shows
  // released until the other finger moves.
  Refresh();
}

void cKeyboardInput::Refresh() {
  if (cKeyboardKey* k = m_Key.Get()) k->SetPressed(true);
}

void cKeyboardInput::Reset() {
  m_Finger = -1;
  if (cKeyboardKey* k = m_Key.Get()) k->SetPressed(false);
  m_Key = nullptr;
}

// ================================================================== cKeyboard

void cKeyboard::OnAwake() {
  Main::Keyboard = this;
  // Starts at the parent and stops at the nearest canvas above; without one, GetKeyboardKey finds
  // no key by position.
  for (eng::Transform* t = GetTransform().Parent(); t && !m_Raycaster; t = t->Parent())
    m_Raycaster = t->GetGameObject().GetComponent<eng::Canvas>();
  std::vector<cKeyboardKey*> keys;
  GetGameObject().GetComponentsInChildren<cKeyboardKey>(keys, true);
  m_AllKeys.assign(keys.begin(), keys.end());
}

void cKeyboard::OnDestroy() {
  Subscribe(false);
  // Another keyboard may have registered itself since; its entry is kept.
  if (Main::Keyboard.Get() == this) Main::Keyboard = nullptr;
}

void cKeyboard::Show() {
  if (cUIManager* ui = Main::UIManager.Get()) ui->ShowPage(ePage::KEYBOARD_SCREEN);
}

void cKeyboard::Hide() {
  if (cUIManager* ui = Main::UIManager.Get()) ui->HidePage(ePage::KEYBOARD_SCREEN);
}

void cKeyboard::SetCapsOn(bool on) {
  // Stored before the loop, because each Refresh asks CapsOn for the new state.
  m_bCapsOn = on;
  for (const auto& ref : m_AlphabetLetters)
    if (cKeyboardLetterKey* k = ref.Get()) k->Refresh();
}

void cKeyboard::SetShowNumbers(bool numbers) {
  m_bShowingNumbers = numbers;
  for (const auto& ref : m_AlphabetRows) ShowObject(ref.Get(), !numbers);
  for (const auto& ref : m_NumberRows) ShowObject(ref.Get(), numbers);
}

cKeyboardKey* cKeyboard::GetKeyboardKey(glm::vec2 screenPosition) {
  eng::Canvas* canvas = m_Raycaster.Get();
  if (!eng::EventSystem::Current() || !canvas) return nullptr;
  m_RaycastResults.clear();
  canvas->Raycast(screenPosition, m_RaycastResults);
  // The hit may be a label or image inside a key, so the parents are searched; hits outside every
  // key are passed over.
  for (const eng::RaycastHit& hit : m_RaycastResults)
    if (hit.gameObject)
      if (cKeyboardKey* key = hit.gameObject->GetComponentInParent<cKeyboardKey>()) return key;
  return nullptr;
}

cKeyboardKey* cKeyboard::GetKeyboardKey(char letter) const {
  for (const auto& ref : m_AllKeys)
    if (cKeyboardKey* k = ref.Get(); k && k->IsLetter(letter)) return k;
  return nullptr;
}

// Null counts the fingers that have slid off every key.
int cKeyboard::GetInputCount(const cKeyboardKey* key) const {
  return static_cast<int>(std::count_if(m_Inputs.begin(), m_Inputs.end(), [&](const cKeyboardInput& i) { return i.IsKey(key); }));
}

void cKeyboard::ResetInput() {
  // Fingers still down are forgotten: their moves and lifts do nothing until they go down again.
  m_Inputs.clear();
  UnPressAll();
}

void cKeyboard::UnPressAll() {
  for (const auto& ref : m_AllKeys)
    if (cKeyboardKey* k = ref.Get()) k->SetPressed(false);
}

cKeyboardInput* cKeyboard::FindInput(int finger) {
  for (cKeyboardInput& i : m_Inputs)
    if (i.IsFinger(finger)) return &i;
  return nullptr;
}

void cKeyboard::TouchFingerDown(const eng::Finger& finger) {
  // A finger that lands beside the keys is not tracked, so sliding onto a key later has no effect.
  if (cKeyboardKey* key = GetKeyboardKey(finger.position)) m_Inputs.emplace_back(finger.index, key);
}

void cKeyboard::TouchFingerMove(const eng::Finger& finger) {
  if (cKeyboardInput* input = FindInput(finger.index)) input->Update(GetKeyboardKey(finger.position));
}

void cKeyboard::TouchFingerUp(const eng::Finger& finger) {
  auto it = std::find_if(m_Inputs.begin(), m_Inputs.end(), [&](const cKeyboardInput& i) { return i.IsFinger(finger.index); });
  if (it == m_Inputs.end()) return;
  // Copied and erased first, so the finger is no longer counted while the key acts.
  cKeyboardInput input = *it;
  m_Inputs.erase(it);
  // A finger the platform took away types nothing.
  cKeyboardKey* key = finger.phase == eng::FingerPhase::Cancelled ? nullptr : GetKeyboardKey(finger.position);
  // The lift may be over a key no move event reported, so the input goes there first. Reset then
  // releases the key before DoAction runs: the back key, which deleted when pressed, sees itself
  // released and types nothing more.
  input.Update(key);
  input.Reset();
  if (key) key->DoAction();
}

void cKeyboard::Subscribe(bool on) {
  // Disabling and then destroying both unsubscribe; the flag lets only the first through. The
  // handlers capture this, so they must be gone before the object is.
  if (on == m_Subscribed) return;
  m_Subscribed = on;
  if (on) {
    m_DownToken = eng::Input::onFingerDown.Subscribe([this](const eng::Finger& f) { TouchFingerDown(f); });
    m_MoveToken = eng::Input::onFingerMove.Subscribe([this](const eng::Finger& f) { TouchFingerMove(f); });
    m_UpToken = eng::Input::onFingerUp.Subscribe([this](const eng::Finger& f) { TouchFingerUp(f); });
  } else {
    eng::Input::onFingerDown.Unsubscribe(m_DownToken);
    eng::Input::onFingerMove.Unsubscribe(m_MoveToken);
    eng::Input::onFingerUp.Unsubscribe(m_UpToken);
  }
}

void cKeyboard::OnEnable() {
  SetCapsOn(false);
  SetShowNumbers(false);
  m_InputString.clear();
  Subscribe(true);
  // A finger that lifted while the keyboard was disabled sent no event here, so its old input is
  // dropped.
  ResetInput();
}

void cKeyboard::OnDisable() { Subscribe(false); }

void cKeyboard::LateUpdate() { m_InputString.clear(); }
