#pragma once
// cSmoothValue: a float that eases from its old to its new value over a fixed time,
// e.g. a counter that rolls up when coins are added. Call Tick() once per frame.
//
//   cSmoothValue shown(0.0f, 1.0f);
//   shown.SetValue(10.0f);   // then, each frame: shown.Tick(); label = shown.GetValue();
//
// The ease is the ease-in-out curve from (0, 0) to (1, 1) with flat ends (3p^2 - 2p^3).

struct cSmoothValue {
  cSmoothValue() : cSmoothValue(0.0f, 1.0f) {}
  // smoothTime: [Unit: s] duration of a transition.
  cSmoothValue(float value, float smoothTime);

  // Starts a transition from the value shown now; nothing when newValue is the target.
  void SetValue(float newValue);
  // Advances by the frame's scaled delta time (eng::Time::DeltaTime()).
  void Tick();
  void Tick(float dt);
  float GetValue() const { return mf_DynamicValue; }
  bool IsBusy() const { return !m_bIsIdle; }
  bool IsDone() const { return m_bIsIdle; }
  // 0 at the start of a transition, 1 at its end and while idle.
  float GetProgress() const;
  // Jumps to the target and ends the transition.
  void Skip();

  static float EaseInOut(float p);

  float m_fActualValue = 0.0f;
  float mf_DynamicValue = 0.0f;
  float m_fFromValue = 0.0f;
  float m_fSetDelay = 0.0f;
  float m_fDelayTimer = 0.0f;
  float m_fSmoothTime = 1.0f;
  float m_fSmoothTimeTimer = 0.0f;
  bool m_bIsIdle = true;
};
