/*
 * Checks the camera's geometry against values worked out by hand: frustum planes, sphere tests,
 * conversion between world and screen, viewport rectangles, and replaced view or projection
 * matrices. The camera looks along negative z in view space, and clip depth runs from -1 at the
 * near plane, as in OpenGL. Float results are compared with a tolerance, except where the inputs
 * make them exact.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace eng;

// A camera whose planes are easy to work out: at the origin, unturned, with a square 90 degree
// view from z = -1 to z = -100.
Camera LookingDownZ() {
  Camera c;
  c.position = {0, 0, 0};
  c.fieldOfView = 90.0f;
  c.nearClip = 1.0f;
  c.farClip = 100.0f;
  c.SetTargetSize(200, 200);
  return c;
}

TEST(Frustum, PlanesPointInwardAndSitWhereTheProjectionSays) {
  const Frustum f = LookingDownZ().GetFrustum();
  // Left, right, bottom, top, near, far; 90 degrees and square: side planes at 45 degrees.
  const float h = 0.70710678f;
  // A point p is on the inner side when dot(normal, p) + distance is positive. For the near plane,
  // z = -10 gives 10 - 1 = 9, and z = -1 gives 0; for the far plane, z = -100 gives -100 + 100 =
  // 0.
  const glm::vec3 normals[6] = {{h, 0, -h}, {-h, 0, -h}, {0, h, -h}, {0, -h, -h}, {0, 0, -1}, {0, 0, 1}};
  const float distances[6] = {0, 0, 0, 0, -1.0f, 100.0f};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f.planes[size_t(i)].normal.x, normals[i].x, 1e-4f);
    EXPECT_NEAR(f.planes[size_t(i)].normal.y, normals[i].y, 1e-4f);
    EXPECT_NEAR(f.planes[size_t(i)].normal.z, normals[i].z, 1e-4f);
    EXPECT_NEAR(f.planes[size_t(i)].distance, distances[i], 1e-3f);
  }
}

TEST(Frustum, SphereContainment) {
  // A box frustum with exact planes, so "on the plane" is exact.
  Frustum f;
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each plane is 10 from the origin and faces it. The sphere at x = 9 is 10 - 9 = 1 from its
  // nearest plane, equal to its radius, and that already counts as Intersecting. At z = -12.5 the
  // distance is -2.5, exactly minus radius plus padding, which is still Intersecting; -12.6 is
  // Outside.
  for (int i = 0; i < 6; ++i) f.planes[size_t(i)] = Plane{n[i], 10.0f};
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius, padding;
    Containment expected;
  };
  const Case cases[] = {
      {"well inside", {0, 0, 0}, 1.0f, 0.0f, Containment::Inside},
      {"touching a side from inside", {9, 0, 0}, 1.0f, 0.0f, Containment::Intersecting},
      {"crossing a side", {10.5f, 0, 0}, 1.0f, 0.0f, Containment::Intersecting},
      {"outside a side", {12, 0, 0}, 1.0f, 0.0f, Containment::Outside},
      {"centred on a plane, radius 0", {0, 10, 0}, 0.0f, 0.0f, Containment::Intersecting},
      {"exactly radius + padding outside", {0, 0, -12.5f}, 1.0f, 1.5f, Containment::Intersecting},
      {"just past the padding", {0, 0, -12.6f}, 1.0f, 1.5f, Containment::Outside},
  };
  for (const Case& c : cases) EXPECT_EQ(f.TestSphere(c.centre, c.radius, c.padding), c.expected) << c.what;

  // And through a real camera: behind it, past the far plane, in view.
  const Frustum view = LookingDownZ().GetFrustum();
  EXPECT_EQ(view.TestSphere({0, 0, -10}, 1.0f), Containment::Inside);
  EXPECT_EQ(view.TestSphere({0, 0, 5}, 1.0f), Containment::Outside);
  EXPECT_EQ(view.TestSphere({0, 0, -150}, 1.0f), Containment::Outside);
  // The centre lies on the left plane itself, as x equals z in a 45 degree view.
  EXPECT_EQ(view.TestSphere({-10, 0, -10}, 1.0f), Containment::Intersecting);
}

TEST(Camera, ScreenAndWorldRoundTrip) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera c;
    c.orthographic = ortho;
    c.orthographicSize = 8.0f;
    c.fieldOfView = 50.0f;
    c.SetTargetSize(1080, 1920);
    c.viewport = {0.0f, 0.1f, 1.0f, 0.8f};
    c.LookAt({3, 20, 25}, {0, 0, 0});
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4, 1, -3), glm::vec3(-6, 2, 5)}) {
      const glm::vec3 s = c.WorldToScreen(world);
      // The z from WorldToScreen must go back in with x and y, since a pixel alone fixes only a
      // ray.
      const glm::vec3 back = c.ScreenToWorld(s);
      EXPECT_NEAR(back.x, world.x, 1e-2f);
      EXPECT_NEAR(back.y, world.y, 1e-2f);
      EXPECT_NEAR(back.z, world.z, 1e-2f);
    }
    // The look-at point is in the middle of the viewport, at its distance.
    const glm::vec3 centre = c.WorldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 0.5f);
    // The viewport starts at 0.1 * 1920 = 192 and is 0.8 * 1920 = 1536 high, so its middle is 768
    // further up.
    EXPECT_NEAR(centre.y, 192.0f + 768.0f, 0.5f);
    // Screen z is a distance in world units, not a 0 to 1 depth, in both projections.
    EXPECT_NEAR(centre.z, glm::length(glm::vec3(3, 20, 25)), 1e-3f);
    // A ray through that pixel hits the ground at the origin.
    const Ray ray = c.ScreenPointToRay({centre.x, centre.y});
    const auto t = ray.Intersect(Plane{{0, 1, 0}, 0.0f});
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(glm::length(ray.At(*t)), 0.0f, 1e-2f);
  }
}

TEST(Camera, PixelRectAndAspectFollowTheTarget) {
  Camera c;
  c.SetTargetSize(1080, 2160);
  EXPECT_EQ(c.PixelRect(), (RectInt{0, 0, 1080, 2160}));
  EXPECT_FLOAT_EQ(float(c.PixelHeight()) / float(c.PixelWidth()), 2.0f);
  c.viewport = {0.5f, 0.0f, 0.75f, 0.5f};  // runs past the right edge: clipped
  // From 0.5 on, only half the width is left of the 0.75 asked for: 540 of 1080 pixels. The aspect
  // is then 540 / 1080 = 0.5.
  EXPECT_EQ(c.PixelRect(), (RectInt{540, 0, 540, 1080}));
  EXPECT_FLOAT_EQ(c.Aspect(), 0.5f);
  c.SetAspect(2.0f);
  EXPECT_FLOAT_EQ(c.Aspect(), 2.0f);
}

TEST(Camera, OverriddenViewAndProjectionAreUsed) {
  Camera c;
  c.SetTargetSize(100, 100);
  // The camera looks straight down, so an up vector along y would be parallel to the view
  // direction; -z is given instead.
  c.LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
  const glm::mat4 squash = c.WorldToCamera() * glm::scale(glm::mat4(1.0f), {1.0f, 0.5f, 1.0f});
  c.SetWorldToCamera(squash);
  EXPECT_EQ(c.WorldToCamera(), squash);
  // The eye is the point the view matrix sends to the origin: 0.5 * y = 10 gives y = 20.
  EXPECT_NEAR(c.ViewPosition().y, 20.0f, 1e-4f);  // the squash doubles the apparent height
  c.ResetWorldToCamera();
  EXPECT_NEAR(c.ViewPosition().y, 10.0f, 1e-4f);
}

TEST(Camera, ObliqueProjectionClipsAtThePlane) {
  Camera c = LookingDownZ();
  c.LookAt({0, 5, 10}, {0, 0, 0});
  // The water plane y = 0 in view space, visible side below it (refraction).
  const glm::mat4 view = c.WorldToCamera();
  // The normal is a direction, so w = 0 keeps the camera's translation out of it; the point on the
  // plane below needs w = 1. The normal points to the side that is kept.
  const glm::vec3 n = glm::normalize(glm::vec3(view * glm::vec4(0, -1, 0, 0)));
  const glm::vec3 p = glm::vec3(view * glm::vec4(0, 0, 0, 1));
  const glm::vec4 plane(n, -glm::dot(p, n));
  const glm::mat4 proj = c.CalculateObliqueMatrix(plane);
  for (glm::vec3 onPlane : {glm::vec3(0, 0, 0), glm::vec3(2, 0, -3), glm::vec3(-1, 0, 4)}) {
    const glm::vec4 clip = proj * view * glm::vec4(onPlane, 1.0f);
    EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f);  // on the new near plane
  }
  const glm::vec4 below = proj * view * glm::vec4(0, -1, 0, 1);
  const glm::vec4 above = proj * view * glm::vec4(0, 1, 0, 1);
  // Both test points are in front of the camera, so w is positive and dividing by it keeps the
  // order of the depths.
  EXPECT_GT(below.z / below.w, -1.0f);
  EXPECT_LT(above.z / above.w, -1.0f);  // clipped
}

}  // namespace
