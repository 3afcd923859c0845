// The render component layer (null back-end) and the game's visuals: figures batched
// per look, islands built from level data, the camera's handedness.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/ShaderGlobalValues.h"
#include "gameplay/level/IslandLayout.h"
#include "gameplay/visual/CharacterVisual.h"
#include "gameplay/visual/GameVisuals.h"
#include "gameplay/visual/IslandVisual.h"
#include "tests/support/TestSupport.h"

namespace {

struct VisualTest : ::testing::Test {
  eng::RenderSystem render;  // before the world: it outlives the world's components
  eng::World world;
  VisualTest() { world.AddSystem(&render); }
  ~VisualTest() override { cShaderGlobalValues::Clear(); }
  eng::NullRenderer& Null() { return dynamic_cast<eng::NullRenderer&>(render.GetRenderer()); }
  eng::CameraComponent* AddCamera() {
    auto* go = world.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0.0f, 12.0f, -10.0f});
    go->GetTransform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    return go->AddComponent<eng::CameraComponent>();
  }
};

TEST_F(VisualTest, TheRenderSystemDrawsRenderersThroughTheCamerasAndRaisesItsEvents) {
  EXPECT_EQ(render.BackendName(), "null");
  auto* cam = AddCamera();
  auto* box = world.CreateGameObject("Box");
  box->SetLayer(9);
  auto* r = box->AddComponent<eng::MeshRenderer>();
  r->primitive = "box";
  r->Awake();  // fields set after creation
  auto* light = world.CreateGameObject("Light")->AddComponent<eng::LightSettings>();
  light->settings.fogColour = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f);
  int collected = 0, rendered = 0;
  render.onCollect.Subscribe([&](eng::DrawList&) { ++collected; });
  render.onFrameRendered.Subscribe([&] { ++rendered; });
  world.Tick(1.0f / 60.0f);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(rendered, 1);
  ASSERT_EQ(Null().Passes().size(), 1u);
  EXPECT_EQ(Null().Passes()[0].camera, "Main Camera");
  ASSERT_EQ(Null().Draws().size(), 1u);
  EXPECT_EQ(Null().Draws()[0].layer, 9u);
  EXPECT_EQ(render.GetRenderer().settings.fogColour, light->settings.fogColour);
  // A layer outside the culling mask is not drawn; a disabled renderer neither.
  cam->cullingMask = ~(1u << 9);
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(Null().Draws().empty());
  cam->cullingMask = ~0u;
  r->SetEnabled(false);
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(Null().Draws().empty());
}

// The transform is left-handed: the camera must show +X on the right, +Y up and
// what is ahead (+Z) in front, through a mirrored view.
TEST_F(VisualTest, TheCameraShowsTheLeftHandedWorldTheRightWayRound) {
  auto* go = world.CreateGameObject("Cam");
  auto* cam = go->AddComponent<eng::CameraComponent>();
  go->GetTransform().SetForward({0.0f, 0.0f, 1.0f});
  eng::Camera& c = cam->GetCamera();
  const glm::vec3 right = c.WorldToScreen({1, 0, 10}), up = c.WorldToScreen({0, 1, 10});
  EXPECT_GT(right.x, c.PixelWidth() * 0.5f);
  EXPECT_GT(up.y, c.PixelHeight() * 0.5f);
  EXPECT_NEAR(right.z, 10.0f, 1e-4f);
  EXPECT_LT(glm::determinant(glm::mat3(c.WorldToCamera())), 0.0f);  // the back-end swaps winding for it
  EXPECT_NEAR(glm::length(c.Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(c.GetFrustum().TestSphere({0, 0, 10}, 1.0f), eng::Containment::Inside);
  EXPECT_EQ(c.GetFrustum().TestSphere({0, 0, -10}, 1.0f), eng::Containment::Outside);
  // Turned to face +X, what lies at -Z is now on the right.
  go->GetTransform().SetForward({1.0f, 0.0f, 0.0f});
  EXPECT_GT(cam->GetCamera().WorldToScreen({10, 0, -1}).x, c.PixelWidth() * 0.5f);
}

TEST_F(VisualTest, CharactersOfOneLookShareOneInstancedDraw) {
  AddCamera();
  world.CreateGameObject("Visuals")->AddComponent<cGameVisuals>();
  cCharacterUnit::sFigure blue, red;
  blue.m_BodyColour = {0, 0, 1, 1};
  red.m_BodyColour = {1, 0, 0, 1};
  red.m_HatShape = "cap";
  for (int i = 0; i < 12; ++i) {
    auto* go = world.CreateGameObject("Character");
    go->GetTransform().SetPosition({float(i % 4), 0.0f, float(i / 4)});
    go->AddComponent<cCharacterVisual>()->m_Figure = i < 9 ? blue : red;
  }
  world.Tick(1.0f / 60.0f);
  int figures = 0, shadows = 0;
  std::vector<uint32_t> counts;
  for (const auto& d : Null().Draws()) {
    if (d.material == eng::MaterialLibrary::Find("Characters").get()) {
      ++figures;
      counts.push_back(d.instanceCount);
    }
    if (d.material == eng::MaterialLibrary::Find("BlobShadow").get()) {
      ++shadows;
      EXPECT_EQ(d.instanceCount, 12u);
    }
  }
  EXPECT_EQ(figures, 2);
  EXPECT_EQ(shadows, 1);
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<uint32_t>{3u, 9u}));
}

