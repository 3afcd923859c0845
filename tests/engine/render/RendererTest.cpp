// The renderer's front-end on the null back-end: no GL, no SDL video.

#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace eng;

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// Shared starting point for the tests: a unit box, one material for each kind of pass, and a
// camera at the origin. As the camera looks down -Z, a box placed at z = -20 has a depth of 20.
struct Scene {
  Mesh box{meshes::Box({1, 1, 1}), "box"};
  std::shared_ptr<Material> opaque = Material::Create("Lit");
  std::shared_ptr<Material> glass = Material::Create("Transparent");
  std::shared_ptr<Material> shadow = Material::Create("Shadow");
  Camera camera;
  Scene() {
    camera.name = "main";
    camera.position = {0, 0, 0};  // looks down -Z
    camera.SetTargetSize(100, 100);
  }
};

TEST(CameraQueue, OpaqueNearToFarTransparentFarToNearQueuesFirst) {
  Scene s;
  DrawList list;
  list.Draw(s.box, *s.opaque, At(0, 0, -20));   // 0
  list.Draw(s.box, *s.glass, At(0, 0, -5));     // 1
  list.Draw(s.box, *s.opaque, At(0, 0, -5));    // 2
  list.Draw(s.box, *s.shadow, At(0, 0, -3));    // 3: later queue, still opaque pass
  list.Draw(s.box, *s.glass, At(0, 0, -30));    // 4
  list.Draw(s.box, *s.opaque, At(0, 0, -5));    // 5: tie with 2, keeps submission order
  CameraQueue q;
  BuildCameraQueue(list.Items(), s.camera, q);
  auto orderOf = [](const std::vector<QueuedDraw>& v) {
    std::vector<uint32_t> o;
    for (const auto& d : v) o.push_back(d.item->order);
    return o;
  };
  // The queue is compared before the depth. Draws 2 and 5 at depth 5 come before draw 0 at depth
  // 20, and draw 3 comes last although it is the nearest, at depth 3.
  EXPECT_EQ(orderOf(q.opaque), (std::vector<uint32_t>{2, 5, 0, 3}));
  // Blending needs the far surfaces drawn first, so depth 30 comes before depth 5.
  EXPECT_EQ(orderOf(q.transparent), (std::vector<uint32_t>{4, 1}));
  EXPECT_NEAR(q.opaque[0].depth, 5.0f, 1e-4f);
}

TEST(CameraQueue, LayerMaskAndFrustumCull) {
  Scene s;
  DrawList list;
  list.Draw(s.box, *s.opaque, At(0, 0, -10), 0);
  list.Draw(s.box, *s.opaque, At(0, 0, -10), 5);
  list.Draw(s.box, *s.opaque, At(0, 0, 10), 0);       // behind
  list.Draw(s.box, *s.opaque, At(500, 0, -10), 0);    // far to the side
  list.Draw(s.box, *s.opaque, At(0.0f, 0, -2000), 0);  // past the far plane
  // Clears bit 5 alone, which hides the second draw and leaves the layer 0 draws to the frustum
  // test.
  s.camera.cullingMask = ~(1u << 5);
  CameraQueue q;
  BuildCameraQueue(list.Items(), s.camera, q);
  ASSERT_EQ(q.opaque.size(), 1u);
  EXPECT_EQ(q.opaque[0].item->order, 0u);
  EXPECT_EQ(q.culled, 3);  // the layer-masked draw is not counted as culled
}

TEST(CameraQueue, InstancedBatchesCullAsOne) {
  Scene s;
  std::vector<InstanceData> crowd;
  // A grid of 40 by 40: x runs from -20 to 19 and z from -10 to -49.
  for (int i = 0; i < 1600; ++i) crowd.push_back({At(float(i % 40) - 20.0f, 0, -10.0f - float(i / 40)), glm::vec4(1)});
  DrawList list;
  list.DrawInstanced(s.box, *s.opaque, crowd);
  list.DrawInstanced(s.box, *s.opaque, std::span<const InstanceData>{});  // nothing
  // The empty span adds no item, so the list holds just the crowd.
  ASSERT_EQ(list.Items().size(), 1u);
  EXPECT_EQ(list.Instances().size(), 1600u);
  NullRenderer r;
  Camera* cams[] = {&s.camera};
  r.RenderFrame(list, cams);
  ASSERT_EQ(r.Draws().size(), 1u);
  EXPECT_EQ(r.Draws()[0].instanceCount, 1600u);
  EXPECT_EQ(r.Stats().drawCalls, 1);
  EXPECT_EQ(r.Stats().instances, 1600);
  // A box has 12 triangles, two for each of its six sides, so the batch comes to 19200.
  EXPECT_EQ(r.Stats().triangles, 1600 * 12);
}

