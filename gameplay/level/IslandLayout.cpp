/*
 * Validates a level's island data when its fields are loaded, answers point-in-outline queries on
 * it and, on Awake, passes the owning object to the game visuals. Bad data raises an AssetError
 * whose text names the field.
 */
#include "gameplay/level/IslandLayout.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/visual/GameVisuals.h"

ENG_COMPONENT(cIslandLayout);

bool cIslandLayout::ContainsPoint(const glm::vec2& p) const {
  // Even-odd crossing test.
  bool inside = false;
  const size_t n = m_Outline.size();
  // j trails i, so the first edge joins the last point to the first; an empty outline skips the
  // loop and gives false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::vec2& a = m_Outline[i];
    const glm::vec2& b = m_Outline[j];
    // An end exactly at p.y counts as below, so horizontal edges are skipped before the division.
    // In a square from (0,0) to (4,4), p = (1,2) has only the edge at x = 4 to its right: one
    // flip, inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void cIslandLayout::OnFieldsLoaded() {
  if (m_Outline.size() < 3)
    throw eng::AssetError("m_Outline: the island outline needs at least 3 points, has " + std::to_string(m_Outline.size()));
  // Points far out would make the navigation mesh and the drawn island enormous.
  auto check = [](const std::vector<glm::vec2>& outline, const std::string& field) {
    // The negated <= also refuses NaN, which a plain > would let through.
    for (const glm::vec2& p : outline)
      if (!(std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate))
        throw eng::AssetError(field + ": a point lies beyond " + std::to_string(static_cast<int>(kMaxCoordinate)) + " m");
  };
  check(m_Outline, "m_Outline");
  for (size_t i = 0; i < m_HeightPatches.size(); ++i) {
    check(m_HeightPatches[i].m_Outline, "m_HeightPatches[" + std::to_string(i) + "].m_Outline");
    if (!(std::abs(m_HeightPatches[i].m_Height) <= kMaxCoordinate))
      throw eng::AssetError("m_HeightPatches[" + std::to_string(i) + "].m_Height is out of range");
  }
  if (!(std::abs(m_GroundHeight) <= kMaxCoordinate && m_CliffDepth >= 0.0f && m_CliffDepth <= kMaxCoordinate &&
        m_CornerRounding >= 0.0f && m_CornerRounding <= kMaxCoordinate))
    throw eng::AssetError("m_GroundHeight, m_CliffDepth or m_CornerRounding is out of range");
}

void cIslandLayout::Awake() { cGameVisuals::Created(GetGameObject()); }
