#pragma once
// AnimationClip: curves over time that drive named properties of an object tree,
// and events at times. An asset (ENG_ASSET), loaded with Assets::Load<AnimationClip>.
//
// JSON:
//   {"type": "AnimationClip",
//    "name": "PageShow",                 // optional; the file name without extension
//    "length": 0.25,                     // [Unit: s] optional; default: the last key's time
//    "loop": false,
//    "curves": [{"path": "",             // "" = the animated object, "Child/Grandchild" below it
//                "property": "Transform.localScale",   // see AnimatedProperty.h
//                "curve": {"keys": [{"time": 0, "value": 0.8}, {"time": 0.25, "value": 1}]}}],
//    "events": [{"time": 0.1, "function": "OnPop", "argument": ""}]}
//
// Events are sent to the animated object as messages (GameObject::SendMessage, no
// receiver needed) and raised on the player's event. Property names are checked
// when a clip is bound to an object (the owning rooms may not be linked into every
// program), not at load.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"

namespace eng {

struct ClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;
  template <class V> void Describe(V& v) {
    v("path", path);
    v("property", property);
    v("curve", curve);
  }
};

struct ClipEvent {
  float time = 0.0f;  // [Unit: s]
  std::string function;
  std::string argument;
  template <class V> void Describe(V& v) {
    v("time", time);
    v("function", function);
    v("argument", argument);
  }
};

class AnimationClip final : public Asset {
 public:
  // The name set in the file, else the file name without extension.
  const std::string& Name() const { return m_name.empty() ? AssetName() : m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // [Unit: s] >= 0.
  float Length() const { return m_length; }
  void SetLength(float seconds) { m_length = seconds < 0.0f ? 0.0f : seconds; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  const std::vector<ClipCurve>& Curves() const { return m_curves; }
  const std::vector<ClipEvent>& Events() const { return m_events; }
  // For clips built in code; the length grows to cover the curve when unset.
  void AddCurve(std::string path, std::string property, AnimationCurve curve);
  void AddEvent(ClipEvent e) { m_events.push_back(std::move(e)); }

  // Clip-local time for a time since the clip started: wrapped when looping, else
  // clamped to the length.
  float LocalTime(double timeSinceStart) const;
  // Calls fn for every event whose (repeated, when looping) time lies in (from, to].
  void ForEachEvent(double from, double to, const std::function<void(const ClipEvent&)>& fn) const;

  template <class V>
  void Describe(V& v) {
    float length = m_lengthSet ? m_length : -1.0f;
    v("name", m_name);
    v("length", length);
    v("loop", m_loop);
    v("curves", m_curves);
    v("events", m_events);
    if constexpr (requires { v.Context(); }) Validate(v.Context(), v.Where(), length);
  }

 private:
  void Validate(LoadContext& ctx, const std::string& where, float length);

  std::string m_name;
  float m_length = 0.0f;
  bool m_lengthSet = false;
  bool m_loop = false;
  std::vector<ClipCurve> m_curves;
  std::vector<ClipEvent> m_events;
};

// A clip resolved against one object tree: each curve's target object and property,
// found once. Used by Animator and Animation; re-bind after the tree changes.
class BoundClip {
 public:
  // Logs (once, here) a curve whose property is unknown (error) or whose object or
  // component is missing (warning); those curves are skipped by Apply.
  void Bind(const AnimationClip& clip, GameObject& root, std::string_view ownerForLog);
  // Writes every curve's value at clip-local time t.
  void Apply(float t) const;
  // Writes weight x the value, or adds it to what the property holds (accumulate): two
  // calls with weights summing to 1 write the mix of two clips.
  void Apply(float t, float weight, bool accumulate) const;
  const AnimationClip* Clip() const { return m_clip; }

 private:
  struct Target {
    Ref<GameObject> object;
    // What the property's values live on, found at binding; while it lives, Apply
    // reads and writes it directly, else it looks it up on the object as before.
    Ref<Object> bound;
    const AnimatedProperty* property = nullptr;
    int channel = -1;
    const AnimationCurve* curve = nullptr;
  };
  const AnimationClip* m_clip = nullptr;
  std::vector<Target> m_targets;
};

}  // namespace eng
