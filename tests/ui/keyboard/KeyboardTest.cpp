// The on-screen keyboard on its real page template, driven by injected fingers
// through the input room as the platform feeds them: several fingers at once,
// sliding from key to key, the back key's repeat on the engine's clock, caps
// and the number rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/input/Input.h"
#include "tests/ui/UiTestRig.h"
#include "ui/keyboard/Keyboard.h"

// A consumer of the keystrokes, made after the keyboard page, so that its update
// runs after the keys' own (the back key repeats in its update).
class cKeystrokeRecorder : public eng::Component {
 public:
  std::string frame;
  void Update() override {
    if (const cKeyboard* k = Main::Keyboard.Get()) frame = k->InputString();
  }
  template <class V> void Describe(V&) {}
};
ENG_COMPONENT(cKeystrokeRecorder);

namespace {

struct KeyboardRig : uitest::UiRig {
  cKeyboard* keyboard = nullptr;
  cKeystrokeRecorder* recorder = nullptr;

  KeyboardRig()
      : UiRig({{ePage::KEYBOARD_SCREEN, "templates/ui/pages/KeyboardPage.json"}}, {1080, 1920}) {
    eng::Input::Reset();
    world.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    keyboard = Main::Keyboard.Get();
    recorder = world.CreateGameObject("Consumer")->AddComponent<cKeystrokeRecorder>();
    if (keyboard) keyboard->Show();
    SettleTransitions();
  }
  ~KeyboardRig() { eng::Input::Reset(); }

  // The key with this object name ("Key Q", "Key Back"), visible or not.
  cKeyboardKey* Key(const std::string& name) const {
    for (const auto& k : keyboard->AllKeys())
      if (k && k->GetGameObject().Name() == name && k->GetGameObject().ActiveInHierarchy()) return k.Get();
    ADD_FAILURE() << "no visible key " << name;
    return nullptr;
  }
  // Where a finger lands on the key, once the rows have been laid out (the
  // canvas lays out when it draws or is ray cast).
  glm::vec2 Centre(const cKeyboardKey* key) const {
    ui->GetComponent<eng::Canvas>()->Refresh();
    const auto c = key->GetGameObject().GetComponent<eng::RectTransform>()->WorldCorners();
    return glm::vec2((c[0] + c[2]) * 0.5f);  // overlay at scale 1: world units are pixels
  }
  // The input room applies what was fed (the finger events run now), then one frame.
  // Returns the keystrokes a consumer reads during that frame's updates.
  std::string Frame(float dt = 1.0f / 60.0f) {
    eng::Input::BeginFrame();
    recorder->frame.clear();
    Tick(1, dt);
    EXPECT_EQ(keyboard->InputString(), "") << "the frame's keys outlived its late update";
    return recorder->frame;
  }
  std::string Tap(const std::string& key) {
    eng::Input::InjectTouchDown(1, Centre(Key(key)));
    std::string typed = Frame();
    eng::Input::InjectTouchUp(1, Centre(Key(key)));
    return typed + Frame();
  }
};

TEST(Keyboard, TwoFingersLiftedInOneFrameTypeBothLettersInTheOrderOfTheirLifts) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr) << "the page did not register its keyboard";
  cKeyboardKey* h = rig.Key("Key H");
  cKeyboardKey* i = rig.Key("Key I");
  eng::Input::InjectTouchDown(1, rig.Centre(h));
  eng::Input::InjectTouchDown(2, rig.Centre(i));
  EXPECT_EQ(rig.Frame(), "");
  EXPECT_TRUE(h->IsPressed());
  EXPECT_TRUE(i->IsPressed());
  EXPECT_EQ(rig.keyboard->GetInputCount(h), 1);
  // The second finger lifts first.
  eng::Input::InjectTouchUp(2, rig.Centre(i));
  eng::Input::InjectTouchUp(1, rig.Centre(h));
  EXPECT_EQ(rig.Frame(), "IH");
  EXPECT_FALSE(h->IsPressed());
  EXPECT_FALSE(i->IsPressed());
  EXPECT_EQ(rig.Frame(), "") << "an earlier frame's keys were read again";
}

