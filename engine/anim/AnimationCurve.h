#pragma once
// AnimationCurve: a float over time, from keyframes joined by cubic Hermite segments.
//
//   AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
//   float v = c.Evaluate(0.25f);                 // 0.25
//
// Each key has a value and an in/out tangent (slope, value units per second). The
// segment between keys a and b uses a's out-tangent and b's in-tangent; an infinite
// tangent on either side makes the segment a step that holds a's value. Outside the
// keys the time wraps by the pre/post wrap mode. No keys evaluates to 0, one key to
// its value.
//
// JSON (any component or asset field of this type):
//   {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1.5, "inTangent": 0, "outTangent": 0}],
//    "tangents": "Smooth", "preWrap": "Clamp", "postWrap": "Loop"}
// "tangents" (Flat, Linear or Smooth, default Smooth) fills the tangents a key leaves
// out: Flat = 0; Linear = the slope of the neighbouring segment on that side; Smooth =
// the slope between the two neighbours (one-sided at the ends, so two keys make a
// straight line). Keys are sorted by time on load.

#include <span>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace eng {

enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };
enum class TangentMode { Flat = 0, Linear = 1, Smooth = 2 };

}  // namespace eng

ENG_ENUM_NAMES(eng::WrapMode, {{eng::WrapMode::Clamp, "Clamp"}, {eng::WrapMode::Loop, "Loop"}, {eng::WrapMode::PingPong, "PingPong"}});
ENG_ENUM_NAMES(eng::TangentMode, {{eng::TangentMode::Flat, "Flat"}, {eng::TangentMode::Linear, "Linear"}, {eng::TangentMode::Smooth, "Smooth"}});

namespace eng {

struct Keyframe {
  float time = 0.0f;        // [Unit: s]
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; tangents as given.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: slow in, slow out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;

  // Inserts keeping time order; returns the key's index.
  size_t AddKey(const Keyframe& key);
  size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void ClearKeys() { m_keys.clear(); }
  std::span<const Keyframe> Keys() const { return m_keys; }
  size_t KeyCount() const { return m_keys.size(); }
  bool Empty() const { return m_keys.empty(); }
  // Time of the first and last key; 0 without keys.
  float StartTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
  float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }
  // Recomputes every key's tangents by the mode.
  void SetTangents(TangentMode mode);

  WrapMode PreWrap() const { return m_preWrap; }
  WrapMode PostWrap() const { return m_postWrap; }
  void SetPreWrap(WrapMode m) { m_preWrap = m; }
  void SetPostWrap(WrapMode m) { m_postWrap = m; }

  template <class V>
  void Describe(V& v);

 private:
  struct KeyData {
    float time = 0.0f;
    float value = 0.0f;
    std::optional<float> inTangent;
    std::optional<float> outTangent;
    template <class V> void Describe(V& v) {
      v("time", time);
      v("value", value);
      v("inTangent", inTangent);
      v("outTangent", outTangent);
    }
  };
  // Tangent a key would get on the in (left) or out (right) side.
  float AutoTangent(size_t index, bool outSide, TangentMode mode) const;
  float WrapTime(float time) const;
  void LoadKeys(std::vector<KeyData>& data, TangentMode mode);

  std::vector<Keyframe> m_keys;
  WrapMode m_preWrap = WrapMode::Clamp;
  WrapMode m_postWrap = WrapMode::Clamp;
};

template <class V>
void AnimationCurve::Describe(V& v) {
  TangentMode mode = TangentMode::Smooth;
  if constexpr (requires { v.Context(); }) {
    std::vector<KeyData> data;
    v("keys", data);
    v("tangents", mode);
    v("preWrap", m_preWrap);
    v("postWrap", m_postWrap);
    LoadKeys(data, mode);
  } else {
    std::vector<KeyData> data;
    for (const Keyframe& k : m_keys) data.push_back({k.time, k.value, k.inTangent, k.outTangent});
    v("keys", data);
    v("tangents", mode);
    v("preWrap", m_preWrap);
    v("postWrap", m_postWrap);
  }
}

}  // namespace eng
