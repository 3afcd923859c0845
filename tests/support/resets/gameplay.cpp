/*
 * Registers the run services' reset at 12, between ui and foundation.
 */
#include "gameplay/run/RunServices.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(12, [] { cRunServices::Reset(); });
