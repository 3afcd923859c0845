/*
 * Turns canvas graphics into triangles and runs their colour fades. A setter that alters the look
 * raises the graphic's version, which tells the canvas to call PopulateMesh again; that reads the
 * current rectangle and writes vertices in local space. Fades work apart from this: they change
 * only the runtime multiplier, frame by frame in a coroutine, and leave the mesh alone. Texture
 * paths are exchanged for small ids through one table under a lock.
 */
#include "engine/canvas/Graphic.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// ------------------------------------------------------------------ texture ids

namespace {
struct TextureTable {
  std::mutex mutex;
  std::unordered_map<std::string, CanvasTextureId> ids;
  // Ids are indices into this list. The first two slots are taken in advance, so the first real
  // path gets id 2.
  std::vector<std::string> paths{"", ""};
};
TextureTable& Textures() {
  static TextureTable t;
  return t;
}
}  // namespace

CanvasTextureId CanvasTextures::Id(const std::string& path) {
  TextureTable& t = Textures();
  std::lock_guard lock(t.mutex);
  // The size is read before the push, so a new id equals the index its path is about to take; a
  // known path keeps its old id.
  auto [it, added] = t.ids.try_emplace(path, static_cast<CanvasTextureId>(t.paths.size()));
  if (added) t.paths.push_back(path);
  return it->second;
}

const std::string& CanvasTextures::Path(CanvasTextureId id) {
  TextureTable& t = Textures();
  std::lock_guard lock(t.mutex);
  static const std::string empty;
  return id < t.paths.size() ? t.paths[id] : empty;
}

// ------------------------------------------------------------------ mesh builder

void MeshBuilder::Quad(glm::vec2 a, glm::vec2 b, glm::vec2 ua, glm::vec2 ub, const glm::vec4& c) {
  // The four vertices are consecutive, so the index of the first is enough to name the others.
  const uint32_t i = Add({{a.x, a.y, 0}, c, {ua.x, ua.y}, {}});
  Add({{a.x, b.y, 0}, c, {ua.x, ub.y}, {}});
  Add({{b.x, b.y, 0}, c, {ub.x, ub.y}, {}});
  Add({{b.x, a.y, 0}, c, {ub.x, ua.y}, {}});
  Triangle(i, i + 1, i + 2);
  Triangle(i + 2, i + 3, i);
}

// ------------------------------------------------------------------ graphic

void Graphic::SetColour(const glm::vec4& c) {
  // Setting the same colour again must not cost a mesh rebuild.
  if (c == m_colour) return;
  m_colour = c;
  SetDirty();
}

RectTransform* Graphic::GetRectTransform() const { return ComponentCast<RectTransform>(&GetTransform()); }
Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

void Graphic::PopulateMesh(MeshBuilder& mb) const {
  // Cleared before the early return, so a graphic without a RectTransform yields an empty mesh and
  // not the previous one.
  mb.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  mb.Quad(r.min, r.Max(), {0, 0}, {1, 1}, m_colour);
}

bool Graphic::Raycast(glm::vec2 screen, const CanvasCamera* camera) const {
  const RectTransform* rt = GetRectTransform();
  return rt && RectangleContainsScreenPoint(*rt, screen, camera);
}

void Graphic::CrossFadeColour(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  glm::vec4 to = target;
  if (!useAlpha) to.a = m_fade.a;
  // Two running fades would both write m_fade, so the old one ends first. The new one starts from
  // the colour reached so far, which avoids a jump.
  if (m_fadeRoutine.Valid()) StopRoutine(m_fadeRoutine);
  // A zero duration must not reach FadeRoutine, which divides by it.
  if (duration <= 0.0f || !IsActiveAndEnabled()) {
    m_fade = to;
    return;
  }
  m_fadeFrom = m_fade;
  m_fadeTo = to;
  m_fadeDuration = duration;
  m_fadeElapsed = 0.0f;
  m_fadeUnscaled = ignoreTimeScale;
  m_fadeRoutine = StartRoutine(FadeRoutine());
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Red, green and blue are held at their present values, so this also halts a colour fade in
  // progress.
  glm::vec4 to = m_fade;
  to.a = alpha;
  CrossFadeColour(to, duration, ignoreTimeScale, true);
}

