/*
 * Turns frame time into looping values and hands them to shaders at three reaches: one renderer's
 * property block, shared materials found by name, and global shader values. In each case Update
 * passes the frame time to Advance, which moves the timers and then writes the result. The shared
 * component needs Setup first, because it resolves the property ids and joins the global lists
 * that Advance walks. Periods are tested before they divide or wrap anything, so an unusable one
 * yields 0 rather than NaN.
 */
#include "gameplay/colour/MaterialTimeProperty.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"

ENG_COMPONENT(cMaterialTimeProperty);
ENG_COMPONENT(cSharedMaterialTimeProperty);
ENG_COMPONENT(cWaterRipple);

namespace {

// The comparison alone would reject NaN but let infinity through, and an infinite period never
// loops; isfinite rejects both.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

// Floating remainder in [0, period); 0 for a period that cannot loop.
float Wrap(float value, float period) {
  if (!Positive(period)) return 0.0f;
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by one period:
  // -0.25 with period 1 becomes 0.75.
  const float r = std::fmod(value, period);
  return r < 0.0f ? r + period : r;
}

}  // namespace

// ------------------------------------------------------------------ one renderer

void cMaterialTimeProperty::Start() { m_PropertyID = eng::ShaderProperty::ToId(m_PropertyName); }

// The warning flag keeps a bad maximum from logging on every frame. The value is still written in
// that case, so the shader receives the held 0.
void cMaterialTimeProperty::Advance(float dt) {
  if (!Positive(m_TimeMax)) {
    if (!m_Warned) eng::Log::Warning(ToString() + ": m_TimeMax must be above 0; the time holds at 0");
    m_Warned = true;
    m_CurrentTime = 0.0f;
  } else {
    m_CurrentTime += dt * m_TimeMultiplier;
    // Subtracting rather than resetting keeps the overshoot, so the loop does not drift: with a
    // maximum of 1, a time of 1.03 goes on from 0.03.
    if (m_CurrentTime > m_TimeMax) m_CurrentTime -= m_TimeMax;
  }
  if (eng::MeshRenderer* r = m_Renderer.Get()) {
    // The renderer's block is read before one value in it changes, so what it already holds is
    // handed back along with the new time.
    r->GetPropertyBlock(m_Block);
    m_Block.SetFloat(m_PropertyID, m_CurrentTime);
    r->SetPropertyBlock(m_Block);
  }
}

void cMaterialTimeProperty::Update() { Advance(eng::Time::DeltaTime()); }

// ------------------------------------------------------------------ material setups

void cMaterialSetup::Advance(float dt) {
  if (!Positive(m_TimeMax)) {
    m_CurrentTime = 0.0f;
    return;
  }
  // Without an interval the value is a plain sawtooth that carries its overshoot into the next
  // loop.
  if (!m_bUsingInterval) {
    m_CurrentTime += dt * m_TimeMultiplier;
    if (m_CurrentTime > m_TimeMax) m_CurrentTime -= m_TimeMax;
    return;
  }
  // A pause above 0 also serves as the state: while it runs the value stays at the maximum, and
  // its end drops the value to 0 for the next ramp. The pause counts plain seconds, without the
  // multiplier. With maximum 1, interval 0.5 and steps of 0.1, the value climbs for about ten
  // steps and holds for about five.
  if (m_fCurrentInterval > 0.0f) {
    m_fCurrentInterval -= dt;
    if (m_fCurrentInterval <= 0.0f) {
      m_CurrentTime = 0.0f;
      m_fCurrentInterval = 0.0f;
    }
  } else if (m_CurrentTime < m_TimeMax) {
    m_CurrentTime += dt * m_TimeMultiplier;
    if (m_CurrentTime >= m_TimeMax) {
      // Landing exactly on the maximum gives the pause a steady value, and also keeps the ramp
      // branch closed until the pause has reset the time.
      m_CurrentTime = m_TimeMax;
      m_fCurrentInterval = m_TimeInterval;
    }
  }
}

// ------------------------------------------------------------------ globals

