/*
 * Keeps one process-wide table of animatable properties by name, and turns a curve's property path
 * into a table entry and a channel. Entries arrive through Register, for the built-in ones during
 * static initialisation, and lookups hand out pointers into the table.
 */
#include "engine/anim/AnimatedProperty.h"

#include <map>

#include "engine/core/Transform.h"

namespace eng {

namespace {
// Built on first use, so static initialisers in other .cpp files can register in any order. Map
// nodes do not move, so pointers from Find survive later registrations; registering a name again
// overwrites that entry in place. The transparent comparator lets a string_view be looked up
// without making a string.
std::map<std::string, AnimatedProperty, std::less<>>& Table() {
  static std::map<std::string, AnimatedProperty, std::less<>> t;
  return t;
}

int ChannelOf(std::string_view suffix) {
  if (suffix == "x" || suffix == "r") return 0;
  if (suffix == "y" || suffix == "g") return 1;
  if (suffix == "z" || suffix == "b") return 2;
  if (suffix == "w" || suffix == "a") return 3;
  return -1;
}
}  // namespace

bool AnimatedProperties::Register(AnimatedProperty property) {
  if (property.channels < 1 || property.channels > AnimatedProperty::kMaxChannels || !property.get || !property.set)
    return false;
  // Copied, not moved, so the stored property keeps its own name.
  std::string key = property.name;
  Table().insert_or_assign(std::move(key), std::move(property));
  return true;
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

bool AnimatedProperties::Resolve(std::string_view path, const AnimatedProperty*& property, int& channel) {
  // The full path is tried first because property names contain dots themselves.
  // "Transform.localPosition.y" has no entry, so it is split at the last dot into
  // "Transform.localPosition" and channel 1.
  if (const AnimatedProperty* p = Find(path)) {
    property = p;
    channel = -1;
    return true;
  }
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const int c = ChannelOf(path.substr(dot + 1));
  const AnimatedProperty* p = Find(path.substr(0, dot));
  // A channel the property lacks fails: "GameObject.active.y" asks for channel 1 of a one-channel
  // value. The outputs are untouched on failure.
  if (c < 0 || !p || c >= p->channels) return false;
  property = p;
  channel = c;
  return true;
}

std::vector<std::string> AnimatedProperties::Names() {
  std::vector<std::string> out;
  for (const auto& [name, p] : Table()) out.push_back(name);
  return out;
}

// ---------------------------------------------------------------- built-in properties

namespace {
bool RegisterCoreProperties() {
  AnimatedProperties::Add<Transform, glm::vec3>(
      "Transform.localPosition", [](const Transform& t) { return t.LocalPosition(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
  AnimatedProperties::Add<Transform, glm::vec3>(
      "Transform.localScale", [](const Transform& t) { return t.LocalScale(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
  AnimatedProperties::Add<Transform, glm::vec3>(
      "Transform.localEulerAngles", [](const Transform& t) { return t.LocalEulerAngles(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); });
  // Filled in by hand because Add looks up a component, while this value lives on the game object
  // itself.
  AnimatedProperty active;
  active.name = "GameObject.active";
  active.channels = 1;
  active.get = [](GameObject& go, AnimatedProperty::Values& out) {
    out[0] = go.ActiveSelf() ? 1.0f : 0.0f;
    return true;
  };
  active.set = [](GameObject& go, const AnimatedProperty::Values& in) {
    go.SetActive(in[0] > 0.5f);
    return true;
  };
  // Returns the object itself, which is what makes the casts in getOn and setOn valid.
  active.find = [](GameObject& go) -> Object* { return &go; };
  active.getOn = [](Object& o, AnimatedProperty::Values& out) { out[0] = static_cast<GameObject&>(o).ActiveSelf() ? 1.0f : 0.0f; };
  active.setOn = [](Object& o, const AnimatedProperty::Values& in) { static_cast<GameObject&>(o).SetActive(in[0] > 0.5f); };
  AnimatedProperties::Register(std::move(active));
  return true;
}
[[maybe_unused]] const bool kCoreProperties = RegisterCoreProperties();
}  // namespace

}  // namespace eng
