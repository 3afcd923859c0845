#pragma once
// What crowd and pool code asks of presentation that lives in rooms the gameplay room cannot
// reach yet (the animator, particle systems, trails). A presentation component implements the
// interface beside its engine component; game code finds it with GetComponent and works
// without it (every caller checks for null).

#include <string_view>

class iAnimatorParameters {
 public:
  virtual ~iAnimatorParameters() = default;
  virtual void SetFloat(std::string_view name, float value) = 0;
  virtual void SetInteger(std::string_view name, int value) = 0;
  virtual void SetBool(std::string_view name, bool value) = 0;
  virtual void SetTrigger(std::string_view name) = 0;
};

class iParticleEffect {
 public:
  virtual ~iParticleEffect() = default;
  virtual void Play(bool withChildren = true) = 0;
  virtual void Stop(bool withChildren = true) = 0;
  // Removes every live particle.
  virtual void Clear(bool withChildren = true) = 0;
  // Particles remain or the effect still emits.
  virtual bool IsAlive(bool withChildren = true) const = 0;
};

class iTrailEffect {
 public:
  virtual ~iTrailEffect() = default;
  // Forgets the trail's points, so the next frame draws no line from the old position.
  virtual void Clear() = 0;
};
