#pragma once
// The effects players see: particle effects and trails drawn by the renderer.
//
//   cParticleEffect  an iParticleEffect over the engine's particle system: a burst when it
//                    plays, then a rate for a duration (or for ever when looping); its
//                    particles live in the world, so a moving emitter leaves them behind
//   cTrailEffect     an iTrailEffect over the engine's trail, fed with its object's position
//
// What is emitted follows the quality rules: nothing below m_MinimumQuality (the quality
// manager's level), the particle budget of the engine quality level scales every count, and
// an effect with a cull radius emits nothing while that sphere is out of the camera's view.
// The effect still plays (it is alive for its duration), so pooled effects and feedbacks
// behave the same whatever is drawn.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Effects.h"
#include "foundation/pools/EffectParts.h"

namespace eng { class DrawList; }

class cParticleEffect : public cParticleEffectBase {
 public:
  // ---- emission
  int m_Burst = 12;               // particles at Play
  float m_Rate = 0.0f;            // [Unit: 1/s] while emitting, after the burst
  float m_Duration = 0.5f;        // [Unit: s] emitting time; looping effects emit until stopped
  bool m_Loop = false;
  bool m_PlayOnEnable = false;
  // Advanced only from outside (cUnscaledTimeParticleSystem), not by the frame's scaled time.
  bool m_UnscaledDriver = false;
  bool m_Additive = false;        // "ParticlesAdditive" instead of "Particles"
  glm::vec3 m_Offset{0.0f};       // emitter position in the object's space [Unit: m]
  glm::vec3 m_PositionSpread{0.2f};  // half extents around the emitter [Unit: m]
  glm::vec3 m_Velocity{0.0f, 2.0f, 0.0f};  // world space [Unit: m/s]
  float m_VelocitySpread = 1.5f;  // [Unit: m/s]
  float m_LifeMin = 0.4f, m_LifeMax = 0.8f;  // [Unit: s]
  float m_StartSize = 0.3f, m_EndSize = 0.05f;  // [Unit: m]
  glm::vec4 m_StartColour{1.0f};
  glm::vec4 m_EndColour{1.0f, 1.0f, 1.0f, 0.0f};
  float m_Gravity = 1.0f;         // times the engine's gravity
  float m_Drag = 0.0f;            // [Unit: 1/s]
  // ---- quality rules
  int m_MinimumQuality = 0;       // cQualityManager level (LOW 0, MEDIUM 1, HIGH 2) it is drawn from
  float m_CullRadius = -1.0f;     // [Unit: m] < 0: never culled

  const eng::ParticleSystem& System() const { return m_System; }
  bool IsEmitting() const { return m_Emitting; }
  // Particles the quality rules let a request of `count` emit here, now.
  int Admitted(int count) const;

  // Every enabled effect with live particles, one particle draw each.
  static void Collect(eng::DrawList& list);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Burst", m_Burst);
    v("m_Rate", m_Rate);
    v("m_Duration", m_Duration);
    v("m_Loop", m_Loop);
    v("m_PlayOnEnable", m_PlayOnEnable);
    v("m_UnscaledDriver", m_UnscaledDriver);
    v("m_Additive", m_Additive);
    v("m_Offset", m_Offset);
    v("m_PositionSpread", m_PositionSpread);
    v("m_Velocity", m_Velocity);
    v("m_VelocitySpread", m_VelocitySpread);
    v("m_LifeMin", m_LifeMin);
    v("m_LifeMax", m_LifeMax);
    v("m_StartSize", m_StartSize);
    v("m_EndSize", m_EndSize);
    v("m_StartColour", m_StartColour);
    v("m_EndColour", m_EndColour);
    v("m_Gravity", m_Gravity);
    v("m_Drag", m_Drag);
    v("m_MinimumQuality", m_MinimumQuality);
    v("m_CullRadius", m_CullRadius);
  }

 protected:
  void PlaySelf() override;
  void StopSelf() override;
  void ClearSelf() override;
  bool AliveSelf() const override;
  void SimulateSelf(float dt) override;

 private:
  void Emit(int count);

  eng::MersenneRandomSource m_Random;
  eng::ParticleSystem m_System;
  bool m_Emitting = false;
  float m_Time = 0.0f;      // [Unit: s] since Play
  float m_RateDebt = 0.0f;  // particles owed by the rate, carried between frames
};

class cTrailEffect : public eng::Component, public iTrailEffect {
 public:
  float m_Time = 0.4f;            // [Unit: s] a point's life
  float m_StartWidth = 0.25f, m_EndWidth = 0.0f;  // [Unit: m]
  glm::vec4 m_StartColour{1.0f, 1.0f, 1.0f, 0.7f};
  glm::vec4 m_EndColour{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec3 m_Offset{0.0f, 0.1f, 0.0f};  // in the object's space [Unit: m]
  bool m_Emitting = true;
  int m_MinimumQuality = 0;

  const eng::Trail& Trail() const { return m_Trail; }

  void Clear() override { m_Trail.Clear(); }
  float Time() const override { return m_Time; }
  void SetTime(float seconds) override;
  void SetEmitting(bool emitting) override { m_Emitting = emitting; }
  bool Emitting() const override { return m_Emitting; }

  static void Collect(eng::DrawList& list);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class V> void Describe(V& v) {
    v("m_Time", m_Time);
    v("m_StartWidth", m_StartWidth);
    v("m_EndWidth", m_EndWidth);
    v("m_StartColour", m_StartColour);
    v("m_EndColour", m_EndColour);
    v("m_Offset", m_Offset);
    v("m_Emitting", m_Emitting);
    v("m_MinimumQuality", m_MinimumQuality);
  }

 private:
  eng::Trail m_Trail;
};
