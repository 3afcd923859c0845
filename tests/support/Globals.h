#pragma once
// The process-wide values tests change (the service locator, the clock, input, the
// sound listener, quality, the purchase service, the button router, ...), put back
// to their start values in one call.
//
//   class MyTest : public test::CleanGlobals {};          // reset before and after each test
//   test::ResetGlobals();                                 // in a rig's set-up and tear-down
//
// Each room with such values has a file tests/support/resets/<room>.cpp that adds
// its resets; a test executable is built with the files of the rooms it links
// (crowd_room_tests), so ResetGlobals() resets exactly what that test can reach,
// highest room first.

#include <gtest/gtest.h>

namespace test {

void ResetGlobals();

// Adds a room's resets; `order` is the room's place in the room list (higher
// rooms are reset first, so their objects let go of lower ones' before those go).
struct GlobalResets {
  GlobalResets(int order, void (*reset)());
};

class CleanGlobals : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
};

}  // namespace test
