#pragma once
// CanvasCamera: what the UI toolkit needs to know about a camera, without the renderer.
//
// The canvas room stands below the renderer, so a camera-mode canvas is given this
// plain record instead of a render camera. Whoever owns the camera copies it in
// once per frame (or when the camera moves):
//
//   eng::CanvasCamera cc = eng::CanvasCamera::From(cam.ViewProjection(),
//       glm::inverse(cam.WorldToCamera()), {cam.PixelWidth(), cam.PixelHeight()});
//
// Screen points are pixels with the origin at the bottom-left.

#include <glm/glm.hpp>

namespace eng {

struct CanvasCamera {
  glm::mat4 viewProjection{1.0f};  // world -> GL clip space
  glm::mat4 cameraToWorld{1.0f};   // the camera's pose; it looks along its local -Z
  glm::ivec2 pixelSize{1080, 1920};

  static CanvasCamera From(const glm::mat4& viewProjection, const glm::mat4& cameraToWorld, glm::ivec2 pixelSize) {
    CanvasCamera c;
    c.viewProjection = viewProjection;
    c.cameraToWorld = cameraToWorld;
    c.pixelSize = pixelSize;
    return c;
  }

  glm::vec3 Position() const { return glm::vec3(cameraToWorld[3]); }
  glm::vec3 Forward() const { return glm::normalize(-glm::vec3(cameraToWorld[2])); }

  // x, y in pixels; z: clip w (> 0 in front of the camera).
  glm::vec3 WorldToScreen(const glm::vec3& world) const {
    const glm::vec4 c = viewProjection * glm::vec4(world, 1.0f);
    if (c.w == 0.0f) return {0.0f, 0.0f, 0.0f};
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelSize.x), (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelSize.y), c.w};
  }
  // The world point under a pixel at normalised depth ndcZ (-1 near plane, 1 far plane).
  glm::vec3 Unproject(glm::vec2 screen, float ndcZ) const {
    const glm::vec4 ndc{screen.x / static_cast<float>(pixelSize.x) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(pixelSize.y) * 2.0f - 1.0f, ndcZ, 1.0f};
    const glm::vec4 w = glm::inverse(viewProjection) * ndc;
    return glm::vec3(w) / w.w;
  }
};

}  // namespace eng
