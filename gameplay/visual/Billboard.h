#pragma once
// cBillboard: keeps its object turned as the main camera is, so a flat sign (the
// crowd's counter over the leader) faces the player from every side the leader
// turns to, instead of thinning to a sliver edge-on.

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class cBillboard : public eng::Component {
 public:
  void LateUpdate() override;
  template <class V> void Describe(V&) {}
};
