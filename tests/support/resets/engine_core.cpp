/*
 * Registers the clock's reset at 0, behind the higher-numbered engine resets.
 */
#include "engine/core/Time.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(0, [] { eng::Time::Reset(); });
