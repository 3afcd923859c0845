/*
 * Registers the quality settings' reset at 4, ahead of the clock's.
 */
#include "engine/render/QualitySettings.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(4, [] { eng::QualitySettings::Reset(); });
