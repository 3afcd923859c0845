#pragma once
// AnimatedProperty: the registry of properties that clips, tweens and tools may
// animate, each a small float vector read and written on a game object.
//
// A room makes one of its component's values animatable once, in a .cpp, at
// static-initialisation time:
//
//   [[maybe_unused]] static const bool kAlpha = eng::AnimatedProperties::Add<Graphic, float>(
//       "Graphic.alpha",
//       [](const Graphic& g) { return g.Alpha(); },
//       [](Graphic& g, float a) { g.SetAlpha(a); });
//
// The value type is float or glm::vec2/vec3/vec4 (1 to 4 channels). The component is
// looked up with GetComponent<C>() on the object the clip curve names. A curve may
// target one channel with a suffix (".x" ".y" ".z" ".w" or ".r" ".g" ".b" ".a":
// "Transform.localPosition.y") or, without a suffix, every channel at once
// ("Transform.localScale" with one curve scales uniformly).
//
// Built in (engine/anim): "Transform.localPosition", "Transform.localScale",
// "Transform.localEulerAngles" (degrees), "GameObject.active" (on above 0.5).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace eng {

struct AnimatedProperty {
  static constexpr int kMaxChannels = 4;
  using Values = std::array<float, kMaxChannels>;

  std::string name;
  int channels = 1;  // [Limit: 1..4]
  // Both return false when the object lacks what the property lives on.
  std::function<bool(GameObject&, Values&)> get;
  std::function<bool(GameObject&, const Values&)> set;
  // Optional, for clips, which bind their targets once: `find` gives what the values
  // live on (a component of the object, or the object; null when it lacks it), and
  // getOn / setOn read and write that without looking it up again.
  std::function<Object*(GameObject&)> find;
  std::function<void(Object&, Values&)> getOn;
  std::function<void(Object&, const Values&)> setOn;
};

class AnimatedProperties {
 public:
  // Adds (or replaces, by name) a property. Returns true so it can initialise a static.
  static bool Register(AnimatedProperty property);

  template <class C, class V, class Get, class Set>
  static bool Add(std::string name, Get get, Set set);

  static const AnimatedProperty* Find(std::string_view name);
  // "Transform.localScale.x" -> the property and channel 0; a name without a channel
  // suffix gives channel -1 (all channels). False when nothing matches.
  static bool Resolve(std::string_view path, const AnimatedProperty*& property, int& channel);
  static std::vector<std::string> Names();
};

namespace detail {
template <class V> constexpr int ChannelCount() {
  if constexpr (std::is_same_v<V, float>) return 1;
  else return V::length();
}
}  // namespace detail

template <class C, class V, class Get, class Set>
bool AnimatedProperties::Add(std::string name, Get get, Set set) {
  constexpr int n = detail::ChannelCount<V>();
  static_assert(n >= 1 && n <= AnimatedProperty::kMaxChannels, "animated values have 1 to 4 float channels");
  AnimatedProperty p;
  p.name = std::move(name);
  p.channels = n;
  auto read = [get](const C& c, AnimatedProperty::Values& out) {
    const V v = get(c);
    if constexpr (n == 1) out[0] = v;
    else for (int i = 0; i < n; ++i) out[i] = v[i];
  };
  auto write = [set](C& c, const AnimatedProperty::Values& in) {
    V v{};
    if constexpr (n == 1) v = in[0];
    else for (int i = 0; i < n; ++i) v[i] = in[i];
    set(c, v);
  };
  p.get = [read](GameObject& go, AnimatedProperty::Values& out) {
    C* c = go.GetComponent<C>();
    if (!c) return false;
    read(*c, out);
    return true;
  };
  p.set = [write](GameObject& go, const AnimatedProperty::Values& in) {
    C* c = go.GetComponent<C>();
    if (!c) return false;
    write(*c, in);
    return true;
  };
  p.find = [](GameObject& go) -> Object* { return go.GetComponent<C>(); };
  p.getOn = [read](Object& o, AnimatedProperty::Values& out) { read(static_cast<const C&>(o), out); };
  p.setOn = [write](Object& o, const AnimatedProperty::Values& in) { write(static_cast<C&>(o), in); };
  return Register(std::move(p));
}

}  // namespace eng
