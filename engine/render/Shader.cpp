/*
 * Maps property names to small integer ids, stores process-wide shader values under those ids, and
 * creates shaders with their own default values. Ids come from one shared table, so a global and a
 * shader default set under the same name meet at the same id. The name table and the built-in
 * shader cache take a lock; the globals take none and rely on being used from one thread.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

// ---------------------------------------------------------------- property ids

namespace {
// The two containers mirror each other: names[ids[x]] is x. Both change together under the mutex,
// and entries are never removed, so an id stays valid for the whole run.
struct PropertyNames {
  std::mutex mutex;
  std::unordered_map<std::string, PropertyId> ids;
  std::vector<std::string> names;
};
PropertyNames& Names() {
  static PropertyNames n;
  return n;
}
}  // namespace

PropertyId ShaderProperty::ToId(std::string_view name) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  const auto id = PropertyId(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

const std::string& ShaderProperty::Name(PropertyId id) {
  static const std::string empty;
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  if (id < 0 || size_t(id) >= n.names.size()) return empty;
  return n.names[size_t(id)];
}

// ---------------------------------------------------------------- globals

namespace {
std::vector<std::optional<PropertyValue>>& Globals() {
  static std::vector<std::optional<PropertyValue>> g;
  return g;
}
void SetGlobal(PropertyId id, PropertyValue v) {
  if (id < 0) {
    Log::Error("shader global: invalid property id");
    return;
  }
  auto& g = Globals();
  // Ids index the list directly: setting id 7 in a list of 3 grows it to 8 and leaves 3 to 6 as
  // empty optionals, which Find reports as never set.
  if (size_t(id) >= g.size()) g.resize(size_t(id) + 1);
  g[size_t(id)] = std::move(v);
}
}  // namespace

void ShaderGlobals::SetFloat(PropertyId id, float value) { SetGlobal(id, value); }
void ShaderGlobals::SetVector(PropertyId id, const glm::vec4& value) { SetGlobal(id, value); }
void ShaderGlobals::SetMatrix(PropertyId id, const glm::mat4& value) { SetGlobal(id, value); }
void ShaderGlobals::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) { SetGlobal(id, std::move(texture)); }

const PropertyValue* ShaderGlobals::Find(PropertyId id) {
  auto& g = Globals();
  if (id < 0 || size_t(id) >= g.size() || !g[size_t(id)]) return nullptr;
  // Points into the list, so a later set that grows it, or Clear, invalidates the result.
  return &*g[size_t(id)];
}
float ShaderGlobals::GetFloat(PropertyId id, float fallback) {
  const PropertyValue* v = Find(id);
  // No conversion between types: a global stored as a vector yields the fallback here.
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return fallback;
}
glm::vec4 ShaderGlobals::GetVector(PropertyId id, const glm::vec4& fallback) {
  const PropertyValue* v = Find(id);
  if (v && std::holds_alternative<glm::vec4>(*v)) return std::get<glm::vec4>(*v);
  return fallback;
}
void ShaderGlobals::Clear() { Globals().clear(); }

// ---------------------------------------------------------------- shaders

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                       ShaderState state) {
  static std::atomic<uint64_t> next{1};
  std::shared_ptr<Shader> s(new Shader());
  s->m_name = std::move(name);
  s->m_vertex = std::move(vertexSource);
  s->m_fragment = std::move(fragmentSource);
  s->m_state = state;
  s->m_id = next++;
  return s;
}

void Shader::SetDefault(std::string_view name, PropertyValue value) {
  const PropertyId id = ShaderProperty::ToId(name);
  // Replacing in place keeps one entry per id, so the first match in FindDefault is the only one.
  for (auto& [k, v] : m_defaults) {
    if (k == id) {
      v = std::move(value);
      return;
    }
  }
  m_defaults.emplace_back(id, std::move(value));
}

const PropertyValue* Shader::FindDefault(PropertyId id) const {
  for (const auto& [k, v] : m_defaults)
    if (k == id) return &v;
  return nullptr;
}

// Defined in BuiltinShaders.cpp.
std::shared_ptr<Shader> MakeBuiltinShader(std::string_view name);

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
  // Held while the shader is built, so two threads asking for the same name share one object. The
  // mutex is not recursive: MakeBuiltinShader must not call Find. Failures are not cached and are
  // logged again at the next request.
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto s = MakeBuiltinShader(name);
  if (!s) {
    Log::Errorf("unknown shader '{}'", name);
    return nullptr;
  }
  cache.emplace(std::string(name), s);
  return s;
}

}  // namespace eng
