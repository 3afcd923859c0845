#pragma once
// Animated material and shader values.
//
//   cMaterialTimeProperty        one looping time value in one renderer's block
//   cSharedMaterialTimeProperty  looping values in shared materials, and global
//                                values: plain, cosine-sine and flip-book frames
//   cWaterRipple                 three looping ripple timers of a water surface
//
// Property names become ids once (at start or creation); per-frame writes use the
// ids, and the renderer-level components reuse one block each.
//
// A maximum or period that is zero or negative (or not a number) would make the
// loops divide by zero and send NaN to the shaders; such a value holds at 0
// instead, with one warning naming the object.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace eng { class MeshRenderer; }

// ------------------------------------------------------------------ one renderer

class cMaterialTimeProperty : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> m_Renderer;
  eng::Ref<eng::GameObject> m_Image;  // a UI image; not used
  std::string m_PropertyName = "_MaterialTime";
  float m_TimeMax = 1.0f;             // [Unit: s]
  float m_CurrentTime = 0.0f;         // [Unit: s]
  float m_TimeMultiplier = 1.0f;

  // One frame of dt seconds (Update passes the frame time).
  void Advance(float dt);

  void Start() override;
  void Update() override;

  template <class V> void Describe(V& v) {
    v("m_Renderer", m_Renderer);
    v("m_Image", m_Image);
    v("m_PropertyName", m_PropertyName);
    v("m_TimeMax", m_TimeMax);
    v("m_CurrentTime", m_CurrentTime);
    v("m_TimeMultiplier", m_TimeMultiplier);
  }

 private:
  eng::PropertyBlock m_Block;
  eng::PropertyId m_PropertyID{};
  bool m_Warned = false;
};

// ------------------------------------------------------------------ shared values

struct cMaterialSetup {
  std::string m_Name = "Material name";
  std::string m_PropertyName = "_MaterialTime";
  float m_TimeMax = 1.0f;
  float m_CurrentTime = 0.0f;
  float m_TimeMultiplier = 1.0f;
  float m_TimeInterval = 0.0f;    // [Unit: s] pause at the top of each ramp
  std::string m_SharedMaterial;   // the material's name (eng::MaterialLibrary)
  // run time
  eng::PropertyId m_PropertyNameID{};
  bool m_bUsingInterval = false;
  float m_fCurrentInterval = 0.0f;

  void Advance(float dt);

  template <class V> void Describe(V& v) {
    v("m_Name", m_Name);
    v("m_PropertyName", m_PropertyName);
    v("m_TimeMax", m_TimeMax);
    v("m_CurrentTime", m_CurrentTime);
    v("m_TimeMultiplier", m_TimeMultiplier);
    v("m_TimeInterval", m_TimeInterval);
    v("m_SharedMaterial", m_SharedMaterial);
  }
};

class cGlobalCommonSetup {
 public:
  virtual ~cGlobalCommonSetup() = default;
  std::string m_Name = "Global name";
  std::string m_PropertyName = "_MaterialTime";
  float m_TimeMax = 1.0f;
  float m_Timemultiplier = 1.0f;
  float m_TimeInterval = 0.0f;
  float m_CurrentTime = 0.0f;  // run time
  eng::PropertyId m_PropertyNameID{};

  // Moves the time on by dt (looping over m_TimeMax + m_TimeInterval).
  void Advance(float dt);
  // Writes the global value for the current time.
  virtual void Evaluate();
  // min(time, m_TimeMax), or 0 when m_TimeMax is not positive.
  float ClampedTime() const;

  template <class V> void Describe(V& v) {
    v("m_Name", m_Name);
    v("m_PropertyName", m_PropertyName);
    v("m_TimeMax", m_TimeMax);
    v("m_Timemultiplier", m_Timemultiplier);
    v("m_TimeInterval", m_TimeInterval);
  }
};

class cGlobalCosSinSetup : public cGlobalCommonSetup {
 public:
  float m_Amplitude = 1.0f;
  float m_Offset = 0.0f;
  glm::vec4 m_ShaderVector{0.0f};

  void Evaluate() override;

  template <class V> void Describe(V& v) {
    cGlobalCommonSetup::Describe(v);
    v("m_Amplitude", m_Amplitude);
    v("m_Offset", m_Offset);
  }
};

class cGlobalFrameSetup : public cGlobalCommonSetup {
 public:
  int m_FramesX = 2;
  int m_FramesY = 2;
  bool m_Autonormalise = true;
  float m_OffsetX = 0.0f, m_OffsetY = 0.0f;
  float m_SizeX = 0.5f, m_SizeY = 0.5f;
  float m_nFrames = 4.0f;
  glm::vec4 m_ShaderVector{0.0f};

  // Frame counts below 2 become 1; the frame count and (when normalising) the sizes.
  void Prepare();
  void Evaluate() override;

  template <class V> void Describe(V& v) {
    cGlobalCommonSetup::Describe(v);
    v("m_FramesX", m_FramesX);
    v("m_FramesY", m_FramesY);
    v("m_Autonormalise", m_Autonormalise);
    v("m_OffsetX", m_OffsetX);
    v("m_OffsetY", m_OffsetY);
    v("m_SizeX", m_SizeX);
    v("m_SizeY", m_SizeY);
  }
};

class cSharedMaterialTimeProperty : public eng::Component {
 public:
  static constexpr float m_TwoPI = 6.2831855f;

  std::vector<cMaterialSetup> m_SharedMaterials;
  std::vector<cGlobalCommonSetup> m_GlobalFloats;
  std::vector<cGlobalCosSinSetup> m_GlobalSinCos;
  std::vector<cGlobalFrameSetup> m_GlobalFrames;

  // The three global lists joined in that order (rebuilt by Setup).
  std::vector<cGlobalCommonSetup*> m_GlobalParams;

  // Ids, interval flags, frame setups and the joined list; again after an edit.
  void Setup();
  void Advance(float dt);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_SharedMaterials", m_SharedMaterials);
    v("m_GlobalFloats", m_GlobalFloats);
    v("m_GlobalSinCos", m_GlobalSinCos);
    v("m_GlobalFrames", m_GlobalFrames);
  }

 private:
  size_t m_MaterialCount = 0;
  size_t m_GlobalCount = 0;
  bool m_Prepared = false;
};

// ------------------------------------------------------------------ water

class cWaterRipple : public eng::Component {
 public:
  static constexpr const char* kPropertyName = "_MultiMaterialTime";

  float m_WaterRippleTimeMultiplier = 1.0f;

  float TimerA() const { return m_TimerA; }
  float TimerB() const { return m_TimerB; }
  float TimerC() const { return m_TimerC; }
  void Advance(float dt);

  void Awake() override;
  void Update() override;

  template <class V> void Describe(V& v) { v("m_WaterRippleTimeMultiplier", m_WaterRippleTimeMultiplier); }

 private:
  eng::Ref<eng::MeshRenderer> m_Renderer;
  eng::PropertyBlock m_Block;
  eng::PropertyId m_PropertyID{};
  float m_TimerA = 0.0f, m_TimerB = 0.0f, m_TimerC = 0.0f;
  float m_PeriodA = 1.0f, m_PeriodB = 1.0f, m_PeriodC = 1.0f;
};
