/*
 * Registers the ui layer's four resets at 13, so they run ahead of the lower layers' resets.
 */
#include "tests/support/Globals.h"
#include "ui/buttons/ButtonActions.h"
#include "ui/pages/AppStateLink.h"
#include "ui/pages/PageInputBlocker.h"
#include "ui/screens/settings/RestoreService.h"

static const test::GlobalResets kResets(13, [] {
  cButtonActions::Reset();
  cAppStateLink::Reset();
  cPageInputBlocker::Reset();
  cRestoreService::Reset();
});
