/*
 * Offsets a UI rectangle by the current borders each frame and signals when all enabled helpers
 * are done. Update undoes the last offset, and LateUpdate saves the designer's values and applies
 * the new one. The helpers share static counts, so every Update must run before the first
 * LateUpdate of a frame, or the count would be reset midway.
 */
#include "ui/screenfit/SafeRegionHelper.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "foundation/Main.h"
#include "ui/pages/UIManager.h"

void cSafeRegionHelper::ResetStatics() {
  FullyAdjusted.Clear();
  _enabledHelperCount = 0;
  _lateUpdateCount = 0;
}

void cSafeRegionHelper::Awake() { _frameRect = dynamic_cast<eng::RectTransform*>(&GetTransform()); }

void cSafeRegionHelper::OnEnable() { ++_enabledHelperCount; }

void cSafeRegionHelper::OnDisable() {
  if (_enabledHelperCount > 0) --_enabledHelperCount;
}

// Does nothing unless an offset is in place, so saved values that were never filled cannot
// overwrite the layout.
void cSafeRegionHelper::Restore() {
  eng::RectTransform* rt = _frameRect.Get();
  if (rt && _adjusted) {
    rt->SetSizeDelta(_sizeDeltaRaw);
    rt->SetAnchoredPosition(_anchoredPositionRaw);
  }
  _adjusted = false;
}

void cSafeRegionHelper::Update() {
  Restore();
  _lateUpdateCount = 0;
}

glm::vec4 cSafeRegionHelper::CurrentBorders() const {
  const cUIManager* ui = Main::UIManager.Get();
  if (!ui) return glm::vec4(0.0f);
  const bool safe = (m_RespectInputs & SAFE_REGION) != 0;
  const bool banner = (m_RespectInputs & BANNER_ADS) != 0;
  // With a banner of 90 and a safe part of 40, a helper that respects both gets 130, and so does
  // one that respects only banners. Without a banner the latter gets 0.
  auto vertical = [&](int edge, float bannerPart, float safePart) {
    if (!(m_RespectEdges & edge)) return 0.0f;
    float v = banner ? bannerPart : 0.0f;
    // A banner pushes the safe region in as well.
    if (safe || v > 0.0f) v += safePart;
    return v;
  };
  const float top = vertical(TOP, ui->m_UIBorderTop_Banner, ui->m_UIBorderTop_SafeRegion);
  const float bottom = vertical(BOTTOM, ui->m_UIBorderBottom_Banner, ui->m_UIBorderBottom_SafeRegion);
  const float left = (m_RespectEdges & LEFT) ? ui->m_UIBorderLeft : 0.0f;
  const float right = (m_RespectEdges & RIGHT) ? ui->m_UIBorderRight : 0.0f;
  return {top, bottom, left, right};
}

void cSafeRegionHelper::LateUpdate() {
  if (eng::RectTransform* rt = _frameRect.Get()) {
    const glm::vec4 b = CurrentBorders();
    const float t = b.x, bo = b.y, l = b.z, r = b.w;
    glm::vec2 size(0.0f), shift(0.0f);
    switch (m_HelperType) {
      // The shift is half the difference because shrinking takes from both sides of a centred
      // pivot: t 100 and bo 20 cut 120 from the height and move it down 40, so the top drops 100
      // and the bottom rises 20.
      case eHelperType::ALL: size = {-(l + r), -(t + bo)}; shift = {(l - r) / 2, (bo - t) / 2}; break;
      case eHelperType::TOP_AND_BOTTOM: size = {0, -(t + bo)}; shift = {0, (bo - t) / 2}; break;
      case eHelperType::LEFT_AND_RIGHT: size = {-(l + r), 0}; shift = {(l - r) / 2, 0}; break;
      case eHelperType::TOP: shift = {0, -t}; break;
      case eHelperType::BOTTOM: shift = {0, bo}; break;
      case eHelperType::LEFT: shift = {l, 0}; break;
      case eHelperType::RIGHT: shift = {-r, 0}; break;
    }
    constexpr float kEpsilon = 1e-10f;
    // These are squared lengths, so changes shorter than about 0.00001 units are ignored and the
    // rectangle is left unmarked.
    if (glm::dot(size, size) >= kEpsilon || glm::dot(shift, shift) >= kEpsilon) {
      _sizeDeltaRaw = rt->SizeDelta();
      _anchoredPositionRaw = rt->AnchoredPosition();
      rt->SetSizeDelta(_sizeDeltaRaw + size);
      rt->SetAnchoredPosition(_anchoredPositionRaw + shift);
      _adjusted = true;
    }
  }
  // Counted even without a rectangle or an offset; otherwise the total would not be reached and
  // listeners would not be called.
  if (++_lateUpdateCount == _enabledHelperCount) {
    _lateUpdateCount = 0;
    FullyAdjusted.Raise();
  }
}

ENG_COMPONENT(cSafeRegionHelper);
