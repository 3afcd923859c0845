#pragma once
// The on-screen keyboard of the page KEYBOARD_SCREEN (Main::Keyboard).
//
// It reads fingers straight from the input room's finger events, not through the
// canvas's buttons, so several fingers can hold different keys at once. A
// keystroke belongs to the key under the finger when it lifts (a finger may
// slide from key to key); only the back key acts as it goes down, and repeats
// while held (scaled game time: once at the press, after m_InitialDelay, then
// every m_RepeatDelay).
//
// Keystrokes collect in InputString, which holds only the current frame's keys:
// read it during the frame's updates; it is emptied in every late update.
// Letter keys always type the upper-case letter; caps only changes what they
// show. Backspace is "\b" (8), return "\r" (13).
//
//   if (cKeyboard* k = Main::Keyboard.Get()) for (char c : k->InputString()) ...
//
// Contents: keys | finger inputs | keyboard

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "ui/pages/IAwake.h"

class cKeyboard;

// ================================================================== keys

class cKeyboardKey : public eng::Component {
 public:
  enum class eType { LETTER = 0, SHIFT = 1, SWITCH = 2, BACK = 3, SPACE = 4, RETURN = 5 };

  eType m_Type = eType::LETTER;
  glm::vec4 m_PressedColour{0.8f, 0.8f, 0.8f, 1.0f};  // multiplied into the image while pressed

  bool IsPressed() const { return m_bPressed; }
  eng::UiImage* GetImage() const { return m_Image.Get(); }

  // What the key does when a finger lifts on it. Plain keys: BACK types "\b",
  // SPACE " ", RETURN "\r"; every key then shows released.
  virtual void DoAction();
  virtual bool IsLetter(char /*letter*/) const { return false; }
  virtual void SetPressed(bool pressed);

  void Awake() override;
  void OnEnable() override;

  template <class V> void Describe(V& v) {
    v("m_Type", m_Type);
    v("m_PressedColour", m_PressedColour);
  }

 protected:
  static void Type(const std::string& text);

  bool m_bPressed = false;
  eng::Ref<eng::UiImage> m_Image;
  glm::vec4 m_ImageColour{1.0f};
};

class cKeyboardLetterKey : public cKeyboardKey {
 public:
  std::string m_Letter;
  eng::Ref<eng::Label> m_LetterText;
  eng::Ref<eng::Label> m_PressedText;
  eng::Ref<eng::GameObject> m_Pressed;  // shown while pressed (the bubble above the key)

  const std::string& UppercaseLetter() const { return m_UppercaseLetter; }
  void Refresh();

  void OnEnable() override;
  void DoAction() override;
  bool IsLetter(char letter) const override;
  void SetPressed(bool pressed) override;

  template <class V> void Describe(V& v) {
    cKeyboardKey::Describe(v);
    v("m_Letter", m_Letter);
    v("m_LetterText", m_LetterText);
    v("m_PressedText", m_PressedText);
    v("m_Pressed", m_Pressed);
  }

 private:
  std::string m_UppercaseLetter;
};

class cKeyboardShiftKey : public cKeyboardKey {
 public:
  eng::Ref<eng::UiImage> m_CapsImage;
  std::shared_ptr<eng::Sprite> m_CapsOffSprite, m_CapsOnSprite;

  void Refresh();
  void OnEnable() override;
  void DoAction() override;

  template <class V> void Describe(V& v) {
    cKeyboardKey::Describe(v);
    v("m_CapsImage", m_CapsImage);
    v("m_CapsOffSprite", m_CapsOffSprite);
    v("m_CapsOnSprite", m_CapsOnSprite);
  }
};

class cKeyboardSwitchKey : public cKeyboardKey {
 public:
  eng::Ref<eng::Label> m_Text;
  std::string m_NumbersText = "123";
  std::string m_AlphabetText = "ABC";

  void Refresh();
  void OnEnable() override;
  void DoAction() override;

  template <class V> void Describe(V& v) {
    cKeyboardKey::Describe(v);
    v("m_Text", m_Text);
    v("m_NumbersText", m_NumbersText);
    v("m_AlphabetText", m_AlphabetText);
  }
};

class cKeyboardBackKey : public cKeyboardKey {
 public:
  float m_InitialDelay = 0.5f;  // [Unit: s] scaled time, press to first repeat
  float m_RepeatDelay = 0.1f;   // [Unit: s] between later repeats
  float m_HoldToDeleteDelay = 0.0f;
  float m_HoldTimer = 0.0f;

