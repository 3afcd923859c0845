// The game's controls under real fingers (the event system's hit test): the
// press rule they share (a press cancels every other control's press), the
// toggle group rules, the typed texts and the "HIGHSCORE" term parameter.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/canvas/Label.h"
#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/services/TermTables.h"
#include "foundation/Main.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "tests/gameplay/input/InputTestRig.h"
#include "tests/support/TestSupport.h"
#include "ui/buttons/Button.h"
#include "ui/controls/Localisation.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Slider.h"
#include "ui/controls/TextUpdater.h"
#include "ui/controls/Toggle.h"
#include "ui/pages/UIManager.h"
#include "tests/support/Globals.h"

namespace {

using inputtest::InputRig;

// Adds a UIManager and control builders to the input rig. Panels are placed in screen pixels as
// position and size, so the finger positions in the tests can be checked against them by hand: a
// panel at {100, 600} sized {100, 100} is hit by {150, 650}.
struct ControlsRig : InputRig {
  cUIManager* manager = nullptr;
  ControlsRig() {
    // Clears what an earlier test left in the globals, and has to come before the manager is
    // created so that the new one is not wiped with the rest.
    test::ResetGlobals();
    manager = world.CreateGameObject("UIManager")->AddComponent<cUIManager>();
    Frame();
  }
  // A derived destructor's body runs before the base is torn down, so the globals are cleared
  // while the input rig still exists.
  ~ControlsRig() { test::ResetGlobals(); }

