#pragma once
// Time values as the save records keep them.
//
// Time stamps are local time as text in the invariant culture's general form,
// "MM/dd/yyyy HH:mm:ss". Tracker times are the runtime's binary date-time form:
// 100-ns ticks since 0001-01-01 in the low 62 bits and the kind in the top two
// (1 UTC, 2 local; local values store UTC ticks). Parsing never throws: a value
// that is not well formed reads as std::nullopt.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace save {

std::string FormatTimeStamp(std::time_t when);
// Local time; nullopt for null, empty or malformed text and impossible dates.
std::optional<std::time_t> ParseTimeStamp(const std::optional<std::string>& text);

int64_t ToBinaryDateTimeLocal(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> FromBinaryDateTime(int64_t value);

// Whole Unix seconds (UTC, truncated), clamped to the 32-bit range the records keep.
int32_t UnixSecondsNow();

}  // namespace save