TEST(NullRenderer, RendersCamerasByDepthWithEventsAndNoVideo) {
  Scene s;
  DrawList list;
  list.Draw(s.box, *s.opaque, At(0, 0, -10));
  // These are copies, so the names, depths and flags set below leave the scene's own camera as it
  // was.
  Camera ui = s.camera, world = s.camera, off = s.camera;
  ui.name = "ui";
  ui.depth = 10;
  world.name = "world";
  world.depth = -1;
  off.name = "off";
  off.enabled = false;
  auto target = RenderTarget::Create(64, 32);
  Camera refraction = s.camera;
  refraction.name = "refraction";
  refraction.target = target;

  NullRenderer r({540, 960});
  std::vector<std::string> events;
  r.onBeginFrame.Subscribe([&](std::span<Camera* const> cams) {
    // The span holds the cameras as they were passed in, so the disabled one is counted here and
    // the text reads "frame 3".
    events.push_back("frame " + std::to_string(cams.size()));
    r.RenderCamera(list, refraction);  // an extra pass before the cameras, as the water does
  });
  r.onBeginCamera.Subscribe([&](Camera& c) { events.push_back("begin " + c.name); });
  r.onEndCamera.Subscribe([&](Camera& c) { events.push_back("end " + c.name); });
  r.onEndFrame.Subscribe([&] { events.push_back("end frame"); });
  // Passed out of order on purpose: world at depth -1 must render before ui at depth 10, and the
  // disabled camera must get no events.
  Camera* cams[] = {&ui, &off, &world};
  r.RenderFrame(list, cams);
  EXPECT_EQ(events, (std::vector<std::string>{"frame 3", "begin refraction", "end refraction", "begin world",
                                              "end world", "begin ui", "end ui", "end frame"}));
  // The passes are refraction, world and ui. The pass started from the handler is recorded and
  // counted like the others.
  ASSERT_EQ(r.Passes().size(), 3u);
  EXPECT_EQ(r.Passes()[0].target, target.get());
  EXPECT_EQ(refraction.TargetSize(), glm::ivec2(64, 32));
  // Rendering replaces the 100 x 100 set by the scene with the size of what is drawn to: the
  // renderer's own size here, the target's for the refraction camera.
  EXPECT_EQ(world.TargetSize(), glm::ivec2(540, 960));
  EXPECT_EQ(r.Stats().cameras, 3);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  // Read-back gives the clear colour at the target's size.
  refraction.clearColour = {1, 0, 0, 1};
  // Called outside a frame: a camera can be rendered on its own, and the read-back below shows the
  // new clear colour.
  r.RenderCamera(list, refraction);
  const Image img = r.ReadPixels(target.get());
  ASSERT_EQ(img.width, 64);
  EXPECT_EQ(img.At(3, 3)[0], 255);
  EXPECT_EQ(img.At(3, 3)[1], 0);
}

TEST(NullRenderer, StopsCamerasThatKeepRenderingThemselves) {
  Scene s;
  DrawList list;
  NullRenderer r;
  int begun = 0;
  r.onBeginCamera.Subscribe([&](Camera& c) {
    ++begun;
    // Renders the camera whose start is being reported, so each call leads to another one.
    r.RenderCamera(list, c);
  });
  LogCapture log;
  r.RenderCamera(list, s.camera);
  // The outer call and four nested ones reach the handler. The sixth is refused before its begin
  // event, which ends the recursion.
  EXPECT_EQ(begun, 5);
  EXPECT_TRUE(log.Contains("nested too deeply"));
}

TEST(NullRenderer, ScissorBandCoversTheOpaquePassOnly) {
  Scene s;
  s.camera.scissor = RectInt{0, 10, 100, 80};
  DrawList list;
  list.Draw(s.box, *s.opaque, At(0, 0, -10));
  list.Draw(s.box, *s.glass, At(0, 0, -10));
  list.DrawLine({0, 0, -5}, {1, 0, -5}, glm::vec4(1));
  NullRenderer r;
  Camera* cams[] = {&s.camera};
  r.RenderFrame(list, cams);
  // The draws are recorded in the order opaque, glass, line, and the checks below index them that
  // way.
  ASSERT_EQ(r.Draws().size(), 3u);
  EXPECT_TRUE(r.Draws()[0].scissored);
  EXPECT_FALSE(r.Draws()[1].scissored);
  EXPECT_FALSE(r.Draws()[2].scissored);
  EXPECT_EQ(r.Draws()[2].material->GetShader()->Name(), "Lines");
}

