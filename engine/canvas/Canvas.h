#pragma once
// Canvas: the root of a UI tree. It sizes its RectTransform to the screen (through a
// CanvasScaler when there is one), produces the tree's draw data and answers ray
// casts. CanvasScaler: how canvas units map to pixels. CanvasGroup: alpha, ray-cast
// blocking and interactability for a subtree. RectMask: clips its subtree to its
// rectangle (drawing and ray casts).
//
// Draw order is the hierarchy order, depth first, siblings in order: later
// siblings draw on top and are hit first. A Canvas below another canvas is drawn
// as part of it (nested sorting is not supported).
//
// Modes:
//   ScreenSpaceOverlay: world space is the screen in pixels (z = 0 plane); no camera.
//   ScreenSpaceCamera:  the canvas faces its camera at planeDistance, filling the view.
//   WorldSpace:         the canvas's own transform places it; ray casts go through its camera.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/CanvasCamera.h"
#include "engine/canvas/CanvasDraw.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Graphic;
class CanvasScaler;
class Canvas;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

struct RaycastHit {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;
  int depth = 0;  // draw index within its canvas: higher is on top
  glm::vec2 screenPosition{0.0f};
  glm::vec3 worldPosition{0.0f};
};

class Canvas : public Component {
 public:
  // The screen the canvases fill [Unit: px]. Until the app sets it, the device
  // profile's screen size.
  static glm::ivec2 ScreenSize();
  static void SetScreenSize(glm::ivec2 size);
  static void ResetScreenSize();
  // Enabled canvases of the current world, in enabling order.
  static const std::vector<Canvas*>& All();

  RenderMode Mode() const { return m_renderMode; }
  void SetMode(RenderMode m) { m_renderMode = m; }
  int SortOrder() const { return m_sortOrder; }
  void SetSortOrder(int s) { m_sortOrder = s; }
  // [Unit: world units] distance of a camera-mode canvas in front of its camera.
  float PlaneDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float d) { m_planeDistance = d; }
  // Camera-mode and world-space canvases; ignored by overlays. Copy it in each frame.
  void SetCamera(const CanvasCamera& camera) { m_camera = camera; }
  void ClearCamera() { m_camera.reset(); }
  // The camera ray casts and screen conversions use: null for an overlay (and for a
  // camera-mode canvas without a camera, which then behaves as an overlay).
  const CanvasCamera* EventCamera() const;
  // Canvas units -> pixels, as the scaler last set it.
  float ScaleFactor() const { return m_scaleFactor; }
  RectTransform* GetRectTransform() const;

  // Sizes the root to the screen (screen-space modes) and runs the layout groups.
  // Called by BuildDrawData and the event system's ray casts; cheap when nothing changed.
  void Refresh();
  void BuildDrawData(CanvasDrawData& out);
  // The canvas's own draw data, brought up to date: graphics whose mesh, place, tint
  // and view did not change keep their placed vertices, and when nothing drawn
  // changed the data is left as it was. DrawDataVersion() grows with every change.
  const CanvasDrawData& DrawData();
  uint64_t DrawDataVersion() const { return m_drawVersion; }
  // Every ray-cast target under the screen point, topmost first.
  void Raycast(glm::vec2 screen, std::vector<RaycastHit>& hits);

  template <class V> void Describe(V& v) {
    v("renderMode", m_renderMode);
    v("sortOrder", m_sortOrder);
    v("planeDistance", m_planeDistance);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct WalkState;
  template <class Fn> void Walk(Fn&& visit);

  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  int m_sortOrder = 0;
  float m_planeDistance = 100.0f;
  std::optional<CanvasCamera> m_camera;
  float m_scaleFactor = 1.0f;
  // Retained draw data: what each drawn graphic contributed last time (its cache
  // token and batch), compared with this frame's to see whether anything changed.
  struct DrawnGraphic {
    const Graphic* graphic;
    uint64_t token;
    CanvasTextureId texture;
    std::optional<ScissorRect> scissor;
    bool operator==(const DrawnGraphic&) const = default;
  };
  CanvasDrawData m_draw;
  std::vector<DrawnGraphic> m_drawn, m_drawing;
  uint64_t m_drawVersion = 0;
  uint64_t m_view = 0;  // names the current view projection and target size
  glm::mat4 m_viewProjection{0.0f};
  glm::ivec2 m_targetSize{0};
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  ScaleMode Mode() const { return m_scaleMode; }
  void SetMode(ScaleMode m) { m_scaleMode = m; }
  const glm::vec2& ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(glm::vec2 r) { m_referenceResolution = r; }
  ScreenMatchMode MatchMode() const { return m_matchMode; }
  void SetMatchMode(ScreenMatchMode m) { m_matchMode = m; }
  // [Limit: 0..1] 0 matches the width, 1 the height, between them a log blend.
  float MatchWidthOrHeight() const { return m_match; }
  void SetMatchWidthOrHeight(float m) { m_match = m; }
  // ConstantPixelSize's factor.
  float ConstantScaleFactor() const { return m_scaleFactor; }
  void SetConstantScaleFactor(float f) { m_scaleFactor = f; }

  // Canvas units -> pixels for a screen of this size. Override to change the
  // scaling step (the game's tall-screen scaler does). Results <= 0 are refused.
  virtual float ComputeScaleFactor(glm::vec2 screenSize) const;

  template <class V> void Describe(V& v) {
    v("scaleMode", m_scaleMode);
    v("referenceResolution", m_referenceResolution);
    v("screenMatchMode", m_matchMode);
    v("matchWidthOrHeight", m_match);
    v("scaleFactor", m_scaleFactor);
  }

 protected:
  // The reference-resolution step on its own, for overrides that adjust it.
  float ScaleWithScreenSize(glm::vec2 screenSize) const;

 private:
  ScaleMode m_scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float m_match = 0.0f;
  float m_scaleFactor = 1.0f;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;           // [Limit: 0..1] multiplies every graphic below
  bool interactable = true;     // false: selectables below are not interactable
  bool blocksRaycasts = true;   // false: graphics below are not hit
  bool ignoreParentGroups = false;

  template <class V> void Describe(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

// Whether the groups above this object allow interaction (selectables ask it).
bool GroupsAllowInteraction(const GameObject& go);

class RectMask : public Component {
 public:
  // Extra inset of the clip, per side (left, bottom, right, top). [Unit: canvas units]
  glm::vec4 padding{0.0f};
  template <class V> void Describe(V& v) { v("padding", padding); }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::RenderMode, {{eng::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                 {eng::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                                 {eng::RenderMode::WorldSpace, "WorldSpace"}});
ENG_ENUM_NAMES(eng::ScaleMode, {{eng::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                {eng::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}});
ENG_ENUM_NAMES(eng::ScreenMatchMode, {{eng::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                      {eng::ScreenMatchMode::Expand, "Expand"},
                                      {eng::ScreenMatchMode::Shrink, "Shrink"}});
