// The page system: showing and hiding through the animator's resting states,
// the reports to the app state machine, the transition page's input blocker,
// draw order and data errors at start, the UI borders and the tall-screen camera.

#include <gtest/gtest.h>

#include "engine/services/AdFrameworkInterface.h"

#include <thread>

#include "engine/canvas/Selectable.h"
#include "engine/core/Log.h"
#include "gameplay/quality/QualityManager.h"
#include "engine/services/AdFrameworkInterface.h"
#include "tests/ui/UiTestRig.h"
#include "ui/pages/IPageTransition.h"

namespace {

using uitest::UiRig;

// Drives the page manager through a rig that builds pages from an ordered list, collects
// transition reports and steps frames. The transition tests show or hide a page, let
// SettleTransitions run the frames, then read the reports, the active flag and whether the page's
// buttons take input. The border tests feed insets and banner heights in pixels and read the
// results in canvas units. Some events and hooks used here are static and outlive a rig, so
// several tests also check what happens once the manager is gone.
std::vector<eng::Button*> Buttons(cPage& page) {
  std::vector<eng::Button*> out;
  page.GetGameObject().GetComponentsInChildren<eng::Button>(out, true);
  return out;
}

// A page without buttons gives false, so a check for usable controls can't pass just because
// nothing was found.
bool AllInteractable(cPage& page) {
  auto buttons = Buttons(page);
  if (buttons.empty()) return false;
  for (auto* b : buttons)
    if (!b->Interactable()) return false;
  return true;
}

// A page without buttons gives true here, so the result means something only for a page known to
// have some, which AllInteractable shows for the same HUD page.
bool NoneInteractable(cPage& page) {
  for (auto* b : Buttons(page))
    if (b->Interactable()) return false;
  return true;
}

TEST(PageSystem, HeadsUpPageShownTwiceStartsOneTransitionAndEndsWhenTheAnimatorRests) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  cPage* hud = rig.manager->TryGetPage(ePage::HUD_SCREEN);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->IsPageActive());

  EXPECT_TRUE(hud->Show(false));
  EXPECT_FALSE(hud->Show(false));  // already showing
  rig.manager->ShowPage(ePage::HUD_SCREEN);
  EXPECT_EQ(hud->GetShownCount(), 1);
  EXPECT_EQ(rig.manager->GetPageShownCount(ePage::HUD_SCREEN), 1);

  rig.reports.clear();
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.SettleTransitions();
  // The round above only brings the page back to hidden. Clearing the reports again makes the
  // counts below belong to the second show alone.
  rig.reports.clear();

  rig.manager->ShowPage(ePage::HUD_SCREEN);
  rig.manager->ShowPage(ePage::HUD_SCREEN);
  EXPECT_EQ(rig.Count("InStarted", ePage::HUD_SCREEN), 1);
  EXPECT_TRUE(rig.manager->IsTransitioning());
  // No frame has run since the show, so the controls have to be locked by the call itself, not by
  // the first animator update.
  EXPECT_TRUE(NoneInteractable(*hud));

  rig.Tick();
  EXPECT_EQ(rig.Count("InEnded", ePage::HUD_SCREEN), 0) << "the show clip takes a quarter of a second";
  const int frames = rig.SettleTransitions();
  // At 60 frames a second the quarter-second clip takes about 15 frames. The two limits catch a
  // show that ends at once and one that drags on.
  EXPECT_GT(frames, 5);
  EXPECT_LT(frames, 60);
  EXPECT_EQ(rig.Count("InEnded", ePage::HUD_SCREEN), 1);
  EXPECT_EQ(hud->GetAnimator()->CurrentStateTag(), "On");
  // The animator is switched off once it rests, so the next hide has to switch it on again before
  // the out clip can play.
  EXPECT_FALSE(hud->GetAnimator()->Enabled());
  EXPECT_TRUE(AllInteractable(*hud));
  EXPECT_TRUE(rig.manager->IsPageActive(ePage::HUD_SCREEN));
  EXPECT_EQ(rig.manager->GetActivePageCount(), 1);
}

