/*
 * Holds the table of registered component and asset types and the parts of JSON loading that need
 * no templates. During a load a FieldReader checks one object's fields, while references to other
 * objects wait in LoadContext until ResolveRefs looks them up, since their targets may not exist
 * yet when the field is read. Every failure goes through LoadContext::Fail, which throws, so a
 * load stops at its first error. The rest converts colours, rotations and object paths.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace eng {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::Add(ComponentType type) {
  // The type index stores the name, not a pointer, and must be filled before the next line moves
  // type away. Adding a name again replaces its entry.
  m_componentsByType.insert_or_assign(type.type, type.name);
  m_components.insert_or_assign(type.name, std::move(type));
}
void TypeRegistry::Add(AssetType type) {
  m_assetsByType.insert_or_assign(type.type, type.name);
  m_assets.insert_or_assign(type.name, std::move(type));
}
const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = m_components.find(name);
  // The pointer stays valid as more types are added, because std::map does not move its entries.
  return it == m_components.end() ? nullptr : &it->second;
}
const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
  auto it = m_componentsByType.find(type);
  return it == m_componentsByType.end() ? nullptr : FindComponent(it->second);
}
const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
  auto it = m_assets.find(name);
  return it == m_assets.end() ? nullptr : &it->second;
}
const AssetType* TypeRegistry::FindAsset(std::type_index type) const {
  auto it = m_assetsByType.find(type);
  return it == m_assetsByType.end() ? nullptr : FindAsset(it->second);
}
std::vector<std::string> TypeRegistry::ComponentNames() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : m_components) out.push_back(name);
  return out;
}

const ComponentType* FindComponentType(const std::type_info& type) {
  return TypeRegistry::Get().FindComponent(std::type_index(type));
}

// Gives "file: where: message", leaving out the middle part when where is empty.
void LoadContext::Fail(const std::string& where, const std::string& message) const {
  std::string text = file;
  if (!where.empty()) text += ": " + where;
  text += ": " + message;
  // Names and values in the message come from the file.
  throw AssetError(Log::Escape(text));
}

void LoadContext::ResolveRefs() {
  for (auto& ref : pendingRefs) {
    std::string_view path = ref.path;
    std::string_view typeName;
    // Splits at the first '#': "Parent/Child#cType" looks up "Parent/Child" and asks for a cType.
    // Without a '#', typeName stays empty. Both views point into ref.path, so assign must not
    // change pendingRefs.
    if (auto hash = path.find('#'); hash != std::string_view::npos) {
      typeName = path.substr(hash + 1);
      path = path.substr(0, hash);
    }
    GameObject* go = findObject ? findObject(path) : nullptr;
    if (!go) Fail(ref.where, "reference \"" + ref.path + "\" names no object of this file");
    if (!ref.assign(go, typeName)) Fail(ref.where, "reference \"" + ref.path + "\" has no component of the field's type");
  }
  pendingRefs.clear();
}

// Keeps references to the JSON and the context, so both must outlive the reader. The ignored keys
// start out as seen, which makes Finish accept them.
FieldReader::FieldReader(const Json& object, LoadContext& ctx, std::string where, std::vector<std::string> ignoredKeys)
    : m_object(object), m_ctx(ctx), m_where(std::move(where)), m_seen(std::move(ignoredKeys)) {
  if (!m_object.is_object()) m_ctx.Fail(m_where, "expected an object of fields");
}

// Call it after the fields have been read; any key not yet in m_seen then counts as unknown, which
// catches misspelt names.
void FieldReader::Finish() const {
  for (auto it = m_object.begin(); it != m_object.end(); ++it)
    if (std::find(m_seen.begin(), m_seen.end(), it.key()) == m_seen.end())
      m_ctx.Fail(m_where, "unknown field \"" + it.key() + "\"");
}

std::string ObjectPath(const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
  return path;
}

bool ParseHexColour(std::string_view text, glm::vec4& out) {
  if (text.empty() || text[0] != '#') return false;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" becomes (1, 0.502, 0, 1).
  // out is written only once every digit has parsed.
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = hex(text[2 * i]), lo = hex(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

namespace detail {

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "something else";
  }
}

glm::quat QuatFromEulerDegrees(const glm::vec3& e) {
  // Z, then X, then Y (the usual order for a Y-up world with +Z forward).
  const glm::vec3 r = glm::radians(e);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  // Inverse of QuatFromEulerDegrees (Y * X * Z).
  const glm::mat3 m = glm::mat3_cast(q);
  // glm indexes by column, then row. In Y * X * Z this element is minus the sine of the X angle.
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.26 degrees of straight up or down, Y and Z turn about the same axis and
    // cannot be told apart, so X snaps to 90 degrees, Z is set to 0 and Y takes the whole turn.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

// With an empty typeName the first component that set accepts wins; otherwise the name must match
// exactly as well.
bool AssignComponentRef(GameObject* go, std::string_view typeName, const std::function<bool(Component*)>& set) {
  for (const auto& c : go->Components()) {
    if (!typeName.empty() && c->TypeName() != typeName) continue;
    if (set(c.get())) return true;
  }
  return false;
}

}  // namespace detail
}  // namespace eng