  void Update() override;
  // Types "\b" only while held, so the lift (which releases first) adds none.
  void DoAction() override;
  void SetPressed(bool pressed) override;

  template <class V> void Describe(V& v) {
    cKeyboardKey::Describe(v);
    v("m_InitialDelay", m_InitialDelay);
    v("m_RepeatDelay", m_RepeatDelay);
  }
};

// Fills what its row leaves free: the row's width less the other keys, the
// group's spacing between them and its padding.
class cKeyboardSpaceKey : public cKeyboardKey {
 public:
  eng::Ref<eng::RectTransform> m_RectTransform;
  eng::Ref<eng::HorizontalLayoutGroup> m_LayoutGroup;
  eng::Ref<eng::RectTransform> m_Parent;
  std::vector<eng::Ref<eng::RectTransform>> m_Siblings;

  void UpdateWidth();
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

// ================================================================== finger inputs

// One finger that went down on a key and has not lifted; its key is the one
// under it now (none once it slid off every key).
class cKeyboardInput {
 public:
  cKeyboardInput(int finger, cKeyboardKey* key);
  // Another key under the finger: the old one shows released; the current one pressed.
  void Update(cKeyboardKey* key);
  void Refresh();
  void Reset();
  bool IsFinger(int finger) const { return m_Finger == finger; }
  bool IsKey(const cKeyboardKey* key) const { return m_Key.Get() == key; }
  cKeyboardKey* Key() const { return m_Key.Get(); }

 private:
  int m_Finger = -1;  // the input room's finger index
  eng::Ref<cKeyboardKey> m_Key;
};

// ================================================================== keyboard

class cKeyboard : public eng::Component, public IAwake {
 public:
  std::vector<eng::Ref<cKeyboardLetterKey>> m_AlphabetLetters;
  std::vector<eng::Ref<eng::GameObject>> m_AlphabetRows;
  std::vector<eng::Ref<eng::GameObject>> m_NumberRows;

  // ---- page
  void OnAwake() override;
  void Show();
  void Hide();

  // ---- state
  bool CapsOn() const { return m_bCapsOn; }
  void SetCapsOn(bool on);
  bool ShowNumbers() const { return m_bShowingNumbers; }
  void SetShowNumbers(bool numbers);
  const std::string& InputString() const { return m_InputString; }
  void AddInput(const std::string& input) { m_InputString += input; }

  // ---- keys
  // The key under a screen point [px, bottom-left], or null (also with no event system).
  cKeyboardKey* GetKeyboardKey(glm::vec2 screenPosition);
  // The first key that types this letter, or null.
  cKeyboardKey* GetKeyboardKey(char letter) const;
  int GetInputCount(const cKeyboardKey* key) const;
  const std::vector<eng::Ref<cKeyboardKey>>& AllKeys() const { return m_AllKeys; }
  void ResetInput();
  void UnPressAll();

  // ---- finger handlers
  void TouchFingerDown(const eng::Finger& finger);
  void TouchFingerMove(const eng::Finger& finger);
  void TouchFingerUp(const eng::Finger& finger);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_AlphabetLetters", m_AlphabetLetters);
    v("m_AlphabetRows", m_AlphabetRows);
    v("m_NumberRows", m_NumberRows);
  }

 private:
  cKeyboardInput* FindInput(int finger);
  void Subscribe(bool on);

  eng::Ref<eng::Canvas> m_Raycaster;
  std::vector<eng::Ref<cKeyboardKey>> m_AllKeys;
  bool m_bCapsOn = false;
  bool m_bShowingNumbers = false;
  std::string m_InputString;
  std::vector<cKeyboardInput> m_Inputs;
  std::vector<eng::RaycastHit> m_RaycastResults;
  eng::EventToken m_DownToken = 0, m_MoveToken = 0, m_UpToken = 0;
  bool m_Subscribed = false;
};

ENG_ENUM_NAMES(cKeyboardKey::eType, {{cKeyboardKey::eType::LETTER, "LETTER"},
                                     {cKeyboardKey::eType::SHIFT, "SHIFT"},
                                     {cKeyboardKey::eType::SWITCH, "SWITCH"},
                                     {cKeyboardKey::eType::BACK, "BACK"},
                                     {cKeyboardKey::eType::SPACE, "SPACE"},
                                     {cKeyboardKey::eType::RETURN, "RETURN"}});