TEST(PageSystem, HideReportsOnceAndSwitchesThePageOffWhenTheAnimatorRests) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  cPage* hud = rig.manager->TryGetPage(ePage::HUD_SCREEN);
  rig.manager->HidePage(ePage::HUD_SCREEN);  // hidden already
  EXPECT_TRUE(rig.reports.empty());

  rig.manager->ShowPage(ePage::HUD_SCREEN);
  rig.SettleTransitions();
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.manager->HidePage(ePage::HUD_SCREEN);
  // The second hide came while the first was still playing out, and a repeat must add no report.
  EXPECT_EQ(rig.Count("OutStarted", ePage::HUD_SCREEN), 1);
  EXPECT_TRUE(NoneInteractable(*hud));
  EXPECT_TRUE(hud->IsPageActive()) << "the page stays up while it plays out";
  rig.SettleTransitions();
  EXPECT_EQ(rig.Count("OutEnded", ePage::HUD_SCREEN), 1);
  EXPECT_FALSE(hud->IsPageActive());
  EXPECT_EQ(rig.manager->GetActivePageCount(), 0);
}

TEST(PageSystem, ShowDuringTheOutTransitionCountsANewShowAndEndsShown) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  cPage* hud = rig.manager->TryGetPage(ePage::HUD_SCREEN);
  rig.manager->ShowPage(ePage::HUD_SCREEN);
  rig.SettleTransitions();
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.Tick(3);
  // Guards the set-up: had the out clip ended already, the next show would be an ordinary one from
  // hidden.
  ASSERT_TRUE(hud->IsTransitioningOut());
  rig.manager->ShowPage(ePage::HUD_SCREEN);
  // The page is still active here, yet this is no repeat: a show that turns back a hide counts, so
  // the total goes from 1 to 2. A show of a page that is already coming in leaves it unchanged.
  EXPECT_EQ(hud->GetShownCount(), 2);
  rig.SettleTransitions();
  EXPECT_TRUE(hud->IsPageActive());
  EXPECT_TRUE(AllInteractable(*hud));
}

// A designer's controller whose out-state can only run on to "Off": a show
// arriving during it must not be switched off by that late "Off" rest (which
// used to leave the page active-less and "transitioning in" for ever, freezing
// every control that waits for the page system).
TEST(PageSystem, AnOffRestAfterANewShowDoesNotFreezeThePage) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  cPage* hud = rig.manager->TryGetPage(ePage::HUD_SCREEN);
  auto clip = eng::Assets::Load<eng::AnimationClip>("anim/ui/PageHide.json");
  using eng::AnimatorState, eng::AnimatorTransition, eng::AnimatorCondition, eng::AnimatorParameter;
  auto trigger = [](const char* name) {
    AnimatorParameter p;
    p.name = name;
    p.type = eng::AnimatorParameterType::Trigger;
    return p;
  };
  auto onTrigger = [](const char* to, const char* param) {
    AnimatorTransition t;
    t.to = to;
    AnimatorCondition c;
    c.parameter = param;
    t.conditions.push_back(c);
    return t;
  };
  // With an exit time and no condition the transition needs no trigger: the state moves on when
  // its clip has played out.
  auto atEnd = [](const char* to) {
    AnimatorTransition t;
    t.to = to;
    t.hasExitTime = true;
    return t;
  };
  AnimatorState off{"Off", "Off", nullptr, 1, "", true, {onTrigger("In", "TransitionIn")}};
  AnimatorState in{"In", "", clip, 1, "", false, {atEnd("On")}};
  AnimatorState on{"On", "On", nullptr, 1, "", true, {onTrigger("Out", "TransitionOut")}};
  // The only way on from here is to "Off". There is no "TransitionIn" edge, so a show during this
  // clip can't cut it short and has to get past the "Off" rest first.
  AnimatorState out{"Out", "", clip, 1, "", false, {atEnd("Off")}};
  auto controller = eng::AnimatorController::Create({trigger("TransitionIn"), trigger("TransitionOut")},
                                                    {off, in, on, out}, "Off");
  hud->GetAnimator()->SetController(controller);

  rig.manager->ShowPage(ePage::HUD_SCREEN);
  rig.SettleTransitions();
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.Tick(2);
  rig.manager->ShowPage(ePage::HUD_SCREEN);  // the out clip plays on to "Off" first
  // The wait is long enough to let a slow ending finish too, so the frame count below can tell a
  // proper rest from a late one.
  const int frames = rig.SettleTransitions(600);
  EXPECT_LT(frames, 100) << "completed by the animator, not the time-out";
  EXPECT_TRUE(hud->IsPageActive());
  EXPECT_FALSE(rig.manager->IsTransitioning());
  EXPECT_TRUE(AllInteractable(*hud));
  EXPECT_EQ(hud->GetAnimator()->CurrentStateTag(), "On");
}

