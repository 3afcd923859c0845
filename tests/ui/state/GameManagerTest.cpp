// The app state machine: the pages of each state, the advert step, the title's
// interstitial, the real-time transition, and a title that prepares a level
// without playing it; the pause page's buttons.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/save/SaveDataComponent_Player.h"
#include "foundation/save/SaveDataComponent_Stats.h"
#include "foundation/save/records/SaveDataPlayer.h"
#include "gameplay/run/PrototypeGameManager.h"
#include "engine/core/Log.h"
#include "gameplay/level/CharacterUnit.h"
#include "gameplay/pools/PoolManager.h"
#include "tests/gameplay/ProjectLayers.h"
#include "tests/ui/UiTestRig.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/state/GameManager.h"
#include "engine/render/RenderSystem.h"
#include "ui/menu/TitleScreen.h"
#include "ui/state/AdvertRemovalLink.h"

namespace {

using uitest::UiRig;
using S = cGameManager::eState;
using Run = cPrototypeGameManager::eState;

struct GameRig : UiRig {
  cGameManager* game = nullptr;
  cPrototypeGameManager* run = nullptr;
  cSaveDataStats* stats = nullptr;
  std::vector<std::string> interstitials;  // locations asked for
  // Starts are recorded as "Start:" and the level name, and any other status as "Other:", so a
  // comparison of the whole list also catches events that should not have come.
  std::vector<std::string> progression;

  cPoolManager* pools = nullptr;

  // withPools: a pool manager with one character pool still to fill stands before the
  // state machine, as in the main scene.
  explicit GameRig(bool withPools = false)
      : UiRig(Order({ePage::JOYSTICK_SCREEN, ePage::HUD_SCREEN, ePage::RESULTS_SCREEN, ePage::TITLE_SCREEN,
                     ePage::PAUSE_SCREEN, ePage::TRANSITION_SCREEN})) {
    // The advert hooks are static and outlast a rig, so they are emptied before this rig sets its
    // own.
    cGameManager::m_Adverts = {};
    cButtonActions::Reset();
    stats = world.CreateGameObject("Stats")->AddComponent<cSaveDataComponent_Stats>()->GetSaveData();
    cGameManager::m_Adverts.showInterstitial = [this](const std::string& at) {
      interstitials.push_back(at);
      return false;  // refused: no advert to show
    };
    cRunServices::Get().analytics.progression = [this](eProgressionStatus status, const std::string& name) {
      progression.push_back((status == eProgressionStatus::Start ? "Start:" : "Other:") + name);
    };
    if (withPools) {
      test::LoadProjectLayers();  // the shipped character template's layers
      pools = world.CreateGameObject("Pools")->AddComponent<cPoolManager>();
      auto unit = std::make_shared<cCharacterUnit>();
      unit->m_SaveDataID = "char_pool_test";
      unit->m_CrowdPrefab = eng::Assets::LoadTemplate("templates/characters/Villager.json");
      // This only registers the pool. Its copies are made over the following frames, which is what
      // keeps the game in its loading state.
      pools->CreateAICharacterPool(unit);
    }
    run = world.CreateGameObject("Game")->AddComponent<cPrototypeGameManager>();
    game = world.CreateGameObject("GameManager")->AddComponent<cGameManager>();
    // No tick has run yet, so the caller sees the state machine from its first frame.
    if (withPools) return;
    Tick();  // Start: PLAYING
    SettleTransitions();
  }
  ~GameRig() {
    // The interstitial hook captures this rig, so it must not stay behind in the static after the
    // rig is gone.
    cGameManager::m_Adverts = {};
    // Only the variant with pools loads the project's layers, so only that one has to put the
    // defaults back.
    if (pools) eng::Layers::ResetToDefaults();
  }