TEST(Keyboard, AKeystrokeBelongsToTheKeyUnderTheFingerWhenItLifts) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  cKeyboardKey* q = rig.Key("Key Q");
  cKeyboardKey* w = rig.Key("Key W");
  cKeyboardKey* back = rig.Key("Key Back");
  eng::Input::InjectTouchDown(1, rig.Centre(q));
  rig.Frame();
  eng::Input::InjectTouchMove(1, rig.Centre(w));
  EXPECT_EQ(rig.Frame(), "");
  EXPECT_FALSE(q->IsPressed()) << "the key the finger left still shows pressed";
  EXPECT_TRUE(w->IsPressed());
  eng::Input::InjectTouchUp(1, rig.Centre(w));
  EXPECT_EQ(rig.Frame(), "W");

  // Sliding onto the back key deletes at once.
  eng::Input::InjectTouchDown(1, rig.Centre(q));
  rig.Frame();
  eng::Input::InjectTouchMove(1, rig.Centre(back));
  EXPECT_EQ(rig.Frame(), "\b");
  EXPECT_TRUE(back->IsPressed());
  eng::Input::InjectTouchUp(1, rig.Centre(back));
  EXPECT_EQ(rig.Frame(), "") << "lifting off the back key deleted again";

  // A finger lifted off every key types nothing.
  eng::Input::InjectTouchDown(1, rig.Centre(q));
  rig.Frame();
  eng::Input::InjectTouchMove(1, {540.0f, 1700.0f});
  rig.Frame();
  EXPECT_FALSE(q->IsPressed());
  eng::Input::InjectTouchUp(1, {540.0f, 1700.0f});
  EXPECT_EQ(rig.Frame(), "");
}

TEST(Keyboard, AFingerThatWentDownOffTheKeysNeverTypes) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  cKeyboardKey* a = rig.Key("Key A");
  eng::Input::InjectTouchDown(1, {540.0f, 1700.0f});
  rig.Frame();
  eng::Input::InjectTouchMove(1, rig.Centre(a));
  rig.Frame();
  EXPECT_FALSE(a->IsPressed());
  eng::Input::InjectTouchUp(1, rig.Centre(a));
  EXPECT_EQ(rig.Frame(), "");
}

TEST(Keyboard, AFingerThePlatformTakesAwayTypesNothing) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  cKeyboardKey* z = rig.Key("Key Z");
  eng::Input::InjectTouchDown(1, rig.Centre(z));
  rig.Frame();
  eng::Input::CancelAll();
  EXPECT_EQ(rig.Frame(), "");
  EXPECT_FALSE(z->IsPressed());
  EXPECT_EQ(rig.keyboard->GetInputCount(z), 0);
}

// The back key's repeat, in frames of game time from the frame of the press.
struct HoldCase {
  const char* what;
  std::vector<float> frames;  // [Unit: s] each frame's step while held
  int backspaces;             // typed while held; lifting adds none
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.what; }
};

class KeyboardBackKeyHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(KeyboardBackKeyHold, RepeatsAfterTheInitialDelayThenAtTheRepeatDelay) {
  const HoldCase& c = GetParam();
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  const glm::vec2 at = rig.Centre(rig.Key("Key Back"));
  eng::Input::InjectTouchDown(1, at);
  std::string typed;
  for (float dt : c.frames) typed += rig.Frame(dt);
  eng::Input::InjectTouchUp(1, at);
  typed += rig.Frame();
  EXPECT_EQ(std::count(typed.begin(), typed.end(), '\b'), c.backspaces) << c.what;
  EXPECT_EQ(typed.size(), static_cast<size_t>(c.backspaces)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Timings, KeyboardBackKeyHold,
    ::testing::Values(HoldCase{"0.75 s, frames landing on 0.5, 0.6 and 0.7 s", {0.25f, 0.25f, 0.1f, 0.1f, 0.05f}, 4},
                      HoldCase{"a tap", {1.0f / 60.0f}, 1},
                      HoldCase{"just short of the initial delay", {0.25f, 0.24f}, 1},
                      // The repeat due at 0.5 s comes at 0.55 s and the timer restarts
                      // from 0 there: 0.09 s later is not yet the next repeat (with the
                      // 0.05 s overshoot carried it would be). Frames are at most 1/3 s:
                      // the clock caps longer steps.
                      HoldCase{"a late frame's overshoot is not carried", {0.25f, 0.3f, 0.09f}, 2},
                      HoldCase{"the repeat after a late one", {0.25f, 0.3f, 0.09f, 0.01f}, 3}));

TEST(Keyboard, LettersShowTheirCaseButAlwaysTypeUpperCase) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  auto* g = dynamic_cast<cKeyboardLetterKey*>(rig.Key("Key G"));
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(rig.keyboard->CapsOn());
  EXPECT_EQ(g->m_LetterText->Text(), "g");
  EXPECT_EQ(rig.Tap("Key G"), "G");
  EXPECT_EQ(rig.keyboard->GetKeyboardKey('g'), g);

