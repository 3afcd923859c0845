#pragma once
// Layers: the project's table of up to 32 named layers.
//
// The defaults hold the engine's built-in names; the app replaces the table from
// the project settings file at start.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Layers {
  static constexpr int kCount = 32;
  // -1 when the table has no such name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static const std::string& LayerToName(int layer);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  // Replaces the table; names beyond 32 are ignored with an error.
  static void SetTable(const std::vector<std::string>& names);
  static void ResetToDefaults();
};

}  // namespace eng
