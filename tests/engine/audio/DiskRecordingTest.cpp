// Judges a recording of the game's mixed output made through SDL's disk driver
// (16-bit stereo at 44100 Hz). The end-to-end run (tests/play/audio_mix.cmake) makes
// the recording and runs this test with:
//   CROWD_AUDIO_RECORDING  the file
//   CROWD_AUDIO_EXPECT     "title": the first thing heard is a button press, there are
//                          CROWD_AUDIO_TAPS presses, and after the last one the music
//                          fades in and plays on;
//                          "silent": nothing is heard at all
// Without them the test is skipped.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr int kWindow = 441;                // 10 ms
constexpr double kButtonHz = 2637.0;        // the button press's tone (scripts/make_sounds.py)
constexpr double kAudible = 100.0;          // sample peak of a sound one can hear (of 32767)
constexpr double kButtonAmplitude = 1500.0;

struct Window {
  double peak = 0.0;
  double button = 0.0;  // amplitude of the button's tone
};

std::vector<Window> Analyse(const std::vector<int16_t>& stereo) {
  std::vector<Window> out;
  const size_t frames = stereo.size() / 2;
  const double w = 2.0 * M_PI * kButtonHz / kRate;
  for (size_t start = 0; start + kWindow <= frames; start += kWindow) {
    Window win;
    double q1 = 0.0, q2 = 0.0;
    for (size_t i = start; i < start + kWindow; ++i) {
      const double x = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
      win.peak = std::max(win.peak, std::abs(x));
      const double q0 = 2.0 * std::cos(w) * q1 - q2 + x;
      q2 = q1;
      q1 = q0;
    }
    win.button = 2.0 * std::sqrt(std::max(q1 * q1 + q2 * q2 - 2.0 * std::cos(w) * q1 * q2, 0.0)) / kWindow;
    out.push_back(win);
  }
  return out;
}

double PeakOver(const std::vector<Window>& w, size_t from, size_t to) {
  double p = 0.0;
  for (size_t i = from; i < std::min(to, w.size()); ++i) p = std::max(p, w[i].peak);
  return p;
}
}  // namespace

TEST(DiskRecording, HoldsWhatTheRunShouldHaveMade) {
  const char* file = std::getenv("CROWD_AUDIO_RECORDING");
  const char* expect = std::getenv("CROWD_AUDIO_EXPECT");
  if (!file || !expect) GTEST_SKIP() << "run by the end-to-end audio test";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::vector<int16_t> samples;
  int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  const std::vector<Window> w = Analyse(samples);
  ASSERT_GT(w.size(), 100u) << "the recording is shorter than a second";

  if (std::string(expect) == "silent") {
    EXPECT_LT(PeakOver(w, 0, w.size()), kAudible) << "sound was heard with sounds and music off";
    return;
  }
  ASSERT_EQ(std::string(expect), "title");
  const int taps = std::atoi(std::getenv("CROWD_AUDIO_TAPS") ? std::getenv("CROWD_AUDIO_TAPS") : "1");

  // Presses: runs of windows with the button's tone, apart by more than 100 ms.
  std::vector<size_t> pressStarts, pressEnds;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i].button < kButtonAmplitude) continue;
    if (pressEnds.empty() || i > pressEnds.back() + 10) pressStarts.push_back(i), pressEnds.push_back(i);
    else pressEnds.back() = i;
  }
  ASSERT_EQ(static_cast<int>(pressStarts.size()), taps) << "button presses heard";
  size_t firstAudible = 0;
  while (firstAudible < w.size() && w[firstAudible].peak < kAudible) ++firstAudible;
  EXPECT_GE(firstAudible + 1, pressStarts.front()) << "something was heard before the first press";

  // The music starts after the last press has died away (the title comes after the
  // quit press and the page transition).
  size_t onset = pressEnds.back() + 1;
  while (onset < w.size() && w[onset].peak >= kAudible) ++onset;
  while (onset < w.size() && w[onset].peak < kAudible) ++onset;
  ASSERT_LT(onset + 150, w.size()) << "no music after the last press";
  const double start = PeakOver(w, onset, onset + 6);    // its first 60 ms
  const double full = PeakOver(w, onset + 50, onset + 150);  // 0.5 s to 1.5 s in
  EXPECT_GT(full, 2000.0) << "the music is too quiet to be the music";
  EXPECT_LT(start, 0.4 * full) << "the music began at full volume instead of fading in";
  EXPECT_GT(PeakOver(w, w.size() - 50, w.size()), 1000.0) << "the music stopped";
  for (size_t i = onset; i < w.size(); ++i)
    EXPECT_LT(w[i].button, kButtonAmplitude / 4) << "the music holds the button's tone at " << i * 10 << " ms";
}
