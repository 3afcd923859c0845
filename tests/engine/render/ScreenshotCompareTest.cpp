// The image comparison behind the end-to-end screenshot test (tests/play): compares
// the PNG in CROWD_COMPARE_ACTUAL with CROWD_COMPARE_REFERENCE and writes the
// difference image to CROWD_COMPARE_DIFF when they differ. Skipped when the
// variables are not set (a plain run of this test executable).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Deltas up to this count as equal (drivers round blends differently) ...
constexpr int kChannelTolerance = 8;
// ... and this fraction of the pixels may differ by more (edges of thin shapes).
constexpr double kPixelFraction = 0.005;

TEST(ScreenshotCompare, ActualMatchesReference) {
  const std::string actualPath = Env("CROWD_COMPARE_ACTUAL"), referencePath = Env("CROWD_COMPARE_REFERENCE");
  if (actualPath.empty() || referencePath.empty()) GTEST_SKIP() << "run by the screenshot play test";
  const eng::Image actual = eng::ReadPng(actualPath);
  const eng::Image reference = eng::ReadPng(referencePath);
  ASSERT_FALSE(actual.pixels.empty()) << "no screenshot at " << actualPath;
  ASSERT_FALSE(reference.pixels.empty()) << "no reference at " << referencePath << " (record it with CROWD_BLESS=1)";
  const eng::ImageDiff diff = eng::CompareImages(actual, reference, kChannelTolerance);
  ASSERT_TRUE(diff.sameSize) << actual.width << "x" << actual.height << " against " << reference.width << "x"
                             << reference.height;
  const auto allowed = static_cast<int64_t>(double(actual.width) * actual.height * kPixelFraction);
  if (diff.pixelsOver > allowed) {
    const std::string diffPath = Env("CROWD_COMPARE_DIFF");
    if (!diffPath.empty()) eng::WritePng(diffPath, diff.difference);
    FAIL() << diff.pixelsOver << " pixels differ by more than " << kChannelTolerance << " (allowed " << allowed
           << ", largest delta " << diff.maxChannelDelta << "); difference image: " << diffPath;
  }
}

}  // namespace
