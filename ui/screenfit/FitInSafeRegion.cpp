/*
 * Recomputes the panel's scale and vertical position in LateUpdate from its parent's size, the UI
 * borders and a position remembered from the first run.
 */
#include "ui/screenfit/FitInSafeRegion.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

void cFitInSafeRegion::LateUpdate() {
  auto* rt = dynamic_cast<eng::RectTransform*>(&GetTransform());
  const auto* parent = rt ? dynamic_cast<const eng::RectTransform*>(rt->Parent()) : nullptr;
  if (!parent) return;
  // Taken once, because the code below overwrites the anchored position; reading it again would
  // add the shift anew each frame.
  if (!m_baseTaken) {
    m_basePosition = rt->AnchoredPosition();
    m_baseTaken = true;
  }
  const cUIManager* ui = Main::UIManager.Get();
  const float top = ui ? ui->m_UIBorderTop : 0.0f, bottom = ui ? ui->m_UIBorderBottom : 0.0f;
  const glm::vec2 room = parent->GetRect().size - glm::vec2(2.0f * m_fMargin, top + bottom + 2.0f * m_fMargin);
  const glm::vec2 need = rt->GetRect().size + glm::vec2(0.0f, m_vExtent.x + m_vExtent.y);
  if (!(need.x > 0.0f) || !(need.y > 0.0f) || !(room.x > 0.0f) || !(room.y > 0.0f)) return;
  // The 1 in the list prevents enlarging. With a top border of 100 and none below, the panel moves
  // down 50; an extent of 200 below at scale 0.5 moves it back up 50.
  const float scale = std::min({1.0f, room.x / need.x, room.y / need.y});
  // Centred in the free part: the borders' difference, and the extent's, scaled.
  const float shift = 0.5f * (bottom - top) + 0.5f * scale * (m_vExtent.x - m_vExtent.y);
  const glm::vec2 position = m_basePosition + glm::vec2(0.0f, shift);
  if (rt->LocalScale() != glm::vec3(scale, scale, 1.0f)) rt->SetLocalScale({scale, scale, 1.0f});
  if (rt->AnchoredPosition() != position) rt->SetAnchoredPosition(position);
}

ENG_COMPONENT(cFitInSafeRegion);
