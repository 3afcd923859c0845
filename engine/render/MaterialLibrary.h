#pragma once
// MaterialLibrary: shared materials by name, so data (colour schemes, animated
// material values, scene renderers) can name a material that code makes.
//
//   auto sea = eng::MaterialLibrary::GetOrCreate("Sea", "Unlit");
//   eng::MaterialLibrary::Find("Sea");   // the same object; null for an unknown name
//
// Process-wide, like the materials themselves. Clear() forgets every entry (tests).

#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct MaterialLibrary {
  static std::shared_ptr<Material> Find(std::string_view name);
  // The named material, made with `shaderName` when it is not there yet.
  static std::shared_ptr<Material> GetOrCreate(std::string_view name, std::string_view shaderName = "Lit");
  // Replaces any entry of that name.
  static void Register(std::string_view name, std::shared_ptr<Material> material);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace eng
