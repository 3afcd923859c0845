/*
 * For finds or creates a camera's clipping in one static list; Register and Unregister change its
 * bars and go straight on to Apply, which turns the band into whole pixels and stores it in the
 * camera. The pointer For returns stays valid until ResetAll, or until a later For call finds the
 * camera gone.
 */
#include "ui/screenfit/VerticalClipping.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/render/RenderComponents.h"

namespace {
struct Entry {
  eng::Ref<eng::CameraComponent> camera;
  // Only compared with the camera asked for, never dereferenced.
  const eng::CameraComponent* key = nullptr;
  // Held by pointer so that growth of the list does not move objects already handed out.
  std::unique_ptr<VerticalClipping> clipping;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
}  // namespace

VerticalClipping* VerticalClipping::For(eng::CameraComponent* camera) {
  if (!camera) return nullptr;
  auto& entries = Entries();
  // Dead cameras go first: a new camera could sit at an old one's address and would otherwise
  // inherit its bars.
  std::erase_if(entries, [](const Entry& e) { return !e.camera; });
  for (Entry& e : entries)
    if (e.key == camera) return e.clipping.get();
  Entry e;
  e.camera = camera;
  e.key = camera;
  e.clipping = std::make_unique<VerticalClipping>();
  e.clipping->m_Camera = camera;
  entries.push_back(std::move(e));
  return entries.back().clipping.get();
}

void VerticalClipping::ResetAll() { Entries().clear(); }

void VerticalClipping::Register(eng::RectTransform* tx, float fClipHeight, bool bClipTop) {
  if (bClipTop) {
    m_TopTransform = tx;
    m_TopHeight = fClipHeight;
  } else {
    m_BottomTransform = tx;
    m_BottomHeight = fClipHeight;
  }
  m_Any = Any();
  Apply();
}

void VerticalClipping::Unregister(eng::RectTransform* tx) {
  if (m_TopTransform == tx) m_TopTransform.Reset();
  if (m_BottomTransform == tx) m_BottomTransform.Reset();
  m_Any = Any();
  Apply();
}

void VerticalClipping::GetScissorRect(float s, eng::Rect& r) const {
  const glm::vec2 screen(eng::Canvas::ScreenSize());
  const float top = m_TopTransform ? m_TopHeight : screen.y;
  const float bottom = m_BottomTransform ? m_BottomHeight : 0.0f;
  r.min = {0.0f, bottom * s};
  r.size = {screen.x * s + 0.5f, (top - bottom) * s};
}

void VerticalClipping::Apply() {
  eng::CameraComponent* camera = m_Camera.Get();
  if (!camera) return;
  eng::Camera& cam = camera->GetCamera();
  if (!Any()) {
    cam.scissor.reset();
    return;
  }
  // With bars at 2201 and 150, width 1080 and scale 0.5, the rect (0, 75, 540.5, 1025.5) becomes
  // the band (0, 75, 540, 1026).
  eng::Rect r;
  GetScissorRect(m_RenderScale, r);
  eng::RectInt band;
  band.x = static_cast<int>(std::lround(r.min.x));
  band.y = static_cast<int>(std::lround(r.min.y));
  band.width = static_cast<int>(r.size.x);  // the +0.5 above rounds it
  band.height = static_cast<int>(std::lround(r.size.y));
  cam.scissor = band;
}
