#pragma once
// cCrewAnimation: drives a character's animator from how fast it moves, for the leader (its
// rigid body's speed) and for members (distance moved per frame), smoothed, as "MoveSpeed"
// in [0, 1] where m_MaxLeaderSpeed is a full run. Works without an animator (logs once).
// The characters' controller (assets/anim/characters/CharacterController.json) blends
// idle, walk and run by "MoveSpeed" and holds the carry pose while "Carrying" is set.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng { class Animator; class GameObject; class Rigidbody; }
class cCrowdMember;

class cCrewAnimation : public eng::Component {
 public:
  enum class eAnimationType {
    HUMAN = 0, TYPE_A = 1, TYPE_B = 2, TYPE_C = 3, CAMEL = 4, CROCODILE = 5,
    FLAMINGO = 6, GORILLA = 7, KANGAROO = 8, MONKEY = 9, TURTLE = 10,
  };
  static constexpr const char* kMoveSpeed = "MoveSpeed";
  static constexpr const char* kAnimationType = "AnimationType";
  static constexpr const char* kCarrying = "Carrying";

  // ---- editor-set
  eng::Ref<eng::GameObject> m_Animator;  // object with the eng::Animator; else searched below
  eAnimationType m_AnimationType = eAnimationType::HUMAN;
  bool m_IsPlayer = false;
  float m_LerpSpeed = 10.0f;      // [Unit: 1/s]
  float m_MaxLeaderSpeed = 5.0f;  // [Unit: m/s]

  float CurrentMoveSpeed() const { return m_CurrentMoveSpeed; }
  void SetCarrying(bool carry);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Animator", m_Animator);
    v("m_AnimationType", m_AnimationType);
    v("m_IsPlayer", m_IsPlayer);
    v("m_LerpSpeed", m_LerpSpeed);
    v("m_MaxLeaderSpeed", m_MaxLeaderSpeed);
  }

 private:
  eng::Ref<eng::Animator> m_AnimatorRef;
  eng::Rigidbody* m_Rigidbody = nullptr;
  cCrowdMember* m_CrowdMember = nullptr;
  float m_CurrentMoveSpeed = 0.0f;
  float m_SmoothedVelocity = 0.0f;  // not used
  glm::vec3 m_PreviousPosition{0.0f};
};
