/*
 * Keeps one line of text with the time it was shown and paints it on ImGui's foreground list. A
 * new Show replaces the old text and restarts its time; both methods must be given times from the
 * same clock.
 */
#include "engine/gui/GuiToast.h"

#include <algorithm>

#include <imgui.h>

namespace eng {

void GuiToast::Show(std::string text, double now) {
  m_text = std::move(text);
  m_shownAt = now;
}

void GuiToast::Draw(double now) const {
  const double age = now - m_shownAt;
  if (m_text.empty() || age < 0.0 || age > kSeconds) return;
  // Full until the last quarter: with 2 seconds, age 1.5 gives 1, age 1.75 gives 0.5 and age 2
  // gives 0.
  const float alpha = static_cast<float>(std::clamp((kSeconds - age) / (0.25 * kSeconds), 0.0, 1.0));
  const ImGuiViewport* view = ImGui::GetMainViewport();
  ImDrawList* list = ImGui::GetForegroundDrawList();
  // Grows with tall windows only: 1440 px gives 2, anything up to 720 stays at 1.
  const float scale = std::max(1.0f, view->Size.y / 720.0f);
  const float size = ImGui::GetFontSize() * 1.15f * scale;
  const ImVec2 text = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0.0f, m_text.c_str());
  const ImVec2 pad(size * 0.8f, size * 0.45f);
  const ImVec2 centre(view->Pos.x + view->Size.x * 0.5f, view->Pos.y + view->Size.y * 0.82f);
  const ImVec2 a(centre.x - text.x * 0.5f - pad.x, centre.y - text.y * 0.5f - pad.y);
  const ImVec2 b(centre.x + text.x * 0.5f + pad.x, centre.y + text.y * 0.5f + pad.y);
  list->AddRectFilled(a, b, ImGui::GetColorU32(ImVec4(0.05f, 0.08f, 0.2f, 0.85f * alpha)), size);
  list->AddText(ImGui::GetFont(), size, ImVec2(a.x + pad.x, a.y + pad.y), ImGui::GetColorU32(ImVec4(1, 1, 1, alpha)),
                m_text.c_str());
}

}  // namespace eng