float cGlobalCommonSetup::ClampedTime() const { return Positive(m_TimeMax) ? std::min(m_CurrentTime, m_TimeMax) : 0.0f; }

// Unlike a material setup, the time itself runs on through the pause and ClampedTime supplies the
// hold. With maximum 2 and interval 1, a time of 2.5 reads as 2, and 3.1 wraps to 0.1. The
// multiplier therefore scales the pause as well.
void cGlobalCommonSetup::Advance(float dt) {
  m_CurrentTime += dt * m_Timemultiplier;
  const float period = m_TimeMax + m_TimeInterval;
  if (!Positive(period)) m_CurrentTime = 0.0f;
  else if (m_CurrentTime > period) m_CurrentTime = std::clamp(Wrap(m_CurrentTime, period), 0.0f, period);
}

void cGlobalCommonSetup::Evaluate() { eng::ShaderGlobals::SetFloat(m_PropertyNameID, ClampedTime()); }

void cGlobalCosSinSetup::Evaluate() {
  const float t = ClampedTime();
  // One ramp is one full turn: with maximum 2, a time of 0.5 gives a quarter turn, so cosine is 0
  // and sine is 1.
  const float angle = Positive(m_TimeMax) ? t * cSharedMaterialTimeProperty::m_TwoPI / m_TimeMax : 0.0f;
  // z holds still during the pause while w, the raw time, keeps running through it.
  m_ShaderVector = glm::vec4(m_Offset + m_Amplitude * std::cos(angle), m_Offset + m_Amplitude * std::sin(angle), t,
                             m_CurrentTime);
  eng::ShaderGlobals::SetVector(m_PropertyNameID, m_ShaderVector);
}

// Must run before Evaluate, which relies on the frame total and cell sizes set here. With
// normalising off, the editor's offsets and sizes stay as they are.
void cGlobalFrameSetup::Prepare() {
  if (m_FramesX < 2) m_FramesX = 1;
  if (m_FramesY < 2) m_FramesY = 1;
  m_nFrames = static_cast<float>(m_FramesX * m_FramesY);
  if (m_Autonormalise) {
    m_OffsetX = m_OffsetY = 0.0f;
    m_SizeX = 1.0f / static_cast<float>(m_FramesX);
    m_SizeY = 1.0f / static_cast<float>(m_FramesY);
  }
}

void cGlobalFrameSetup::Evaluate() {
  const float t = ClampedTime();
  const float along = Positive(m_TimeMax) ? m_nFrames * t / m_TimeMax : 0.0f;
  // At the end of the ramp the quotient equals the frame total, one past the last cell, so it is
  // capped. For a 2 by 2 sheet with maximum 1, time 0.6 gives 2.4 and frame 2, which is column 0,
  // row 1; time 1 gives frame 3.
  const int frame = std::max(0, static_cast<int>(std::min(along, m_nFrames - 1.0f)));
  const int columns = std::max(m_FramesX, 1);
  const int column = frame % columns;
  const int row = frame / columns;
  m_ShaderVector = glm::vec4(static_cast<float>(column) * m_SizeX + m_OffsetX,
                             static_cast<float>(row) * m_SizeY + m_OffsetY, static_cast<float>(frame), t);
  eng::ShaderGlobals::SetVector(m_PropertyNameID, m_ShaderVector);
}

// ------------------------------------------------------------------ shared component

void cSharedMaterialTimeProperty::Setup() {
  m_MaterialCount = m_SharedMaterials.size();
  for (auto& m : m_SharedMaterials) {
    m.m_PropertyNameID = eng::ShaderProperty::ToId(m.m_PropertyName);
    m.m_bUsingInterval = m.m_TimeInterval > 0.0f;
    if (!Positive(m.m_TimeMax))
      eng::Log::Warning(ToString() + ": material setup \"" + m.m_Name + "\" needs m_TimeMax above 0; it holds at 0");
  }
  // The joined list points into the three vectors, so adding or removing entries there can leave
  // its pointers dangling until Setup rebuilds it.
  m_GlobalParams.clear();
  for (auto& g : m_GlobalFloats) m_GlobalParams.push_back(&g);
  for (auto& g : m_GlobalSinCos) m_GlobalParams.push_back(&g);
  for (auto& g : m_GlobalFrames) {
    g.Prepare();
    m_GlobalParams.push_back(&g);
  }
  for (cGlobalCommonSetup* g : m_GlobalParams) {
    g->m_PropertyNameID = eng::ShaderProperty::ToId(g->m_PropertyName);
    if (!Positive(g->m_TimeMax))
      eng::Log::Warning(ToString() + ": global setup \"" + g->m_Name + "\" needs m_TimeMax above 0; it holds at 0");
  }
  m_GlobalCount = m_GlobalParams.size();
  m_Prepared = true;
}