// A controller without resting states ("On"/"Off" tags missing) never ends a
// transition by itself; the time-out does, in real time (the game may be paused).
TEST(PageSystem, ATransitionThatCannotRestCompletesAfterTheTimeOut) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  cPage* hud = rig.manager->TryGetPage(ePage::HUD_SCREEN);
  eng::AnimatorState only{"Idle", "", nullptr, 1, "", false, {}};
  hud->GetAnimator()->SetController(eng::AnimatorController::Create({}, {only}, "Idle"));
  hud->m_fTransitionTimeout = 1.0f;
  // Scaled time stands still from here on, so a time-out counted in it would never run out.
  eng::Time::SetTimeScale(0.0f);
  eng::LogCapture log;

  rig.manager->ShowPage(ePage::HUD_SCREEN);
  // With frames of a sixtieth of a second, 30 ticks are 0.5 s, short of the 1 s limit. The 40 that
  // follow bring it to about 1.17 s, past the limit.
  rig.Tick(30);
  EXPECT_TRUE(rig.manager->IsTransitioning());
  rig.Tick(40);
  EXPECT_FALSE(rig.manager->IsTransitioning());
  EXPECT_TRUE(AllInteractable(*hud));
  EXPECT_EQ(rig.Count("InEnded", ePage::HUD_SCREEN), 1);
  EXPECT_TRUE(log.Contains("did not come to rest", eng::LogLevel::Warning));

  // The way out has the same time-out: 70 ticks, again about 1.17 s, must end the hide, report it
  // and switch the page off.
  rig.manager->HidePage(ePage::HUD_SCREEN);
  rig.Tick(70);
  EXPECT_FALSE(hud->IsPageActive());
  EXPECT_EQ(rig.Count("OutEnded", ePage::HUD_SCREEN), 1);
}

TEST(PageSystem, TheTransitionPageHoldsTheEventSystemBlockerWhileShown) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN, ePage::TRANSITION_SCREEN}));
  rig.manager->ShowPage(ePage::TRANSITION_SCREEN);
  // Set by the show itself, before any frame has run, and kept after the in transition has ended.
  EXPECT_TRUE(cPageInputBlocker::IsSet());
  rig.SettleTransitions();
  EXPECT_TRUE(cPageInputBlocker::IsSet());
  rig.manager->HidePage(ePage::TRANSITION_SCREEN);
  // Released as the hide starts, not when it ends, so input is let through while the page still
  // plays out.
  EXPECT_FALSE(cPageInputBlocker::IsSet());

  rig.SettleTransitions();
  rig.manager->ShowPage(ePage::TRANSITION_SCREEN);
  rig.manager->ShowPage(ePage::HUD_SCREEN);  // any other page clears it
  EXPECT_FALSE(cPageInputBlocker::IsSet());
}