TEST_F(VisualTest, TheIslandIsBuiltFromTheLevelsLayout) {
  eng::Assets::SetRoot(test::AssetsDir());
  auto level = eng::Assets::LoadTemplate("levels/templates/Level_01.json");
  ASSERT_TRUE(level);
  eng::GameObject* go = world.Instantiate(*level);
  const cIslandLayout* layout = go->GetComponent<cIslandLayout>();
  ASSERT_NE(layout, nullptr);
  auto* visuals = world.CreateGameObject("Visuals")->AddComponent<cGameVisuals>();
  visuals->AttachVisuals();
  const cIslandVisual* island = go->GetComponent<cIslandVisual>();
  ASSERT_NE(island, nullptr);
  ASSERT_TRUE(island->Built());
  EXPECT_FLOAT_EQ(island->WaterHeight(), layout->m_GroundHeight - layout->m_CliffDepth);
  // The walkable ground is where the navigation mesh has it: every upward face of
  // the ground mesh over the outline lies at ground height (up to the facets'
  // jitter) or on a raised patch.
  const eng::MeshData& d = island->Ground()->Data();
  int up = 0;
  for (size_t i = 0; i < d.positions.size(); ++i) {
    if (d.normals[i].y < 0.9f) continue;
    const glm::vec3& p = d.positions[i];
    if (!layout->ContainsPoint({p.x, p.z}) || p.y < layout->m_GroundHeight - 0.5f) continue;
    ++up;
    bool onPatch = false;
    for (const auto& patch : layout->m_HeightPatches) onPatch |= std::abs(p.y - (layout->m_GroundHeight + patch.m_Height)) < 0.06f;
    EXPECT_TRUE(std::abs(p.y - layout->m_GroundHeight) <= 0.06f || onPatch) << p.x << "," << p.y << "," << p.z;
  }
  EXPECT_GT(up, 100);
  ASSERT_NE(island->Props(), nullptr);
  EXPECT_GT(island->Props()->Data().VertexCount(), 0u);
  // Attaching again adds nothing.
  visuals->AttachVisuals();
  std::vector<cIslandVisual*> all;
  go->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

// The sea under the island and the shelf below the surface cost a software rasteriser
// as much as what is seen, so the sea leaves out what the island covers and the shelf
// is drawn only for cameras that draw the "Under Water" layer (the refraction's).
TEST_F(VisualTest, TheSeaLeavesOutOnlyWhatTheIslandCoversAndTheShelfIsForTheRefraction) {
  eng::Layers::SetTable({"Default", "TransparentFX", "Ignore Raycast", cIslandVisual::kUnderWaterLayer, "Water", "UI"});
  struct RestoreLayers {
    ~RestoreLayers() { eng::Layers::ResetToDefaults(); }
  } restore;
  eng::Assets::SetRoot(test::AssetsDir());
  auto level = eng::Assets::LoadTemplate("levels/templates/Level_01.json");
  ASSERT_TRUE(level);
  eng::GameObject* go = world.Instantiate(*level);
  const cIslandLayout* layout = go->GetComponent<cIslandLayout>();
  world.CreateGameObject("Visuals")->AddComponent<cGameVisuals>()->AttachVisuals();
  const cIslandVisual* island = go->GetComponent<cIslandVisual>();
  ASSERT_TRUE(island && island->Built() && island->UnderWater());

  // Every point of the sea round the island is still covered, and the middle is not.
  const eng::Mesh* sea = nullptr;
  eng::DrawList list;
  cIslandVisual::Collect(list, false);
  for (const eng::DrawItem& item : list.Items())
    if (item.mesh->Name() == "sea") sea = item.mesh;
  ASSERT_NE(sea, nullptr);
  const eng::MeshData& s = sea->Data();
  auto covered = [&](const glm::vec2& p) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      glm::vec2 c[3];
      for (int k = 0; k < 3; ++k) c[k] = {s.positions[s.indices[t + k]].x, s.positions[s.indices[t + k]].z};
      auto side = [&](int a, int b) { return (c[b].x - c[a].x) * (p.y - c[a].y) - (c[b].y - c[a].y) * (p.x - c[a].x); };
      const float d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
      if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
  };
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : layout->m_Outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
  int outside = 0, hiddenInside = 0;
  for (int i = 0; i <= 40; ++i) {
    for (int j = 0; j <= 40; ++j) {
      const glm::vec2 p = glm::mix(lo - 4.0f, hi + 4.0f, glm::vec2(float(i), float(j)) / 40.0f);
      if (!layout->ContainsPoint(p)) {
        ++outside;
        EXPECT_TRUE(covered(p)) << "no sea at " << p.x << "," << p.y;
      } else if (!covered(p)) {
        ++hiddenInside;
      }
    }
  }
  EXPECT_GT(outside, 100);
  EXPECT_GT(hiddenInside, 100);

  // The shelf lies wholly below the surface and the ground stops at the cliffs' foot.
  for (const glm::vec3& p : island->UnderWater()->Data().positions) EXPECT_LT(p.y, island->WaterHeight() - 0.9f);
  for (const glm::vec3& p : island->Ground()->Data().positions) EXPECT_GE(p.y, island->WaterHeight() - 1.01f);

  // A camera that leaves the layer out draws no shelf, one that draws every layer
  // does, and the refraction that follows it draws the shelf either way.
  eng::CameraComponent* camera = AddCamera();
  auto shelfDraws = [&] {
    world.Tick(1.0f / 60.0f);
    std::pair<int, int> mainAndRefraction{0, 0};
    for (const auto& d : Null().Draws())
      if (d.mesh == island->UnderWater()) ++(d.camera.rfind("__RefCamera", 0) == 0 ? mainAndRefraction.second : mainAndRefraction.first);
    return mainAndRefraction;
  };
  camera->cullingMask = ~eng::Layers::Mask({cIslandVisual::kUnderWaterLayer});
  EXPECT_EQ(shelfDraws(), std::make_pair(0, 1));
  camera->cullingMask = 0xffffffffu;
  EXPECT_EQ(shelfDraws(), std::make_pair(1, 1));
}

TEST_F(VisualTest, GameplayShaderValuesReachTheShaderGlobals) {
  AddCamera();
  world.CreateGameObject("Visuals")->AddComponent<cGameVisuals>();
  cShaderGlobalValues::SetFloat("_FeverOn_Off", 1.0f);
  world.Tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(eng::ShaderGlobals::GetFloat(eng::ShaderProperty::ToId("_FeverOn_Off")), 1.0f);
  cShaderGlobalValues::SetFloat("_FeverOn_Off", 0.0f);
  world.Tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(eng::ShaderGlobals::GetFloat(eng::ShaderProperty::ToId("_FeverOn_Off"), -1.0f), 0.0f);
}

}  // namespace
