/*
 * OnEnable passes the screen size and the UI manager's top border (0 without a manager) to
 * Applies, and sets the local scale only on a yes.
 */
#include "ui/screenfit/iPhoneXScaler.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

bool ciPhoneXScaler::Applies(glm::ivec2 screen, float uiBorderTop) {
  // 1080 x 2400 gives 2.222 / 1.778 = 1.25, so it is tall; a zero width is never divided by.
  const bool tall = screen.x > 0 && static_cast<float>(screen.y) / static_cast<float>(screen.x) / 1.7777778f > 1.0f;
  return tall || uiBorderTop != 0.0f;
}

void ciPhoneXScaler::OnEnable() {
  const cUIManager* ui = Main::UIManager.Get();
  if (!Applies(eng::Canvas::ScreenSize(), ui ? ui->m_UIBorderTop : 0.0f)) return;
  const bool unset = glm::dot(m_iPhoneScale, m_iPhoneScale) < 1e-10f;
  const glm::vec2 s = unset ? glm::vec2(0.83f) : m_iPhoneScale;
  GetTransform().SetLocalScale({s.x, s.y, 1.0f});
}

ENG_COMPONENT(ciPhoneXScaler);
