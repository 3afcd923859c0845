/*
 * Turns a tree of UI graphics into vertices, indices and batches, and answers which graphics lie
 * under a screen point. DrawData and Raycast both call Refresh, which fits the root to the screen
 * and runs the layout groups, then go through the same Walk, so hits follow the order and masks of
 * drawing. Each graphic caches its mesh and placed vertices, and the canvas joins them again only
 * when its list of drawn graphics differs from the last one. The screen size, the list of enabled
 * canvases and the token counter are shared by all canvases.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"

namespace eng {

namespace {
std::optional<glm::ivec2> g_screenSize;
std::vector<Canvas*> g_canvases;

// A clip rectangle in float pixels while walking; converted to ints for batches.
struct ClipRect {
  glm::vec2 min, max;
  // Half-open: a point on the max edge is outside, so two clips that share an edge never both
  // contain it.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// Rounds outwards so that partly covered pixels stay in: x from 10.4 to 20.2 becomes x 10, width
// 11.
ScissorRect ToScissor(const ClipRect& c) {
  const int x0 = static_cast<int>(std::floor(c.min.x)), y0 = static_cast<int>(std::floor(c.min.y));
  const int x1 = static_cast<int>(std::ceil(c.max.x)), y1 = static_cast<int>(std::ceil(c.max.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

glm::ivec2 Canvas::ScreenSize() {
  if (g_screenSize) return *g_screenSize;
  const DeviceProfileData d = DeviceProfile::Get();
  return {d.screenWidth, d.screenHeight};
}
void Canvas::SetScreenSize(glm::ivec2 size) {
  // A refused size leaves the earlier one in force, or the device profile's if none was set.
  if (size.x <= 0 || size.y <= 0) {
    Log::Error(fmt::format("Canvas::SetScreenSize: {}x{} is not a screen size; ignored", size.x, size.y));
    return;
  }
  g_screenSize = size;
}
void Canvas::ResetScreenSize() { g_screenSize.reset(); }
const std::vector<Canvas*>& Canvas::All() { return g_canvases; }

void Canvas::OnEnable() { g_canvases.push_back(this); }
void Canvas::OnDisable() { std::erase(g_canvases, this); }

RectTransform* Canvas::GetRectTransform() const { return ComponentCast<RectTransform>(&GetTransform()); }

// The pointer leads into this canvas's own copy of the camera, so it must not be kept past
// ClearCamera or the canvas itself.
const CanvasCamera* Canvas::EventCamera() const {
  if (m_renderMode == RenderMode::ScreenSpaceOverlay || !m_camera) return nullptr;
  return &*m_camera;
}

// ------------------------------------------------------------------ scaler

float CanvasScaler::ScaleWithScreenSize(glm::vec2 screen) const {
  const glm::vec2 ref = m_referenceResolution;
  if (ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
  switch (m_matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // A log blend, so that halfway between a width and a height match is the
      // geometric mean and never favours the larger ratio.
      const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
      // With a reference of 1080x1920 and a screen of 2160x1920, lw is 1 and lh is 0; a match of
      // 0.5 gives 2^0.5, about 1.41, where a plain average would give 1.5.
      return std::exp2(lw + (lh - lw) * std::clamp(m_match, 0.0f, 1.0f));
    }
    // Expand keeps at least the reference size in view, Shrink at most that. A 1080x2400 screen
    // against 1080x1920 has ratios 1 and 1.25: Expand takes 1 (canvas 1080x2400), Shrink 1.25
    // (canvas 864x1920).
    case ScreenMatchMode::Expand: return std::min(screen.x / ref.x, screen.y / ref.y);
    case ScreenMatchMode::Shrink: return std::max(screen.x / ref.x, screen.y / ref.y);
  }
  return 1.0f;
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
  if (m_scaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
  return ScaleWithScreenSize(screen);
}

// Climbs from the object itself to the root, and the first enabled group that forbids interaction
// decides. A group's own interactable flag is tested before ignoreParentGroups, so such a group
// can still forbid; it only stops the climb to those above.
bool GroupsAllowInteraction(const GameObject& go) {
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
    const auto* g = t->GetGameObject().GetComponent<CanvasGroup>();
    if (g && g->IsActiveAndEnabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// ------------------------------------------------------------------ refresh

void Canvas::Refresh() {
  RectTransform* root = GetRectTransform();
  if (!root) return;
  // A world-space canvas keeps its transform and its last scale factor, and goes straight on to
  // layout.
  if (m_renderMode != RenderMode::WorldSpace) {
    const glm::vec2 screen = m_renderMode == RenderMode::ScreenSpaceCamera && m_camera ? glm::vec2(m_camera->pixelSize)
                                                                                         : glm::vec2(ScreenSize());
    float scale = 1.0f;
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) scale = scaler->ComputeScaleFactor(screen);
    // Written as a negated comparison so that NaN is caught too; the scale is a divisor below, so
    // zero must not pass.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
      Log::Error(ToString() + ": scale factor " + std::to_string(scale) + " refused; using 1");
      scale = 1.0f;
    }
    m_scaleFactor = scale;
    if (root->AnchorMin() != root->AnchorMax()) root->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (root->Pivot() != glm::vec2(0.5f)) root->SetPivot(glm::vec2(0.5f));
    // The size is in canvas units: a 1080x1920 screen at scale 2 gives 540x960. Like the other
    // setters here, it is called only on a difference, so an unchanged root is not written to.
    if (root->SizeDelta() != screen / scale) root->SetSizeDelta(screen / scale);
    if (m_renderMode == RenderMode::ScreenSpaceCamera && m_camera) {
      // Place the canvas plane so that one canvas unit covers `scale` pixels.
      const glm::vec3 fwd = m_camera->Forward();
      const glm::vec3 camPos = m_camera->Position();
      // Follows the ray through a screen point to the plane m_planeDistance in front of the
      // camera. Depth is measured along the camera's forward axis, not along the ray, so the plane
      // stays flat towards the edges. A central ray that starts 1 unit ahead, with the plane at
      // 100, goes on for t = 99.
      auto hit = [&](glm::vec2 s) {
        const glm::vec3 o = m_camera->Unproject(s, -1.0f);
        const glm::vec3 d = glm::normalize(m_camera->Unproject(s, 1.0f) - o);
        const float t = (m_planeDistance - glm::dot(o - camPos, fwd)) / glm::dot(d, fwd);
        return o + d * t;
      };
      const glm::vec2 centre = screen * 0.5f;
      const glm::vec3 c = hit(centre);
      // Measured over half the screen: a one-pixel step loses too much to float rounding.
      const float pixelWorld = glm::length(hit(centre + glm::vec2(centre.x, 0.0f)) - c) / centre.x;
      // The quaternion cast expects a pure rotation, so cameraToWorld must carry no scale.
      const glm::quat rot = glm::quat_cast(glm::mat3(m_camera->cameraToWorld));
      if (root->LocalRotation() != rot) root->SetLocalRotation(rot);
      if (root->LocalScale() != glm::vec3(scale * pixelWorld)) root->SetLocalScale(glm::vec3(scale * pixelWorld));
      if (root->LocalPosition() != c) root->SetLocalPosition(c);
    } else {
      if (root->LocalRotation() != glm::quat(1, 0, 0, 0)) root->SetLocalRotation(glm::quat(1, 0, 0, 0));
      if (root->LocalScale() != glm::vec3(scale)) root->SetLocalScale(glm::vec3(scale));
      // The pivot is the centre, so half the screen size puts the lower left corner at pixel (0,
      // 0).
      const glm::vec3 centre(screen * 0.5f, 0.0f);
      if (root->LocalPosition() != centre) root->SetLocalPosition(centre);
    }
  }
  // Layout groups, parents before children.
  std::vector<LayoutGroup*> groups;
  GetGameObject().GetComponentsInChildren(groups);
  for (LayoutGroup* g : groups)
    if (g->Enabled()) g->ApplyLayout();
}

// ------------------------------------------------------------------ walking the tree

struct Canvas::WalkState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<ClipRect> clip;
};

// Visits the enabled graphics of active objects, a parent's before its children's. The state is
// passed by value, so a group or mask affects its own object and those below but not its siblings.
// Both are applied before the object's graphics are visited.
template <class Fn>
void Canvas::Walk(Fn&& visit) {
  const CanvasCamera* cam = EventCamera();
  auto walk = [&](auto& self, GameObject& go, WalkState state) -> void {
    if (!go.ActiveInHierarchy()) return;
    if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) {
      // Replaces the inherited alpha and blocking instead of combining with them; the clip from
      // masks above still holds.
      if (g->ignoreParentGroups) {
        state.alpha = g->alpha;
        state.blocksRaycasts = g->blocksRaycasts;
      } else {
        state.alpha *= g->alpha;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      }
    }
    if (const auto* m = go.GetComponent<RectMask>(); m && m->Enabled()) {
      if (const auto* rt = ComponentCast<RectTransform>(&go.GetTransform())) {
        const Rect r = rt->GetRect();
        const glm::vec2 a = r.min + glm::vec2(m->padding.x, m->padding.y);
        const glm::vec2 b = r.Max() - glm::vec2(m->padding.z, m->padding.w);
        // Starts inverted, so the first corner sets both ends. All four corners are needed because
        // the mask may be rotated; the clip is then their upright bounding box, so a 100 pixel
        // square turned by 45 degrees clips to about 141 pixels.
        ClipRect c{glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (glm::vec2 p : {a, glm::vec2(a.x, b.y), b, glm::vec2(b.x, a.y)}) {
          const glm::vec2 s = WorldToScreenPoint(cam, rt->TransformPoint(glm::vec3(p, 0.0f)));
          c.min = glm::min(c.min, s);
          c.max = glm::max(c.max, s);
        }
        if (state.clip) {
          c.min = glm::max(c.min, state.clip->min);
          // The outer max keeps disjoint masks from giving a negative size: x 50..80 inside 0..40
          // becomes 50..50, which contains no point.
          c.max = glm::max(glm::min(c.max, state.clip->max), c.min);
        }
        state.clip = c;
      }
    }
    for (const auto& comp : go.Components())
      if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->Alive() && g->Enabled()) visit(*g, state);
    const auto& children = go.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) self(self, children[i]->GetGameObject(), state);
  };
  walk(walk, GetGameObject(), WalkState{});
}

// Copies the retained data, so the caller's object is unaffected by later DrawData calls.
void Canvas::BuildDrawData(CanvasDrawData& out) { out = DrawData(); }

namespace {
// Tokens of placed graphics and canvas views: one counter for all, so no two states
// (of any graphic or canvas, alive or gone) share one.
uint64_t NextDrawToken() {
  // The first token is 1, which leaves 0 free to mean that no view has been made yet.
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

const CanvasDrawData& Canvas::DrawData() {
  Refresh();
  const glm::ivec2 screen = m_renderMode == RenderMode::ScreenSpaceCamera && m_camera ? m_camera->pixelSize : ScreenSize();
  const CanvasCamera* cam = EventCamera();
  const glm::mat4 viewProjection = cam ? cam->viewProjection
                                       : glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y), -10000.0f, 10000.0f);
  // A new view token makes each graphic drawn below place its vertices again, since the cached
  // screen bounds depend on the camera.
  if (m_view == 0 || viewProjection != m_viewProjection || screen != m_targetSize) {
    m_view = NextDrawToken();
    m_viewProjection = viewProjection;
    m_targetSize = screen;
  }
  m_drawing.clear();
  Walk([&](Graphic& g, const WalkState& state) {
    Graphic::Cache& cache = g.DrawCache();
    const RectTransform* rt = g.GetRectTransform();
    const eng::Rect r = rt ? rt->GetRect() : eng::Rect{};
    // The mesh depends only on the graphic's version and rectangle; moving or tinting the graphic
    // reuses it.
    if (cache.version != g.Version() || cache.rect != r) {
      cache.mesh.vertices.clear();
      cache.mesh.indices.clear();
      g.PopulateMesh(cache.mesh);
      cache.version = g.Version();
      cache.rect = r;
      // Stays set if the graphic is skipped below as transparent, so its vertices are still placed
      // again once it shows.
      cache.meshChanged = true;
    }
    if (cache.mesh.indices.empty()) return;
    glm::vec4 tint = g.FadeColour();
    tint.a *= state.alpha;
    if (tint.a <= 0.0f) return;
    const glm::mat4& m = g.GetTransform().LocalToWorldMatrix();
    // Vertices are stored in world space with the tint multiplied in, so a change of matrix or
    // tint means placing them again. The new token tells the comparison below that this graphic
    // changed.
    if (cache.meshChanged || cache.view != m_view || cache.matrix != m || cache.tint != tint) {
      cache.placed.clear();
      cache.placed.reserve(cache.mesh.vertices.size());
      glm::vec2 lo(1e30f), hi(-1e30f);
      for (const UiVertex& v : cache.mesh.vertices) {
        UiVertex w = v;
        w.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        w.colour *= tint;
        const glm::vec2 s = WorldToScreenPoint(cam, w.position);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
        cache.placed.push_back(w);
      }
      cache.lo = lo;
      cache.hi = hi;
      cache.matrix = m;
      cache.tint = tint;
      cache.view = m_view;
      cache.meshChanged = false;
      cache.token = NextDrawToken();
    }
    std::optional<ScissorRect> scissor;
    if (state.clip) {
      // Wholly clipped graphics are not drawn at all (long scroll lists).
      const ClipRect& c = *state.clip;
      // Tested after placing, because it needs the screen bounds. The clip is not part of the
      // cache: scrolling a mask changes the scissor in the list, not the vertices.
      if (cache.hi.x <= c.min.x || cache.lo.x >= c.max.x || cache.hi.y <= c.min.y || cache.lo.y >= c.max.y) return;
      scissor = ToScissor(c);
    }
    m_drawing.push_back({&g, cache.token, g.Texture(), scissor});
  });
  CanvasDrawData& out = m_draw;
  // Written before the early return, so these fields are current even when vertices and batches
  // are kept.
  out.targetSize = screen;
  out.sortOrder = m_sortOrder;
  out.overlay = cam == nullptr;
  out.viewProjection = viewProjection;
  // Version 0 means nothing was built yet, so the first call builds even for an empty list.
  if (m_drawVersion != 0 && m_drawing == m_drawn) return out;
  // The old list becomes the scratch list for the next call. Its graphics may be gone by then, so
  // its pointers are compared but never followed.
  std::swap(m_drawn, m_drawing);
  ++m_drawVersion;
  out.Clear();
  for (const DrawnGraphic& d : m_drawn) {
    // The graphics are those just walked: alive, with their caches filled above.
    Graphic::Cache& cache = const_cast<Graphic*>(d.graphic)->DrawCache();
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), cache.placed.begin(), cache.placed.end());
    // Only neighbours with equal texture and scissor share a batch; joining across a different one
    // would change what is drawn on top.
    if (out.batches.empty() || out.batches.back().texture != d.texture || out.batches.back().scissor != d.scissor)
      out.batches.push_back({d.texture, d.scissor, static_cast<uint32_t>(out.indices.size()), 0});
    // Mesh indices count from 0 for each graphic, so after a first graphic of 4 vertices, 0, 1, 2
    // become 4, 5, 6.
    for (uint32_t i : cache.mesh.indices) out.indices.push_back(base + i);
    out.batches.back().indexCount += static_cast<uint32_t>(cache.mesh.indices.size());
  }
  return out;
}

// Appends to hits without clearing it, so one list can gather several canvases.
void Canvas::Raycast(glm::vec2 screen, std::vector<RaycastHit>& hits) {
  Refresh();
  const CanvasCamera* cam = EventCamera();
  std::vector<RaycastHit> mine;
  int depth = 0;
  Walk([&](Graphic& g, const WalkState& state) {
    // Counted before the tests, so graphics that are not hit use up a depth too. If the first and
    // third of three are hit, their depths are 0 and 2.
    const int d = depth++;
    if (!g.RaycastTarget() || !state.blocksRaycasts) return;
    if (state.clip && !state.clip->Contains(screen)) return;
    if (!g.Raycast(screen, cam)) return;
    RaycastHit h;
    h.graphic = &g;
    h.gameObject = &g.GetGameObject();
    h.canvas = this;
    h.depth = d;
    h.screenPosition = screen;
    if (const RectTransform* rt = g.GetRectTransform()) ScreenPointToWorldPointInRectangle(*rt, screen, cam, h.worldPosition);
    mine.push_back(h);
  });
  // The walk goes from bottom to top, so the reversed copy puts the topmost hit first.
  hits.insert(hits.end(), mine.rbegin(), mine.rend());
}

ENG_COMPONENT(Canvas);
ENG_COMPONENT(CanvasScaler);
ENG_COMPONENT(CanvasGroup);
ENG_COMPONENT(RectMask);

}  // namespace eng
