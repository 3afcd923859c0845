#pragma once
// cNonDrawingGraphic: an invisible target for UI ray casts (a press area over
// nothing); it builds no mesh and ignores rebuild requests.

#include "engine/canvas/Graphic.h"

class cNonDrawingGraphic : public eng::NonDrawingGraphic {
 public:
  // One empty mesh for ever: colour changes and rebuild requests change nothing.
  uint64_t Version() const override { return 0; }
};
