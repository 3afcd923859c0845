/*
 * Registers cNonDrawingGraphic as an engine component and holds no logic.
 */
#include "ui/screen/NonDrawingGraphic.h"

ENG_COMPONENT(cNonDrawingGraphic);
