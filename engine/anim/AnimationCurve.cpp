/*
 * Builds, edits and samples a float curve of keyframes. Evaluate first maps the time into the key
 * range by the wrap modes, then finds the segment by binary search and mixes its two keys with the
 * cubic Hermite weights. Both steps rely on m_keys being sorted by time, an order the constructor,
 * AddKey and LoadKeys each maintain. Tangents are derived from neighbouring keys on load or by
 * SetTangents; AddKey leaves the other keys' tangents as they were.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
  std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

size_t AnimationCurve::AddKey(const Keyframe& key) {
  // A key at an already used time goes after the existing ones, matching the stable sorts, so the
  // order of equal times stays the order of insertion.
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  it = m_keys.insert(it, key);
  return static_cast<size_t>(it - m_keys.begin());
}

float AnimationCurve::AutoTangent(size_t i, bool outSide, TangentMode mode) const {
  const size_t n = m_keys.size();
  if (mode == TangentMode::Flat || n < 2) return 0.0f;
  auto slope = [&](size_t a, size_t b) {
    const float dt = m_keys[b].time - m_keys[a].time;
    // Keys that share a time give slope 0 instead of a division by zero.
    return dt > 0.0f ? (m_keys[b].value - m_keys[a].value) / dt : 0.0f;
  };
  if (mode == TangentMode::Linear) {
    if (outSide) return i + 1 < n ? slope(i, i + 1) : slope(i - 1, i);
    return i > 0 ? slope(i - 1, i) : slope(i, i + 1);
  }
  // Smooth: the same slope on both sides, so the curve has no kink at the key.
  if (i == 0) return slope(0, 1);
  if (i + 1 == n) return slope(n - 2, n - 1);
  // For keys (0, 0), (1, 1), (2, 4) the middle slope is (4 - 0) / (2 - 0) = 2, while the ends get
  // 1 and 3.
  return slope(i - 1, i + 1);
}

void AnimationCurve::SetTangents(TangentMode mode) {
  std::vector<Keyframe> out = m_keys;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].inTangent = AutoTangent(i, false, mode);
    out[i].outTangent = AutoTangent(i, true, mode);
  }
  m_keys = std::move(out);
}

void AnimationCurve::LoadKeys(std::vector<KeyData>& data, TangentMode mode) {
  std::stable_sort(data.begin(), data.end(), [](const KeyData& a, const KeyData& b) { return a.time < b.time; });
  m_keys.clear();
  for (const KeyData& d : data) m_keys.push_back({d.time, d.value, 0.0f, 0.0f});
  // A second pass, because AutoTangent reads the neighbours on both sides. Index i means the same
  // key in data and m_keys since data was sorted first.
  for (size_t i = 0; i < m_keys.size(); ++i) {
    m_keys[i].inTangent = data[i].inTangent ? *data[i].inTangent : AutoTangent(i, false, mode);
    m_keys[i].outTangent = data[i].outTangent ? *data[i].outTangent : AutoTangent(i, true, mode);
  }
}

float AnimationCurve::WrapTime(float t) const {
  const float start = m_keys.front().time;
  const float end = m_keys.back().time;
  const float span = end - start;
  if (t >= start && t <= end) return t;
  const WrapMode mode = t < start ? m_preWrap : m_postWrap;
  if (mode == WrapMode::Clamp || !(span > 0.0f)) return std::clamp(t, start, end);
  if (mode == WrapMode::Loop) {
    // fmod keeps the sign of its first argument: with keys from 0 to 1, t = -0.25 gives -0.25 and
    // is shifted to 0.75.
    float m = std::fmod(t - start, span);
    if (m < 0.0f) m += span;
    return start + m;
  }
  // One period is there and back, two spans. With keys from 0 to 1, t = 1.25 folds to 2 - 1.25 =
  // 0.75.
  float m = std::fmod(t - start, 2.0f * span);
  if (m < 0.0f) m += 2.0f * span;
  if (m > span) m = 2.0f * span - m;
  return start + m;
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (m_keys.size() == 1 || !std::isfinite(time)) return m_keys.front().value;
  const float t = WrapTime(time);
  // First key strictly after t; the segment is the one before it.
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  if (it == m_keys.begin()) return m_keys.front().value;
  if (it == m_keys.end()) return m_keys.back().value;
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  const float m0 = a.outTangent * dt;
  const float m1 = b.inTangent * dt;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // At s = 0 only h00 is 1, at s = 1 only h01, so the curve meets both keys exactly. On a straight
  // line from 0 to 1 over one second, s = 0.25 gives 0.140625 + 0.15625 - 0.046875 = 0.25.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

}  // namespace eng