TEST(PageSystem, UnknownIdsAreReportedByShowAndIsPageActiveOnly) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN}));
  eng::LogCapture log;
  rig.manager->ShowPage(ePage::STORE_SCREEN);
  EXPECT_FALSE(rig.manager->IsPageActive(ePage::STORE_SCREEN));
  rig.manager->HidePage(ePage::STORE_SCREEN);
  // Hiding, the shown count and the animator lookup take an unknown id quietly, answering with
  // nothing, 0 and null. That is why exactly two errors are expected below.
  EXPECT_EQ(rig.manager->GetPageShownCount(ePage::STORE_SCREEN), 0);
  EXPECT_EQ(rig.manager->TryGetPageAnimator(ePage::STORE_SCREEN), nullptr);
  const auto errors = log.Texts(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // Searched for, not compared, so this message may carry more text around it. The one from
  // IsPageActive has to match in full.
  EXPECT_NE(errors[0].find("[ShowPage] Page STORE_SCREEN doesn't exist in the scene!"), std::string::npos);
  EXPECT_EQ(errors[1], "[IsPageActive] Page STORE_SCREEN doesn't exist in the scene!");
  EXPECT_TRUE(rig.reports.empty());
}

TEST(PageSystem, DataErrorsInTheDrawOrderAreLoggedAndSkipped) {
  // Opened before the rig, because the errors are logged while the rig is being built.
  eng::LogCapture log;
  // HUD_SCREEN is listed twice: the first entry registers, the second has to be refused.
  auto order = UiRig::Order({ePage::HUD_SCREEN, ePage::RESULTS_SCREEN, ePage::HUD_SCREEN, ePage::TRANSITION_SCREEN});
  // Put between good entries, so that skipping it must still leave the later ones working.
  order.insert(order.begin() + 1, {ePage::STORE_SCREEN, ""});                                  // missing template
  order.push_back({ePage::NOT_SET, uitest::PageTemplate(ePage::RESULTS_SCREEN)});             // no id
  UiRig rig(order);
  EXPECT_TRUE(log.Contains("UI page prefab not found: STORE_SCREEN", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Page enum on the ResultsPage was not set", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("[RegisterPage] Page HUD_SCREEN is already registered", eng::LogLevel::Error));

  rig.Tick();  // the refused duplicate is gone at the end of the frame
  eng::Transform& holder = rig.ui->GetTransform();
  std::vector<std::string> names;
  for (eng::Transform* child : holder.Children()) names.push_back(child->GetGameObject().Name());
  // Six entries went in and three pages stay, in the order of the list. The entry without a
  // template, the page without an id and the second HUD page leave no object behind.
  EXPECT_EQ(names, (std::vector<std::string>{"HUDPage", "ResultsPage", "TransitionPage"}));
  for (ePage p : {ePage::HUD_SCREEN, ePage::RESULTS_SCREEN, ePage::TRANSITION_SCREEN}) {
    ASSERT_NE(rig.manager->TryGetPage(p), nullptr) << PageName(p);
    EXPECT_FALSE(rig.manager->TryGetPage(p)->IsPageActive());
  }
}

TEST(PageSystem, RunServicesShowAndHideTheHeadsUpAndResultsPages) {
  UiRig rig(UiRig::Order({ePage::HUD_SCREEN, ePage::RESULTS_SCREEN}));
  auto& ui = cRunServices::Get().ui;
  // Both hooks have to be filled once the rig is up. Gameplay asks for pages through them with
  // eRunPage ids, which must reach the matching ePage pages.
  ASSERT_TRUE(ui.showPage && ui.hidePage);
  ui.showPage(eRunPage::RESULTS_SCREEN);
  EXPECT_EQ(rig.Count("InStarted", ePage::RESULTS_SCREEN), 1);
  rig.SettleTransitions();
  ui.hidePage(eRunPage::RESULTS_SCREEN);
  // Shown without waiting for the results page to finish hiding: the two transitions may overlap,
  // and each reports its own start.
  ui.showPage(eRunPage::HUD_SCREEN);
  EXPECT_EQ(rig.Count("OutStarted", ePage::RESULTS_SCREEN), 1);
  EXPECT_EQ(rig.Count("InStarted", ePage::HUD_SCREEN), 1);
}

// ---------------------------------------------------------------- page scripts

struct tTransitionRecorder : eng::Component, IPageTransition {
  // Kept in order of arrival, so the test checks the sequence and not only how often each call
  // came.
  std::vector<std::string> calls;
  void OnTransitionInStarted() override { calls.push_back("InStarted"); }
  void OnTransitionInEnded() override { calls.push_back("InEnded"); }
  void OnTransitionOutStarted() override { calls.push_back("OutStarted"); }
  void OnTransitionOutEnded() override { calls.push_back("OutEnded"); }
};

TEST(PageSystem, PageScriptsHearEveryStartAndEnd) {
  UiRig rig(UiRig::Order({}));
  // A page built in code: root (inactive while it is put together), content, a recorder.
  eng::GameObject* root = rig.world.CreateGameObjectWith<eng::RectTransform>("CodePage", &rig.ui->GetTransform());
  root->SetActive(false);
  eng::GameObject* content = rig.world.CreateGameObjectWith<eng::RectTransform>("Content", &root->GetTransform());
  auto* recorder = content->AddComponent<tTransitionRecorder>();
  auto* page = root->AddComponent<cPage>();
  page->m_Page = ePage::PAUSE_SCREEN;
  page->m_AnimatorController = eng::Assets::Load<eng::AnimatorController>("anim/ui/PageController.json");
  // Activation is what registers the page, under the id in m_Page. The id and the controller have
  // to be in place before it, since a page left at NOT_SET is reported as an error.
  root->SetActive(true);
  ASSERT_EQ(rig.manager->TryGetPage(ePage::PAUSE_SCREEN), page);
  // The root is active but its content is switched off, so the page begins hidden. The recorder
  // sits on that content and must still hear the first "InStarted".
  EXPECT_FALSE(content->ActiveSelf());

  rig.manager->ShowPage(ePage::PAUSE_SCREEN);
  rig.SettleTransitions();
  rig.manager->HidePage(ePage::PAUSE_SCREEN);
  rig.SettleTransitions();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"InStarted", "InEnded", "OutStarted", "OutEnded"}));
}

