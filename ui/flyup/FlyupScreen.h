#pragma once
// Fly-ups: small UI icons (with an optional text) that start over something in
// the game world and fly to a registered UI target, growing and fading by curves.
// A currency fly-up sets every cash bar to its value when it lands.
//
//   cFlyupScreen  Main::FlyupScreen: a pool of fly-ups per type (filled at page
//                 start, one more copy made when a type runs dry, never destroyed)
//                 and the registered targets.
//   cFlyup        one icon in flight; on its type's stack exactly while switched off.
//   cFlyupTarget  registers its own transform as a target at its first frame.
//
// A launch toward a target nobody registered is skipped with a warning (the
// icon would have nowhere to go); a currency fly-up then sets the bars at once, so
// the value it carries is not lost.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "ui/pages/IAwake.h"

namespace eng {
class Label;
class RectTransform;
}  // namespace eng

enum class eFlyupType { NONE = 0, CURRENCY = 1 };
enum class eFlyupTarget { CURRENCY_BAR = 0 };

ENG_ENUM_NAMES(eFlyupType, {{eFlyupType::NONE, "NONE"}, {eFlyupType::CURRENCY, "CURRENCY"}});
ENG_ENUM_NAMES(eFlyupTarget, {{eFlyupTarget::CURRENCY_BAR, "CURRENCY_BAR"}});

class cFlyup;

class cFlyupScreen : public eng::Component, public IAwake {
 public:
  using eFlyupType = ::eFlyupType;
  using eFlyupTarget = ::eFlyupTarget;

  struct sPoolSize {
    eFlyupType m_Type = eFlyupType::CURRENCY;
    int m_Size = 4;
    template <class V> void Describe(V& v) {
      v("m_Type", m_Type);
      v("m_Size", m_Size);
    }
  };

  // ---- editor-set
  std::vector<sPoolSize> m_PoolSizes{sPoolSize{}};
  std::vector<std::shared_ptr<eng::Template>> m_FlyupPrefabs;  // each root carries a cFlyup

  // ---- run time
  std::map<eFlyupType, int> m_FlyupPrefabReferences;
  std::map<eFlyupType, std::vector<eng::Ref<cFlyup>>> m_PoolDictionary;  // stacks: back is next
  std::map<eFlyupType, eng::Ref<eng::GameObject>> m_PoolParents;
  std::map<eFlyupTarget, eng::Ref<eng::Transform>> m_FlyupTargets;
  eng::Bounds m_UIBounds;

  void OnAwake() override;
  void OnDestroy() override;

  void PlayFlyup(eFlyupType type, const glm::vec3& startWorldPosition, eFlyupTarget target,
                 const std::string& text = {}, long long updateTargetValue = 0);
  void PlayFlyup(eFlyupType type, const glm::vec3& startWorldPosition, eFlyupTarget target, long long updateTargetValue) {
    PlayFlyup(type, startWorldPosition, target, std::string(), updateTargetValue);
  }
  // The same launches from a point of the UI camera's world (over a page rather
  // than over the game): the main camera's world point at that screen position,
  // depth included. Without either camera the point is taken as it is.
  void PlayUIFlyup(eFlyupType type, const glm::vec3& startUIPosition, eFlyupTarget target,
                   const std::string& text = {}, long long updateTargetValue = 0);
  void PlayUIFlyup(eFlyupType type, const glm::vec3& startUIPosition, eFlyupTarget target, long long updateTargetValue) {
    PlayUIFlyup(type, startUIPosition, target, std::string(), updateTargetValue);
  }
  void RegisterFlyupTarget(eFlyupTarget targetType, eng::Transform& targetTransform);
  void ReturnToPool(cFlyup& flyup);
  void PopulatePools();
  // Free fly-ups of a type (tests and tools).
  size_t PooledCount(eFlyupType type) const;

  template <class V> void Describe(V& v) {
    v("m_PoolSizes", m_PoolSizes);
    v("m_FlyupPrefabs", m_FlyupPrefabs);
  }

 private:
  cFlyup* MakeCopy(eFlyupType type);
  void BindRunServices(bool bind);
};

class cFlyup : public eng::Component {
 public:
  static constexpr float kTargetDepth = 25.0f;

  // ---- editor-set
  eFlyupType m_FlyupType = eFlyupType::CURRENCY;
  float m_fDuration = 1.0f;  // [Unit: s] [Limit: > 0]
  eng::AnimationCurve m_MovementCurve;
  eng::AnimationCurve m_ScaleCurve;
  eng::AnimationCurve m_TransparencyCurve;

  // ---- run time
  eng::Ref<eng::RectTransform> m_RectTransform;
  glm::vec3 m_StartPosition{0.0f};
  eng::Ref<eng::Transform> m_Target;
  float m_fTimer = 0.0f;
  eng::Ref<eng::Label> m_Text;
  long long m_nUpdateTargetValue = 0;
  glm::vec3 m_Scale{0.0f};
  glm::vec4 m_Color{1.0f};

  void Init();
  void Fly(eng::Transform& target, const std::string& text, long long updateTargetValue);
  void UpdateTransformPosition();

  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_FlyupType", m_FlyupType);
    v("m_fDuration", m_fDuration);
    v("m_MovementCurve", m_MovementCurve);
    v("m_ScaleCurve", m_ScaleCurve);
    v("m_TransparencyCurve", m_TransparencyCurve);
  }

 private:
  void Land();
  eng::EventToken m_AdjustedToken = 0;
};

class cFlyupTarget : public eng::Component {
 public:
  eFlyupTarget m_FlyupTarget = eFlyupTarget::CURRENCY_BAR;
  void Start() override;
  template <class V> void Describe(V& v) { v("m_FlyupTarget", m_FlyupTarget); }
};
