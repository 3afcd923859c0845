#pragma once
// Material and PropertyBlock: named shader values.
//
// A Material is shared by every renderer that uses it (change it and they all
// change: colour schemes and time properties rely on that). A PropertyBlock
// belongs to one renderer and overrides the material for that renderer's draws
// only, without copying the material.

#include "engine/render/Shader.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A small id -> value list. Linear search: blocks hold a handful of values.
class PropertySet {
 public:
  void SetFloat(PropertyId id, float v) { Set(id, v); }
  void SetVector(PropertyId id, const glm::vec4& v) { Set(id, v); }
  void SetColor(PropertyId id, const glm::vec4& v) { Set(id, v); }
  void SetMatrix(PropertyId id, const glm::mat4& v) { Set(id, v); }
  void SetTexture(PropertyId id, std::shared_ptr<Texture> t) { Set(id, std::move(t)); }
  void SetFloat(std::string_view name, float v) { Set(ShaderProperty::ToId(name), v); }
  void SetVector(std::string_view name, const glm::vec4& v) { Set(ShaderProperty::ToId(name), v); }
  void SetColor(std::string_view name, const glm::vec4& v) { Set(ShaderProperty::ToId(name), v); }
  void SetMatrix(std::string_view name, const glm::mat4& v) { Set(ShaderProperty::ToId(name), v); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { Set(ShaderProperty::ToId(name), std::move(t)); }

  // Typed reads; the fallback when absent or of another kind.
  float GetFloat(PropertyId id, float fallback = 0.0f) const;
  glm::vec4 GetVector(PropertyId id, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  std::shared_ptr<Texture> GetTexture(PropertyId id) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const { return GetFloat(ShaderProperty::ToId(name), fallback); }
  glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
    return GetVector(ShaderProperty::ToId(name), fallback);
  }
  glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
    return GetVector(name, fallback);
  }

  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  bool Has(std::string_view name) const { return Has(ShaderProperty::ToId(name)); }
  const PropertyValue* Find(PropertyId id) const;
  void Remove(PropertyId id);
  void Clear() { m_values.clear(); }
  bool Empty() const { return m_values.empty(); }
  const std::vector<std::pair<PropertyId, PropertyValue>>& Values() const { return m_values; }

 protected:
  void Set(PropertyId id, PropertyValue v);
  std::vector<std::pair<PropertyId, PropertyValue>> m_values;
};

// Per-renderer overrides. Reuse one block per renderer (the renderer copies
// nothing; the block must live until the frame is rendered).
class PropertyBlock : public PropertySet {};

class Material : public PropertySet {
 public:
  // A null shader falls back to "Lit" with a logged error.
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
  static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
  // An independent copy (own values, same shader).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Name() const { return m_name; }
  const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
  void SetShader(std::shared_ptr<Shader> shader);  // keeps the values; queue follows the new shader

  // The main colour, the "_Color" property (white when unset).
  glm::vec4 Color() const;
  void SetColor(const glm::vec4& c) { PropertySet::SetColor(std::string_view("_Color"), c); }
  using PropertySet::SetColor;

  // Smaller queues draw first; >= RenderQueue::Transparent is the transparent pass.
  int renderQueue = RenderQueue::Geometry;
  // Material values read as "material, then shader default", as a draw sees them.
  const PropertyValue* Resolve(PropertyId id) const;

 private:
  std::shared_ptr<Shader> m_shader;
  std::string m_name;
};

}  // namespace eng
