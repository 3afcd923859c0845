/*
 * Checks the scale that a canvas scaler derives from a fixed override size in place of the real
 * screen size. A table runs the calculation directly through each match mode and the edge cases. A
 * second test goes through a canvas refresh, where the scaler's result becomes the canvas's scale
 * factor.
 */
#include "ui/screenshot/ScreenshotCanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/core/World.h"

namespace {

struct ScaleCase {
  const char* name;
  glm::vec2 override;
  glm::vec2 reference;
  eng::ScreenMatchMode mode;
  // Read only in the MatchWidthOrHeight mode and held to the range 0 to 1. The blend is made on
  // base-2 logarithms: 2160x1920 against 1080x1920 has ratios 2 and 1, so 0.25 gives 2 to the
  // power 0.75, about 1.68.
  float match;
  float expected;
};

// 768x1024 against 1080x1920: width ratio 0.7111, height ratio 0.5333.
const ScaleCase kCases[] = {
    {"expand takes the smaller ratio", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::Expand, 0.0f, 1024.0f / 1920.0f},
    {"shrink takes the larger ratio", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::Shrink, 0.0f, 768.0f / 1080.0f},
    {"match 0 is the width", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 768.0f / 1080.0f},
    {"match 1 is the height", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1024.0f / 1920.0f},
    {"match 0.5 is the geometric mean", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0.5f,
     std::sqrt((768.0f / 1080.0f) * (1024.0f / 1920.0f))},
    {"match 0.25 blends the logarithms", {2160, 1920}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0.25f,
     std::exp2(0.75f * 1.0f + 0.25f * 0.0f)},
    {"a match below 0 counts as 0", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, -3.0f, 768.0f / 1080.0f},
    {"a match above 1 counts as 1", {768, 1024}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 7.0f, 1024.0f / 1920.0f},
    {"the override equal to the reference is 1", {1080, 1920}, {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0.3f, 1.0f},
    {"a zero override is no size: 1", {0, 1024}, {1080, 1920}, eng::ScreenMatchMode::Expand, 0.0f, 1.0f},
    {"a zero reference is no size: 1", {768, 1024}, {1080, 0}, eng::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
};

}  // namespace

TEST(ScreenshotCanvasScaler, ScaleWithTheOverrideSizeFollowsTheMatchMode) {
  eng::World world;
  auto* scaler = world.CreateGameObject("ScreenshotUI")->AddComponent<cScreenshotCanvasScaler>();
  // One scaler serves all rows, so each row sets all four inputs and nothing carries over from the
  // row before.
  for (const ScaleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    scaler->m_OverrideScreenSize = c.override;
    scaler->SetReferenceResolution(c.reference);
    scaler->SetMatchMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->HandleScaleWithScreenSize(), c.expected, 1e-5f);
    // The real screen plays no part.
    EXPECT_NEAR(scaler->ComputeScaleFactor({1440, 3040}), c.expected, 1e-5f);
  }
}

TEST(ScreenshotCanvasScaler, ACanvasLaysOutForTheOverrideSizeAndAConstantSizeKeepsItsFactor) {
  eng::World world;
  eng::GameObject* ui = world.CreateGameObjectWith<eng::RectTransform>("ScreenshotUI");
  auto* canvas = ui->AddComponent<eng::Canvas>();
  auto* scaler = ui->AddComponent<cScreenshotCanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchMode(eng::ScreenMatchMode::Shrink);
  eng::Canvas::SetScreenSize({1080, 1920});
  canvas->Refresh();
  // The override size is left at its default here, and the expected value shows it to be 768 wide.
  // The real screen equals the reference and would have given 1.
  EXPECT_NEAR(canvas->ScaleFactor(), 768.0f / 1080.0f, 1e-5f);
  // In this mode neither the override size nor the reference counts; the factor is used as given.
  scaler->SetMode(eng::ScaleMode::ConstantPixelSize);
  scaler->SetConstantScaleFactor(2.0f);
  canvas->Refresh();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  eng::Canvas::ResetScreenSize();
}
