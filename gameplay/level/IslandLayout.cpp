#include "gameplay/level/IslandLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/visual/GameVisuals.h"

ENG_COMPONENT(cIslandLayout);

bool cIslandLayout::ContainsPoint(const glm::vec2& p) const {
  // Even-odd crossing test.
  bool inside = false;
  const size_t n = m_Outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::vec2& a = m_Outline[i];
    const glm::vec2& b = m_Outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void cIslandLayout::OnFieldsLoaded() {
  if (m_Outline.size() < 3)
    eng::Log::Error(GetGameObject().Name() + " (cIslandLayout): the island outline needs at least 3 points, has " +
                    std::to_string(m_Outline.size()));
}

void cIslandLayout::Awake() { cGameVisuals::Created(GetGameObject()); }
