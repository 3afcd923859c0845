/*
 * Builds a fixed island scene and hands it to a renderer. The constructor makes all meshes,
 * materials, instance lists, effects and the camera once; Look sets the matching render settings,
 * and Fill records the scene into a draw list without changing it. Shapes, positions and random
 * seeds are constants, because the picture has to come out the same on each run; changing one of
 * them, or the order of random draws, changes the image.
 */
#pragma once
// The small island scene the GL tests render and compare with the committed
// reference, and that the look screenshot in docs/screens is made from.

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace test {

struct DemoScene {
  eng::Mesh sea, island, tree, pine, rock, figure, figureCap, shadow;
  std::shared_ptr<eng::Material> lit, unlit, shadowMat, particleMat, trailMat;
  std::vector<glm::mat4> trees, pines, rocks;
  // Transform and colour per figure: 21 without caps and 19 with, and one shadow for each of the
  // 40.
  std::vector<eng::InstanceData> crowd, crowdCap, shadows;
  eng::ParticleSystem sparkles;
  eng::Trail trail;
  eng::Camera camera;

  DemoScene() {
    using namespace eng;
    lit = Material::Create("Lit", "lit");
    unlit = Material::Create("Unlit", "sea");
    shadowMat = Material::Create("Shadow", "blob shadow");
    particleMat = Material::Create("Particles", "sparkles");
    trailMat = Material::Create("UnlitTransparent", "trail");

    {
      // Shallow aqua along the beach, deepening to blue offshore.
      MeshData water = meshes::Disc(160.0f, 64, glm::vec4(1), glm::vec4(1), 40);
      for (size_t i = 0; i < water.positions.size(); ++i) {
        const float r = glm::length(glm::vec2(water.positions[i].x, water.positions[i].z));
        // The blend runs from radius 15 to 43. The square root makes it quick near the beach: at
        // radius 22, u is 0.25 but the colour is already halfway.
        const float u = std::clamp((r - 15.0f) / 28.0f, 0.0f, 1.0f);
        water.colours[i] = glm::mix(glm::vec4(0.45f, 0.93f, 0.88f, 1), glm::vec4(0.12f, 0.62f, 0.85f, 1), std::sqrt(u));
      }
      sea = Mesh(std::move(water), "sea");
    }
    meshes::IslandDesc desc;
    desc.outline = meshes::BlobOutline(13.0f, 28, 0.35f, 7);
    desc.seed = 7;
    island = Mesh(meshes::Island(desc), "island");
    tree = Mesh(meshes::Tree({meshes::TreeStyle::Round, 2.6f, 3}), "tree");
    pine = Mesh(meshes::Tree({meshes::TreeStyle::Pine, 3.0f, 4, {0.5f, 0.33f, 0.2f, 1}, {0.2f, 0.6f, 0.35f, 1}}), "pine");
    rock = Mesh(meshes::Rock(1.2f, 5), "rock");
    meshes::CharacterDesc body;
    // The plain figure must be built before the hat fields change, as the same description is
    // reused for the one with a cap.
    figure = Mesh(meshes::Character(body), "figure");
    body.hat = meshes::HatStyle::Cap;
    body.hatColour = glm::vec4(1.0f, 0.55f, 0.15f, 1.0f);
    body.tintHat = false;
    figureCap = Mesh(meshes::Character(body), "figure with cap");
    shadow = Mesh(meshes::Disc(0.42f, 16, {0, 0, 0, 0.42f}, {0, 0, 0, 0}, 3), "blob");

    auto at = [](float x, float z, float s = 1.0f, float turn = 0.0f) {
      // The matrices apply from right to left: the model is scaled, then turned about y at its own
      // origin, then moved to ground height 0.85.
      return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0.85f, z}), turn, {0, 1, 0}), glm::vec3(s));
    };
    trees = {at(-7, -5, 1.0f, 0.3f), at(-4.5f, -8, 0.8f, 1.0f), at(6, -6.5f, 1.1f, 2.0f), at(8.5f, -1, 0.7f)};
    pines = {at(-8.5f, -1.5f, 0.9f), at(3, -9, 1.0f, 0.5f), at(-1, -10, 0.8f)};
    rocks = {at(7, 4, 0.8f, 0.4f), at(-6.5f, 5, 0.6f, 1.2f), at(1.5f, -6, 0.5f)};

    // Four crowds in type colours; the player's (orange caps) in the middle.
    struct Group { glm::vec2 centre; int count; glm::vec4 colour; bool cap; };
    // The centre is a point on the ground, so its second number is world z.
    const Group groups[] = {{{0.5f, 2.5f}, 19, {0.16f, 0.55f, 1.0f, 1}, true},
                            {{-5.0f, -1.0f}, 9, {1.0f, 0.28f, 0.32f, 1}, false},
                            {{5.0f, -2.0f}, 7, {1.0f, 0.78f, 0.12f, 1}, false},
                            {{-2.0f, 7.5f}, 5, {0.62f, 0.36f, 0.95f, 1}, false}};
    for (const Group& g : groups) {
      for (int i = 0; i < g.count; ++i) {
        // Sunflower spiral: a tight, even crowd.
        const float r = 0.55f * std::sqrt(float(i));
        // The step is the golden angle in radians, about 137.5 degrees, so neighbours do not line
        // up in spokes. With the square root above, each figure gets the same area: number 0
        // stands at the centre and number 18 at 0.55 * 4.24 = 2.33.
        const float a = float(i) * 2.39996f;
        const glm::vec3 p(g.centre.x + r * std::cos(a), 0.85f + 0.02f, g.centre.y + r * std::sin(a));
        // The turn cycles through five values from 0.35 to 0.55 radians, so the figures are not
        // all parallel, with no random numbers used.
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), p), 0.35f + 0.05f * float(i % 5), {0, 1, 0});
        (g.cap ? crowdCap : crowd).push_back({m, g.colour});
        // Shadows lie at height 0.87 + 0.03 = 0.90, a little above the figure's origin, and take
        // no turn because the disc is round.
        shadows.push_back({glm::translate(glm::mat4(1.0f), p + glm::vec3(0, 0.03f, 0)), glm::vec4(1.0f)});
      }
    }

    // A fixed sparkle burst and a trail, so the reference covers the batches.
    eng::EmitParams burst;
    burst.position = {5.0f, 1.6f, -2.0f};
    burst.velocity = {0, 3, 0};
    burst.velocitySpread = 2.5f;
    burst.startColour = {1.0f, 0.95f, 0.4f, 1};
    burst.endColour = {1.0f, 0.6f, 0.2f, 0};
    // Equal limits give each particle a life of exactly 1 second, so the 0.25 step below stops the
    // burst at a quarter of its life.
    burst.lifeMin = burst.lifeMax = 1.0f;
    // Emitting draws from the shared random generator. Seeding directly before it keeps the burst
    // independent of whatever drew numbers earlier.
    eng::Random::InitState(11);
    sparkles.Emit(burst, 40);
    sparkles.Update(0.25f);
    trail.lifetime = 1.0f;
    trail.startWidth = 0.35f;
    trail.startColour = {1, 1, 1, 0.8f};
    trail.endColour = {1, 1, 1, 0};
    // The 21 points carry times from 0 to 1, so the first is one full lifetime old when the last
    // is added.
    for (int i = 0; i <= 20; ++i) {
      const float t = float(i) / 20.0f;
      trail.AddPoint({-3.5f + 5.0f * t, 1.1f, 5.5f - 2.0f * t + 0.6f * std::sin(t * 6.0f)}, 0.05 * i);
    }

    camera.name = "main";
    camera.fieldOfView = 44.0f;
    camera.LookAt({0.0f, 33.0f, 37.0f}, {0.0f, 0.0f, 1.0f});
    // Same colour as the fog in Look, so the distant sea fades into the background; change both
    // together.
    camera.clearColour = {0.62f, 0.86f, 0.95f, 1.0f};
    camera.nearClip = 0.5f;
    camera.farClip = 400.0f;
  }

  // Resets all settings first, so nothing set earlier by the caller shows in the picture.
  static void Look(eng::RenderSettings& s) {
    s = eng::RenderSettings{};
    s.fogColour = {0.62f, 0.86f, 0.95f, 1.0f};
    s.fogStart = 50.0f;
    s.fogEnd = 150.0f;
  }

  // Clears the list first, so it can be called again with the same list without adding the scene
  // twice. Opaque meshes are recorded before the see-through shadows, particles and trail.
  void Fill(eng::DrawList& list) const {
    list.Clear();
    list.Draw(sea, *unlit, glm::mat4(1.0f));
    list.Draw(island, *lit, glm::mat4(1.0f));
    for (const auto& m : trees) list.Draw(tree, *lit, m);
    for (const auto& m : pines) list.Draw(pine, *lit, m);
    for (const auto& m : rocks) list.Draw(rock, *lit, m);
    list.DrawInstanced(figure, *lit, crowd);
    list.DrawInstanced(figureCap, *lit, crowdCap);
    list.DrawInstanced(shadow, *shadowMat, shadows);
    list.DrawParticles(sparkles, *particleMat);
    list.DrawTrail(trail, *trailMat);
  }
};

}  // namespace test
