#pragma once
// The component side of rendering: what a game object carries to be seen.
//
// Section index
//   MeshRenderer     a mesh drawn with a shared material and the renderer's own block
//   CameraComponent  a camera placed by its object's transform
//   LightSettings    the scene's light, ambient and fog (the last one enabled wins)
//
// Handedness: game transforms are left-handed (+Z forward, +Y up, +X right) while
// eng::Camera is a right-handed GL camera. CameraComponent bridges the two with a
// view matrix that also flips z (as the engine the game came from does), so what
// lies at +X of a camera's transform appears to the right on screen. The view is
// a mirror; the GL back-end sees the negative determinant and swaps the front-face
// winding for that camera, so meshes built counter-clockwise stay the right way out.

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {

// ------------------------------------------------------------------ MeshRenderer

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  // Shared: changing it changes every renderer that uses it.
  std::shared_ptr<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  // The block holds this renderer's overrides. Get copies them out, Set copies them
  // in, as game code expects of a block it owns and reuses.
  void GetPropertyBlock(PropertyBlock& out) const { out = m_block; }
  void SetPropertyBlock(const PropertyBlock& block) { m_block = block; }
  // Null when the renderer has no overrides.
  const PropertyBlock* Block() const { return m_block.Empty() ? nullptr : &m_block; }

  // The world bounding sphere of the mesh under the object's transform.
  void WorldSphere(glm::vec3& centre, float& radius) const;

  // Enabled renderers of active objects, in enabling order.
  static const std::vector<MeshRenderer*>& All();

  // Scene files may describe a simple shape instead of a mesh built by code:
  //   { "type": "MeshRenderer", "primitive": "box", "size": [1, 1, 1], "colour": "#FF8800",
  //     "shader": "Lit" }
  // primitive: "" (a mesh set by code), "box", "sphere", "cylinder", "quad", "disc".
  std::string primitive;
  glm::vec3 size{1.0f};  // [Unit: m] box sizes; sphere and disc: x = radius; cylinder: x radius, y height
  glm::vec4 colour{1.0f};
  std::string shader = "Lit";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("primitive", primitive);
    v("size", size);
    v("colour", colour);
    v("shader", shader);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
  }

 private:
  PropertyBlock m_block;
};

// ------------------------------------------------------------------ CameraComponent

class CameraComponent : public Component {
 public:
  float fieldOfView = 60.0f;      // vertical [Unit: degrees] [Limit: 1..179]
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half height [Unit: m]
  float nearClip = 0.3f;          // [Unit: m]
  float farClip = 1000.0f;        // [Unit: m]
  glm::vec4 clearColour{0.45f, 0.78f, 0.92f, 1.0f};
  ClearFlags clearFlags = ClearFlags::ColourAndDepth;
  uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
  float depth = 0.0f;                  // cameras render in increasing depth
  ViewportRect viewport;

  // The engine camera, brought up to date with the fields and the transform.
  Camera& GetCamera();
  const Camera& CameraNoSync() const { return m_camera; }
  // Copies the fields and the transform's pose into the engine camera.
  void Sync();

  // Pixel size of what the camera draws (the last render's target, or the screen).
  int PixelWidth() { return GetCamera().PixelWidth(); }
  int PixelHeight() { return GetCamera().PixelHeight(); }

  // The left-handed pose as a right-handed view matrix with z flipped (see above).
  static glm::mat4 ViewFromPose(const glm::vec3& position, const glm::quat& rotation);

  // The enabled camera on an object tagged "MainCamera", else the first enabled one.
  static CameraComponent* Main();
  static const std::vector<CameraComponent*>& All();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("fieldOfView", fieldOfView);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("clearColour", clearColour);
    v("clearFlags", clearFlags);
    v("cullingMask", cullingMask);
    v("depth", depth);
  }

 private:
  Camera m_camera;
};

// ------------------------------------------------------------------ LightSettings

class LightSettings : public Component {
 public:
  RenderSettings settings;

  // The last enabled one, or null (the renderer keeps its defaults then).
  static LightSettings* Active();
  // What the renderer uses while no LightSettings is enabled.
  static RenderSettings& Fallback();
  // The scene's fog colour, as the colour schemes read and change it (the active
  // settings, or the fallback when none is enabled).
  static glm::vec4 FogColour();
  static void SetFogColour(const glm::vec4& colour);

  void OnEnable() override;
  void OnDisable() override;

  template <class V> void Describe(V& v) {
    v("lightDirection", settings.lightDirection);
    v("lightColour", settings.lightColour);
    v("ambientSky", settings.ambientSky);
    v("ambientGround", settings.ambientGround);
    v("fog", settings.fog);
    v("fogColour", settings.fogColour);
    v("fogStart", settings.fogStart);
    v("fogEnd", settings.fogEnd);
  }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ClearFlags, {{eng::ClearFlags::ColourAndDepth, "ColourAndDepth"},
                                 {eng::ClearFlags::DepthOnly, "DepthOnly"},
                                 {eng::ClearFlags::Nothing, "Nothing"}});
