#pragma once
// cCrowdLeader: the player's leader. Not an agent: a dynamic rigid body steered by the
// joystick on each physics step and kept on the island by ground ray tests (layer "Ground"),
// so a move that would leave the ground keeps its other axis and the leader slides along the
// edge. Moves only while the run is in GAMEPLAY.
//
// Its object's layer (the template puts it on "Player") does not collide with "CrowdMember":
// members walking into the leader must not push it. So the player's pickup triggers, which
// must see characters, belong on another layer (such as "Default").

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng { class GameObject; class Rigidbody; }
class iAnimatorParameters;
class iParticleEffect;

class cCrowdLeader : public eng::Component {
 public:
  static constexpr float kStartSpeed = 5.0f;       // [Unit: m/s]
  static constexpr float kTurnInputThreshold = 0.05f;
  static constexpr float kGroundProbeLift = 0.5f;  // [Unit: m]
  static constexpr float kGroundProbeLength = 1.0f;

  // ---- editor-set
  eng::Ref<eng::GameObject> m_DustTrail;   // object with an iParticleEffect
  eng::Ref<eng::GameObject> m_SpeedPopUp;  // its animator (or iAnimatorParameters) gets "Play"
  eng::Ref<eng::GameObject> m_Animator;    // not read

  // The leader most recently created (the player's), or null.
  static cCrowdLeader* PlayerLeader();

  float CharacterSpeed() const { return m_CharacterSpeed; }
  float CharacterSpeedBoost() const { return m_CharacterSpeedBoost; }
  eng::Rigidbody* CharacterRigidbody() const { return m_CharacterRigidbody; }
  const glm::vec3& Movement() const { return m_Movement; }
  bool MovementDisabled() const { return m_DisableMovement; }
  glm::vec3 Velocity() const;

  // ---- presentation
  eng::Event<> OnLevelUpFeedback;  // a join made the leader faster during play
  eng::Event<> OnWinFeedback;      // the level is won (the leader turns to the camera)
  bool FacingCamera() const { return m_FaceCamera; }

  void SetSpeed(float speed);
  // Fever boost: CharacterSpeed x speed, kept inside the level's fever boost bounds.
  void SetSpeedBoost(bool active, float speed);
  // Joystick direction (x, y) -> movement (x, 0, y), unless movement is disabled.
  void SetInput(float x, float y);
  void SetDisabled(bool disabled);
  void OnRestart();
  // The level is won: the leader turns round to face the camera and plays its win feedback.
  void OnLevelWin();
  // One physics step of t seconds (FixedUpdate calls it during GAMEPLAY).
  void MoveStep(float t);

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_DustTrail", m_DustTrail);
    v("m_SpeedPopUp", m_SpeedPopUp);
    v("m_Animator", m_Animator);
  }

 private:
  static bool OnGround(const glm::vec3& at);
  iParticleEffect* Dust() const;

  float m_CharacterSpeed = kStartSpeed;
  float m_CharacterSpeedBoost = 1.0f;
  eng::Rigidbody* m_CharacterRigidbody = nullptr;
  glm::vec3 m_Movement{0.0f};
  bool m_DisableMovement = false;
  bool m_FaceCamera = false;
  bool m_FilledServices = false;
  bool m_HoldsPhysics = false;
};
