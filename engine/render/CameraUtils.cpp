/*
 * Derives the planes and matrices that a camera following another one needs, and hands finished
 * refraction images to the shaders. The camera helpers keep no state: CloneCameraModes writes into
 * the destination camera, the rest return new values. Publish and Withdraw instead write shader
 * globals, with one float acting as the on/off switch for the two textures and the matrix.
 */
#include "engine/render/CameraUtils.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

void CameraUtils::CloneCameraModes(const Camera& src, Camera* dest, float depthOffset) {
  if (!dest) return;
  dest->clearFlags = src.clearFlags;
  dest->clearColour = src.clearColour;
  dest->farClip = src.farClip;
  dest->orthographic = src.orthographic;
  dest->orthographicSize = src.orthographicSize;
  dest->fieldOfView = src.fieldOfView;
  dest->SetAspect(src.Aspect());
  dest->depth = src.depth + depthOffset;
}

glm::vec4 CameraUtils::CameraSpacePlane(const Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                                        float sideSign, float clipPlaneOffset) {
  const glm::vec3 offsetPos = pos + normal * clipPlaneOffset;
  const glm::mat4 m = cam.WorldToCamera();
  const glm::vec3 p = glm::vec3(m * glm::vec4(offsetPos, 1.0f));
  // w = 0 keeps the camera's translation out of the direction; the point above uses w = 1 to
  // include it.
  glm::vec3 n = glm::vec3(m * glm::vec4(normal, 0.0f));
  const float len = glm::length(n);
  // A zero normal yields an all-zero plane instead of a division by zero.
  n = len > 0.00001f ? n / len * sideSign : glm::vec3(0.0f);
  return {n.x, n.y, n.z, -glm::dot(p, n)};
}

// Builds I - 2nn^T with translation -2dn. For the plane y = 1, given as (0, 1, 0, -1), a point at
// y = 3 lands at -3 + 2 = -1.
glm::mat4 CameraUtils::CalculateReflectionMatrix(const glm::vec4& plane) {
  const glm::vec3 n(plane);
  const float d = plane.w;
  glm::mat4 r(1.0f);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[c][row] = (c == row ? 1.0f : 0.0f) - 2.0f * n[row] * n[c];
  r[3] = glm::vec4(-2.0f * d * n, 1.0f);
  return r;
}

glm::mat4 CameraUtils::CalculateObliqueMatrix(const glm::mat4& projection, const glm::vec4& clipPlane, float sideSign) {
  return ObliqueProjection(projection, sideSign >= 0.0f ? clipPlane : -clipPlane);
}

glm::mat4 CameraUtils::CalculateObliqueMatrix(const glm::mat4& projection, float horizObl, float vertObl) {
  glm::mat4 m = projection;
  m[2][0] = horizObl;  // glm is column-major: [column][row]
  m[2][1] = vertObl;
  return m;
}

float CameraUtils::RefractionSquash(float refractionAngle) {
  // std::clamp would let NaN through, so a non-finite angle means no squash. The lower bound of
  // 0.001 keeps the scale from collapsing to zero.
  if (!std::isfinite(refractionAngle)) return 1.0f;
  return std::clamp(1.0f - refractionAngle, 0.001f, 1.0f);
}

// The rightmost transform acts first: the plane moves to y = 0, the scale applies, the plane moves
// back. With planeY = 2 and angle 0.25, y = -2 becomes 2 + 0.75 * -4 = -1.
glm::mat4 CameraUtils::SquashedView(const Camera& source, float refractionAngle, float planeY) {
  glm::mat4 squash = glm::translate(glm::mat4(1.0f), {0.0f, planeY, 0.0f});
  squash = glm::scale(squash, {1.0f, RefractionSquash(refractionAngle), 1.0f});
  squash = glm::translate(squash, {0.0f, -planeY, 0.0f});
  return source.WorldToCamera() * squash;
}

namespace WaterGlobals {
void Publish(std::shared_ptr<Texture> colour, std::shared_ptr<Texture> depth, const glm::mat4& viewProjection) {
  ShaderGlobals::SetTexture("_WaterRefractionTex", std::move(colour));
  ShaderGlobals::SetTexture("_WaterRefractionDepthTex", std::move(depth));
  ShaderGlobals::SetMatrix("_WaterVPMatrix", viewProjection);
  ShaderGlobals::SetFloat("_WaterRefractionOn", 1.0f);
}
// Touches the switch only; the textures and matrix are left as last published.
void Withdraw() { ShaderGlobals::SetFloat("_WaterRefractionOn", 0.0f); }
}  // namespace WaterGlobals

}  // namespace eng
