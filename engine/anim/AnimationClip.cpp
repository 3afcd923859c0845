/*
 * Holds a clip's curves, events and length, and applies them to an object tree. Bind resolves each
 * curve to an object and property once, and Apply then evaluates those targets for a given time,
 * normally one that LocalTime has mapped into the clip. The targets point at the clip's own
 * curves, so the clip must stay alive and its curve list unchanged while bound.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_ASSET(AnimationClip);

void AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
  // Until a length is set explicitly, the clip grows to its latest curve end: curves ending at 1.0
  // and 2.5 give 2.5.
  if (!m_lengthSet) m_length = std::max(m_length, curve.EndTime());
  m_curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::Validate(LoadContext& ctx, const std::string& where, float length) {
  for (size_t i = 0; i < m_curves.size(); ++i)
    if (m_curves[i].property.empty()) ctx.Fail(fmt::format("{}.curves[{}].property", where, i), "a curve needs a property name");
  // -1 stands for no length given, and the length is then taken from the curves. It has to be
  // settled before the events below are checked against it.
  if (length < 0.0f) {
    if (length != -1.0f) ctx.Fail(where + ".length", "must be 0 or more");
    m_lengthSet = false;
    m_length = 0.0f;
    for (const ClipCurve& c : m_curves) m_length = std::max(m_length, c.curve.EndTime());
  } else {
    if (!std::isfinite(length)) ctx.Fail(where + ".length", "must be a finite number");
    m_lengthSet = true;
    m_length = length;
  }
  for (size_t i = 0; i < m_events.size(); ++i) {
    const ClipEvent& e = m_events[i];
    if (e.function.empty()) ctx.Fail(fmt::format("{}.events[{}].function", where, i), "an event needs a function name");
    if (!(e.time >= 0.0f && e.time <= m_length))
      ctx.Fail(fmt::format("{}.events[{}].time", where, i), fmt::format("{} is outside the clip (0 to {})", e.time, m_length));
  }
}

float AnimationClip::LocalTime(double t) const {
  // A clip without length stays at 0, which also keeps the fmod below from dividing by zero.
  if (t <= 0.0 || m_length <= 0.0f) return 0.0f;
  if (!m_loop) return static_cast<float>(std::min<double>(t, m_length));
  // A loop wraps at exactly its length: for a 2 s clip, 2.0 gives 0 and 5.0 gives 1.0.
  return static_cast<float>(std::fmod(t, static_cast<double>(m_length)));
}

void AnimationClip::ForEachEvent(double from, double to, const std::function<void(const ClipEvent&)>& fn) const {
  // The range excludes from and includes to, so an event on the border of two consecutive steps
  // fires once.
  if (m_events.empty() || !(to > from)) return;
  if (!m_loop || m_length <= 0.0f) {
    for (const ClipEvent& e : m_events)
      if (e.time > from && e.time <= to) fn(e);
    return;
  }
  const double len = m_length;
  // A huge step over a tiny clip would otherwise fire thousands of times in one frame.
  constexpr int kMaxCycles = 64;
  // Starts at the cycle that holds from. With length 2, an event at 0.5 and a range of 1.5 to 4.5,
  // the cycles at 0, 2 and 4 give 0.5, 2.5 and 4.5, and the last two fire.
  const double firstCycle = std::floor(std::max(from, 0.0) / len);
  for (int k = 0; k < kMaxCycles; ++k) {
    const double base = (firstCycle + k) * len;
    if (base > to) break;
    for (const ClipEvent& e : m_events) {
      const double at = base + e.time;
      if (at > from && at <= to) fn(e);
    }
  }
}

void BoundClip::Bind(const AnimationClip& clip, GameObject& root, std::string_view owner) {
  m_clip = &clip;
  m_targets.clear();
  const std::string clipName = clip.AssetPath().empty() ? clip.Name() : clip.AssetPath();
  for (const ClipCurve& c : clip.Curves()) {
    Target t;
    // A curve that cannot be resolved is logged and skipped; the others still bind.
    if (!AnimatedProperties::Resolve(c.property, t.property, t.channel)) {
      Log::Error(fmt::format("{}: clip {}: unknown animated property \"{}\"", owner, clipName, c.property));
      continue;
    }
    GameObject* go = &root;
    if (!c.path.empty()) {
      Transform* found = root.GetTransform().Find(c.path);
      if (!found) {
        Log::Warning(fmt::format("{}: clip {}: no object \"{}\" below {}", owner, clipName, c.path, root.Name()));
        continue;
      }
      go = &found->GetGameObject();
    }
    // The value read is thrown away; the call only tells whether the object has what the property
    // needs.
    AnimatedProperty::Values probe{};
    if (!t.property->get(*go, probe)) {
      Log::Warning(fmt::format("{}: clip {}: object \"{}\" has nothing to take \"{}\"", owner, clipName, go->Name(), c.property));
      continue;
    }
    t.object = go;
    // The direct route needs all three functions. Without them bound stays empty and Apply goes
    // through the game object each time.
    if (t.property->find && t.property->getOn && t.property->setOn) t.bound = t.property->find(*go);
    t.curve = &c.curve;
    m_targets.push_back(t);
  }
}

void BoundClip::Apply(float time) const { Apply(time, 1.0f, false); }

void BoundClip::Apply(float time, float weight, bool accumulate) const {
  for (const Target& t : m_targets) {
    GameObject* go = t.object.Get();
    if (!go) continue;
    const float v = t.curve->Evaluate(time) * weight;
    Object* bound = t.bound.Get();
    AnimatedProperty::Values values{};
    // A plain write to all channels needs no current value. The other cases read first, to keep
    // the remaining channels or to add to them.
    if (t.channel < 0 && !accumulate) {
      values.fill(v);
    } else {
      if (bound) t.property->getOn(*bound, values);
      else if (!t.property->get(*go, values)) continue;
      if (t.channel < 0) {
        for (float& x : values) x += v;
      } else {
        // With (1, 2, 3), channel 1 and v = 5, this gives (1, 5, 3), or (1, 7, 3) when
        // accumulating.
        values[t.channel] = accumulate ? values[t.channel] + v : v;
      }
    }
    if (bound) t.property->setOn(*bound, values);
    else t.property->set(*go, values);
  }
}

}  // namespace eng
