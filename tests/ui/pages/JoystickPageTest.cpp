// The shipped joystick page, the sample components and the ring graphic.

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/joystick/CircleGraphic.h"
#include "gameplay/joystick/FloatingJoystick.h"
#include "gameplay/joystick/JoystickPlayerExample.h"
#include "gameplay/joystick/JoystickSetterExample.h"
#include "tests/gameplay/input/InputTestRig.h"
#include "ui/pages/Page.h"
#include "tests/support/TestSupport.h"

namespace {

using inputtest::InputRig;

// Where a scripted player starts its drag: mid-width, in the lower part of the
// screen, clear of the edge bands and of the page buttons.
constexpr glm::vec2 kDragStart{540, 700};

// Takes a touch all the way from the input queue through the input manager to the joystick, using
// the page template as it ships, and compares the direction that comes out.
TEST(JoystickPage, AFingerDraggedFromTheBotsStartPointSteersTheFloatingJoystick) {
  eng::Assets::SetRoot(test::AssetsDir());
  InputRig rig;
  eng::GameObject* page = rig.world.Instantiate("templates/ui/JoystickPage.json", &rig.ui->GetTransform());
  ASSERT_NE(page, nullptr);
  // No UI manager here: show the page directly, as the manager would.
  ASSERT_NE(page->GetComponent<cPage>(), nullptr);
  page->GetComponent<cPage>()->Show(false);
  // Past the show transition, which moves and scales the page while it plays.
  for (int i = 0; i < 120 && page->GetComponent<cPage>()->IsInTransition(); ++i) rig.Frame();
  rig.Frame();
  // The page's stick is reached through the global slot, and the cast also proves that it is the
  // floating kind.
  auto* stick = dynamic_cast<FloatingJoystick*>(Main::Joystick.Get());
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(stick->background.Get(), nullptr);
  ASSERT_NE(stick->handle.Get(), nullptr);
  EXPECT_EQ(rig.input->InputReceiver(), stick);
  // The ring stays hidden until a finger is down.
  EXPECT_FALSE(stick->background->GetGameObject().ActiveSelf());

  // A drag of one radius is full deflection. The radius is in canvas units and is added to pixels
  // below, so one unit has to equal one pixel here.
  const float radius = stick->background->GetRect().size.x * 0.5f;
  struct Step { glm::vec2 to; glm::vec2 direction; };
  // The stick centres itself where the finger lands, so offsets count from there. Two radii up are
  // cut to length 1, the diagonal of length 1.41 is scaled to 0.707 on each axis, and half a
  // radius gives 0.5.
  const Step steps[] = {
      {kDragStart + glm::vec2(radius, 0), {1, 0}},
      {kDragStart + glm::vec2(0, 2 * radius), {0, 1}},
      {kDragStart + glm::vec2(-radius, -radius), {-0.70710678f, -0.70710678f}},
      {kDragStart + glm::vec2(radius * 0.5f, 0), {0.5f, 0}},
  };
  // The same finger number must be used for down, move and up, or the stick would not follow the
  // drag.
  eng::Input::InjectTouchDown(42, kDragStart);
  rig.Frame();
  EXPECT_TRUE(stick->background->GetGameObject().ActiveSelf());
  for (const Step& s : steps) {
    eng::Input::InjectTouchMove(42, s.to);
    rig.Frame();
    EXPECT_NEAR(stick->Direction().x, s.direction.x, 1e-3f) << s.to.x << "," << s.to.y;
    EXPECT_NEAR(stick->Direction().y, s.direction.y, 1e-3f) << s.to.x << "," << s.to.y;
  }
  eng::Input::InjectTouchUp(42, steps[3].to);
  rig.Frame();
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

  // The ring, its fill and the handle draw; none of them swallows UI taps.
  eng::CanvasDrawData dd;
  // A finger goes down again so that the ring is showing when the draw data is built and the ray
  // is cast.
  eng::Input::InjectTouchDown(42, kDragStart);
  rig.Frame();
  rig.canvas->BuildDrawData(dd);
  EXPECT_GT(dd.indices.size(), 0u);
  std::vector<eng::RaycastHit> hits;
  rig.events->RaycastAll(kDragStart, hits);
  EXPECT_TRUE(hits.empty());
}

TEST(JoystickExamples, TheSetterSwitchesTheStickAndShowsItsValue) {
  InputRig rig;
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>("Stick", &rig.ui->GetTransform());
  eng::GameObject* bg = rig.world.CreateGameObjectWith<eng::RectTransform>("Background", &go->GetTransform());
  auto* stick = go->AddComponent<VariableJoystick>();
  stick->background = dynamic_cast<eng::RectTransform*>(&bg->GetTransform());
  // One rectangle serves as both background and handle, since this test never drags the stick.
  stick->handle = stick->background;
  eng::GameObject* panel = rig.world.CreateGameObjectWith<eng::RectTransform>("Panel", &rig.ui->GetTransform());
  auto* setter = panel->AddComponent<JoystickSetterExample>();
  setter->variableJoystick = stick;
  setter->valueText = panel->AddComponent<eng::Label>();
  // No axis picture: the canvas Image cannot be built in debug test binaries
  // (its name collides with the renderer's pixel image); the setter goes without.
  for (int i = 0; i < 3; ++i) setter->axisSprites.push_back(std::make_shared<eng::Sprite>());
  rig.Frame();

  setter->ModeChanged(2);
  EXPECT_EQ(stick->Mode(), JoystickType::Dynamic);
  setter->AxisChanged(1);
  EXPECT_EQ(stick->GetAxisOptions(), AxisOptions::Horizontal);
  setter->SnapX(true);
  setter->SnapY(true);
  EXPECT_TRUE(stick->SnapX() && stick->SnapY());
  {
    eng::LogCapture log;
    // 7 and -1 lie outside the choices: each call warns once and leaves the setting alone, so the
    // mode is still Dynamic below.
    setter->ModeChanged(7);
    setter->AxisChanged(-1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  }
  EXPECT_EQ(stick->Mode(), JoystickType::Dynamic);
  // The label is rewritten by the setter's own update, so a frame must pass before it is read.
  rig.Frame();
  EXPECT_EQ(setter->valueText->Text(), "Current Value: (0.00, 0.00)");
  EXPECT_EQ(JoystickSetterExample::FormatValue({1, -0.5f}), "Current Value: (1.00, -0.50)");
}

TEST(JoystickExamples, ThePlayerExamplePushesItsBodyAlongTheStick) {
  InputRig rig;
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>("Stick", &rig.ui->GetTransform());
  eng::GameObject* bg = rig.world.CreateGameObjectWith<eng::RectTransform>("Background", &go->GetTransform());
  // A width of 200 makes the radius 100, so the touch 100 pixels above the centre is a full push.
  dynamic_cast<eng::RectTransform*>(&bg->GetTransform())->SetSizeDelta({200, 200});
  auto* stick = go->AddComponent<VariableJoystick>();
  stick->background = dynamic_cast<eng::RectTransform*>(&bg->GetTransform());
  eng::GameObject* knob = rig.world.CreateGameObjectWith<eng::RectTransform>("Handle", &bg->GetTransform());
  stick->handle = dynamic_cast<eng::RectTransform*>(&knob->GetTransform());
  eng::GameObject* player = rig.world.CreateGameObject("Player");
  auto* body = player->AddComponent<eng::Rigidbody>();
  auto* example = player->AddComponent<JoystickPlayerExample>();
  example->variableJoystick = stick;
  example->rb = body;
  example->speed = 10.0f;
  rig.Frame();
  const glm::vec2 centre = eng::WorldToScreenPoint(nullptr, bg->GetTransform().Position());
  rig.Down(1, centre + glm::vec2(0, 100));  // straight up: forward
  // Read after the touch, so whatever the frames before did to the body is left out of the
  // difference.
  const glm::vec3 before = body->Velocity();
  // Called directly, so exactly one push is measured.
  example->FixedUpdate();
  const glm::vec3 change = body->Velocity() - before;
  // Up on the stick is +z in the world, and one call adds speed times the fixed step to the
  // velocity: with a step of 0.02 s, for example, 10 * 0.02 = 0.2.
  EXPECT_NEAR(change.z, 10.0f * eng::Time::FixedDeltaTime(), 1e-5f);
  EXPECT_NEAR(change.x, 0.0f, 1e-5f);
}

TEST(CircleGraphic, DiscsAndRingsStayInsideTheirRectangle) {
  InputRig rig;
  eng::GameObject* go = rig.world.CreateGameObjectWith<eng::RectTransform>("Ring", &rig.ui->GetTransform());
  dynamic_cast<eng::RectTransform*>(&go->GetTransform())->SetSizeDelta({200, 100});
  auto* circle = go->AddComponent<cCircleGraphic>();
  circle->m_nSegments = 1000;  // clamped
  // Half the shorter side is 50. A thickness of 0 or of 80 therefore gives a full disc, and only
  // 10 leaves a hole.
  for (float thickness : {0.0f, 10.0f, 80.0f}) {
    circle->m_fThickness = thickness;
    eng::MeshBuilder mb;
    circle->PopulateMesh(mb);
    ASSERT_FALSE(mb.indices.empty());
    // The 1000 segments are cut to 256. A disc takes one triangle for each, 768 indices, and a
    // ring two, 1536.
    EXPECT_EQ(mb.indices.size(), 256u * 3u * (thickness > 0.0f && thickness < 50.0f ? 2u : 1u)) << thickness;
    for (const eng::UiVertex& v : mb.vertices) {
      // The rectangle reaches 100 to each side and 50 up and down; the extra thousandth allows for
      // rounding.
      EXPECT_LE(std::abs(v.position.x), 100.001f);
      EXPECT_LE(std::abs(v.position.y), 50.001f);
    }
    // An index past the last vertex would make the renderer read outside the mesh.
    for (uint32_t i : mb.indices) ASSERT_LT(i, mb.vertices.size());
  }
}

}  // namespace
