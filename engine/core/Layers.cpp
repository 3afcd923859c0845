/*
 * Maps layer names to indices and bit masks through one shared table, built from the defaults on
 * first use.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
std::array<std::string, Layers::kCount> Defaults() {
  std::array<std::string, Layers::kCount> t{};
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
  return t;
}
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> t = Defaults();
  return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unused slots hold empty strings, so an empty name would otherwise match the first gap, slot 3
  // in the default table.
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Table()[layer];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // Unknown names add no bit. With the defaults, "Default" and "Water" give 1 | 16 = 17.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Layers::SetTable(const std::vector<std::string>& names) {
  auto& t = Table();
  // Emptied first, so a shorter list leaves no old names behind.
  t = {};
  for (size_t i = 0; i < names.size(); ++i) {
    if (i >= kCount) {
      Log::Error("Layer table has more than 32 entries; the rest are ignored");
      break;
    }
    t[i] = names[i];
  }
}

void Layers::ResetToDefaults() { Table() = Defaults(); }

}  // namespace eng