// ---------------------------------------------------------------- borders

struct BorderCase {
  const char* what;
  float matchHeight;       // the canvas: 0 matches the width, 1 the height
  glm::vec4 insets;        // top, bottom, left, right [px]
  // One factor for each inset, in the same order: 0.5 turns a left inset of 10 into 5, and 2 turns
  // a right inset of 20 into 40.
  glm::vec4 scaling;
  bool banner, bannerTop;
  // In screen pixels: 150 become 150 x 0.8 = 120 canvas units. A closed banner adds nothing, even
  // with a height given.
  int bannerHeight;
  // The top border includes the banner part, so 220 with a topBanner of 120 leaves 100 for the
  // inset.
  float top, topBanner, bottom, left, right;  // expected [canvas units]
};

// Insets are converted with a, banner heights with r. In the bottom banner case the top is 100 x
// 0.5 x 0.8 = 40 and the bottom 50 x 0.8 + 150 x 0.8 = 160: the edge that carries the banner
// ignores its scaling factor, the other edge keeps it.
TEST(PageSystem, BordersConvertInsetsWithTheHolderAndBannersWithTheReference) {
  // Screen 1080 x 2400, reference 1080 x 1920. Matching the width the holder is
  // 2400 units tall (a = 1); matching the height it is 1920 (a = 0.8). r = 0.8.
  const BorderCase cases[] = {
      {"no banner, full scaling", 0, {100, 50, 10, 20}, {1, 1, 1, 1}, false, false, 0, 100, 0, 50, 10, 20},
      {"holder height converts insets", 1, {100, 50, 10, 20}, {1, 1, 1, 1}, false, false, 0, 80, 0, 40, 8, 16},
      {"scaling shares the insets", 0, {100, 50, 10, 20}, {0.5f, 0, 0.5f, 2}, false, false, 0, 50, 0, 0, 5, 40},
      {"top banner: 120 units, inset unscaled", 0, {100, 50, 0, 0}, {0.5f, 0.5f, 1, 1}, true, true, 150, 220, 120, 25, 0, 0},
      {"bottom banner", 1, {100, 50, 0, 0}, {0.5f, 0.5f, 1, 1}, true, false, 150, 40, 0, 160, 0, 0},
      {"closed banner counts nothing", 0, {0, 0, 0, 0}, {1, 1, 1, 1}, false, true, 150, 0, 0, 0, 0, 0},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.what);
    UiRig rig(UiRig::Order({}), {1080, 2400}, c.matchHeight);
    cUIManager& m = *rig.manager;
    m.m_SafeBorderScaling = c.scaling;
    m.OnBannerAdvertOpened(c.banner, c.bannerTop, c.bannerHeight);
    // The borders are read after this second call, which has to count in the banner kept from the
    // first.
    m.SetSafeAreas(c.insets.x, c.insets.y, c.insets.z, c.insets.w);
    EXPECT_FLOAT_EQ(m.m_UIBorderTop, c.top);
    EXPECT_FLOAT_EQ(m.m_UIBorderTop_Banner, c.topBanner);
    EXPECT_FLOAT_EQ(m.m_UIBorderBottom, c.bottom);
    EXPECT_FLOAT_EQ(m.m_UIBorderLeft, c.left);
    EXPECT_FLOAT_EQ(m.m_UIBorderRight, c.right);
  }
}

