#pragma once
// cButtonActions: how the rooms above the UI take part in the button router.
//
// The router (cButton::ButtonPressed) runs its own action for every id whose
// manager lives in the UI or below. Store, adverts, analytics, haptics and the
// developer tools live higher up, so they plug in here at start:
//   - Register(id, handler): runs after the router's own action for that id (for
//     ids the router cannot serve itself, it is the whole action). An id whose
//     action needs such a handler and has none logs a warning and does nothing.
//   - RegisterGate(id, gate): asked before anything; false drops the press with
//     no action and no feedback (a purchase still in progress, say).
//   - SetHaptics / SetSound: the press feedback (a haptic tap, the button's
//     sound) and the settings' switches for them; absent, they are skipped.
//     Sound() falls back to the audio manager (Main::AudioManager) when no other
//     front was set.
// Everything is static and main-thread only; Reset() empties it (tests, a new world).

#include <functional>
#include <map>

#include "ui/buttons/ButtonId.h"

class cButton;

// The vibrator front (the haptics proxy implements it).
class IButtonHaptics {
 public:
  virtual ~IButtonHaptics() = default;
  // [Limit: 0..1] intensity and sharpness of one short tap.
  virtual void PlayTransient(float intensity, float sharpness) = 0;
  // `disabled`: the player switched haptics off.
  virtual void ToggleHaptic(bool disabled) = 0;
};

// The audio front (the audio manager implements it).
class IButtonSound {
 public:
  virtual ~IButtonSound() = default;
  // One sound id (cAudioManager::eSound); played with no delay, duplicates allowed.
  virtual void TryPlaySound(int sound) = 0;
  virtual void ToggleMusicGlobal(bool enabled) = 0;
  virtual void ToggleSoundsGlobal(bool enabled) = 0;
  // A music id (cAudioManager::eMusic), such as the main menu's.
  virtual void PlayMusic(int music) = 0;
};

struct cButtonActions {
  using Handler = std::function<void(cButton* button)>;
  using Gate = std::function<bool(cButton* button)>;

  static void Register(eButton id, Handler handler);
  static void Unregister(eButton id);
  static bool HasHandler(eButton id);
  // Runs the registered handler; false when there is none.
  static bool RunHandler(eButton id, cButton* button);

  static void RegisterGate(eButton id, Gate gate);
  static void UnregisterGate(eButton id);
  // True unless a gate refuses the press.
  static bool PassesGate(eButton id, cButton* button);

  // Sees every press that passed its gate, before its action (the action history).
  static void SetPressObserver(Handler observer) { s_PressObserver = std::move(observer); }
  static void NotifyPress(cButton* button) {
    if (s_PressObserver) s_PressObserver(button);
  }

  static void SetHaptics(IButtonHaptics* haptics) { s_Haptics = haptics; }
  static void SetSound(IButtonSound* sound) { s_Sound = sound; }
  static IButtonHaptics* Haptics() { return s_Haptics; }
  static IButtonSound* Sound();

  static void Reset();

 private:
  static inline std::map<eButton, Handler> s_Handlers;
  static inline std::map<eButton, Gate> s_Gates;
  static inline Handler s_PressObserver;
  static inline IButtonHaptics* s_Haptics = nullptr;
  static inline IButtonSound* s_Sound = nullptr;
};