  // A horizontal slider 0..1 over x 100..500 (y 100..160), its handle on a track
  // that is the slider's own rectangle.
  cSlider* MakeSlider() {
    eng::GameObject* go = Panel("Slider", {100, 100}, {400, 60});
    // Draws nothing, but gives the event system's hit test something to hit.
    go->AddComponent<eng::NonDrawingGraphic>();
    eng::GameObject* handle = Panel("Handle", {0, 0}, {20, 60}, go);
    auto* slider = go->AddComponent<cSlider>();
    slider->SetHandleRect(dynamic_cast<eng::RectTransform*>(&handle->GetTransform()));
    return slider;
  }
  cToggle* MakeToggle(const char* name, glm::vec2 pos, cToggleGroup* group = nullptr, bool on = false) {
    eng::GameObject* go = Panel(name, pos, {100, 100});
    go->AddComponent<eng::NonDrawingGraphic>();
    auto* toggle = go->AddComponent<cToggle>();
    // The starting value is set silently and before joining the group, so building a toggle
    // reports no change and the group meets it with its value in place.
    toggle->SetIsOnWithoutNotify(on);
    if (group) toggle->setGroup(group);
    return toggle;
  }
  void Tap(int64_t finger, glm::vec2 p) {
    Down(finger, p);
    Up(finger, p);
  }
};

TEST(GameControls, ASliderWhoseDragGoesOnAfterAnotherControlWasPressedStopsFollowing) {
  ControlsRig rig;
  cSlider* slider = rig.MakeSlider();
  rig.MakeToggle("Other", {700, 700});
  rig.Frame();

  rig.Down(0, {200, 130});
  // The track runs from x 100 to 500, so x 200 is (200 - 100) / 400 = 0.25, and the move to 300
  // gives 0.5.
  EXPECT_NEAR(slider->Value(), 0.25f, 0.01f) << "a press on the track moves the handle there";
  rig.Move(0, {300, 130});
  EXPECT_NEAR(slider->Value(), 0.5f, 0.01f);
  EXPECT_TRUE(slider->hasPointerDown);

  rig.Down(1, {750, 750});  // a second finger presses another control
  EXPECT_FALSE(slider->hasPointerDown);
  EXPECT_FALSE(slider->IsPressed()) << "its pressed look is cleared at once";
  rig.Move(0, {450, 130});
  // A drag that still followed the finger would read (450 - 100) / 400 = 0.875 here.
  EXPECT_NEAR(slider->Value(), 0.5f, 0.01f) << "the cancelled drag no longer moves it";
}

TEST(GameControls, AHeldScrollBarStopsSteppingWhenAnotherControlIsPressed) {
  ControlsRig rig;
  eng::GameObject* go = rig.Panel("Bar", {100, 300}, {600, 60});
  go->AddComponent<eng::NonDrawingGraphic>();
  eng::GameObject* handle = rig.Panel("Handle", {0, 0}, {0, 0}, go);
  auto* bar = go->AddComponent<cScrollBar>();
  // The handle takes a tenth of the bar: 60 of its 600 pixels. The finger at x 690 is near the
  // right end (700), well away from a handle resting at the start.
  bar->SetSize(0.1f);
  bar->SetHandleRect(dynamic_cast<eng::RectTransform*>(&handle->GetTransform()));
  // The other control for the second finger. It covers y 100 to 160 and the bar y 300 to 360, so
  // neither finger can hit both.
  rig.MakeSlider();
  rig.Frame();

  rig.Down(0, {690, 330});  // held at the far end, outside the handle
  for (int i = 0; i < 2; ++i) rig.Frame();
  const float stepped = bar->Value();
  EXPECT_GT(stepped, 0.0f) << "a held bar steps towards the finger";
  // The bar must still have room to move; one that had already arrived would stand still with or
  // without the cancel.
  ASSERT_LT(stepped, 1.0f);

  EXPECT_TRUE(bar->IsSteppingTowardsPointer());
  rig.Down(1, {120, 130});  // the slider
  // Read after the second press, so a step made before the cancel took effect does not count
  // against it. The ten frames below are far more than the two that were enough to move the bar.
  const float atCancel = bar->Value();
  EXPECT_FALSE(bar->IsSteppingTowardsPointer());
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_EQ(bar->Value(), atCancel);
  EXPECT_LT(bar->Value(), 1.0f);
}

TEST(GameControls, ATogglePressedOnOneControlAndReleasedOnAnotherFlipsNeither) {
  ControlsRig rig;
  cToggle* a = rig.MakeToggle("A", {100, 600});
  cToggle* b = rig.MakeToggle("B", {300, 600});
  rig.Frame();
  rig.Down(0, {150, 650});
  // The finger ends on B, which never had the pointer-down, while A had it but the release happens
  // elsewhere. Toggles follow the same rule as buttons.
  rig.Move(0, {350, 650});
  rig.Up(0, {350, 650});
  EXPECT_FALSE(a->isOn());
  EXPECT_FALSE(b->isOn());

  rig.Tap(0, {350, 650});
  EXPECT_TRUE(b->isOn()) << "a tap of its own flips it";
  rig.Tap(0, {350, 650});
  EXPECT_FALSE(b->isOn());
}

TEST(GameControls, EnterSubmitsTheControlLastPressedUnderThePressRule) {
  ControlsRig rig;
  cToggle* a = rig.MakeToggle("A", {100, 600});
  auto* button = rig.Panel("Button", {300, 600}, {100, 100})->AddComponent<cButton>();
  rig.Panel("Button", {0, 0}, {100, 100}, &button->GetGameObject());
  button->GetGameObject().AddComponent<eng::NonDrawingGraphic>();
  // A press on a button left at NOT_SET logs an error, so the id is set explicitly.
  button->m_Button = eButton::NO_ID;
  int clicks = 0;
  button->OnClick().Subscribe([&] { ++clicks; });
  rig.Frame();
  auto submit = [&] {
    // The injected submit is picked up by the frame that follows, so one call of this helper is
    // one press of Enter.
    eng::Input::InjectSubmit();
    rig.Frame();
  };

  submit();
  EXPECT_FALSE(a->isOn()) << "nothing is selected yet";
  // The tap does two things: it flips the toggle on, and it makes the toggle the selected control
  // that receives the next submit.
  rig.Tap(0, {150, 650});
  ASSERT_TRUE(a->isOn());
  submit();
  EXPECT_FALSE(a->isOn()) << "the toggle keeps its press after toggling, so Enter flips it again";

  rig.Tap(0, {350, 650});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(a->hasPointerDown) << "the button's press cancelled the toggle's";
  submit();
  // The button used up its pointer-down when the tap completed, unlike the toggle, which keeps it.
  // It is still selected, so the submit does reach it but runs no click.
  EXPECT_EQ(clicks, 1) << "a button's submit needs a pointer that went down on it";
  EXPECT_EQ(button->CurrentState(), eng::SelectionState::Selected);
  EXPECT_EQ(button->TargetGraphic(), nullptr);  // no tint to look at: the state is what counts

  rig.Down(0, {350, 650});  // held
  // The finger is still down, so the button has the pointer-down that a submit asks for. The
  // submit uses it up, which is why the lift below finds nothing left to complete.
  submit();
  EXPECT_EQ(clicks, 2) << "Enter while the finger is down presses it";
  rig.Up(0, {350, 650});
  EXPECT_EQ(clicks, 2) << "and the lift then presses nothing more";
}

TEST(GameControls, ASubmittedButtonShowsPressedForItsFadeTimeThenItsState) {
  ControlsRig rig;
  eng::GameObject* go = rig.Panel("Button", {300, 600}, {100, 100});
  auto* image = go->AddComponent<eng::UiImage>();
  auto* button = go->AddComponent<cButton>();
  button->SetTargetGraphic(image);
  button->m_Button = eButton::NO_ID;
  button->Colours().fadeDuration = 0.25f;
  rig.Frame();
  // Selects the button so that the submit below reaches it. The finger is up again by then, so the
  // pressed look has to come from the submit and not from a held pointer.
  rig.Tap(0, {350, 650});
  for (int i = 0; i < 30; ++i) rig.Frame();  // the tint settles
  // Taken after the tap, so this is the colour of the selected button, the state it must return
  // to.
  const glm::vec4 settled = image->FadeColour();
  eng::Input::InjectSubmit();
  rig.Frame();
  EXPECT_EQ(image->FadeColour(), button->Colours().pressed) << "pressed at once";
  rig.Frame();
  EXPECT_EQ(image->FadeColour(), button->Colours().pressed) << "held while the fade time runs";
  for (int i = 0; i < 40; ++i) rig.Frame();
  EXPECT_EQ(image->FadeColour(), settled) << "then back to the button's own state";
}

TEST(GameControls, AToggleWhoseCheckMarkAnAnimationHidSetsItsValueAgain) {
  test::TempDir dir;
  // The asset root is global. It points at the temporary directory so that both files load by
  // their bare names, and is set back at the end of the test.
  eng::Assets::SetRoot(dir.Path());
  // Both keys are 0, so the clip holds the check mark's alpha at 0 throughout: the animation says
  // off while the toggle says on.
  test::WriteFile(dir / "Hide.json", R"({"type": "AnimationClip", "curves": [{"path": "Check", "property": "Graphic.alpha",
    "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}]})");
  test::WriteFile(dir / "Ctl.json", R"({"type": "AnimatorController", "states": [{"name": "Idle", "clip": "Hide.json"}]})");
  ControlsRig rig;
  cToggle* t = rig.MakeToggle("T", {100, 600}, nullptr, true);
  eng::GameObject* check = rig.Panel("Check", {0, 0}, {50, 50}, &t->GetGameObject());
  t->graphic = check->AddComponent<eng::UiImage>();
  std::vector<bool> reported;
  t->onValueChanged.Subscribe([&](bool on) { reported.push_back(on); });
  rig.Frame();
  // Nothing is reported during an ordinary first frame, so the reports found later come from the
  // animator's doing.
  ASSERT_TRUE(reported.empty());
  // Switched off while the animator and its controller go in, so that the toggle's next enabling
  // finds them complete.
  t->GetGameObject().SetActive(false);
  t->GetGameObject().AddComponent<eng::Animator>()->SetController(eng::Assets::Load<eng::AnimatorController>("Ctl.json"));
  t->GetGameObject().SetActive(true);  // the toggle finds the animator when enabled
  rig.Frame();
  EXPECT_TRUE(t->isOn()) << "the value wins over the animation";
  ASSERT_FALSE(reported.empty()) << "the toggle heard the animator's values";
  // Only the last report is checked: whatever was reported on the way, listeners must end up with
  // the value the toggle really has.
  EXPECT_TRUE(reported.back());
  eng::Assets::SetRoot(test::AssetsDir());
}

TEST(GameControls, ToggleGroupsKeepOneMemberOnUnlessSwitchingOffIsAllowed) {
  ControlsRig rig;
  auto* group = rig.world.CreateGameObject("Group")->AddComponent<cToggleGroup>();
  cToggle* a = rig.MakeToggle("A", {100, 600}, group, true);
  cToggle* b = rig.MakeToggle("B", {300, 600}, group);
  rig.Frame();
  std::vector<bool> reported;
  a->onValueChanged.Subscribe([&](bool on) { reported.push_back(on); });
  int bReports = 0;
  b->onValueChanged.Subscribe([&](bool) { ++bReports; });

  rig.Tap(0, {150, 650});  // the only member that is on
  EXPECT_TRUE(a->isOn());
  // Listeners hear true although nothing changed, so they must not take a call as proof of a flip.
  EXPECT_EQ(reported, std::vector<bool>{true}) << "it stays on and says so";

  rig.Tap(0, {350, 650});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn()) << "turning one member on turns the others off";
  EXPECT_EQ(group->GetFirstActiveToggle(), b);

