/*
 * Queues alert dialogs under a mutex and shows the front one as a modal. Draw works on a copy of
 * the front, so the lock is not held while widgets are built. A press then goes to Answer, which
 * pops the dialog and runs its call-back.
 */
#include "engine/gui/GuiAlertPresenter.h"

#include <imgui.h>

#include <string>

namespace eng {

void GuiAlertPresenter::Present(NativeAlertDialog dialog) {
  std::lock_guard lock(m_mutex);
  m_queue.push_back(std::move(dialog));
}

size_t GuiAlertPresenter::Waiting() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size();
}

std::optional<NativeAlertDialog> GuiAlertPresenter::Front() const {
  std::lock_guard lock(m_mutex);
  if (m_queue.empty()) return std::nullopt;
  return m_queue.front();
}

// Checks the answer before popping, so a refused one leaves the dialog at the front. With two
// buttons, 0 and 1 are accepted and 2 is refused.
bool GuiAlertPresenter::Answer(int buttonIndex) {
  NativeAlertDialog dialog;
  {
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) return false;
    const NativeAlertDialog& front = m_queue.front();
    const bool cancel = buttonIndex < 0;
    if (cancel && !front.cancelable) return false;
    if (!cancel && buttonIndex >= static_cast<int>(front.buttons.size())) return false;
    dialog = std::move(m_queue.front());
    m_queue.pop_front();
  }
  // Outside the lock: the call-backs may queue the next alert.
  if (buttonIndex < 0) {
    if (dialog.onCancel) dialog.onCancel();
  } else if (const auto& onClick = dialog.buttons[static_cast<size_t>(buttonIndex)].onClick) {
    onClick();
  }
  return true;
}

bool GuiAlertPresenter::Draw() {
  const std::optional<NativeAlertDialog> dialog = Front();
  if (!dialog) return false;
  // Ids carry the title so a new dialog opens a new modal.
  const std::string id = (dialog->title.empty() ? std::string("Alert") : dialog->title) + "##native-alert";
  // Opened once and then left alone; the part after "##" counts for the id but is not displayed.
  if (!ImGui::IsPopupOpen(id.c_str())) ImGui::OpenPopup(id.c_str());
  const ImGuiViewport* view = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(view->Pos.x + view->Size.x * 0.5f, view->Pos.y + view->Size.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  // A height of 0 lets ImGui fit the window to its content.
  ImGui::SetNextWindowSize(ImVec2(view->Size.x * 0.8f, 0.0f), ImGuiCond_Always);
  // -2 means no answer this frame, since -1 is cancel and 0 upwards are buttons.
  int answer = -2;
  if (ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize)) {
    ImGui::TextWrapped("%s", dialog->message.c_str());
    ImGui::Spacing();
    for (size_t i = 0; i < dialog->buttons.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(dialog->buttons[i].text.c_str())) answer = static_cast<int>(i);
    }
    if (dialog->cancelable && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) answer = -1;
    if (answer != -2) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
  // Runs after EndPopup, so the dialog's call-backs never execute inside the open popup.
  if (answer != -2) Answer(answer);
  return true;
}

}  // namespace eng