Routine Graphic::FadeRoutine() {
  for (;;) {
    // Waiting comes first, so the frame that starts the fade does not count towards it. For a 0.5
    // s fade, 0.125 s elapsed gives t = 0.25.
    co_await WaitFrames{1};
    m_fadeElapsed += m_fadeUnscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float t = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
    m_fade = glm::mix(m_fadeFrom, m_fadeTo, t);
    if (t >= 1.0f) break;
  }
  m_fadeRoutine = {};
}

void Graphic::OnDisable() {
  // A fade cut short by deactivation lands on its target, as if it had run.
  if (m_fadeRoutine.Valid()) {
    m_fade = m_fadeTo;
    m_fadeRoutine = {};
  }
}

// ------------------------------------------------------------------ image

void UiImage::SetFillAmount(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == m_fillAmount) return;
  m_fillAmount = f;
  SetDirty();
}

void UiImage::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!rt || !m_sprite) return;
  // Bringing both anchors together removes the stretch with the parent, so the size delta alone
  // sets the size.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(m_sprite->size);
}

void UiImage::PopulateMesh(MeshBuilder& mb) const {
  mb.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  const glm::vec4 uv = m_sprite ? m_sprite->uv : glm::vec4(0, 0, 1, 1);
  switch (m_type) {
    case ImageType::Sliced:
      // A sliced image without a sprite or a border has no frame to keep, so it is drawn as one
      // plain quad.
      if (m_sprite && m_sprite->border != glm::vec4(0.0f)) { Sliced(mb, r, uv, Colour()); return; }
      break;
    case ImageType::Filled: Filled(mb, r, uv, Colour()); return;
    case ImageType::Simple: break;
  }
  mb.Quad(r.min, r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, Colour());
}

// Cuts the rectangle into a 3 x 3 grid whose corners keep their size while the middle stretches.
// The caller must have checked that a sprite is set.
void UiImage::Sliced(MeshBuilder& mb, const eng::Rect& r, glm::vec4 uv, const glm::vec4& colour) const {
  // Borders shrink evenly when the rectangle is smaller than the frame.
  glm::vec4 b = m_sprite->border;
  const glm::vec2 need{b.x + b.z, b.y + b.w};
  // Axis 0 pairs left with right (b[0], b[2]) and axis 1 bottom with top (b[1], b[3]). Borders of
  // 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20.
  for (int a = 0; a < 2; ++a)
    if (need[a] > r.size[a] && need[a] > 0.0f) {
      const float k = r.size[a] / need[a];
      b[a] *= k;
      b[a + 2] *= k;
    }
  const glm::vec2 s = m_sprite->size;
  const float uvw = uv.z - uv.x, uvh = uv.w - uv.y;
  const float xs[4] = {r.min.x, r.min.x + b.x, r.Max().x - b.z, r.Max().x};
  const float ys[4] = {r.min.y, r.min.y + b.y, r.Max().y - b.w, r.Max().y};
  // Uses the sprite's unscaled border, so a shrunken frame shows its whole artwork squeezed, not
  // cropped. A border of 25 on a sprite 100 wide cuts at a quarter of the UV range.
  const float us[4] = {uv.x, uv.x + uvw * (m_sprite->border.x / s.x), uv.z - uvw * (m_sprite->border.z / s.x), uv.z};
  const float vs[4] = {uv.y, uv.y + uvh * (m_sprite->border.y / s.y), uv.w - uvh * (m_sprite->border.w / s.y), uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Columns and rows of no extent are skipped, such as a side without a border or a middle
      // squeezed to nothing.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      mb.Quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, colour);
    }
}