TEST(PageSystem, TheBannerTheAdvertisingFrontReportsMovesTheBordersUntilTheManagerGoes) {
  // The event is static and outlives the rig below, so the manager has to unsubscribe when it is
  // destroyed, or the last raise would reach a dead object.
  auto& banner = Ventrix::AdFramework::AdvertEvents::BannerAdvertOpened;
  {
    UiRig rig(UiRig::Order({}), {1080, 2400}, 0);
    cUIManager& m = *rig.manager;
    m.SetSafeAreas(100, 50, 0, 0);
    eng::LogCapture log;
    banner.Raise(true, false, 150);  // a bottom banner of 150 px: 120 units
    EXPECT_TRUE(m.m_AdBannerOpen);
    EXPECT_FLOAT_EQ(m.m_UIBorderBottom_Banner, 120);
    EXPECT_FLOAT_EQ(m.m_UIBorderBottom, 50 + 120);
    EXPECT_TRUE(log.Contains("Banner ad was opened"));
    // Closing takes the banner's 120 units off again: the bottom border falls from 170 to the bare
    // inset of 50.
    banner.Raise(false, false, 0);
    EXPECT_FLOAT_EQ(m.m_UIBorderBottom, 50);
    EXPECT_TRUE(log.Contains("Banner ad was closed"));
  }
  // Opened after the manager is gone, so it holds only what the next raise causes.
  eng::LogCapture log;
  banner.Raise(true, true, 90);
  EXPECT_FALSE(log.Contains("Banner ad was")) << "the destroyed manager no longer listens";
}

