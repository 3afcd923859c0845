/*
 * Emits, ages and draws particle bursts, and records and draws trails behind moving objects.
 * Enabled effects and trails register in two file-wide lists, which the static Collect functions
 * walk to fill the draw list. PlaySelf and SimulateSelf both request particles through Emit, which
 * asks Admitted how many the quality rules allow. A trail does its work in LateUpdate, either
 * adding a point or only ageing those it has.
 */
#include "gameplay/visual/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/QualitySettings.h"
#include "foundation/Main.h"
#include "gameplay/camera/CameraManager.h"
#include "gameplay/quality/QualityManager.h"

ENG_COMPONENT(cParticleEffect);
ENG_COMPONENT(cTrailEffect);

namespace {

// A function-local static is built on first use, so registration needs no start-up order between
// files. The pointers are not owned; OnDisable must take each one out.
std::vector<cParticleEffect*>& Effects() {
  static std::vector<cParticleEffect*> all;
  return all;
}
std::vector<cTrailEffect*>& Trails() {
  static std::vector<cTrailEffect*> all;
  return all;
}

bool QualityAdmits(int minimum) {
  const cQualityManager* q = Main::QualityManager.Get();
  return !q || static_cast<int>(q->GetQualityLevel()) >= minimum;
}

template <class T> void Remove(std::vector<T*>& v, T* x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

}  // namespace

// ------------------------------------------------------------------ cParticleEffect

int cParticleEffect::Admitted(int count) const {
  if (count <= 0 || !QualityAdmits(m_MinimumQuality)) return 0;
  if (m_CullRadius >= 0.0f)
    if (cCameraManager* rig = Main::CameraManager.Get())
      if (rig->GetSphereIntersection(GetTransform().TransformPoint(m_Offset), m_CullRadius, 0.0f) ==
          cCameraManager::eIntersectionType::Outside)
        return 0;
  // The product is rounded to nearest: 12 requested at a budget of 0.5 gives 6, and 1 at 0.4 gives
  // 0.
  const float budget = std::clamp(eng::QualitySettings::Current().particleBudget, 0.0f, 1.0f);
  return static_cast<int>(std::lround(static_cast<float>(count) * budget));
}

void cParticleEffect::Emit(int count) {
  const int n = Admitted(count);
  if (n <= 0) return;
  m_System.gravity = glm::vec3(0.0f, -9.81f * m_Gravity, 0.0f);
  m_System.drag = std::max(m_Drag, 0.0f);
  eng::EmitParams p;
  p.position = GetTransform().TransformPoint(m_Offset);
  // Only the x scale widens the spread, so a non-uniform scale is not followed. The floor keeps a
  // zero or negative scale from collapsing or inverting it.
  p.positionSpread = m_PositionSpread * std::max(GetTransform().LossyScale().x, 0.01f);
  p.velocity = m_Velocity;
  p.velocitySpread = m_VelocitySpread;
  p.lifeMin = m_LifeMin;
  p.lifeMax = std::max(m_LifeMin, m_LifeMax);
  p.startSize = m_StartSize;
  p.endSize = m_EndSize;
  p.startColour = m_StartColour;
  p.endColour = m_EndColour;
  p.spinMax = 3.0f;
  m_System.Emit(p, n);
}

void cParticleEffect::PlaySelf() {
  m_Emitting = true;
  m_Time = 0.0f;
  m_RateDebt = 0.0f;
  Emit(m_Burst);
}

void cParticleEffect::StopSelf() { m_Emitting = false; }
void cParticleEffect::ClearSelf() { m_System.Clear(); }
bool cParticleEffect::AliveSelf() const { return m_Emitting || m_System.Count() > 0; }

void cParticleEffect::SimulateSelf(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  if (m_Emitting) {
    m_Time += dt;
    if (m_Rate > 0.0f) {
      m_RateDebt += m_Rate * dt;
      // Whole particles are emitted and the fraction is carried: a rate of 10 with steps of 0.25 s
      // owes 2.5 and emits 2, then owes 3.0 and emits 3. What Admitted refuses is not owed again.
      const int n = static_cast<int>(m_RateDebt);
      m_RateDebt -= static_cast<float>(n);
      Emit(n);
    }
    // Tested after emission, so the step that reaches the duration still emits its share. Live
    // particles go on ageing, since the update below runs regardless.
    if (!m_Loop && m_Time >= m_Duration) m_Emitting = false;
  }
  m_System.Update(dt);
}

void cParticleEffect::Awake() {
  // Its own generator, seeded by its object: effects never take the game's random draws.
  m_Random.Seed(static_cast<uint32_t>(InstanceId() * 2654435761u));
  // The system keeps a pointer to a member of this component, so a copied or moved component would
  // leave it aimed at the old one.
  m_System.random = &m_Random;
}

void cParticleEffect::OnEnable() {
  Effects().push_back(this);
  if (m_PlayOnEnable) PlaySelf();
}

void cParticleEffect::OnDisable() {
  Remove(Effects(), this);
  // Switched off is finished: a pooled effect comes back empty.
  m_Emitting = false;
  m_System.Clear();
}

void cParticleEffect::Update() {
  if (!m_UnscaledDriver) SimulateSelf(eng::Time::DeltaTime());
}

void cParticleEffect::Collect(eng::DrawList& list) {
  auto normal = eng::MaterialLibrary::GetOrCreate("Effect Particles", "Particles");
  auto additive = eng::MaterialLibrary::GetOrCreate("Effect Particles Additive", "ParticlesAdditive");
  for (const cParticleEffect* e : Effects())
    if (e->m_System.Count() > 0)
      list.DrawParticles(e->m_System, e->m_Additive ? *additive : *normal,
                         static_cast<uint32_t>(e->GetGameObject().Layer()));
}

// ------------------------------------------------------------------ cTrailEffect

void cTrailEffect::SetTime(float seconds) {
  m_Time = seconds;
  if (seconds < 0.0f) m_Trail.Clear();
}

void cTrailEffect::OnEnable() {
  Trails().push_back(this);
  // Points from before the object was disabled would otherwise be joined to its new position.
  m_Trail.Clear();
}

void cTrailEffect::OnDisable() {
  Remove(Trails(), this);
  m_Trail.Clear();
}

void cTrailEffect::LateUpdate() {
  const double now = eng::Time::TimeSinceStart();
  m_Trail.lifetime = std::max(m_Time, 1e-3f);
  m_Trail.startWidth = m_StartWidth;
  m_Trail.endWidth = m_EndWidth;
  m_Trail.startColour = m_StartColour;
  m_Trail.endColour = m_EndColour;
  if (m_Time < 0.0f || !QualityAdmits(m_MinimumQuality)) {
    m_Trail.Clear();
    return;
  }
  if (m_Emitting) m_Trail.AddPoint(GetTransform().TransformPoint(m_Offset), now);
  else m_Trail.Update(now);
}

void cTrailEffect::Collect(eng::DrawList& list) {
  auto material = eng::MaterialLibrary::GetOrCreate("Effect Trails", "UnlitTransparent");
  // A single point has no length to draw.
  for (const cTrailEffect* t : Trails())
    if (t->m_Trail.PointCount() >= 2)
      list.DrawTrail(t->m_Trail, *material, static_cast<uint32_t>(t->GetGameObject().Layer()));
}