  auto* shift = dynamic_cast<cKeyboardShiftKey*>(rig.Key("Key Shift"));
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->m_CapsImage->GetSprite(), shift->m_CapsOffSprite);
  EXPECT_EQ(rig.Tap("Key Shift"), "");
  EXPECT_TRUE(rig.keyboard->CapsOn());
  EXPECT_EQ(g->m_LetterText->Text(), "G");
  EXPECT_EQ(g->m_PressedText->Text(), "G");
  EXPECT_EQ(shift->m_CapsImage->GetSprite(), shift->m_CapsOnSprite);
  EXPECT_EQ(shift->GetImage()->Colour(), rig.Key("Key Back")->GetImage()->Colour())
      << "the shift key kept its pressed tint";
  EXPECT_EQ(rig.Tap("Key G"), "G");
}

TEST(Keyboard, APressedKeyIsTintedAndShowsItsBubbleUntilReleased) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  auto* k = dynamic_cast<cKeyboardLetterKey*>(rig.Key("Key K"));
  ASSERT_NE(k, nullptr);
  const glm::vec4 normal = k->GetImage()->Colour();
  eng::Input::InjectTouchDown(1, rig.Centre(k));
  rig.Frame();
  EXPECT_EQ(k->GetImage()->Colour(), normal * k->m_PressedColour);
  EXPECT_TRUE(k->m_Pressed->ActiveSelf());
  EXPECT_FALSE(k->m_LetterText->GetGameObject().ActiveSelf());
  eng::Input::InjectTouchUp(1, rig.Centre(k));
  rig.Frame();
  EXPECT_EQ(k->GetImage()->Colour(), normal);
  EXPECT_FALSE(k->m_Pressed->ActiveSelf());
  EXPECT_TRUE(k->m_LetterText->GetGameObject().ActiveSelf());
}

TEST(Keyboard, TheSwitchKeyShowsTheNumberRowsInPlaceOfTheLetters) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  auto* sw = dynamic_cast<cKeyboardSwitchKey*>(rig.Key("Key Switch"));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->m_Text->Text(), "123");
  rig.Tap("Key Switch");
  EXPECT_TRUE(rig.keyboard->ShowNumbers());
  for (const auto& r : rig.keyboard->m_AlphabetRows) EXPECT_FALSE(r->ActiveSelf());
  for (const auto& r : rig.keyboard->m_NumberRows) EXPECT_TRUE(r->ActiveSelf());
  EXPECT_EQ(sw->m_Text->Text(), "ABC");
  EXPECT_EQ(rig.Tap("Key 7") + rig.Tap("Key Question") + rig.Tap("Key Space") + rig.Tap("Key Return"), "7? \r");
  // Showing the page again starts in letter mode, caps off.
  rig.keyboard->Hide();
  rig.SettleTransitions();
  rig.keyboard->Show();
  rig.SettleTransitions();
  EXPECT_FALSE(rig.keyboard->ShowNumbers());
  EXPECT_TRUE(rig.keyboard->m_AlphabetRows[0]->ActiveSelf());
}

TEST(Keyboard, TheSpaceKeyFillsWhatItsRowLeavesFree) {
  KeyboardRig rig;
  ASSERT_NE(rig.keyboard, nullptr);
  auto* space = dynamic_cast<cKeyboardSpaceKey*>(rig.Key("Key Space"));
  ASSERT_NE(space, nullptr);
  ASSERT_TRUE(space->m_LayoutGroup);
  float others = 0.0f;
  for (const auto& s : space->m_Siblings) others += s->GetRect().Width();
  const eng::HorizontalLayoutGroup& g = *space->m_LayoutGroup;
  EXPECT_FLOAT_EQ(space->m_RectTransform->GetRect().Width(),
                  1080.0f - g.padding.x - g.padding.y - g.spacing * float(space->m_Siblings.size()) - others);
}

}  // namespace
