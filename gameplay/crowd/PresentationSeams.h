#pragma once
// What crowd code asks of presentation it does not own: animators that take triggers and
// values (pop-ups, counters), and the particle effects and trails, whose one interface is
// the pooled effects' own (foundation/pools/EffectParts.h). Game code finds them with
// GetComponent and works without them (every caller checks for null).

#include <string_view>

#include "foundation/pools/EffectParts.h"

class iAnimatorParameters {
 public:
  virtual ~iAnimatorParameters() = default;
  virtual void SetFloat(std::string_view name, float value) = 0;
  virtual void SetInteger(std::string_view name, int value) = 0;
  virtual void SetBool(std::string_view name, bool value) = 0;
  virtual void SetTrigger(std::string_view name) = 0;
};