  reported.clear();
  bReports = 0;
  // False asks for silence. All members go off although the group forbids it, so the rule is
  // lifted during the call and must be back afterwards.
  group->SetAllTogglesOff(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(bReports, 0) << "no call-backs";
  EXPECT_FALSE(group->allowSwitchOff()) << "the group's own rule is restored";

  // Nobody is on after the step above, which the group does not allow. It repairs this by choosing
  // its first member, here a.
  group->EnsureValidState();
  EXPECT_EQ(group->ActiveToggles(), std::vector<cToggle*>{a}) << "the first member is switched back on";

  rig.world.Destroy(&a->GetGameObject());  // the member that is on goes away
  // Destroy takes effect with the frame, so b is looked at only after one has run.
  rig.Frame();
  EXPECT_TRUE(b->isOn()) << "the group switches a remaining member on";
  EXPECT_EQ(group->m_Toggles.size(), 1u);

  cToggle* c = rig.MakeToggle("C", {500, 600}, group);
  rig.Frame();
  // Switching c on switches b off, so when c leaves, the group is left with b alone and off. That
  // sets up the check of the last-member rule below.
  c->setIsOn(true);
  EXPECT_FALSE(b->isOn());
  c->SetToggleGroup(nullptr, true);  // leaving the group
  b->setIsOn(true);
  b->setIsOn(false);
  EXPECT_TRUE(b->isOn()) << "alone in its group, the last member stays on";
}

TEST(GameControls, TheSoundLabelsShowTheLocalisedSwitchState) {
  ControlsRig rig;
  eng::TermTables::Get().Clear();
  std::string error;
  ASSERT_TRUE(eng::TermTables::Get().LoadTableJson(
      R"({"language": "de", "terms": {"UI/General/On": "Ein", "UI/General/Off": "Aus"}})", error))
      << error;
  // The bridge and the term tables are both global. The labels translate through the bridge, so it
  // is pointed at the German table here and both are cleared at the end of the test.
  Ventrix::Base::Runtime::LocalisationBridge::Get().translate = [](std::string_view t) {
    return eng::TermTables::Get().Translate(t);
  };
  auto* save = rig.world.CreateGameObject("SaveData")->AddComponent<cSaveDataComponent_Player>();
  ASSERT_NE(save, nullptr);
  cSaveDataPlayer& player = *Main::SaveDataPlayer();
  {
    eng::LogCapture quiet;  // no save manager here to write the file
    // The setting records that the sound is disabled, so true shows the Off term, \"Aus\". Music
    // was not set and shows \"Ein\".
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX, true);
  }