void UiImage::Filled(MeshBuilder& mb, const eng::Rect& r, glm::vec4 uv, const glm::vec4& colour) const {
  if (m_fillAmount <= 0.0f) return;
  const glm::vec2 a = r.min, b = r.Max();
  // Maps a local point to the sprite's UV by its place in the full rectangle, so a partial fill
  // reveals part of the picture and does not squash it.
  auto uvAt = [&](glm::vec2 p) {
    const glm::vec2 t{r.size.x > 0 ? (p.x - a.x) / r.size.x : 0.0f, r.size.y > 0 ? (p.y - a.y) / r.size.y : 0.0f};
    return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
  };
  if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
    const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 lo = a, hi = b;
    const float len = r.size[axis] * m_fillAmount;
    // For a rectangle from 0 to 200 filled to 0.25, origin 1 covers 150 to 200; other values cover
    // 0 to 50.
    if (m_fillOrigin == 1) lo[axis] = b[axis] - len;
    else hi[axis] = a[axis] + len;
    mb.Quad(lo, hi, uvAt(lo), uvAt(hi), colour);
    return;
  }
  // Radial: a fan from the centre over the filled arc, cut at the rectangle's edge.
  const glm::vec2 c = r.Center();
  const glm::vec2 half = r.size * 0.5f;
  static const float kPi = 3.14159265358979f;
  const float startAngles[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  const float start = startAngles[std::clamp(m_fillOrigin, 0, 3)];
  // Angles grow anticlockwise with y up, so clockwise means subtracting.
  const float dir = m_fillClockwise ? -1.0f : 1.0f;
  const float sweep = 2.0f * kPi * m_fillAmount;
  // Follows the ray from the centre until it meets the nearer pair of sides. With half = (50, 25),
  // 45 degrees gives t = min(70.7, 35.4), which is the point (25, 25) from the centre. A component
  // near zero is left out because that pair of sides is never reached.
  auto edgePoint = [&](float ang) {
    const glm::vec2 d{std::cos(ang), std::sin(ang)};
    float t = 1e30f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
    return c + d * t;
  };
  // Steps at the rectangle's corners keep the edge straight.
  std::vector<float> cuts{0.0f};
  const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                                 std::atan2(-half.y, half.x)};
  for (float ca : cornerAngles) {
    float rel = (ca - start) * dir;
    while (rel < 0) rel += 2 * kPi;
    while (rel >= 2 * kPi) rel -= 2 * kPi;
    // Strict comparisons, because the two ends of the arc are added separately and a corner there
    // would give an empty triangle.
    if (rel > 0.0f && rel < sweep) cuts.push_back(rel);
  }
  cuts.push_back(sweep);
  std::sort(cuts.begin(), cuts.end());
  const uint32_t centre = mb.Add({{c.x, c.y, 0}, colour, uvAt(c), {}});
  uint32_t prev = 0;
  for (size_t i = 0; i < cuts.size(); ++i) {
    const glm::vec2 p = edgePoint(start + dir * cuts[i]);
    const uint32_t idx = mb.Add({{p.x, p.y, 0}, colour, uvAt(p), {}});
    if (i > 0) mb.Triangle(centre, prev, idx);
    prev = idx;
  }
}

// ------------------------------------------------------------------ raw image, mesh

void RawImage::PopulateMesh(MeshBuilder& mb) const {
  mb.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const eng::Rect r = rt->GetRect();
  // The UV rectangle stores width and height, unlike a sprite's two corners: {0.5, 0, 0.5, 1}
  // shows the right half.
  mb.Quad(r.min, r.Max(), {m_uvRect.x, m_uvRect.y}, {m_uvRect.x + m_uvRect.z, m_uvRect.y + m_uvRect.w}, Colour());
}

void MeshGraphic::SetMesh(std::vector<UiVertex> vertices, std::vector<uint32_t> indices) {
  // Indices past the end would read outside the vertex list in the back-end.
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  // One bad index drops its whole triangle, and so does an incomplete group at the end: seven
  // indices keep six at most, which the size comparison below reports.
  for (size_t t = 0; t + 2 < indices.size(); t += 3)
    if (indices[t] < vertices.size() && indices[t + 1] < vertices.size() && indices[t + 2] < vertices.size())
      kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
  if (kept.size() != indices.size()) Log::Error(ToString() + ": mesh triangles naming missing vertices were dropped");
  m_mesh.vertices = std::move(vertices);
  m_mesh.indices = std::move(kept);
  SetDirty();
}

void MeshGraphic::PopulateMesh(MeshBuilder& mb) const {
  // Works on a copy, so the colour multiplies the original vertices on each rebuild and does not
  // build up.
  mb = m_mesh;
  for (auto& v : mb.vertices) v.colour *= Colour();
}

ENG_ASSET(Sprite);
// Scenes and templates know it as "Image".
ENG_COMPONENT_NAMED(UiImage, "Image", UiImage);
ENG_COMPONENT(RawImage);
ENG_COMPONENT(MeshGraphic);
ENG_COMPONENT(NonDrawingGraphic);

}  // namespace eng
