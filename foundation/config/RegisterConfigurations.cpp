/*
 * Defines the store lookups of the tuning asset and the two start-up components. One component
 * puts the assets into Main's static fields, the other fills the static layer numbers, so readers
 * of either must run after the matching Awake.
 */
#include "foundation/config/RegisterConfigurations.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Main.h"

int cGameplayConfiguration::IsItemOnSale(std::string_view storeID) const {
  // An entry listed with 0 percent cannot be told apart from an item that is not listed.
  for (const auto& item : m_SaleItems)
    if (item.m_ID == storeID) return item.m_nPercentageOff;
  return 0;
}

bool cGameplayConfiguration::IsBestValueItem(std::string_view storeID) const {
  return std::find(m_BestValueItems.begin(), m_BestValueItems.end(), storeID) != m_BestValueItems.end();
}

bool cGameplayConfiguration::IsBestSellerItem(std::string_view storeID) const {
  return std::find(m_BestSellerItems.begin(), m_BestSellerItems.end(), storeID) != m_BestSellerItems.end();
}

void cRegisterConfigurations::Awake() {
  // Both fields are set before the start scheme is applied, so code reached from ApplyStartScheme
  // can already read them. A missing asset is published as null.
  Main::Config = m_GameplayerConfiguration;
  Main::ColourSchemes = m_ColourSchemes;
  if (m_ColourSchemes) m_ColourSchemes->ApplyStartScheme();
}

void cRegisterConfigurations::OnDestroy() {
  if (m_ColourSchemes) m_ColourSchemes->ApplyDefaults();
}

namespace {
int LookUp(const char* name) {
  const int layer = eng::Layers::NameToLayer(name);
  // The contact handlers would silently never match: say so at start.
  if (layer < 0) eng::Log::Error(std::string("[cHashManager] Layer \"") + name + "\" is not defined in the project's layer table");
  // A negative result is passed on after the error is logged, so start-up continues with that
  // layer unresolved.
  return layer;
}
}  // namespace

void cHashManager::Awake() {
  LAYER_PLAYER = LookUp("Player");
  LAYER_INTERACTABLE = LookUp("Interactable");
  LAYER_CROWDMEMBER = LookUp("CrowdMember");
  LAYER_CARS = LookUp("Cars");
  LAYER_GROUND = LookUp("Ground");
}

ENG_ASSET(cGameplayConfiguration);
ENG_COMPONENT(cRegisterConfigurations);
ENG_COMPONENT(cHashManager);
