// The input manager takes part in the page system's cancelling of presses: a UI
// press cancels game presses, and a game press cancels UI presses.

#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/input/InputManager.h"
#include "gameplay/input/UIManagerSelectable.h"
#include "tests/gameplay/input/InputTestRig.h"

namespace {

using inputtest::InputRig;
using inputtest::RecordingReceiver;
using Strings = std::vector<std::string>;

// Stands in for the UI manager's set of selectables.
struct FakeRegistry : IUIManagerSelectableRegistry {
  std::vector<IUIManagerSelectable*> selectables;
  std::vector<IUIManagerSelectable*> sparedByCancels;
  void RegisterSelectable(IUIManagerSelectable* s) override { selectables.push_back(s); }
  void DeRegisterSelectable(IUIManagerSelectable* s) override { std::erase(selectables, s); }
  void CancelOtherSelectables(IUIManagerSelectable* pressed) override {
    sparedByCancels.push_back(pressed);
    for (IUIManagerSelectable* s : std::vector<IUIManagerSelectable*>(selectables))
      if (s != pressed) s->CancellingSelectablePressed(pressed);
  }
  bool Has(IUIManagerSelectable* s) const { return std::find(selectables.begin(), selectables.end(), s) != selectables.end(); }
};

// A UI control of the page system.
struct FakeButton : IUIManagerSelectable {
  int cancelled = 0;
  void CancellingSelectablePressed(IUIManagerSelectable*) override { ++cancelled; }
};

struct CancelRig : InputRig {
  FakeRegistry registry;
  FakeButton button;
  RecordingReceiver receiver;
  CancelRig() {
    IUIManagerSelectableRegistry::SetCurrent(&registry);
    registry.RegisterSelectable(&button);
    receiver.touchCancelsUI = true;
    input->RegisterInputReceiver(&receiver, true);
    Frame();
  }
  ~CancelRig() { IUIManagerSelectableRegistry::SetCurrent(nullptr); }
};

TEST(UICancelling, APressOnAControlCancelsTheGamePress) {
  CancelRig rig;
  ASSERT_TRUE(rig.registry.Has(rig.input));
  rig.Down(1, {500, 600});
  rig.Move(1, {520, 600});
  rig.registry.CancelOtherSelectables(&rig.button);  // the button was pressed by another finger
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (500,600)", "stay 0 (520,600)", "cancel 0 (520,600)"}));
  rig.Move(1, {540, 600});
  EXPECT_TRUE(rig.receiver.Take().empty());

  // A receiver that does not ask for it keeps its press.
  rig.receiver.uiCancelsTouch = false;
  rig.Down(2, {500, 700});
  rig.registry.CancelOtherSelectables(&rig.button);
  EXPECT_TRUE(rig.input->IsPressed());
}

TEST(UICancelling, AGamePressCancelsTheControlsButNotItself) {
  CancelRig rig;
  rig.Down(1, {500, 600});
  EXPECT_EQ(rig.button.cancelled, 1);
  ASSERT_EQ(rig.registry.sparedByCancels.size(), 1u);
  EXPECT_EQ(rig.registry.sparedByCancels[0], rig.input);
  EXPECT_TRUE(rig.input->IsPressed());
  EXPECT_EQ(rig.receiver.Take(), (Strings{"down 0 (500,600)"}));

  rig.Up(1, {500, 600});
  rig.receiver.touchCancelsUI = false;
  rig.Down(1, {500, 600});
  EXPECT_EQ(rig.button.cancelled, 1);
}

TEST(UICancelling, RegistrationFollowsTheRegistryThatComesUpLaterOrGoesAway) {
  InputRig rig;  // no registry yet
  FakeRegistry late;
  IUIManagerSelectableRegistry::SetCurrent(&late);
  EXPECT_FALSE(late.Has(rig.input));
  rig.Frame();
  EXPECT_TRUE(late.Has(rig.input));
  rig.Frame();
  EXPECT_EQ(late.selectables.size(), 1u);  // once
  rig.input->SetEnabled(false);
  EXPECT_FALSE(late.Has(rig.input));
  rig.input->SetEnabled(true);
  EXPECT_TRUE(late.Has(rig.input));
  IUIManagerSelectableRegistry::SetCurrent(nullptr);
  rig.Frame();
  rig.input->SetEnabled(false);  // nothing to withdraw from
  EXPECT_TRUE(late.Has(rig.input));
}

}  // namespace
