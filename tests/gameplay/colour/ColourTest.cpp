// Animated material values and colour schemes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "gameplay/colour/ColourSchemes.h"
#include "gameplay/colour/MaterialTimeProperty.h"
#include "tests/support/TestSupport.h"

namespace {

// Both stores are static, so values written by one test would otherwise reach the next. The world
// member outlives the destructor body, so whatever its objects write while they are destroyed
// lands after that clear, and the next constructor's clear removes it.
struct ColourTest : ::testing::Test {
  eng::World world;
  ColourTest() {
    eng::MaterialLibrary::Clear();
    eng::ShaderGlobals::Clear();
  }
  ~ColourTest() override {
    eng::MaterialLibrary::Clear();
    eng::ShaderGlobals::Clear();
  }
  // An object with a renderer whose material carries the given floats.
  eng::GameObject* WithRenderer(float uJump = 2.0f, float vJump = 4.0f) {
    auto* go = world.CreateGameObject("Surface");
    // Left inactive so that a caller can add components and fill in their fields before it calls
    // SetActive(true).
    go->SetActive(false);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->material = eng::Material::Create("Unlit", "water");
    // The water's second and third timers run over 1 / _UJump and 1 / _VJump, so the default 2 and
    // 4 give periods of 0.5 and 0.25.
    r->material->SetFloat("_UJump", uJump);
    r->material->SetFloat("_VJump", vJump);
    return go;
  }
};

// One subtraction for the material time, a true remainder for the water.
TEST_F(ColourTest, ALongFrameWrapsTheMaterialTimeOnceAndTheWaterFully) {
  auto* go = WithRenderer();
  auto* time = go->AddComponent<cMaterialTimeProperty>();
  time->m_Renderer = go->GetComponent<eng::MeshRenderer>();
  auto* water = go->AddComponent<cWaterRipple>();
  go->SetActive(true);
  time->Start();
  // The two components get the same long frame but treat it differently: 2.5 - 1 leaves 1.5 on the
  // material time, while the water keeps only the remainder 0.5.
  time->Advance(2.5f);
  water->Advance(2.5f);
  EXPECT_FLOAT_EQ(time->m_CurrentTime, 1.5f);
  EXPECT_FLOAT_EQ(water->TimerA(), 0.5f);
  EXPECT_FLOAT_EQ(water->TimerB(), 0.0f);  // period 1/2
  EXPECT_FLOAT_EQ(water->TimerC(), 0.0f);  // period 1/4
  // A step shorter than both periods shows that timer B still runs after landing on 0. Timer A
  // goes from 0.5 to 0.6, which is the x read from the renderer's property block below.
  water->Advance(0.1f);
  EXPECT_NEAR(water->TimerB(), 0.1f, 1e-6f);
  const eng::PropertyBlock* block = go->GetComponent<eng::MeshRenderer>()->Block();
  ASSERT_NE(block, nullptr);
  EXPECT_NEAR(block->GetVector(cWaterRipple::kPropertyName).x, 0.6f, 1e-5f);
}

// Five setups hold a zero here: the material time, the water's two jumps, and the shared
// component's material, cosine-sine and frame entries. Each would lead to a division by zero if
// its value were used as it stands.
TEST_F(ColourTest, ZeroMaximaAndPeriodsNeverReachTheShadersAsNaN) {
  auto* go = WithRenderer(0.0f, 0.0f);
  auto* time = go->AddComponent<cMaterialTimeProperty>();
  time->m_Renderer = go->GetComponent<eng::MeshRenderer>();
  time->m_TimeMax = 0.0f;
  auto* water = go->AddComponent<cWaterRipple>();
  auto* shared = go->AddComponent<cSharedMaterialTimeProperty>();
  eng::MaterialLibrary::GetOrCreate("Shared", "Lit");
  cMaterialSetup m;
  m.m_SharedMaterial = "Shared";
  m.m_TimeMax = 0.0f;
  m.m_TimeInterval = 0.5f;
  shared->m_SharedMaterials.push_back(m);
  cGlobalCosSinSetup cs;
  cs.m_PropertyName = "_Wave";
  cs.m_TimeMax = 0.0f;
  shared->m_GlobalSinCos.push_back(cs);
  cGlobalFrameSetup fr;
  fr.m_PropertyName = "_Frame";
  fr.m_TimeMax = 0.0f;
  shared->m_GlobalFrames.push_back(fr);
  // Capturing starts before activation and Setup(), so that a warning from either is part of the
  // total of 5 checked at the end.
  eng::LogCapture log;
  go->SetActive(true);
  time->Start();
  shared->Setup();
  // Five frames make the warning count meaningful: a warning raised in Advance() would be repeated
  // and push the total past 5.
  for (int i = 0; i < 5; ++i) {
    time->Advance(0.3f);
    water->Advance(0.3f);
    shared->Advance(0.3f);
  }
  auto finite = [](const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); };
  EXPECT_EQ(time->m_CurrentTime, 0.0f);
  EXPECT_TRUE(std::isfinite(water->TimerB()) && std::isfinite(water->TimerC()));
  EXPECT_TRUE(finite(eng::ShaderGlobals::GetVector(eng::ShaderProperty::ToId("_Wave"))));
  EXPECT_TRUE(finite(eng::ShaderGlobals::GetVector(eng::ShaderProperty::ToId("_Frame"))));
  EXPECT_TRUE(std::isfinite(eng::MaterialLibrary::Find("Shared")->GetFloat("_MaterialTime", 1.0f)));
  EXPECT_TRUE(log.Contains("m_TimeMax must be above 0", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("_UJump and _VJump must be above 0", eng::LogLevel::Warning));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 5);  // once per setup, not every frame
}