  // The completed runs decide whether leaving a page goes through the advert step: 7 are too few
  // and 8 are enough.
  void CompletedRuns(int n) { stats->SetStat(cSaveDataStats::eStats::COMPLETED_RUNS, n, true); }
  // A page that is closing still counts as active, so being up also means not being on its way
  // out. The order matters, as the page is looked up only once it is known to be active.
  bool Up(ePage p) { return manager->IsPageActive(p) && !manager->TryGetPage(p)->IsTransitioningOut(); }
  // Goes straight to the title without the TRANSITION state, then lets the page animations finish
  // so that Up gives a final answer.
  void EnterTitle() {
    game->StartState(S::TITLE_SCREEN);
    SettleTransitions();
  }
};

TEST(GameManager, StartsPlayingWithTheHudAndJoystickAndARun) {
  GameRig rig;
  EXPECT_EQ(Main::GameManager, rig.game);
  EXPECT_EQ(rig.game->GetState(), S::PLAYING);
  EXPECT_TRUE(rig.Up(ePage::HUD_SCREEN));
  EXPECT_TRUE(rig.Up(ePage::JOYSTICK_SCREEN));
  EXPECT_FALSE(rig.Up(ePage::TITLE_SCREEN));
  EXPECT_EQ(rig.run->GetState(), Run::GAMEPLAY);
  // Comparing the whole list proves that the start was reported once and that nothing else was.
  EXPECT_EQ(rig.progression, std::vector<std::string>{"Start:Level_01"});
}

TEST(GameManager, PlayWaitsInLoadingUntilThePoolsAreFull) {
  // A run started on half-built pools would build the rest inside its first frames.
  const eng::LogLevel quiet = eng::Log::StderrLevel();
  eng::Log::SetStderrLevel(eng::LogLevel::Off);  // figures without a level around them say so
  GameRig rig(true);
  // If the pools were already full, the loop below could end without checking a single loading
  // frame.
  ASSERT_FALSE(rig.pools->IsComplete());
  int frames = 0;
  // The limit of 200 frames turns a game that never leaves loading into a failed check instead of
  // an endless loop.
  while (rig.game->GetState() != S::PLAYING && frames < 200) {
    EXPECT_EQ(rig.game->GetState(), S::LOADING) << "frame " << frames;
    // Checked before each tick, so in every frame spent loading the run has neither begun nor been
    // reported.
    EXPECT_NE(rig.run->GetState(), Run::GAMEPLAY) << "frame " << frames;
    EXPECT_TRUE(rig.progression.empty()) << "frame " << frames;
    rig.Tick();
    ++frames;
  }
  // The log level is shared by the whole process, so the saved one is put back before the final
  // checks.
  eng::Log::SetStderrLevel(quiet);
  EXPECT_EQ(rig.game->GetState(), S::PLAYING);
  EXPECT_TRUE(rig.pools->IsComplete());
  // More than one frame of filling: the copies were spread, not made at once.
  EXPECT_GE(frames, cPoolManager::kCharactersPerType / cPoolManager::kCopiesPerFrame);
  EXPECT_EQ(rig.run->GetState(), Run::GAMEPLAY);
  EXPECT_EQ(rig.progression, std::vector<std::string>{"Start:Level_01"});
}

TEST(GameManager, TheTitlePreparesALevelWithoutPlayingItAndPlayStartsThatLevelOnce) {
  GameRig rig;
  // The rig has already played its way into a level, and that start must not be mistaken for one
  // made by the title.
  rig.progression.clear();
  eng::Time::SetTimeScale(0.0f);  // as after a failed level
  rig.EnterTitle();
  EXPECT_TRUE(rig.Up(ePage::TITLE_SCREEN));
  EXPECT_FALSE(rig.Up(ePage::HUD_SCREEN)) << "no heads-up display over the title";
  EXPECT_FALSE(rig.Up(ePage::JOYSTICK_SCREEN));
  EXPECT_EQ(rig.run->GetState(), Run::RESTART);
  // A prepared level is built and waiting in RESTART. Play turns it into GAMEPLAY and clears the
  // flag.
  EXPECT_TRUE(rig.run->IsPrepared());
  // Preparing must leave the clock alone; it is Play that sets time running again.
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(rig.progression.empty()) << "no start is reported for a level nobody plays";

  cButton::RunAction(eButton::TITLE_SCREEN_PLAY, nullptr);
  rig.SettleTransitions();
  EXPECT_EQ(rig.game->GetState(), S::PLAYING);
  EXPECT_EQ(rig.run->GetState(), Run::GAMEPLAY);
  EXPECT_FALSE(rig.run->IsPrepared());
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  // A single entry shows that Play took over the prepared level and did not start it a second
  // time.
  EXPECT_EQ(rig.progression, std::vector<std::string>{"Start:Level_01"});
  EXPECT_FALSE(rig.Up(ePage::TITLE_SCREEN));
  EXPECT_TRUE(rig.Up(ePage::HUD_SCREEN));
}

TEST(GameManager, OnlyTitleEntriesAfterTheFirstAskForTheIdleInterstitial) {
  GameRig rig;
  rig.EnterTitle();
  EXPECT_TRUE(rig.interstitials.empty());
  // The first title entry uses up this flag, and later entries ask for the interstitial because it
  // is gone.
  EXPECT_FALSE(rig.game->m_bTitleScreenfirstTimeThisSession);
  rig.game->StartState(S::PLAYING);
  rig.EnterTitle();
  rig.game->StartState(S::PLAYING);
  rig.EnterTitle();
  // Three entries were made and the first is free, which leaves two requests.
  EXPECT_EQ(rig.interstitials, (std::vector<std::string>{"Title_Idle_Int", "Title_Idle_Int"}));
}

TEST(GameManager, LeavingThroughTheAdvertStepDependsOnCompletedRunsAndAdvertRemoval) {
  struct Case {
    int runs;
    bool noAds;
    // Time still to wait before another interstitial may be shown. Above 0 it skips the advert
    // step, even with enough completed runs.
    float blockTime;
    bool advertStep;
  };
  // In turn: one run short, just enough runs, plenty of runs but adverts removed, and enough runs
  // while an advert is still blocked. Only the second goes through the advert step.
  const Case cases[] = {{7, false, 0.0f, false}, {8, false, 0.0f, true}, {30, true, 0.0f, false}, {8, false, 12.0f, false}};
  for (const Case& c : cases) {
    GameRig rig;
    rig.CompletedRuns(c.runs);
    // The hooks refer to the current row. They go no further than this pass, because the rig's
    // destructor empties them at its end.
    cGameManager::m_Adverts.noAdsOwned = [&] { return c.noAds; };
    cGameManager::m_Adverts.interstitialBlockTime = [&] { return c.blockTime; };
    // The first argument names the place the player is leaving, and it is passed on as the
    // location of the interstitial.
    rig.game->StartStateAfterAds("Settings", S::TITLE_SCREEN);
    SCOPED_TRACE(c.runs);
    if (!c.advertStep) {
      EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN) << "the title at once";
      EXPECT_TRUE(rig.interstitials.empty());
      EXPECT_FALSE(rig.game->HasShownAds());
      continue;
    }
    // No offer page in this build and no interstitial left to pace: the
    // interstitial is asked for, refused, and the title follows the next frame.
    EXPECT_EQ(rig.interstitials, std::vector<std::string>{"Settings"});
    EXPECT_EQ(rig.game->GetState(), S::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
    EXPECT_TRUE(rig.game->HasShownAds());
    // The refused advert is never active, so one frame is enough to move on to the title.
    rig.Tick();
    EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  }
}

TEST(GameManager, AnAdvertStillShowingHoldsTheFollowOnState) {
  GameRig rig;
  rig.CompletedRuns(8);
  bool showing = true;
  // Returning true means that an advert was accepted, and from then on isActive decides how long
  // the state is held.
  cGameManager::m_Adverts.showInterstitial = [](const std::string&) { return true; };
  cGameManager::m_Adverts.isActive = [&] { return showing; };
  rig.game->StartStateAfterAds("CharacterSelectLeave", S::TITLE_SCREEN);
  // Many frames are run to show that the wait depends on the advert closing and not on a timer.
  rig.Tick(30);
  EXPECT_EQ(rig.game->GetState(), S::ADS_SHOW_INTERSTITIAL_THEN_CARRY_ON);
  showing = false;
  rig.Tick();
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
}

TEST(GameManager, ATransitionWhileTimeIsStoppedEndsAfterOneSecondOfRealTime) {
  GameRig rig;
  // With the time scale at 0 scaled time stands still, so a transition measured with it would
  // never end.
  eng::Time::SetTimeScale(0.0f);
  rig.game->TransitionToState(S::TITLE_SCREEN);
  EXPECT_EQ(rig.game->GetState(), S::TRANSITION);
  EXPECT_TRUE(rig.Up(ePage::TRANSITION_SCREEN) || rig.manager->IsPageActive(ePage::TRANSITION_SCREEN));
  // 59 frames make 0.983 s and two more make 1.017 s. Going one frame past the full second keeps
  // the check clear of rounding in the summed frame times.
  rig.Tick(59, 1.0f / 60.0f);
  EXPECT_EQ(rig.game->GetState(), S::TRANSITION) << "0.98 s";
  rig.Tick(2, 1.0f / 60.0f);
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  // The state the transition left is remembered, and it is still there after the transition is
  // over.
  EXPECT_EQ(rig.game->m_TransitionFromState, S::PLAYING);
  rig.SettleTransitions();
  EXPECT_FALSE(rig.manager->IsPageActive(ePage::TRANSITION_SCREEN));
  EXPECT_TRUE(rig.Up(ePage::TITLE_SCREEN));
}

TEST(GameManager, PauseContinueResumesTheSameAttemptNotAsExtraTime) {
  GameRig rig;
  // Emptied so that a start reported on resuming would show up in the check at the end.
  rig.progression.clear();
  cButton::RunAction(eButton::GAMEPLAY_PAUSE, nullptr);
  rig.SettleTransitions();
  EXPECT_TRUE(rig.Up(ePage::PAUSE_SCREEN));
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  cButton::RunAction(eButton::PAUSE_CONTINUE, nullptr);
  rig.SettleTransitions();
  EXPECT_FALSE(rig.manager->IsPageActive(ePage::PAUSE_SCREEN));
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "the heads-up display counts 3-2-1 first";
  rig.Tick(190);  // 3 s of real time
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_EQ(rig.run->GetState(), Run::GAMEPLAY);
  // Resuming from a pause and carrying on with extra time are different ways back into a run, and
  // only the second may set this flag.
  EXPECT_FALSE(rig.run->IsExtraTime());
  EXPECT_TRUE(rig.progression.empty()) << "no new start, no _ExtraTime start";
  EXPECT_EQ(rig.game->GetState(), S::PLAYING);
}

TEST(GameManager, PauseQuitLeavesThroughTheTransitionToTheTitle) {
  GameRig rig;
  cButton::RunAction(eButton::GAMEPLAY_PAUSE, nullptr);
  rig.SettleTransitions();
  cButton::RunAction(eButton::PAUSE_QUIT, nullptr);
  EXPECT_EQ(rig.game->GetState(), S::TRANSITION);
  // Pausing has stopped the clock, so the transition has to finish on real time. 90 frames leave
  // room beyond its one second.
  rig.Tick(90);
  rig.SettleTransitions();
  EXPECT_EQ(rig.game->GetState(), S::TITLE_SCREEN);
  EXPECT_FALSE(rig.manager->IsPageActive(ePage::PAUSE_SCREEN));
  EXPECT_TRUE(rig.Up(ePage::TITLE_SCREEN));
}

TEST(GameManager, ThePopupManagerHoldsAndGivesBackTheState) {
  GameRig rig;
  // The link is how code that does not know the game manager reaches its state. It has to be
  // connected first, as the calls below go through it.
  ASSERT_TRUE(cAppStateLink::HasStateMachine());
  // The link carries the state as a plain int, so the enum is cast on the way in and again for the
  // comparison.
  cAppStateLink::SetState(static_cast<int>(S::SHOWING_POPUP));
  EXPECT_EQ(rig.game->GetState(), S::SHOWING_POPUP);
  EXPECT_EQ(cAppStateLink::GetState(), static_cast<int>(S::SHOWING_POPUP));
}

}  // namespace

