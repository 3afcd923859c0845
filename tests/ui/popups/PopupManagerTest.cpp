// Pop-ups (one slot, queue, priority stack, the app state held while shown) and
// the back key (the last listener that takes it).

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/ui/UiTestRig.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/UIBackButtonManager.h"
#include "tests/support/Globals.h"

namespace {

using P = cPopupManager::ePopup;
using uitest::UiRig;

// Puts a pop-up manager on top of the page rig and, further down, a back key manager in a small
// world of its own. The pop-up tests call show and hide directly and read the slot, the queue, the
// page behind the pop-up and the app state number. The back key tests inject a key, run one frame
// and count who was asked. The app state hooks and the back key event are static, so they are
// reset or cleared around the tests.
struct PopupRig : UiRig {
  cPopupManager* popups = nullptr;
  PopupRig() : UiRig(Order({ePage::NO_ADVERTS_SCREEN, ePage::ALLOW_NOTIFICATIONS_SCREEN})) {
    popups = world.CreateGameObject("Popups")->AddComponent<cPopupManager>();
  }
  // A page that is playing out still counts as active, so being active isn't enough: it must not
  // be on its way out either.
  bool PageUp(ePage p) { return manager->TryGetPage(p)->IsPageActive() && !manager->TryGetPage(p)->IsTransitioningOut(); }
};

TEST(Popups, OneSlotTheSamePopupTwiceIsRefused) {
  PopupRig rig;
  EXPECT_EQ(Main::PopupManager, rig.popups);
  // The first flag lets the pop-up wait in the queue when the slot is busy, the second lets it
  // interrupt the one shown.
  EXPECT_TRUE(rig.popups->TryShowPopup(P::NO_AD_POPUP, false, false));
  EXPECT_TRUE(rig.PageUp(ePage::NO_ADVERTS_SCREEN));
  // Even with both flags set a pop-up neither interrupts itself nor queues behind itself, which
  // the empty queue below confirms.
  EXPECT_FALSE(rig.popups->TryShowPopup(P::NO_AD_POPUP, true, true));
  EXPECT_FALSE(rig.popups->TryShowPopup(P::OFFER_WALL_GEMS, false, false));  // busy, not queued
  EXPECT_TRUE(rig.popups->m_PopupQueue.empty());
  EXPECT_TRUE(rig.popups->IsPopupShown(P::NO_AD_POPUP));
}

TEST(Popups, TheAppStateReadsShowingPopupWhileShownAndComesBackAfter) {
  PopupRig rig;
  rig.appState = 8;  // TITLE_SCREEN
  rig.popups->TryShowPopup(P::OFFER_WALL_GEMS, false, false);  // a pop-up without a page
  EXPECT_EQ(rig.appState, cAppStateLink::SHOWING_POPUP);
  // Hiding writes back the state remembered at the show, here 8.
  rig.popups->HidePopup(P::OFFER_WALL_GEMS, false);
  EXPECT_EQ(rig.appState, 8);
  EXPECT_FALSE(rig.popups->IsAnyPopupShown());
}

TEST(Popups, QueuedPopupsWaitForAHideWithQueueProcessing) {
  PopupRig rig;
  rig.popups->TryShowPopup(P::NO_AD_POPUP, false, false);
  // The result says whether the pop-up is shown now, so one that was queued gives false as well.
  EXPECT_FALSE(rig.popups->TryShowPopup(P::ALLOW_NOTIFICATIONS_SCREEN, true, false));
  rig.popups->HidePopup(P::NO_AD_POPUP, false);
  EXPECT_FALSE(rig.popups->IsAnyPopupShown()) << "a hide without processing leaves the queue waiting";
  // The slot is free, so this one shows at once and goes ahead of the pop-up still waiting.
  rig.popups->TryShowPopup(P::NO_AD_POPUP, false, false);
  rig.popups->HidePopup(P::NO_AD_POPUP, true);
  EXPECT_TRUE(rig.popups->IsPopupShown(P::ALLOW_NOTIFICATIONS_SCREEN));
  EXPECT_TRUE(rig.PageUp(ePage::ALLOW_NOTIFICATIONS_SCREEN));
}

TEST(Popups, APriorityPopupInterruptsAndTheInterruptedOneComesBackBeforeQueuedOnes) {
  PopupRig rig;
  rig.appState = 10;  // PLAYING
  rig.popups->TryShowPopup(P::ALLOW_NOTIFICATIONS_SCREEN, false, false);
  EXPECT_FALSE(rig.popups->TryShowPopup(P::OFFER_WALL_GEMS, true, false));  // queued
  EXPECT_TRUE(rig.popups->TryShowPopup(P::NO_AD_POPUP, true, true));
  EXPECT_TRUE(rig.popups->IsPopupShown(P::NO_AD_POPUP));
  EXPECT_TRUE(rig.manager->TryGetPage(ePage::ALLOW_NOTIFICATIONS_SCREEN)->IsTransitioningOut());
  // One pop-up took over from another, so the state already read SHOWING_POPUP. That value must
  // not replace the remembered 10, or the last hide would leave the app stuck in it.
  EXPECT_EQ(rig.appState, cAppStateLink::SHOWING_POPUP);

  rig.popups->HidePopup(P::NO_AD_POPUP, true);
  EXPECT_TRUE(rig.popups->IsPopupShown(P::ALLOW_NOTIFICATIONS_SCREEN)) << "interrupted first";
  rig.popups->HidePopup(P::ALLOW_NOTIFICATIONS_SCREEN, true);
  EXPECT_TRUE(rig.popups->IsPopupShown(P::OFFER_WALL_GEMS)) << "then the queue";
  rig.popups->HidePopup(P::OFFER_WALL_GEMS, true);
  EXPECT_FALSE(rig.popups->IsAnyPopupShown());
  EXPECT_EQ(rig.appState, 10);
}

// A stray hide (of a pop-up that is not shown) used to write the remembered
// state back over whatever the app had moved on to, and to take a waiting
// pop-up out of the queue while the slot was busy, losing it.
TEST(Popups, HidingAPopupThatIsNotShownWritesNoStaleStateAndLosesNothing) {
  PopupRig rig;
  rig.appState = 8;
  rig.popups->TryShowPopup(P::NO_AD_POPUP, false, false);
  rig.popups->TryShowPopup(P::OFFER_WALL_GEMS, true, false);
  // Differs from the remembered 8, so a wrong write-back would be seen.
  rig.appState = 12;  // the app moved on (STORE) while the pop-up shows
  eng::LogCapture log;
  rig.popups->HidePopup(P::ALLOW_NOTIFICATIONS_SCREEN, true);
  EXPECT_TRUE(log.Contains("Trying to hide popup ALLOW_NOTIFICATIONS_SCREEN, but it's not being shown!",
                           eng::LogLevel::Error));
  EXPECT_EQ(rig.appState, 12);
  EXPECT_TRUE(rig.popups->IsPopupShown(P::NO_AD_POPUP));
  // The stray hide asked for queue processing, but the slot is still taken, so the waiting pop-up
  // has to stay where it is.
  ASSERT_EQ(rig.popups->m_PopupQueue.size(), 1u);

  rig.popups->HidePopup(P::NO_AD_POPUP, true);
  EXPECT_TRUE(rig.popups->IsPopupShown(P::OFFER_WALL_GEMS));
}

TEST(Popups, WithoutAnAppStateMachineThePopupsStillWork) {
  PopupRig rig;
  // With both hooks empty the manager has to test them before each use and simply leave the state
  // alone.
  cAppStateLink::GetState = nullptr;
  cAppStateLink::SetState = nullptr;
  EXPECT_TRUE(rig.popups->TryShowPopup(P::NO_AD_POPUP, false, false));
  rig.popups->HidePopup(P::NO_AD_POPUP, true);
  EXPECT_FALSE(rig.popups->IsAnyPopupShown());
}

// ---------------------------------------------------------------- back key

struct tListener : eng::Component, Quorvin::UI::IUIBackButtonListener {
  // The answer to a press: true takes the key, false passes it on to the listener registered
  // before.
  bool accept = true;
  int calls = 0;
  // Does nothing, since BackRig registers the listeners itself and so fixes their order.
  void RegisterBackButton() override {}
  void DeregisterBackButton() override {}
  bool BackButtonPressed() override {
    ++calls;
    return accept;
  }
};

struct BackRig {
  eng::World world;
  cUIBackButtonManager* back = nullptr;
  int raised = 0;
  BackRig() {
    uitest::ResetStatics();
    test::ResetGlobals();
    // The event is static, so subscribers left by an earlier test would be called here too.
    cUIBackButtonManager::OnBackButtonPressed.Clear();
    back = world.CreateGameObject("Back")->AddComponent<cUIBackButtonManager>();
    cUIBackButtonManager::OnBackButtonPressed.Subscribe([this] { ++raised; });
  }
  // The subscriber holds a pointer to this rig and has to go with it, or a later raise would count
  // into a dead object.
  ~BackRig() { cUIBackButtonManager::OnBackButtonPressed.Clear(); }
  tListener* Listener(bool accept) {
    auto* l = world.CreateGameObject("L")->AddComponent<tListener>();
    l->accept = accept;
    back->RegisterBackButton(l);
    return l;
  }
  // The order matters: the injected key becomes readable when the input frame begins, and the
  // manager looks for it during the tick.
  void PressBack() {
    eng::Input::InjectBack();
    eng::Input::BeginFrame();
    world.Tick(1.0f / 60.0f);
  }
};

TEST(BackKey, TheLastListenerThatAcceptsTakesTheKey) {
  BackRig rig;
  EXPECT_EQ(Main::BackButtonManager, rig.back);
  tListener* x = rig.Listener(true);
  tListener* y = rig.Listener(true);
  rig.PressBack();
  EXPECT_EQ(y->calls, 1);
  EXPECT_EQ(x->calls, 0);
  EXPECT_EQ(rig.raised, 1);

  y->accept = false;  // declines: the key goes on down
  rig.PressBack();
  EXPECT_EQ(y->calls, 2);
  EXPECT_EQ(x->calls, 1);

  rig.back->DeRegisterBackButton(x);
  rig.world.DestroyImmediate(&y->GetGameObject());  // gone without deregistering: skipped
  rig.PressBack();
  EXPECT_EQ(x->calls, 1);
  // Raised once for each press, however many listeners were asked: one, then two, then none.
  EXPECT_EQ(rig.raised, 3);

  // A new input frame without an injected key ends the last press, so this tick must not count it
  // again.
  eng::Input::BeginFrame();
  rig.world.Tick(1.0f / 60.0f);  // no key this frame
  EXPECT_EQ(rig.raised, 3);
}

TEST(BackKey, WithNoListenerTheEventIsStillRaised) {
  BackRig rig;
  rig.PressBack();
  EXPECT_EQ(rig.raised, 1);
}

}  // namespace
