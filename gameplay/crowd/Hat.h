#pragma once
// cHat: marks the child that carries a member's hat, so the member can show and hide it.

#include "engine/core/Component.h"

class cHat : public eng::Component {
 public:
  template <class V> void Describe(V&) {}
};