namespace {

TEST(FreeCoinsManager, ThresholdsStartAtTheFirstAndFollowWatchedVideos) {
  // This test does without UiRig, so it clears the shared statics itself.
  uitest::ResetStatics();
  eng::World world;
  auto* player = world.CreateGameObject("SaveData")->AddComponent<cSaveDataComponent_Player>()->GetSaveData();
  auto* coins = world.CreateGameObject("FreeCoins")->AddComponent<cFreeCoinsManager>();
  world.Tick(1.0f / 60.0f);  // Start: no tuning asset, the component's own values
  EXPECT_EQ(Main::FreeCoinsManager, coins);
  EXPECT_EQ(player->GetFreeCoinsThreshold(), 8) << "a record never set takes the first threshold";
  struct Step { bool video; int threshold; };
  // A watched video moves on to the next threshold and wraps round at the end, so 8 becomes 3 and
  // then 8 again. Without a video the 8 stays, and the last video brings it back to 3.
  const Step steps[] = {{true, 3}, {true, 8}, {false, 8}, {true, 3}};
  for (const Step& s : steps) {
    coins->CalculateThreshold(s.video);
    EXPECT_EQ(player->GetFreeCoinsThreshold(), s.threshold);
  }
  EXPECT_FALSE(coins->CanShowFreeCoins());
  // The threshold stands at 3 here, and reaching it is enough: three counted games open the offer.
  for (int i = 0; i < 3; ++i) player->IncreaseFreeCoinsGameCount();
  EXPECT_TRUE(coins->CanShowFreeCoins());
}

}  // namespace

