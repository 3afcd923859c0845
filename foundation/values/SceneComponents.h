#pragma once
// Small components the designers place on scene objects.
//
//   cOnEnable           whenever it is enabled: switches on every object of
//                       m_EnableObjects, then switches off every object of
//                       m_DisableObjects, each list in order
//   cDontDestroyOnLoad  at creation, keeps its object when the scene it came with is
//                       unloaded (eng::World::DontDestroyOnLoad)
//   cRangedFloats       an inspector example of the range fields; nothing reads it

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/values/MinMaxRangeAttribute.h"
#include "foundation/values/RangedFloat.h"
#include "foundation/values/RangedInt.h"

class cOnEnable : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> m_EnableObjects;
  std::vector<eng::Ref<eng::GameObject>> m_DisableObjects;

  void OnEnable() override;

  template <class V> void Describe(V& v) {
    v("m_EnableObjects", m_EnableObjects);
    v("m_DisableObjects", m_DisableObjects);
  }
};

class cDontDestroyOnLoad : public eng::Component {
 public:
  void Awake() override;
  template <class V> void Describe(V&) {}
};

class cRangedFloats : public eng::Component {
 public:
  // The inspector's slider limits of the two fields.
  static inline const MinMaxRangeAttribute kRangedFloatLimits{0.0f, 50.0f, 0.5f};
  static inline const MinMaxRangeAttribute kRangedIntLimits{0, 50, 5};

  RangedFloat m_RangedFloat;
  RangedInt m_RangedInt;

  template <class V> void Describe(V& v) {
    v("m_RangedFloat", m_RangedFloat);
    v("m_RangedInt", m_RangedInt);
  }
};
