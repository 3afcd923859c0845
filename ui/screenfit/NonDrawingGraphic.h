#pragma once
// cNonDrawingGraphic: an invisible target for UI ray casts (a press area over
// nothing); it builds no mesh and ignores rebuild requests.

#include "engine/canvas/Graphic.h"

class cNonDrawingGraphic : public eng::NonDrawingGraphic {};
