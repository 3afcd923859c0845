#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests that care about log lines capture them; the rest stay quiet.
  eng::Log::SetStderrLevel(eng::LogLevel::Error);
  return RUN_ALL_TESTS();
}
