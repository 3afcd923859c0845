/*
 * Reads the layer names from project.json, installs them as the engine's layer table and refreshes
 * five shared layer numbers from it.
 */
#pragma once
// The shipped project's layer table, for tests that load shipped templates.

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "foundation/config/RegisterConfigurations.h"
#include "tests/support/TestSupport.h"

namespace test {

inline void LoadProjectLayers() {
  const eng::Json j = eng::Json::parse(test::ReadFile(test::AssetsDir() / "project.json"));
  eng::Layers::SetTable(j.at("layers").get<std::vector<std::string>>());
  // Must follow SetTable, since names are looked up in the table just installed. These values are
  // global and stay set after the calling test.
  cHashManager::LAYER_PLAYER = eng::Layers::NameToLayer("Player");
  cHashManager::LAYER_INTERACTABLE = eng::Layers::NameToLayer("Interactable");
  cHashManager::LAYER_CROWDMEMBER = eng::Layers::NameToLayer("CrowdMember");
  cHashManager::LAYER_CARS = eng::Layers::NameToLayer("Cars");
  cHashManager::LAYER_GROUND = eng::Layers::NameToLayer("Ground");
}

}  // namespace test
