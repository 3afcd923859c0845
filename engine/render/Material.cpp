/*
 * Stores shader values by id and works out which value a material supplies. The setters funnel
 * into PropertySet::Set, while the typed getters go through Find and check the held type before
 * reading it. Material adds a shader whose defaults stand behind its own values in Resolve.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace eng {

void PropertySet::Set(PropertyId id, PropertyValue v) {
  if (id < 0) {
    Log::Error("shader property: invalid id");
    return;
  }
  // Overwriting in place keeps one entry per id, which lets Find stop at the first match.
  for (auto& [k, value] : m_values) {
    if (k == id) {
      value = std::move(v);
      return;
    }
  }
  m_values.emplace_back(id, std::move(v));
}

// The result points into m_values, so adding or removing entries can invalidate it; use it before
// changing the set.
const PropertyValue* PropertySet::Find(PropertyId id) const {
  for (const auto& [k, v] : m_values)
    if (k == id) return &v;
  return nullptr;
}

void PropertySet::Remove(PropertyId id) {
  std::erase_if(m_values, [id](const auto& kv) { return kv.first == id; });
}

float PropertySet::GetFloat(PropertyId id, float fallback) const {
  const PropertyValue* v = Find(id);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

glm::vec4 PropertySet::GetVector(PropertyId id, const glm::vec4& fallback) const {
  const PropertyValue* v = Find(id);
  return v && std::holds_alternative<glm::vec4>(*v) ? std::get<glm::vec4>(*v) : fallback;
}

std::shared_ptr<Texture> PropertySet::GetTexture(PropertyId id) const {
  const PropertyValue* v = Find(id);
  return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v) : nullptr;
}

Material::Material(std::shared_ptr<Shader> shader, std::string name) : m_name(std::move(name)) {
  SetShader(std::move(shader));
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
  return std::make_shared<Material>(Shader::Find(shaderName), std::move(name));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) {
    Log::Errorf("material '{}' has no shader; using Lit", m_name);
    shader = Shader::Find("Lit");
  }
  m_shader = std::move(shader);
  // Replaces a queue set by hand, so a custom renderQueue must be assigned after this call.
  renderQueue = m_shader->State().renderQueue;
}

glm::vec4 Material::Color() const {
  static const PropertyId id = ShaderProperty::ToId("_Color");
  const PropertyValue* v = Resolve(id);
  return v && std::holds_alternative<glm::vec4>(*v) ? std::get<glm::vec4>(*v) : glm::vec4(1.0f);
}

const PropertyValue* Material::Resolve(PropertyId id) const {
  // A stored value hides the shader default even when its type differs; Color then returns white,
  // not the default.
  if (const PropertyValue* v = Find(id)) return v;
  return m_shader ? m_shader->FindDefault(id) : nullptr;
}

}  // namespace eng