TEST(PageSystem, AnUnknownScreenHeightGivesZeroBordersNotInfiniteOnes) {
  UiRig rig(UiRig::Order({}));
  cUIManager& m = *rig.manager;
  glm::ivec2 native{1080, 0};  // the quality manager has not read it yet
  // Captured by reference, so the height can change later in the test without setting the hook
  // again.
  cUIManager::s_NativeResolution = [&native] { return native; };
  eng::LogCapture log;
  m.OnBannerAdvertOpened(true, true, 150);
  m.SetSafeAreas(100, 50, 10, 10);
  // The conversion divides by the screen height, so with 0 every border has to stay at 0 until a
  // height is known.
  for (float v : {m.m_UIBorderTop, m.m_UIBorderBottom, m.m_UIBorderLeft, m.m_UIBorderRight}) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(log.Contains("screen height is 0", eng::LogLevel::Error));
  native = {1080, 2400};
  // Neither the banner nor the insets are sent again: the manager must have kept them through the
  // failed try, which gives 220 now.
  m.RecalculateUIBorders();
  EXPECT_FLOAT_EQ(m.m_UIBorderTop, 100 + 120);
}

TEST(PageSystem, AppliedQualityRecalculatesTheBorders) {
  // Declared outside the block, so it outlives the rig and the hook that refers to it.
  glm::ivec2 native{1080, 0};
  {
    UiRig rig(UiRig::Order({}));
    cUIManager& m = *rig.manager;
    cUIManager::s_NativeResolution = [&native] { return native; };
    eng::LogCapture log;
    m.SetSafeAreas(100, 50, 10, 10);
    EXPECT_EQ(m.m_UIBorderTop, 0.0f);
    // The quality manager reads the native resolution while it applies a level.
    native = {1080, 2400};
    // Only the event is raised, so the new borders have to come from the insets kept while the
    // height was 0.
    cQualityManager::QualityApplied().Raise();
    EXPECT_FLOAT_EQ(m.m_UIBorderTop, 100);
    EXPECT_FLOAT_EQ(m.m_UIBorderBottom, 50);
  }
  cQualityManager::QualityApplied().Raise();  // a page system that is gone hears nothing
  // The hook refers to the local resolution and has to be emptied before that goes out of scope.
  cUIManager::s_NativeResolution = nullptr;
}

TEST(PageSystem, SafeAreaChangesFromAnotherThreadApplyOnTheMainThread) {
  UiRig rig(UiRig::Order({}));
  Ventrix::Base::Runtime::PlatformUtils::UpdateSafeArea(80, 0, 0, 0);  // main thread: at once
  EXPECT_FLOAT_EQ(rig.manager->m_UIBorderTop, 80);

  std::thread display([&] { rig.manager->OnSafeAreaChanged({120, 40, 0, 0}); });
  // Joined before the border is read, so an unchanged 80 means the new value was put aside for the
  // main thread, not that the thread was late.
  display.join();
  EXPECT_FLOAT_EQ(rig.manager->m_UIBorderTop, 80) << "not applied off the main thread";
  rig.Tick();  // the main thread's next frame
  EXPECT_FLOAT_EQ(rig.manager->m_UIBorderTop, 120);
  EXPECT_FLOAT_EQ(rig.manager->m_UIBorderBottom, 40);
}

// ---------------------------------------------------------------- registries

struct tSelectable : IUIManagerSelectable {
  // Holds the control named in each cancel call, so a missing, doubled or wrong call shows up in
  // the list.
  std::vector<IUIManagerSelectable*> told;
  void CancellingSelectablePressed(IUIManagerSelectable* s) override { told.push_back(s); }
};

TEST(PageSystem, APressCancelsEveryOtherRegisteredControl) {
  UiRig rig(UiRig::Order({}));
  EXPECT_EQ(IUIManagerSelectableRegistry::Current(), rig.manager);
  tSelectable a, b, c;
  // The first control is registered twice. When it is the one pressed, neither registration may
  // lead to a cancel call on it.
  for (auto* s : {&a, &b, &c, &a}) rig.manager->RegisterSelectable(s);
  rig.manager->DeRegisterSelectable(&c);
  rig.manager->CancelOtherSelectables(&a);
  EXPECT_TRUE(a.told.empty());
  // Told exactly once, with the pressed control as the argument.
  EXPECT_EQ(b.told, std::vector<IUIManagerSelectable*>{&a});
  EXPECT_TRUE(c.told.empty());
}

}  // namespace
