/*
 * Registers the input reset at 5, just ahead of rendering's 4.
 */
#include "engine/input/Input.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(5, [] { eng::Input::Reset(); });
