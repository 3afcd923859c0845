/*
 * Stores up to 120 samples in a fixed array and draws them as a line graph. Update has to size the
 * draw rectangle before DrawGraph, which draws relative to the given origin and calls two hooks:
 * PreGL before the frame, MidGL between the guide lines and the curve. cFPSWidget uses them for
 * axis labels and an average line, and its timed Update turns frame times into rates that go
 * through AddNewValue. ClearGraph sets the two array indices to suit the mode.
 */
#include "devtools/debugbar/GraphWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

namespace {

ImU32 ToImColour(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

cGraphWidget::cGraphWidget(const cGraphInitialiser& init) : m_initialser(init) { ClearGraph(); }

void cGraphWidget::Update(const cRect& parent) {
  const auto& i = m_initialser;
  m_vDrawRect.x = parent.x - 10.0f;
  m_vDrawRect.y = parent.y - 18.0f;
  m_vDrawRect.width = parent.width * i.m_fWidthPercentage - (i.m_fLeftPadding + i.m_fRightPadding);
  m_vDrawRect.height = parent.height * i.m_fHeightPercentage;
  m_fTotalYHeight = m_vDrawRect.height + i.m_fTopPadding + i.m_fBottomPadding;
}

glm::vec2 cGraphWidget::AddNewValue(glm::vec2 v) {
  const auto& i = m_initialser;
  // NaN (a zero frame time upstream) would poison the average; it counts as the floor.
  if (std::isnan(v.x)) v.x = i.m_fMinX;
  if (std::isnan(v.y)) v.y = i.m_fMinY;
  v.x = std::clamp(v.x, i.m_fMinX, i.m_fMaxX);
  v.y = std::clamp(v.y, i.m_fMinY, i.m_fMaxY);
  if (i.m_eGraphMode == eGraphMode::Fixed) {
    // Once 120 points are stored, further ones are dropped, though the clamped value is still
    // returned.
    if (m_iInsertIndex < kNumPositions) m_vPositions[m_iInsertIndex++] = v;
  } else {
    m_vPositions[m_iInsertIndex] = v;
    m_iInsertIndex = (m_iInsertIndex + 1) % kNumPositions;
    // Both indices advance together, so the insert slot stays just behind the draw slot in the
    // ring and holds the oldest entry, the next to be overwritten.
    m_iDrawIndex = (m_iDrawIndex + 1) % kNumPositions;
  }
  return v;
}

void cGraphWidget::ClearGraph() {
  m_vPositions.fill(glm::vec2(0.0f));
  // Looping starts writing at slot 119 and drawing at 0. The first sample lands in 119 and moves
  // the draw index to 1, so it shows at the right end: (1 + 118) % 120 = 119.
  m_iInsertIndex = m_initialser.m_eGraphMode == eGraphMode::Looping ? kNumPositions - 1 : 0;
  m_iDrawIndex = 0;
}

float cGraphWidget::ValueToY(float y) const {
  const float h = m_vDrawRect.height;
  const float maxY = m_initialser.m_fMaxY;
  // Scaled from 0, with y growing downwards. At height 100, top padding 10 and maximum 60, a value
  // of 30 gives 10 + 100 - 50 = 60, and 60 gives 10, the top line.
  return m_initialser.m_fTopPadding + h - h * Clamp01(maxY != 0.0f ? y / maxY : 0.0f);
}

glm::vec4 cGraphWidget::ColourFor(float y) const {
  if (!m_bColourLines) return m_initialser.m_LineColour;
  const float maxY = m_initialser.m_fMaxY;
  // Doubling makes the blend reach the high colour at half the maximum: with 60, a value of 15 is
  // an even mix and 30 or more is fully the high colour.
  const float t = Clamp01(2.0f * Clamp01(maxY != 0.0f ? y / maxY : 0.0f));
  return m_initialser.m_LowColour + (m_initialser.m_HighColour - m_initialser.m_LowColour) * t;
}

void cGraphWidget::DrawGraph(ImDrawList* list, glm::vec2 o) {
  if (!list) return;
  const auto& in = m_initialser;
  const float L = in.m_fLeftPadding, T = in.m_fTopPadding, W = m_vDrawRect.width, H = m_vDrawRect.height;
  auto line = [&](float x0, float y0, float x1, float y1, glm::vec4 c0, glm::vec4 c1) {
    // A draw list line has one colour; a two-coloured segment takes its mean.
    list->AddLine(ImVec2(o.x + x0, o.y + y0), ImVec2(o.x + x1, o.y + y1), ToImColour((c0 + c1) * 0.5f), 2.0f);
  };
  PreGL(list, o);
  const glm::vec4 white(1), guide(1, 1, 1, 0.1f);
  line(L - 1, T, L - 1, T + H + 1, white, white);
  line(L - 1, T + H + 1, W, T + H + 1, white, white);
  for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) line(L - 1, T + H * f, W, T + H * f, guide, guide);
  MidGL(list, o);
  if (in.m_eGraphMode == eGraphMode::Looping) {
    if (m_iNumPostions <= 2) return;
    const float step = (W - L) / float(kNumPositions);
    // Stops two short so that the newest sample is not joined to the oldest one, which sits at the
    // insert index.
    for (int i = 0; i < kNumPositions - 2; ++i) {
      const glm::vec2 a = m_vPositions[(m_iDrawIndex + i) % kNumPositions];
      const glm::vec2 b = m_vPositions[(m_iDrawIndex + i + 1) % kNumPositions];
      line(L + float(i) * step, ValueToY(a.y), L + float(i + 1) * step, ValueToY(b.y), ColourFor(a.y), ColourFor(b.y));
    }
  } else {
    const float span = in.m_fMaxX - in.m_fMinX;
    // One point makes no segment, and a zero x range would divide by zero below.
    if (m_iInsertIndex < 2 || span == 0.0f) return;
    for (int i = 0; i < m_iInsertIndex - 1; ++i) {
      const glm::vec2 a = m_vPositions[i], b = m_vPositions[i + 1];
      line(L + (W - L) * (a.x - in.m_fMinX) / span, ValueToY(a.y), L + (W - L) * (b.x - in.m_fMinX) / span,
           ValueToY(b.y), ColourFor(a.y), ColourFor(b.y));
    }
  }
}

cFPSWidget::cFPSWidget(const cGraphInitialiser& init, float interval, eFPSMode mode)
    : cGraphWidget(init), updateInterval(interval), m_eMode(mode) {
  ResetLowest();
}

void cFPSWidget::Update(const cRect& parent, float unscaledDt, float /*scaledDt: sampling follows the real clock*/) {
  cGraphWidget::Update(parent);
  if (m_eMode == eFPSMode::New) {
    m_fDeltaTime += (unscaledDt - m_fDeltaTime) * 0.1f;
    // Sampled on the real clock: the menus stop the game's time, not the frames.
    timeleft -= unscaledDt;
    if (timeleft <= 0.0f) {
      // Adding the interval keeps the overshoot: at 0.2 s, a timer that ends at -0.01 restarts at
      // 0.19, so sampling does not drift.
      timeleft += updateInterval;
      if (m_fDeltaTime > 0.0f) AddNewValue(glm::vec2(0.0f, 1.0f / m_fDeltaTime));
    }
  } else {
    timeleft -= unscaledDt;
    // A zero frame time has no rate; it is not counted.
    if (unscaledDt > 0.0f) {
      accum += 1.0f / unscaledDt;
      ++frames;
    }
    if (timeleft <= 0.0f) {
      if (frames > 0) AddNewValue(glm::vec2(0.0f, accum / float(frames)));
      accum = 0.0f;
      frames = 0;
      timeleft += updateInterval;
    }
  }
}

glm::vec2 cFPSWidget::AddNewValue(glm::vec2 value) {
  const glm::vec2 v = cGraphWidget::AddNewValue(value);
  // Taken from the clamped value, even when a full Fixed graph no longer stores it.
  m_fLowest = std::min(m_fLowest, v.y);
  return v;
}

float cFPSWidget::ComputeAverage() const {
  float sum = 0.0f;
  int n = 0;
  // ClearGraph fills the slots with zeros, so skipping zeros keeps unused slots out: samples of
  // 50, 60 and 40 in a fresh ring average 50, not 150 / 120.
  for (const glm::vec2& p : m_vPositions)
    if (p.y != 0.0f) {
      sum += p.y;
      ++n;
    }
  return n > 0 ? sum / float(n) : 0.0f;
}

void cFPSWidget::PreGL(ImDrawList* list, glm::vec2 o) {
  const auto& in = m_initialser;
  const float T = in.m_fTopPadding, H = m_vDrawRect.height;
  auto label = [&](const std::string& text, float y) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    list->AddText(ImVec2(o.x + (in.m_fLeftPadding - size.x) * 0.5f - 2.0f, o.y + y - size.y * 0.5f), IM_COL32_WHITE, text.c_str());
  };
  label(fmt::format("{}", in.m_fMaxY), T);
  label(fmt::format("{}", in.m_fMaxY * 0.5f), T + H * 0.5f);
  label("0", T + H);
}

void cFPSWidget::MidGL(ImDrawList* list, glm::vec2 o) {
  m_fAverage = ComputeAverage();
  if (!m_bDrawAverage) return;
  const float y = ValueToY(m_fAverage);
  list->AddLine(ImVec2(o.x + m_initialser.m_fLeftPadding, o.y + y), ImVec2(o.x + m_vDrawRect.width, o.y + y),
                IM_COL32(255, 235, 4, 255), 2.0f);
}
