/*
 * Holds at most one handler and one gate per button id in static maps, which the router consults
 * around its own action. Sound requests go to the front set from outside or, without one, to a
 * small adapter that casts the plain int ids to the audio manager's enums.
 */
#include "ui/buttons/ButtonActions.h"

#include "foundation/Main.h"
#include "ui/audio/AudioManager.h"

namespace {
// The audio manager seen through the router's front.
struct AudioManagerFront final : IButtonSound {
  // Looked up on each call, so the static front keeps no manager pointer between calls.
  static cAudioManager* Manager() { return Main::AudioManager.Get(); }
  void TryPlaySound(int sound) override {
    if (cAudioManager* m = Manager()) m->TryPlaySound(static_cast<cAudioManager::eSound>(sound));
  }
  void ToggleMusicGlobal(bool enabled) override {
    if (cAudioManager* m = Manager()) m->ToggleMusicGlobal(enabled);
  }
  void ToggleSoundsGlobal(bool enabled) override {
    if (cAudioManager* m = Manager()) m->ToggleSoundsGlobal(enabled);
  }
  void PlayMusic(int music) override {
    if (cAudioManager* m = Manager()) m->PlayMusic(static_cast<cAudioManager::eMusic>(music));
  }
};
}  // namespace

// Null when there is neither a set front nor an audio manager, so callers must test the result.
IButtonSound* cButtonActions::Sound() {
  static AudioManagerFront front;
  if (s_Sound) return s_Sound;
  return Main::AudioManager.Get() ? &front : nullptr;
}

void cButtonActions::Register(eButton id, Handler handler) {
  // A second registration for an id replaces the first, and an empty handler removes the entry, so
  // RunHandler never finds one it cannot call.
  if (handler) s_Handlers[id] = std::move(handler);
  else s_Handlers.erase(id);
}

void cButtonActions::Unregister(eButton id) { s_Handlers.erase(id); }

bool cButtonActions::HasHandler(eButton id) { return s_Handlers.contains(id); }

bool cButtonActions::RunHandler(eButton id, cButton* button) {
  const auto it = s_Handlers.find(id);
  if (it == s_Handlers.end()) return false;
  // A handler may register or unregister others while it runs.
  const Handler handler = it->second;
  handler(button);
  return true;
}

void cButtonActions::UnregisterGate(eButton id) { s_Gates.erase(id); }

void cButtonActions::RegisterGate(eButton id, Gate gate) {
  if (gate) s_Gates[id] = std::move(gate);
  else s_Gates.erase(id);
}

bool cButtonActions::PassesGate(eButton id, cButton* button) {
  const auto it = s_Gates.find(id);
  if (it == s_Gates.end()) return true;
  // Copied for the same reason as in RunHandler: a gate that unregisters itself must not destroy
  // the function that is running.
  const Gate gate = it->second;
  return gate(button);
}

// The haptics and sound fronts are only forgotten here, not deleted; whoever set them still owns
// them.
void cButtonActions::Reset() {
  s_Handlers.clear();
  s_Gates.clear();
  s_PressObserver = nullptr;
  s_Haptics = nullptr;
  s_Sound = nullptr;
}
