/*
 * Registers three foundation resets as one step at 11, after gameplay and before the engine's
 * services.
 */
#include "foundation/Main.h"
#include "foundation/runtime/LocalisationBridge.h"
#include "foundation/values/RandomWeightedValue.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(11, [] {
  Main::Reset();
  cRandomWeightedValue::Reset();
  Ventrix::Base::Runtime::LocalisationBridge::Reset();
});
