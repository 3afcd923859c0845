/*
 * Keeps one process-wide map from names to shared materials, which the lookups, registration and
 * clearing all reach through Table().
 */
#include "engine/render/MaterialLibrary.h"

#include <map>

namespace eng {

namespace {
// Built on the first call; std::less<> lets Find search with a string_view without making a
// string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> table;
  return table;
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::GetOrCreate(std::string_view name, std::string_view shaderName) {
  // An existing material keeps its shader and shaderName is ignored; a null entry counts as absent
  // and is replaced.
  if (auto m = Find(name)) return m;
  auto m = Material::Create(shaderName, std::string(name));
  Table()[std::string(name)] = m;
  return m;
}

void MaterialLibrary::Register(std::string_view name, std::shared_ptr<Material> material) {
  Table()[std::string(name)] = std::move(material);
}

std::vector<std::string> MaterialLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, m] : Table()) out.push_back(name);
  return out;
}

void MaterialLibrary::Clear() { Table().clear(); }

}  // namespace eng