  auto label = [&](const char* name, cTextUpdater::eText type) {
    eng::GameObject* go = rig.Panel(name, {0, 0}, {100, 40});
    // Built while inactive, so that the type is set before the updater first runs. The untyped one
    // at the end of this test shows the error that comes otherwise.
    go->SetActive(false);
    go->AddComponent<eng::Label>();
    auto* t = go->AddComponent<cTextUpdater>();
    t->m_TextType = type;
    go->SetActive(true);
    return go->GetComponent<eng::Label>();
  };
  eng::Label* sfx = label("Sfx", cTextUpdater::eText::SETTINGS_SFX);
  eng::Label* music = label("Music", cTextUpdater::eText::SETTINGS_MUSIC);
  rig.Frame();
  EXPECT_EQ(sfx->Text(), "Aus");
  EXPECT_EQ(music->Text(), "Ein");

  {
    eng::LogCapture quiet;
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX, false);
  }
  rig.Frame();
  EXPECT_EQ(sfx->Text(), "Ein") << "refreshed every frame while the updater runs";

  eng::LogCapture log;
  // Added to an active panel, so it complains at once without a frame. The object's name follows
  // the message directly, with no space.
  rig.Panel("Untyped", {0, 0}, {1, 1})->AddComponent<cTextUpdater>();
  EXPECT_TRUE(log.Contains("Text type not set!Untyped", eng::LogLevel::Error));
  Ventrix::Base::Runtime::LocalisationBridge::Reset();
  eng::TermTables::Get().Clear();
}

