#pragma once
// CameraUtils: helpers for cameras that follow another one (water refraction):
// copying a camera's modes, clip planes in view space, reflection and oblique
// projection matrices.

#include "engine/render/Camera.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace eng {

class Texture;

struct CameraUtils {
  // Copies clear flags and colour, far plane, projection kind and size, field of
  // view and aspect; dest's depth = src's depth + depthOffset. Null dest: nothing.
  static void CloneCameraModes(const Camera& src, Camera* dest, float depthOffset);
  // The plane through pos + normal * clipPlaneOffset in the camera's view space,
  // (n.x, n.y, n.z, d) with the visible side positive; sideSign flips it.
  static glm::vec4 CameraSpacePlane(const Camera& cam, const glm::vec3& pos, const glm::vec3& normal, float sideSign,
                                    float clipPlaneOffset);
  // Reflection across plane (n, d) (n unit length).
  static glm::mat4 CalculateReflectionMatrix(const glm::vec4& plane);
  // Near plane replaced by clipPlane (view space); sideSign < 0 flips which side stays.
  static glm::mat4 CalculateObliqueMatrix(const glm::mat4& projection, const glm::vec4& clipPlane, float sideSign);
  // A copy with the off-centre terms (0, 2) and (1, 2) (row, column) set.
  static glm::mat4 CalculateObliqueMatrix(const glm::mat4& projection, float horizObl, float vertObl);
  static float sgn(float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }
  // clamp(1 - angle, 0.001, 1): how much a refraction squashes the depth below the surface.
  static float RefractionSquash(float refractionAngle);
  // The world-to-camera matrix of `source` squashed vertically about the plane y = planeY.
  static glm::mat4 SquashedView(const Camera& source, float refractionAngle, float planeY);
};

// The three globals the water shader reads, published in one place so every
// refraction source means the same thing by them: the colour and depth of what
// lies below the surface, and "_WaterVPMatrix", the world-to-clip matrix those
// images were drawn with (the shader projects a surface point with it to find its
// texel). "_WaterRefractionOn" is 1 while the images are current.
namespace WaterGlobals {
void Publish(std::shared_ptr<Texture> colour, std::shared_ptr<Texture> depth, const glm::mat4& viewProjection);
// No refraction this frame (quality, no camera): the shader draws plain water.
void Withdraw();
}  // namespace WaterGlobals

}  // namespace eng
