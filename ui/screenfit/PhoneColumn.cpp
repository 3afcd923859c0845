/*
 * Computes the column width once for both users: the scaler turns it into a canvas scale, and the
 * fitter into anchors for a page's content.
 */
#include "ui/screenfit/PhoneColumn.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

// At 9:16 a 1920 x 1080 window gives 607.5, while a 1080 x 2340 one keeps its full 1080.
float cPhoneColumnScaler::ColumnWidth(glm::vec2 size, float maxAspect) {
  if (!(maxAspect > 0.0f)) return size.x;
  return std::min(size.x, size.y * maxAspect);
}

float cPhoneColumnScaler::ComputeScaleFactor(glm::vec2 screen) const {
  if (Mode() == eng::ScaleMode::ConstantPixelSize) return eng::CanvasScaler::ComputeScaleFactor(screen);
  return ScaleWithScreenSize({ColumnWidth(screen, m_fMaxAspect), screen.y});
}

void cPhoneColumnFitter::Fit(const eng::RectTransform& holder, eng::RectTransform& content, float maxAspect) {
  const glm::vec2 size = holder.GetRect().size;
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  const float column = cPhoneColumnScaler::ColumnWidth(size, maxAspect);
  // A column of 1000 in a holder of 2000 gives anchors 0.25 and 0.75, and a full-window child then
  // grows by the remaining 1000.
  const float half = 0.5f * column / size.x;
  const glm::vec2 lo(0.5f - half, 0.0f), hi(0.5f + half, 1.0f);
  if (content.AnchorMin() != lo || content.AnchorMax() != hi) content.SetAnchors(lo, hi);
  const float outside = size.x - column;  // [Unit: canvas units] the world's share of the width
  for (eng::Transform* child : content.Children()) {
    auto* rt = dynamic_cast<eng::RectTransform*>(child);
    if (!rt) continue;
    // The layout is judged only on first sight, because the size set below would make a
    // full-window child fail the same test next frame.
    auto [at, fresh] = m_fillsWindow.try_emplace(rt->GetGameObject().InstanceId(), false);
    if (fresh)
      at->second = rt->AnchorMin() == glm::vec2(0.0f) && rt->AnchorMax() == glm::vec2(1.0f) &&
                   rt->SizeDelta() == glm::vec2(0.0f) && rt->AnchoredPosition() == glm::vec2(0.0f);
    if (!at->second) continue;
    const glm::vec2 grown(outside, 0.0f);
    if (rt->SizeDelta() != grown) rt->SetSizeDelta(grown);
  }
}

ENG_COMPONENT(cPhoneColumnScaler);
