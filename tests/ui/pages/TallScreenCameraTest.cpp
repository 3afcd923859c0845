// The UI manager widens the main camera once on screens taller than 16:9.

#include <gtest/gtest.h>

#include "engine/render/RenderComponents.h"
#include "tests/ui/UiTestRig.h"

namespace {

using uitest::UiRig;

// Feeds screen sizes straight to the static widening call, then checks through a ticking rig that
// the main camera gets the same 1.15 factor a single time. The cut-off is strict: 1080 x 1920
// keeps 60 degrees, one pixel more of height gives 69.
TEST(PageSystem, TallScreensWidenTheMainCameraOnce) {
  struct Case {
    glm::ivec2 screen;
    bool orthographic;
    bool widened;
  };
  const Case cases[] = {{{1080, 2400}, false, true}, {{1080, 1920}, false, false}, {{1080, 1921}, false, true},
                        {{1080, 2400}, true, true},  {{1920, 1080}, false, false}, {{0, 0}, false, false}};
  eng::World world;
  for (const Case& c : cases) {
    auto* cam = world.CreateGameObject("Cam")->AddComponent<eng::CameraComponent>();
    cam->orthographic = c.orthographic;
    EXPECT_EQ(cUIManager::WidenCameraForTallScreen(*cam, c.screen), c.widened) << c.screen.x << "x" << c.screen.y;
    EXPECT_FLOAT_EQ(c.orthographic ? cam->orthographicSize : cam->fieldOfView,
                    (c.orthographic ? 5.0f : 60.0f) * (c.widened ? 1.15f : 1.0f));
  }
  UiRig tall(UiRig::Order({}), {1080, 2400});
  // A factor applied again on a later frame would show here: 69 would become about 79.
  tall.Tick(5);
  EXPECT_FLOAT_EQ(uitest::FieldOfView(*tall.camera), 60.0f * 1.15f);
  UiRig normal(UiRig::Order({}), {1080, 1920});
  EXPECT_FLOAT_EQ(uitest::FieldOfView(*normal.camera), 60.0f);
}

}  // namespace