namespace {

TEST(GameManager, SwitchesTheRenderDebugViewOffWhenItIsCreated) {
  uitest::ResetStatics();
  eng::RenderSystem render;
  eng::World world;
  world.AddSystem(&render);
  render.GetRenderer().settings.wireframe = true;
  // Confirms that the wireframe can be seen beforehand; without that the final check would prove
  // nothing.
  EXPECT_TRUE(render.GetRenderer().settings.WireframeShown());
  world.CreateGameObject("GameManager")->AddComponent<cGameManager>();
  // The display switch goes off as soon as the component is added, with no tick needed, and that
  // alone hides the wireframe.
  EXPECT_FALSE(render.GetRenderer().settings.runtimeDebugDisplay);
  EXPECT_FALSE(render.GetRenderer().settings.WireframeShown());
  world.RemoveSystem(&render);
}

// A purchase's page closing refreshes the title: its remove-adverts button goes once
// advert removal is owned, even when nothing announced the change.
TEST(GameManager, ThePurchasePagesCloseRefreshesTheTitle) {
  GameRig rig;
  bool owned = false;
  // The hook reads a local variable by reference, so the Reset at the end has to come before that
  // variable goes out of scope.
  cAdvertRemovalLink::owned = [&owned] { return owned; };
  rig.EnterTitle();
  cTitleScreen* title = Main::TitleScreen.Get();
  ASSERT_NE(title, nullptr);
  eng::GameObject* holder = title->m_NoAdsHolder.Get();
  ASSERT_NE(holder, nullptr);
  // The starting state matters: the button must be visible before its removal can be shown.
  EXPECT_TRUE(holder->ActiveSelf());
  // Changing the value raises no event, so the title can learn of it only by asking again when a
  // page closes.
  owned = true;
  cAppStateLink::PageTransitionOutEnded.Raise(ePage::SETTINGS_SCREEN);
  EXPECT_TRUE(holder->ActiveSelf()) << "another page's close changes nothing";
  cAppStateLink::PageTransitionOutEnded.Raise(ePage::PURCHASE_IN_PROGRESS_SCREEN);
  EXPECT_FALSE(holder->ActiveSelf());
  cAdvertRemovalLink::Reset();
}

}  // namespace
