#pragma once
// Compares a rendering with tests/fixtures/ui/<name>.png. CROWD_BLESS=1 re-records
// the reference instead; on a mismatch the rendering and a difference image are
// written to a temp folder named in the failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

namespace uitest {

inline void ExpectMatchesReference(const eng::Image& img, const std::string& name) {
  ASSERT_FALSE(img.Empty()) << "no rendering (is SDL_VIDEODRIVER=offscreen usable?)";
  const std::filesystem::path reference = test::FixturesDir() / "ui" / (name + ".png");
  const char* bless = std::getenv("CROWD_BLESS");
  if (bless && std::string(bless) == "1") {
    std::filesystem::create_directories(reference.parent_path());
    ASSERT_TRUE(eng::WritePng(reference, img));
    GTEST_SKIP() << "re-recorded " << reference;
  }
  const eng::Image expected = eng::ReadPng(reference);
  ASSERT_FALSE(expected.Empty()) << "no reference image; record it with CROWD_BLESS=1";
  const eng::ImageDiff diff = eng::CompareImages(img, expected, 8);
  const int64_t allowed = int64_t(img.width) * img.height / 500;  // 0.2%: glyph edges may differ by driver
  if (!diff.sameSize || diff.pixelsOver > allowed) {
    const auto out = std::filesystem::temp_directory_path() / ("crowd_ui_" + name);
    std::filesystem::create_directories(out);
    eng::WritePng(out / "actual.png", img);
    if (!diff.difference.Empty()) eng::WritePng(out / "difference.png", diff.difference);
    FAIL() << diff.pixelsOver << " pixels differ by more than 8 (allowed " << allowed << "); see " << out;
  }
}

}  // namespace uitest
