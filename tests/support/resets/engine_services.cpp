/*
 * Registers the services' resets at 10, purchasing before the publisher SDK.
 */
#include "engine/services/PublisherSdk.h"
#include "engine/services/PurchaseService.h"
#include "tests/support/Globals.h"

static const test::GlobalResets kResets(10, [] {
  eng::purchasing::PurchaseService::Reset();
  eng::services::PublisherSdk::Reset();
});