TEST(NullRenderer, SpritesParticlesAndTrailsBecomeOneBatchEach) {
  Scene s;
  auto sprites = Material::Create("Particles");
  auto other = Material::Create("ParticlesAdditive");
  ParticleSystem sparks;
  EmitParams p;
  p.position = {0, 0, -10};
  sparks.Emit(p, 25);
  Trail trail;
  // With no minimum distance, none of the six points is dropped for being too close to the one
  // before.
  trail.minVertexDistance = 0.0f;
  for (int i = 0; i < 6; ++i) trail.AddPoint({float(i), 0, -10}, 0.01 * i);

  DrawList list;
  for (int i = 0; i < 10; ++i) list.DrawSprite(*sprites, {float(i) * 0.1f, 0, -8}, {0.5f, 0.5f});
  // A different material cannot share a batch with the ten sprites above, so this sprite becomes a
  // draw of four vertices.
  list.DrawSprite(*other, {0, 0, -8}, {1, 1});
  // Uses the sprites' material but still makes a batch of its own: 100 vertices for 25 particles,
  // apart from the 40 of the sprites.
  list.DrawParticles(sparks, *sprites);
  list.DrawTrail(trail, *sprites);
  NullRenderer r;
  Camera* cams[] = {&s.camera};
  r.RenderFrame(list, cams);
  std::vector<size_t> vertices;
  for (const auto& d : r.Draws()) vertices.push_back(d.vertices);
  // Sorted because the test is about the batch sizes, not the order in which they are drawn.
  std::sort(vertices.begin(), vertices.end());
  EXPECT_EQ(vertices, (std::vector<size_t>{4, 12, 40, 100}));  // 1 sprite, trail of 6, 10 sprites, 25 particles
}

TEST(Properties, BlockThenMaterialThenGlobalThenDefault) {
  // Globals are shared by the whole process, so values left by another test must not show through
  // here.
  ShaderGlobals::Clear();
  const PropertyId colour = ShaderProperty::ToId("_Color");
  EXPECT_EQ(ShaderProperty::ToId("_Color"), colour);
  EXPECT_EQ(ShaderProperty::Name(colour), "_Color");
  // An id that was never handed out gives an empty name.
  EXPECT_EQ(ShaderProperty::Name(999999), "");

  auto m = Material::Create("Lit", "ground");
  EXPECT_EQ(m->Color(), glm::vec4(1.0f));  // the shader's default
  // Has reports what was set on the material itself; the white read above comes from the shader
  // and does not count.
  EXPECT_FALSE(m->Has(colour));
  m->SetColor({1, 0, 0, 1});
  EXPECT_EQ(m->Color(), glm::vec4(1, 0, 0, 1));
  m->SetFloat("_MaterialTime", 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_MaterialTime"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Missing", -1.0f), -1.0f);
  EXPECT_EQ(m->GetVector("_MaterialTime", glm::vec4(7)), glm::vec4(7));  // wrong kind: fallback

  auto copy = m->Clone();
  copy->SetColor({0, 1, 0, 1});
  // The clone has its own values, so painting it green leaves the first material red.
  EXPECT_EQ(m->Color(), glm::vec4(1, 0, 0, 1));

  ShaderGlobals::SetVector("_MultiMaterialTime", {1, 2, 3, 4});
  EXPECT_EQ(ShaderGlobals::GetVector(ShaderProperty::ToId("_MultiMaterialTime")), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(ShaderGlobals::Find(ShaderProperty::ToId("_NeverSet")), nullptr);
  ShaderGlobals::Clear();
  EXPECT_EQ(ShaderGlobals::Find(ShaderProperty::ToId("_MultiMaterialTime")), nullptr);
}

TEST(Properties, MaterialsKeepTheirShadersQueue) {
  LogCapture log;
  Material broken(nullptr, "broken");
  // A null shader does not leave the material unusable: it falls back to "Lit" and logs an error.
  EXPECT_EQ(broken.GetShader()->Name(), "Lit");
  EXPECT_TRUE(log.Contains("has no shader"));
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
  EXPECT_TRUE(log.Contains("unknown shader 'NoSuchShader'"));
  EXPECT_EQ(Material::Create("Transparent")->renderQueue, RenderQueue::Transparent);
  // Below the transparent queue, which is why shadows go into the opaque pass in the queue test
  // above.
  EXPECT_LT(Material::Create("Shadow")->renderQueue, RenderQueue::Transparent);
}

TEST(RenderTargets, SizesAndMismatchedTextures) {
  auto rt = RenderTarget::Create(512, 512, true, true, "refraction");
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->ColourTexture()->Format(), TextureFormat::RGBA8);
  EXPECT_EQ(rt->DepthTexture()->Format(), TextureFormat::Depth24);
  // Colour of one target with depth of another, as the water pass builds it.
  auto depthOnly = RenderTarget::Create(512, 512, false, true);
  EXPECT_TRUE(RenderTarget::FromTextures(rt->ColourTexture(), depthOnly->DepthTexture()));
  LogCapture log;
  auto small = RenderTarget::Create(256, 256);
  // The colour texture comes from a 512 target and the other target is 256, so the two cannot be
  // joined.
  EXPECT_EQ(RenderTarget::FromTextures(rt->ColourTexture(), small->DepthTexture()), nullptr);
  EXPECT_EQ(RenderTarget::FromTextures(nullptr, nullptr), nullptr);
  // A texture made from an image is refused as a colour attachment even though its size is fine.
  EXPECT_EQ(RenderTarget::FromTextures(Texture::FromImage(Image(512, 512)), nullptr), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // A width of 0 is raised to 1, so the caller still gets a texture.
  EXPECT_EQ(Texture::CreateTarget(0, 100000, TextureFormat::RGBA8)->Width(), 1);
}

}  // namespace
