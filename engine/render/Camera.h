#pragma once
// Camera: where a view is seen from and how it is projected; plus the frustum,
// ray and rectangle types the screen/world helpers return.
//
// Conventions: right-handed world, +Y up; a camera looks along its local -Z.
// Screen coordinates are pixels of the camera's target with the origin at the
// bottom-left, like fingers reported by the input layer. Screen z is the distance
// in front of the camera's plane [Unit: m].

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class RenderTarget;

// normal . p + distance: positive on the side the normal points to.
struct Plane {
  glm::vec3 normal{0, 1, 0};
  float distance = 0.0f;
  float SignedDistance(const glm::vec3& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + distance; }
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, -1};  // unit length
  glm::vec3 At(float t) const { return origin + direction * t; }
  // Distance along the ray to a plane; nullopt when parallel or behind the origin.
  std::optional<float> Intersect(const Plane& plane) const;
};

enum class Containment { Outside = 0, Intersecting = 1, Inside = 2 };

// Six planes with normals pointing into the visible volume, in the order
// left, right, bottom, top, near, far.
struct Frustum {
  std::array<Plane, 6> planes;
  // From a view-projection matrix (GL clip space, z in [-1, 1]); planes normalised.
  static Frustum FromMatrix(const glm::mat4& viewProjection);
  // padding widens the outside test only: a sphere within `padding` of the
  // volume counts as intersecting. [Unit: m]
  Containment TestSphere(const glm::vec3& centre, float radius, float padding = 0.0f) const;
};

// Pixels, origin bottom-left.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

// Fractions of the target, origin bottom-left.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

enum class ClearFlags { ColourAndDepth, DepthOnly, Nothing };

class Camera {
 public:
  std::string name;
  bool enabled = true;

  // Pose. The view matrix follows it unless SetWorldToCamera() overrides it.
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  void LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
  glm::vec3 Forward() const;  // unit, world space
  glm::vec3 Up() const;
  glm::vec3 Right() const;

  // Projection.
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical [Unit: degrees] [Limit: 1..179]
  float orthographicSize = 5.0f;  // half the visible height [Unit: m] [Limit: > 0]
  float nearClip = 0.3f;          // [Unit: m] [Limit: > 0]
  float farClip = 1000.0f;        // [Unit: m] [Limit: > nearClip]

  // Output.
  ViewportRect viewport;
  ClearFlags clearFlags = ClearFlags::ColourAndDepth;
  glm::vec4 clearColour{0.45f, 0.78f, 0.92f, 1.0f};
  uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
  float depth = 0.0f;                  // cameras render in increasing depth
  std::shared_ptr<RenderTarget> target;  // null: the window / offscreen framebuffer
  // Optional clip band for the opaque pass, in target pixels (origin bottom-left).
  // Transparent draws, lines and particles are not clipped.
  std::optional<RectInt> scissor;

  // The size of what the camera draws into. The renderer sets it before each
  // render (from the target or the context); game code may set it earlier to ask
  // screen questions before the first frame.
  void SetTargetSize(int width, int height);
  glm::ivec2 TargetSize() const { return m_targetSize; }
  RectInt PixelRect() const;
  int PixelWidth() const { return PixelRect().width; }
  int PixelHeight() const { return PixelRect().height; }
  // Width / height of the pixel rectangle, unless SetAspect() overrides it.
  float Aspect() const;
  void SetAspect(float aspect) { m_aspect = aspect; }
  void ResetAspect() { m_aspect.reset(); }

  glm::mat4 WorldToCamera() const;
  void SetWorldToCamera(const glm::mat4& view) { m_view = view; }
  void ResetWorldToCamera() { m_view.reset(); }
  glm::mat4 Projection() const;
  void SetProjection(const glm::mat4& projection) { m_projection = projection; }
  void ResetProjection() { m_projection.reset(); }
  glm::mat4 ViewProjection() const { return Projection() * WorldToCamera(); }
  // The camera's position as the view matrix sees it (differs from `position`
  // when the view is overridden).
  glm::vec3 ViewPosition() const;

  Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjection()); }

  // x, y in pixels; z = distance in front of the camera (negative behind it).
  glm::vec3 WorldToScreen(const glm::vec3& world) const;
  // screen.z: distance in front of the camera plane.
  glm::vec3 ScreenToWorld(const glm::vec3& screen) const;
  // From the near plane through the pixel (for picking).
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // Viewport fractions (0..1) <-> pixels.
  glm::vec2 ViewportToScreen(const glm::vec2& v) const;
  glm::vec2 ScreenToViewport(const glm::vec2& s) const;

  // The projection with its near plane replaced by clipPlane (view space,
  // (nx, ny, nz, d), visible side positive): oblique near-plane clipping.
  glm::mat4 CalculateObliqueMatrix(const glm::vec4& clipPlane) const;

 private:
  glm::ivec2 m_targetSize{1080, 1920};
  std::optional<float> m_aspect;
  std::optional<glm::mat4> m_view, m_projection;
};

// Oblique near-plane clipping (Lengyel) for any GL projection matrix.
glm::mat4 ObliqueProjection(const glm::mat4& projection, const glm::vec4& clipPlaneView);

}  // namespace eng
