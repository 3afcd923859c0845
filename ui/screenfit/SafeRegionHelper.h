#pragma once
// cSafeRegionHelper: moves or shrinks its UI rectangle by the UI borders
// (cUIManager's, canvas units) so that content stays clear of display cut-outs,
// rounded corners and a banner advert.
//
// Every frame the designer's size and position are the base: Update puts them
// back, LateUpdate applies that frame's borders. Once the last enabled helper
// has placed itself the static FullyAdjusted is raised (once per frame; the UI
// manager raises it itself when no helper is enabled), and listeners such as the
// scissor bars read final positions.
//
// Changes by type (width, height, x shift, y shift), borders t, b, l, r:
//   ALL            (-(l+r), -(t+b), (l-r)/2, (b-t)/2)
//   TOP_AND_BOTTOM (0, -(t+b), 0, (b-t)/2)      LEFT_AND_RIGHT (-(l+r), 0, (l-r)/2, 0)
//   TOP (0, 0, 0, -t)  BOTTOM (0, 0, 0, b)  LEFT (0, 0, l, 0)  RIGHT (0, 0, -r, 0)

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng { class RectTransform; }

class cSafeRegionHelper : public eng::Component {
 public:
  enum class eHelperType { ALL = 0, TOP_AND_BOTTOM = 1, LEFT_AND_RIGHT = 2, TOP = 3, BOTTOM = 4, LEFT = 5, RIGHT = 6 };
  enum Edge { TOP = 1, BOTTOM = 2, LEFT = 4, RIGHT = 8 };
  enum Input { SAFE_REGION = 1, BANNER_ADS = 2 };

  // ---- editor-set
  eHelperType m_HelperType = eHelperType::ALL;
  int m_RespectEdges = TOP | BOTTOM | LEFT | RIGHT;
  int m_RespectInputs = SAFE_REGION | BANNER_ADS;

  // ---- static
  using FullyAdjustedDelegate = eng::Event<>;
  static inline FullyAdjustedDelegate FullyAdjusted;
  static bool AnyEnabled() { return _enabledHelperCount > 0; }
  // Raises FullyAdjusted without any helper (the UI manager, late in a frame).
  static void NoAdjustment() { FullyAdjusted.Raise(); }
  static int EnabledHelperCount() { return _enabledHelperCount; }
  // Forgets listeners and counts (tests, a new world).
  static void ResetStatics();

  // The borders this helper uses now: top, bottom, left, right. [Unit: canvas units]
  glm::vec4 CurrentBorders() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("m_HelperType", m_HelperType);
    v("m_RespectEdges", m_RespectEdges);
    v("m_RespectInputs", m_RespectInputs);
  }

 private:
  void Restore();

  eng::Ref<eng::RectTransform> _frameRect;
  glm::vec2 _sizeDeltaRaw{0.0f};
  glm::vec2 _anchoredPositionRaw{0.0f};
  bool _adjusted = false;
  static inline int _enabledHelperCount = 0;
  static inline int _lateUpdateCount = 0;
};

ENG_ENUM_NAMES(cSafeRegionHelper::eHelperType,
               {{cSafeRegionHelper::eHelperType::ALL, "ALL"},
                {cSafeRegionHelper::eHelperType::TOP_AND_BOTTOM, "TOP_AND_BOTTOM"},
                {cSafeRegionHelper::eHelperType::LEFT_AND_RIGHT, "LEFT_AND_RIGHT"},
                {cSafeRegionHelper::eHelperType::TOP, "TOP"},
                {cSafeRegionHelper::eHelperType::BOTTOM, "BOTTOM"},
                {cSafeRegionHelper::eHelperType::LEFT, "LEFT"},
                {cSafeRegionHelper::eHelperType::RIGHT, "RIGHT"}});