TEST(GameControls, TheHighScoreParameterIsTheBetterOfThisRunAndTheSavedBest) {
  ControlsRig rig;
  eng::TermTables::Get().Clear();
  rig.world.CreateGameObject("SaveData")->AddComponent<cSaveDataComponent_Player>();
  Main::SaveDataPlayer()->TrySetHighScore(30);
  auto* run = rig.world.CreateGameObject("Game")->AddComponent<cPrototypeGameManager>();
  auto* params = rig.world.CreateGameObject("Loc")->AddComponent<cLocGlobalParametersManager>();
  EXPECT_EQ(Main::LocGlobalParameters.Get(), params);
  rig.Frame();

  struct Case { int score; const char* expected; };
  for (const Case c : {Case{12, "30"}, Case{45, "45"}}) {
    // AddScore adds, so the difference is passed to land on the wanted score: 12 - 0 = 12, then 45
    // - 12 = 33 more.
    run->AddScore(c.score - run->GetScore());
    // With 30 saved, a run at 12 shows the better 30 and a run at 45 shows 45, although no new
    // best has been saved.
    EXPECT_EQ(params->GetParameterValue("HIGHSCORE"), std::optional<std::string>(c.expected)) << c.score;
    EXPECT_EQ(eng::TermTables::Get().ApplyParameters("Best: {[HIGHSCORE]}!"), std::string("Best: ") + c.expected + "!");
  }
  eng::LogCapture log;
  // An unknown name gives no value rather than an empty one. This lets the text replacement below
  // leave its placeholder standing while it still fills in the known one.
  EXPECT_EQ(params->GetParameterValue("LEVEL"), std::nullopt);
  EXPECT_TRUE(log.Contains("LEVEL", eng::LogLevel::Error));
  EXPECT_EQ(eng::TermTables::Get().ApplyParameters("{[LEVEL]} {[HIGHSCORE]}"), "{[LEVEL]} 45") << "unknown ones stay";
}

}  // namespace
