/*
 * Registers cNonDrawingGraphic as an engine component; its behaviour is inline.
 */
#include "ui/screenfit/NonDrawingGraphic.h"

ENG_COMPONENT(cNonDrawingGraphic);
