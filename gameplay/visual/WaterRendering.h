#pragma once
// Water refraction: what lies below the sea's surface, drawn into textures at the
// start of every rendered frame for the "Water" shader.
//
// WaterRendering (on the water surface; the island's sea uses it) owns a hidden
// refraction camera and its two textures. RefractionRenderer is the alternative
// for a scene that sets up the cameras itself: a camera object whose first child
// also has a camera; the own camera draws colour, the child depth.
//
// Both follow the game's main camera, squash the view vertically by
// RefractionAngle about the water plane (things below look shallower, as through
// water), clip away everything above the plane (oblique near plane) and publish
// eng::WaterGlobals. A frame the refraction itself starts never starts another
// refraction (a re-entry guard); quality levels without waterRefraction draw none.

#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"

namespace eng {
class CameraComponent;
class RenderSystem;
class RenderTarget;
class Texture;
}  // namespace eng

// The camera the refraction follows: the camera rig's main camera, else the
// scene's main camera; null when there is none.
eng::Camera* RefractionSourceCamera();

class WaterRendering : public eng::Component {
 public:
  int TexSize = 512;                  // side of the square refraction textures [Limit: 16..4096]
  uint32_t Layers = 0xffffffffu;      // what the refraction camera draws
  float ClipPlaneOffset = 0.05f;      // [Unit: m] the clip plane lies this far below the surface
  float RefractionAngle = 0.35f;      // 0: no squash; 1 or more: flattest
  float SurfaceHeight = 0.0f;         // [Unit: m] the surface above the object's origin

  void OnEnable() override;
  void OnDisable() override;

  // Draws the refraction from camera `c` now (public for tests; each frame's
  // begin does it with the main camera).
  void DrawRefraction(eng::Camera& c);

  static eng::Camera* RefractionCamera();  // shared by every instance; null before the first frame
  const std::shared_ptr<eng::Texture>& ColourTexture() const { return _refractionRenderTex; }
  const std::shared_ptr<eng::Texture>& DepthTexture() const { return _refractionDepthTex; }
  // World height of the water plane.
  float PlaneHeight() const;
  static bool InsideRendering() { return _insideRendering; }
  // The last "_WaterVPMatrix" published.
  const glm::mat4& VPMatrix() const { return m_VPMatrix; }

  template <class V> void Describe(V& v) {
    v("TexSize", TexSize);
    v("Layers", Layers);
    v("ClipPlaneOffset", ClipPlaneOffset);
    v("RefractionAngle", RefractionAngle);
    v("SurfaceHeight", SurfaceHeight);
  }

 private:
  void OnBeginFrame(std::span<eng::Camera* const> cameras);
  void DestroyTextures();

  eng::RenderSystem* m_System = nullptr;
  eng::EventToken m_Token = 0;
  int _OldTexSize = 0;
  glm::mat4 m_VPMatrix{1.0f};
  std::shared_ptr<eng::Texture> _refractionRenderTex, _refractionDepthTex;
  std::shared_ptr<eng::RenderTarget> m_Target;
  static inline std::unique_ptr<eng::Camera> s_RefractionCamera;
  static inline bool _insideRendering = false;
};

class RefractionRenderer : public eng::Component {
 public:
  float ClipPlaneOffset = 0.05f;  // [Unit: m]
  float RefractionAngle = 0.35f;
  int TexSize = 512;              // side of the targets made when the cameras have none

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The frame-begin step (public for tests): `cameras` are the cameras about to render.
  void OnBeginFrame(std::span<eng::Camera* const> cameras);
  const glm::mat4& VPMatrix() const { return m_VPMatrix; }
  eng::Camera* OwnCamera() const { return m_Camera; }
  eng::Camera* DepthCamera() const { return m_DepthCamera; }

  template <class V> void Describe(V& v) {
    v("ClipPlaneOffset", ClipPlaneOffset);
    v("RefractionAngle", RefractionAngle);
    v("TexSize", TexSize);
  }

 private:
  eng::Camera* m_Camera = nullptr;
  eng::Camera* m_DepthCamera = nullptr;
  std::shared_ptr<eng::RenderTarget> m_RenderTex, m_DepthRenderTex;
  glm::mat4 m_VPMatrix{1.0f};
  eng::RenderSystem* m_System = nullptr;
  eng::EventToken m_Token = 0;
  bool m_Inside = false;
};