// Ramp to the maximum, hold it for the interval, then start again from 0.
TEST_F(ColourTest, ASharedMaterialHoldsTheTopForTheInterval) {
  // The test keeps its own pointer to the material, because it reads the value again after the
  // object is destroyed.
  auto material = eng::MaterialLibrary::GetOrCreate("Pulse", "Lit");
  auto* go = world.CreateGameObject("Pulse");
  go->SetActive(false);
  auto* shared = go->AddComponent<cSharedMaterialTimeProperty>();
  cMaterialSetup m;
  m.m_SharedMaterial = "Pulse";
  m.m_TimeInterval = 0.5f;
  shared->m_SharedMaterials.push_back(m);
  go->SetActive(true);
  shared->Setup();
  std::vector<float> seen;
  // Steps of 0.125 are exact in binary, so the list can be compared without a tolerance. Step 8
  // reaches 1.0, steps 9 to 11 fall in the hold, step 12 arrives at 1.0 + 0.5 and restarts at 0,
  // and steps 13 to 18 climb to 0.75.
  for (int i = 0; i < 18; ++i) {
    shared->Advance(0.125f);
    seen.push_back(material->GetFloat("_MaterialTime"));
  }
  const std::vector<float> expected = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f,  // ramp
                                       1.0f, 1.0f, 1.0f,                                            // hold
                                       0.0f,                                                        // restart
                                       0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f};
  EXPECT_EQ(seen, expected);
  world.DestroyImmediate(go);
  // The fallback of -1 tells a written 0 from a property that is absent.
  EXPECT_EQ(material->GetFloat("_MaterialTime", -1.0f), 0.0f);  // destruction writes 0
}