void cSharedMaterialTimeProperty::Start() { Setup(); }

void cSharedMaterialTimeProperty::Advance(float dt) {
  // Covers a caller that advances the component before Start has run.
  if (!m_Prepared) Setup();
  // The count comes from the last Setup, so an entry added since then waits for its id, and the
  // size test covers a list that has become shorter.
  for (size_t i = 0; i < m_MaterialCount && i < m_SharedMaterials.size(); ++i) {
    cMaterialSetup& m = m_SharedMaterials[i];
    m.Advance(dt);
    if (auto material = eng::MaterialLibrary::Find(m.m_SharedMaterial)) material->SetFloat(m.m_PropertyNameID, m.m_CurrentTime);
  }
  for (size_t i = 0; i < m_GlobalCount && i < m_GlobalParams.size(); ++i) {
    // Advance comes first so that the written value belongs to this frame; Evaluate is virtual and
    // picks the float, cosine-sine or frame form.
    m_GlobalParams[i]->Advance(dt);
    m_GlobalParams[i]->Evaluate();
  }
}

void cSharedMaterialTimeProperty::Update() { Advance(eng::Time::DeltaTime()); }

void cSharedMaterialTimeProperty::OnDestroy() {
  // Shared materials can outlive this component, so their animated value goes back to 0. The ids
  // are looked up afresh, which works even if Setup never ran.
  for (auto& m : m_SharedMaterials)
    if (auto material = eng::MaterialLibrary::Find(m.m_SharedMaterial))
      material->SetFloat(eng::ShaderProperty::ToId(m.m_PropertyName), 0.0f);
}

// ------------------------------------------------------------------ water

void cWaterRipple::Awake() {
  m_Renderer = GetGameObject().GetComponent<eng::MeshRenderer>();
  m_PropertyID = eng::ShaderProperty::ToId(kPropertyName);
  float uJump = 0.0f, vJump = 0.0f;
  if (m_Renderer && m_Renderer->material) {
    uJump = m_Renderer->material->GetFloat("_UJump");
    vJump = m_Renderer->material->GetFloat("_VJump");
  }
  // A jump is a rate and its reciprocal the loop length: 0.25 gives a period of 4. A jump of 0
  // gives period 0, which Wrap turns into a timer held at 0.
  m_PeriodB = uJump != 0.0f ? 1.0f / uJump : 0.0f;
  m_PeriodC = vJump != 0.0f ? 1.0f / vJump : 0.0f;
  if (!Positive(m_PeriodB) || !Positive(m_PeriodC))
    eng::Log::Warning(ToString() + ": the water material's _UJump and _VJump must be above 0; those timers hold at 0");
}

void cWaterRipple::Advance(float dt) {
  const float d = dt * m_WaterRippleTimeMultiplier;
  // All three timers take the same step and differ only in where they wrap, so their phases drift
  // apart when the periods differ.
  m_TimerA = Wrap(m_TimerA + d, m_PeriodA);
  m_TimerB = Wrap(m_TimerB + d, m_PeriodB);
  m_TimerC = Wrap(m_TimerC + d, m_PeriodC);
  if (eng::MeshRenderer* r = m_Renderer.Get()) {
    m_Block.SetVector(m_PropertyID, glm::vec4(m_TimerA, m_TimerB, m_TimerC, 0.0f));
    r->SetPropertyBlock(m_Block);
  }
}

void cWaterRipple::Update() { Advance(eng::Time::DeltaTime()); }
