/*
 * Checks a presenter that queues alert dialogs and hands each answer to the front dialog's own
 * callback. One test queues from a second thread and answers by index without drawing; the other
 * draws inside ImGui frames and presses nothing. Both read a string vector that the callbacks
 * append to.
 */
#include "engine/gui/GuiAlertPresenter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <thread>
#include <vector>

namespace {

eng::NativeAlertDialog Dialog(const std::string& title, std::vector<std::string>* pressed, bool cancelable = false) {
  eng::NativeAlertDialog d;
  d.title = title;
  d.message = "message of " + title;
  d.cancelable = cancelable;
  // The list is still empty on the first pass, so No becomes the negative button at index 0 and
  // Yes the positive one at index 1.
  for (const char* b : {"No", "Yes"})
    d.buttons.push_back({d.buttons.empty() ? eng::NativeAlertDialog::kNegative : eng::NativeAlertDialog::kPositive, b,
                         [pressed, title, b] { pressed->push_back(title + ":" + b); }});
  d.onCancel = [pressed, title] { pressed->push_back(title + ":cancel"); };
  return d;
}

TEST(GuiAlertPresenter, DialogsFromAnotherThreadAreAnsweredInOrderByTheirOwnCallBacks) {
  eng::GuiAlertPresenter p;
  std::vector<std::string> pressed;
  std::thread ui([&] {
    p.Present(Dialog("update", &pressed));
    p.Present(Dialog("rate", &pressed, true));
  });
  ui.join();
  ASSERT_EQ(p.Waiting(), 2u);
  EXPECT_EQ(p.Front()->title, "update");
  EXPECT_FALSE(p.Answer(-1));  // not cancelable
  EXPECT_FALSE(p.Answer(2));   // no such button
  EXPECT_TRUE(p.Answer(1));
  EXPECT_TRUE(p.Answer(-1));
  // Both dialogs are answered by now, so even index 0 is refused.
  EXPECT_FALSE(p.Answer(0));
  EXPECT_EQ(pressed, (std::vector<std::string>{"update:Yes", "rate:cancel"}));
}

TEST(GuiAlertPresenter, DrawsTheFirstDialogAsAModal) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(1080, 1920);
  io.IniFilename = nullptr;
  unsigned char* pixels;
  int w, h;
  // Fetching the pixels builds the font atlas that NewFrame needs, as no renderer backend runs
  // here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  eng::GuiAlertPresenter p;
  std::vector<std::string> pressed;
  ImGui::NewFrame();
  EXPECT_FALSE(p.Draw());
  ImGui::Render();
  p.Present(Dialog("update", &pressed));
  for (int frame = 0; frame < 2; ++frame) {
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    EXPECT_TRUE(p.Draw());
    // ImGui shows only the text before ## but takes the popup's ID from the whole string.
    EXPECT_TRUE(ImGui::IsPopupOpen("update##native-alert"));
    ImGui::Render();
  }
  EXPECT_TRUE(pressed.empty());  // nobody pressed anything
  ImGui::DestroyContext();
}

}  // namespace
