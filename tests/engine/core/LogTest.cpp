#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// What stderr shows for one line, and what the hooks (the console) are given.
struct StderrCase {
  const char* line;
  const char* printed;
};

TEST(Log, StderrShowsTheChannelAsAPrefixAndHooksKeepTheTag) {
  const StderrCase cases[] = {
      {"$!$Quality$!$Start framerate", "[info] [Quality] Start framerate\n"},
      {"$!$Spam$!$", "[info] [Spam] \n"},
      {"plain line", "[info] plain line\n"},
      {"$!$$!$no name", "[info] $!$$!$no name\n"},          // an empty tag is no channel
      {"$!$unclosed", "[info] $!$unclosed\n"},
      {"text $!$Late$!$ tag", "[info] text $!$Late$!$ tag\n"},  // only a leading tag is a channel
  };
  const eng::LogLevel before = eng::Log::StderrLevel();
  eng::Log::SetStderrLevel(eng::LogLevel::Info);
  for (const StderrCase& c : cases) {
    std::string hooked;
    const int token = eng::Log::AddHook([&](eng::LogLevel, std::string_view l) { hooked = l; });
    testing::internal::CaptureStderr();
    eng::Log::Info(c.line);
    const std::string printed = testing::internal::GetCapturedStderr();
    eng::Log::RemoveHook(token);
    EXPECT_EQ(printed, c.printed) << c.line;
    EXPECT_EQ(hooked, c.line);
  }
  eng::Log::SetStderrLevel(before);
}

}  // namespace
