/*
 * Turns a camera's pose, lens and viewport into matrices, and converts points between world,
 * pixels and viewport fractions. Overrides of the view, projection or aspect win over the public
 * fields while they are set. Nothing is cached: each query works from the current values, so a
 * changed field counts from the next call. Pixel results depend on the target size, which should
 * be set before they are asked for.
 */
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// Example: from y = 10 straight down to the plane y = 0, denom is -1 and the signed distance 10,
// so t = 10. Either side of the plane can be hit.
std::optional<float> Ray::Intersect(const Plane& plane) const {
  const float denom = glm::dot(plane.normal, direction);
  if (std::abs(denom) < 1e-8f) return std::nullopt;
  const float t = -plane.SignedDistance(origin) / denom;
  if (t < 0.0f) return std::nullopt;
  return t;
}

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is visible when -w <= x, y, z <= w in clip space; each sum or difference of rows is
  // one of those tests written as a plane.
  const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 n(raw[i]);
    const float len = glm::length(n);
    // A row with no normal becomes an all-zero plane, whose distance is 0 everywhere, so it never
    // rejects a sphere.
    const float inv = len > 1e-12f ? 1.0f / len : 0.0f;
    f.planes[size_t(i)] = Plane{n * inv, raw[i].w * inv};
  }
  return f;
}

// Example with radius 2 and padding 1: a distance of -2.5 is Intersecting, -3.1 Outside, and
// Inside needs more than 2 from every plane. A sphere near a corner can count as Intersecting
// while just outside.
Containment Frustum::TestSphere(const glm::vec3& centre, float radius, float padding) const {
  bool touched = false;
  for (const Plane& p : planes) {
    const float d = p.SignedDistance(centre);
    if (d < -radius - padding) return Containment::Outside;
    if (d <= radius) touched = true;
  }
  return touched ? Containment::Intersecting : Containment::Inside;
}

void Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  position = eye;
  glm::vec3 dir = target - eye;
  // With no direction to look in, the camera moves but keeps its old rotation.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 u = up;
  // Looking along the up vector leaves no sideways axis to build the rotation from, so world Z
  // stands in.
  if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
  rotation = glm::quatLookAt(dir, u);
}

glm::vec3 Camera::Forward() const { return rotation * glm::vec3(0, 0, -1); }
glm::vec3 Camera::Up() const { return rotation * glm::vec3(0, 1, 0); }
glm::vec3 Camera::Right() const { return rotation * glm::vec3(1, 0, 0); }

void Camera::SetTargetSize(int width, int height) { m_targetSize = glm::ivec2(std::max(width, 1), std::max(height, 1)); }

RectInt Camera::PixelRect() const {
  const float w = float(m_targetSize.x), h = float(m_targetSize.y);
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewport.x + viewport.width, 0.0f, 1.0f);
  const float y1 = std::clamp(viewport.y + viewport.height, 0.0f, 1.0f);
  RectInt r;
  // Edges are rounded, not sizes, so neighbouring viewports meet. Two halves of a 5 pixel target
  // become 0..3 and 3..5; rounding each width would give 3 + 3. The minimum of 1 keeps later
  // divisions valid.
  r.x = int(std::lround(x0 * w));
  r.y = int(std::lround(y0 * h));
  r.width = std::max(1, int(std::lround(x1 * w)) - r.x);
  r.height = std::max(1, int(std::lround(y1 * h)) - r.y);
  return r;
}

float Camera::Aspect() const {
  if (m_aspect && *m_aspect > 0.0f) return *m_aspect;
  const RectInt r = PixelRect();
  return float(r.width) / float(r.height);
}

glm::mat4 Camera::WorldToCamera() const {
  if (m_view) return *m_view;
  return glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
}

glm::vec3 Camera::ViewPosition() const { return glm::vec3(glm::inverse(WorldToCamera())[3]); }

glm::mat4 Camera::Projection() const {
  if (m_projection) return *m_projection;
  // The clamps keep the near plane in front of the eye and the far plane beyond it, or the matrix
  // could not be inverted.
  const float n = std::max(nearClip, 1e-4f);
  const float f = std::max(farClip, n + 1e-3f);
  const float aspect = Aspect();
  if (orthographic) {
    const float h = std::max(orthographicSize, 1e-4f);
    return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, n, f);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world) const {
  const glm::vec4 viewPos = WorldToCamera() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Projection() * viewPos;
  const RectInt r = PixelRect();
  // Behind a perspective camera w is negative and x and y come out mirrored, so check that the
  // returned z is positive before using them.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height, -viewPos.z};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen) const {
  const RectInt r = PixelRect();
  const glm::vec2 ndc((screen.x - r.x) / r.width * 2.0f - 1.0f, (screen.y - r.y) / r.height * 2.0f - 1.0f);
  const glm::mat4 invProj = glm::inverse(Projection());
  glm::vec4 a = invProj * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = invProj * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 na = glm::vec3(a) / a.w, nb = glm::vec3(b) / b.w;
  // Walk from the near to the far point to the wanted view depth.
  const float dz = nb.z - na.z;
  // View space looks along -Z, so a depth of 10 means z = -10. Interpolating between two
  // unprojected points works for perspective, orthographic and overridden projections alike.
  const float t = std::abs(dz) > 1e-12f ? (-screen.z - na.z) / dz : 0.0f;
  const glm::vec3 viewPoint = na + (nb - na) * t;
  return glm::vec3(glm::inverse(WorldToCamera()) * glm::vec4(viewPoint, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // The same clamp as in Projection(), so the ray starts on the near plane.
  const float n = std::max(nearClip, 1e-4f);
  const glm::vec3 a = ScreenToWorld(glm::vec3(screen, n));
  const glm::vec3 b = ScreenToWorld(glm::vec3(screen, n + 1.0f));
  glm::vec3 d = b - a;
  const float len = glm::length(d);
  return Ray{a, len > 1e-12f ? d / len : Forward()};
}

glm::vec2 Camera::ViewportToScreen(const glm::vec2& v) const {
  const RectInt r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height};
}

glm::vec2 Camera::ScreenToViewport(const glm::vec2& s) const {
  const RectInt r = PixelRect();
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height};
}

glm::mat4 Camera::CalculateObliqueMatrix(const glm::vec4& clipPlane) const {
  return ObliqueProjection(Projection(), clipPlane);
}

glm::mat4 ObliqueProjection(const glm::mat4& projection, const glm::vec4& c) {
  auto sgn = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
  const glm::vec4 q = glm::inverse(projection) * glm::vec4(sgn(c.x), sgn(c.y), 1.0f, 1.0f);
  const float cq = glm::dot(c, q);
  if (std::abs(cq) < 1e-12f) return projection;
  // This scale makes the new far plane pass through q, the far corner of the old volume on the
  // clip plane's positive side. Row three plus row four then equals the scaled clip plane, which
  // is how the near plane is read from a matrix.
  const glm::vec4 scaled = c * (2.0f / cq);
  glm::mat4 m = projection;
  // Third row = scaled plane - fourth row.
  for (int col = 0; col < 4; ++col) m[col][2] = scaled[col] - m[col][3];
  return m;
}

}  // namespace eng
