/*
 * Checks the image type and its PNG reading, writing and comparing, using real files in temporary
 * folders. Failures are judged by what the caller gets, an empty image or false, by the errors
 * logged, and by the old file staying in place. One test does its failing write in a forked child
 * and passes the outcome back as an exit code.
 */
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
  // Two failed reads and two failed writes, with one error logged for each.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST(Image, AWriteThatRunsOutOfRoomLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  const auto path = dir / "shot.png";
  test::WriteFile(path, "old");
  // A file size limit fails the writes as a full disk would (EFBIG for ENOSPC);
  // in a child, so the limit ends with it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Image big(256, 256);
    // The multiplier scatters the byte values; a flat image could compress to under the 100 byte
    // limit and the write would then succeed.
    for (size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    ::_exit(WritePng(path, big) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
  EXPECT_EQ(test::ReadFile(path), "old");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(Image, CompareCountsPixelsOverTheTolerance) {
  Image a(4, 4, 0x808080ffu), b = a;
  b.At(0, 0)[1] += 5;
  b.At(1, 0)[2] += 40;
  const ImageDiff d = CompareImages(a, b, 8);
  EXPECT_TRUE(d.sameSize);
  // The change of 5 is within the tolerance of 8 and the change of 40 is over it, so one pixel
  // counts.
  EXPECT_EQ(d.pixelsOver, 1);
  EXPECT_EQ(d.maxChannelDelta, 40);
  EXPECT_GT(d.difference.At(1, 0)[0], d.difference.At(0, 0)[0]);
  const ImageDiff other = CompareImages(a, Image(2, 2), 8);
  EXPECT_FALSE(other.sameSize);
  // With different sizes, all 4 x 4 pixels of the first image count as over.
  EXPECT_EQ(other.pixelsOver, 16);
}

}  // namespace