TEST_F(ColourTest, GlobalVectorsOfTheFlipBookAndTheCosineSine) {
  cGlobalFrameSetup frames;
  frames.m_PropertyName = "_Flip";
  frames.m_FramesX = 4;
  frames.m_FramesY = 2;
  frames.Prepare();
  // Evaluate() publishes under this ID, so it must be set before that call.
  frames.m_PropertyNameID = eng::ShaderProperty::ToId("_Flip");
  // With 4 x 2 = 8 frames, 0.99 x 8 = 7.92 gives frame 7. That is column 3 and row 1, so the
  // offsets are 3/4 and 1/2; z carries the frame index and w the time itself.
  frames.m_CurrentTime = 0.99f;
  frames.Evaluate();
  const glm::vec4 v = eng::ShaderGlobals::GetVector(frames.m_PropertyNameID);
  EXPECT_FLOAT_EQ(v.x, 0.75f);
  EXPECT_FLOAT_EQ(v.y, 0.5f);
  EXPECT_FLOAT_EQ(v.z, 7.0f);
  EXPECT_FLOAT_EQ(v.w, 0.99f);
  EXPECT_FLOAT_EQ(frames.m_nFrames, 8.0f);

  // Zero and negative frame counts are raised to 1 in Prepare(), so the cell size is 1/1 and not a
  // division by zero.
  cGlobalFrameSetup single;
  single.m_FramesX = 0;
  single.m_FramesY = -3;
  single.Prepare();
  EXPECT_EQ(single.m_FramesX, 1);
  EXPECT_EQ(single.m_FramesY, 1);
  EXPECT_FLOAT_EQ(single.m_SizeX, 1.0f);

  // With the time left at its start the cosine is 1 and the sine 0, so x = 2 x 1 + 1 = 3 and y = 2
  // x 0 + 1 = 1.
  cGlobalCosSinSetup wave;
  wave.m_PropertyNameID = eng::ShaderProperty::ToId("_Wave");
  wave.m_Amplitude = 2.0f;
  wave.m_Offset = 1.0f;
  wave.Evaluate();
  EXPECT_EQ(eng::ShaderGlobals::GetVector(wave.m_PropertyNameID), glm::vec4(3.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(ColourTest, GlobalsLoopOverMaximumPlusInterval) {
  cGlobalCommonSetup g;
  g.m_PropertyNameID = eng::ShaderProperty::ToId("_Loop");
  g.m_TimeInterval = 0.5f;
  g.Advance(1.25f);  // inside the hold: reads the maximum
  g.Evaluate();
  EXPECT_FLOAT_EQ(eng::ShaderGlobals::GetFloat(g.m_PropertyNameID), 1.0f);
  g.Advance(0.5f);  // 1.75 wraps to 0.25
  g.Evaluate();
  EXPECT_NEAR(eng::ShaderGlobals::GetFloat(g.m_PropertyNameID), 0.25f, 1e-6f);
}

// The base constructor clears the library before these members are built, so Island is a new
// material for each test. Position i in the colour, float and fog lists belongs to scheme i.
struct SchemeTest : ColourTest {
  std::shared_ptr<eng::Material> island = eng::MaterialLibrary::GetOrCreate("Island", "Lit");
  cColourSchemes schemes;
  SchemeTest() {
    island = eng::MaterialLibrary::GetOrCreate("Island", "Lit");
    // The grey and the 0.2 differ from the values of both schemes, so a captured default can't be
    // mistaken for a scheme's value.
    island->SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    island->SetFloat("_Glow", 0.2f);
    cColourSchemeMaterial m;
    m.m_Material = "Island";
    m.m_SchemeBaseColours = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1)};
    cColourSchemeMaterialProperty p;
    p.m_PropertyName = "_Glow";
    p.m_PropertyType = cColourSchemeMaterialProperty::eTypes::FLOAT;
    p.m_SchemeFloats = {0.0f, 0.9f};
    m.m_Properties.push_back(p);
    schemes.m_Materials.push_back(m);
    schemes.m_FogColours = {glm::vec4(0.1f), glm::vec4(0.2f)};
  }
};

TEST_F(SchemeTest, ApplyingCapturesDefaultsOnceAndSetsColoursFloatsAndFog) {
  schemes.SetCurrentScheme(1);
  EXPECT_EQ(island->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(island->GetFloat("_Glow"), 0.9f);
  EXPECT_EQ(eng::LightSettings::FogColour(), glm::vec4(0.2f));
  // The second application is what proves the single capture: taken again here, the default would
  // be the green of scheme 1 and not the grey.
  schemes.SetCurrentScheme(0);
  EXPECT_EQ(island->Color(), glm::vec4(1, 0, 0, 1));
  // A reference, not a copy, so ApplyDefaults() works on the very record that the schemes filled.
  cColourSchemeMaterial& record = schemes.m_Materials[0];
  EXPECT_TRUE(record.m_bAwake);
  EXPECT_EQ(record.m_DefaultBaseColour, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));  // from before the first application
  record.ApplyDefaults();
  EXPECT_EQ(island->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(island->GetFloat("_Glow"), 0.2f);
  schemes.SetCurrentScheme(5);  // beyond every list: nothing changes
  EXPECT_EQ(island->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(SchemeTest, AddingAndRemovingSchemesKeepsEveryListInStep) {
  EXPECT_EQ(schemes.GetMaxSchemeCount(), 2);
  schemes.AddScheme();
  EXPECT_EQ(schemes.GetMaxSchemeCount(), 3);
  EXPECT_EQ(schemes.m_Materials[0].m_SchemeBaseColours[2], glm::vec4(1, 0, 0, 1));  // a copy of the first
  EXPECT_EQ(schemes.m_FogColours.size(), 3u);
  // Two of the five removals take the count from 3 to 1; the other three find a single scheme and
  // leave it.
  for (int i = 0; i < 5; ++i) schemes.RemoveScheme();
  EXPECT_EQ(schemes.GetMaxSchemeCount(), 1);  // the only scheme stays
  EXPECT_EQ(schemes.m_FogColours.size(), 1u);
  EXPECT_EQ(schemes.m_Materials[0].m_Properties[0].m_SchemeFloats.size(), 1u);

  cColourSchemeMaterialProperty hdr;
  hdr.m_PropertyType = cColourSchemeMaterialProperty::eTypes::HDR_COLOUR;
  // The list starts empty, so there is no first entry to copy and the new ones are opaque black.
  hdr.SetSchemeCount(2);
  EXPECT_EQ(hdr.m_SchemeHDRColours, (std::vector<glm::vec4>{glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 1)}));

  schemes.AddMaterial("Sea");  // not made yet: kept, skipped when applied
  EXPECT_TRUE(schemes.HasMaterial("Sea"));
  EXPECT_FALSE(schemes.HasMaterial("Rocks"));
  // No check follows: the call only has to get past the record whose material does not exist.
  schemes.SetCurrentScheme(0);
}

// The root must be set before Load(), which is given a relative path. Fog and material lists are
// checked separately because they are stored apart but must agree on the number of schemes.
TEST(ColourSchemeAsset, TheShippedSchemesLoad) {
  eng::Assets::SetRoot(test::AssetsDir());
  auto schemes = eng::Assets::Load<cColourSchemes>("colour/ColourSchemes.json");
  ASSERT_TRUE(schemes);
  EXPECT_EQ(schemes->m_FogColours.size(), 2u);
  EXPECT_EQ(schemes->GetMaxSchemeCount(), 2);
  EXPECT_TRUE(schemes->HasMaterial("Island"));
}

}  // namespace
