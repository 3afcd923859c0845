#pragma once
// cRegisterConfigurations publishes the tuning asset and the colour-scheme asset in
// the service locator when the main scene starts. cHashManager looks up the physics
// layer numbers the contact handlers compare against.

#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "foundation/config/GameplayConfiguration.h"

// The colour-scheme asset's class lives with the gameplay code; the foundation
// knows it by this base, which is also the type of Main::ColourSchemes.
class cColourSchemesBase : public eng::Asset {
 public:
  virtual void ApplyStartScheme() = 0;
  virtual void ApplyDefaults() = 0;
};

class cRegisterConfigurations : public eng::Component {
 public:
  std::shared_ptr<cGameplayConfiguration> m_GameplayerConfiguration;
  std::shared_ptr<cColourSchemesBase> m_ColourSchemes;

  void Awake() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_GameplayerConfiguration", m_GameplayerConfiguration);
    v("m_ColourSchemes", m_ColourSchemes);
  }
};

class cHashManager : public eng::Component {
 public:
  static inline int LAYER_PLAYER = -1;
  static inline int LAYER_INTERACTABLE = -1;
  static inline int LAYER_CROWDMEMBER = -1;
  static inline int LAYER_CARS = -1;
  static inline int LAYER_GROUND = -1;

  void Awake() override;
};
