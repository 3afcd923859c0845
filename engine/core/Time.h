#pragma once
// Time: the frame clock, read by game code and advanced only by the frame loop.
//
// Scaled time (DeltaTime, TimeSinceStart) follows TimeScale; unscaled time does not.
// [Unit: s] everywhere.

#include <cstdint>

namespace eng {

struct Time {
  static float DeltaTime() { return s.deltaTime; }
  static float UnscaledDeltaTime() { return s.unscaledDeltaTime; }
  static double TimeSinceStart() { return s.time; }            // scaled
  static double UnscaledTime() { return s.unscaledTime; }
  static double RealtimeSinceStartup() { return s.unscaledTime; }
  static float TimeScale() { return s.timeScale; }
  // [Limit: >= 0] negative values are clamped to 0.
  static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
  static int64_t FrameCount() { return s.frameCount; }
  static float FixedDeltaTime() { return s.fixedDeltaTime; }
  // [Limit: > 0]
  static void SetFixedDeltaTime(float dt) { if (dt > 0.0f) s.fixedDeltaTime = dt; }
  // Longest scaled step one frame may take, so a stall does not explode physics.
  static float MaximumDeltaTime() { return s.maximumDeltaTime; }
  static bool InFixedStep() { return s.inFixedStep; }

  // Frame-loop side.
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
  };
  static State s;
  static void Reset() { s = State{}; }
};

}  // namespace eng
