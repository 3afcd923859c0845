#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

TEST(Image, PngRoundTripKeepsRowsTopFirst) {
  test::TempDir dir;
  Image img(3, 2, 0x102030ffu);
  img.At(2, 0)[0] = 250;  // top-right
  ASSERT_TRUE(WritePng(dir / "a.png", img));
  const Image back = ReadPng(dir / "a.png");
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_FALSE(EncodePng(img).empty());
  img.FlipVertically();
  EXPECT_EQ(img.At(2, 1)[0], 250);
}

TEST(Image, UnreadableAndEmptyImagesAreErrors) {
  test::TempDir dir;
  test::WriteFile(dir / "junk.png", "not a png");
  LogCapture log;
  EXPECT_TRUE(ReadPng(dir / "junk.png").Empty());
  EXPECT_TRUE(ReadPng(dir / "missing.png").Empty());
  EXPECT_FALSE(WritePng(dir / "empty.png", Image{}));
  EXPECT_FALSE(WritePng(dir / "no-such-folder" / "x.png", Image(1, 1)));
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST(Image, CompareCountsPixelsOverTheTolerance) {
  Image a(4, 4, 0x808080ffu), b = a;
  b.At(0, 0)[1] += 5;
  b.At(1, 0)[2] += 40;
  const ImageDiff d = CompareImages(a, b, 8);
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.pixelsOver, 1);
  EXPECT_EQ(d.maxChannelDelta, 40);
  EXPECT_GT(d.difference.At(1, 0)[0], d.difference.At(0, 0)[0]);
  const ImageDiff other = CompareImages(a, Image(2, 2), 8);
  EXPECT_FALSE(other.sameSize);
  EXPECT_EQ(other.pixelsOver, 16);
}

}  // namespace
