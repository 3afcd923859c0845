// The title page's own feedbacks, as its template sets them up: the tap-to-play
// line pulses, the row of faces pops one face after another, the title plate
// floats along its path and the glow behind it breathes.

#include <gtest/gtest.h>

#include "engine/canvas/Graphic.h"
#include "tests/ui/UiTestRig.h"

namespace {

// Lets the shown title page run for 240 ticks and judges its animations by the extremes they
// reach, not by exact values at given times. The rig shows the page and waits for the show
// transition to end, so that the page's own entrance is not mistaken for one of them. Parts are
// then found by their path below the content.
struct TitleRig : uitest::UiRig {
  eng::Transform* content = nullptr;
  TitleRig() : UiRig(Order({ePage::TITLE_SCREEN})) {
    manager->ShowPage(ePage::TITLE_SCREEN);
    SettleTransitions();
    content = manager->TryGetPage(ePage::TITLE_SCREEN)->GetGameObject().GetTransform().Find("Content");
  }
  eng::Transform& At(const char* path) const {
    eng::Transform* t = content->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
};

TEST(TitleFeedbacks, TheTitlePageMovesWhileItIsShown) {
  TitleRig rig;
  ASSERT_NE(rig.content, nullptr);
  eng::Transform& tap = rig.At("Bottom/TapHint");
  // A cast to a reference throws if the plate has no rectangle, so no null check is needed.
  auto& plate = dynamic_cast<eng::RectTransform&>(rig.At("Banner/Plate"));
  const eng::Graphic* glow = rig.At("Banner/Glow").GetGameObject().GetComponent<eng::Graphic>();
  ASSERT_NE(glow, nullptr);
  const char* faces[] = {"Crowd/Monkey", "Crowd/Villager", "Crowd/Gorilla", "Crowd/Flamingo", "Crowd/Turtle"};

  // Each minimum starts high and each maximum low, so the first sample replaces them; alpha lies
  // between 0 and 1, which is enough for the glow.
  float tapMax = 0.0f, plateMin = 1e9f, plateMax = -1e9f, glowMin = 1.0f, glowMax = 0.0f;
  std::vector<int> firstPopFrame(5, -1);
  for (int frame = 0; frame < 240; ++frame) {
    rig.Tick();
    tapMax = std::max(tapMax, tap.LocalScale().x);
    plateMin = std::min(plateMin, plate.AnchoredPosition().y);
    plateMax = std::max(plateMax, plate.AnchoredPosition().y);
    glowMin = std::min(glowMin, glow->Colour().a);
    glowMax = std::max(glowMax, glow->Colour().a);
    // Only the first frame above 1.01 is kept for each face, so later pops do not disturb the
    // order; -1 means not yet.
    for (int i = 0; i < 5; ++i)
      if (firstPopFrame[i] < 0 && rig.At(faces[i]).LocalScale().x > 1.01f) firstPopFrame[i] = frame;
  }
  EXPECT_GT(tapMax, 1.03f) << "the tap-to-play line did not pulse";
  EXPECT_GT(plateMax - plateMin, 10.0f) << "the title plate did not float";
  EXPECT_GT(glowMax - glowMin, 0.3f) << "the glow did not breathe";
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(firstPopFrame[i], 0) << faces[i] << " never popped";
    if (i > 0) {
      // The comparison is strict: two faces popping in the same frame fail.
      EXPECT_GT(firstPopFrame[i], firstPopFrame[i - 1]) << "the faces did not pop one after another";
    }
  }
}

}  // namespace
