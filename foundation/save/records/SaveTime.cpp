/*
 * Converts clock times to and from two stored forms, local-time text and a 64-bit tick value with
 * kind bits on top. Both parsers check ranges before converting and give nullopt for what they
 * cannot represent, while the writers of numbers clamp instead. The two directions of the tick
 * form share the constants below, so a change to one affects both.
 */
#include "foundation/save/records/SaveTime.h"

#include <cstdio>
#include <limits>

namespace save {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
// 719,162 days lie between 0001-01-01 and 1970-01-01, at 864,000,000,000 ticks a day.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr uint64_t kLocalKind = 0x8000000000000000ull;
// 2^62, one more than the tick mask can hold; subtracting it turns a wrapped value back into the
// negative number it was.
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;
}  // namespace

std::string FormatTimeStamp(std::time_t when) {
  std::tm tm {};
  localtime_r(&when, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<std::time_t> ParseTimeStamp(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 32) return std::nullopt;
  int mon, day, year, h, m, s;
  char tail = 0;
  // The trailing %c catches leftover text: a clean stamp fills six fields, while an extra
  // character fills a seventh and is refused.
  if (std::sscanf(text->c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mon, &day, &year, &h, &m, &s, &tail) != 6) return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays. February allows 29 here, and the leap test below
  // then refuses 29 February 2023 but keeps 2024.
  if (year < 1 || year > 9999 || mon < 1 || mon > 12 || day < 1 || day > kDays[mon - 1] || h < 0 || h > 23 || m < 0 || m > 59 ||
      s < 0 || s > 59)
    return std::nullopt;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (mon == 2 && day == 29 && !leap) return std::nullopt;
  std::tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = mon - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  // -1 lets mktime work out whether daylight saving applied on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // -1 is both mktime's error value and the real time one second before the epoch, which local
  // zones can place in 1969 or 1970, so those years are let through.
  if (t == static_cast<std::time_t>(-1) && !(year == 1969 || year == 1970)) return std::nullopt;
  return t;
}

int64_t ToBinaryDateTimeLocal(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  int64_t ticks = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(when.time_since_epoch()).count() + kUnixEpochTicks;
  // Clamping keeps the top two bits clear, so the OR below sets the kind without mixing with tick
  // bits.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalKind);
}

std::optional<std::chrono::system_clock::time_point> FromBinaryDateTime(int64_t value) {
  using namespace std::chrono;
  const auto raw = static_cast<uint64_t>(value);
  const uint64_t kind = raw >> 62;
  int64_t ticks = static_cast<int64_t>(raw & kTicksMask);
  // Kinds 2 and 3 both have the top bit set and count as local. Their ticks are already UTC, as
  // with kind 1, so no zone shift is needed.
  if (kind >= 2) {
    // Local values near the ends of the range may have wrapped when written.
    if (ticks > kTicksCeiling - 864'000'000'000ll) ticks -= kTicksCeiling;
  } else if (kind == 0) {
    // Unspecified kind: wall-clock ticks, read as local time.
    int64_t secs = ticks / kTicksPerSecond - kUnixEpochTicks / kTicksPerSecond;
    std::time_t t = static_cast<std::time_t>(secs);
    // gmtime_r only splits the wall-clock count into calendar fields; mktime then reads those
    // fields as local time. The fraction of a second is carried over separately from the ticks.
    std::tm tm {};
    if (!gmtime_r(&t, &tm)) return std::nullopt;
    tm.tm_isdst = -1;
    std::time_t local = std::mktime(&tm);
    ticks = (static_cast<int64_t>(local) * kTicksPerSecond) + kUnixEpochTicks + ticks % kTicksPerSecond;
  }
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
  constexpr int64_t kClockRangeTicks = std::numeric_limits<int64_t>::max() / 100;
  // Checked before the cast because one tick is 100 ns, and the multiplication would overflow 64
  // bits outside this range.
  if (ticks - kUnixEpochTicks > kClockRangeTicks || kUnixEpochTicks - ticks > kClockRangeTicks) return std::nullopt;
  return system_clock::time_point(duration_cast<system_clock::duration>(
      duration<int64_t, std::ratio<1, kTicksPerSecond>>(ticks - kUnixEpochTicks)));
}

int32_t UnixSecondsNow() {
  using namespace std::chrono;
  int64_t s = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // Without the cap the narrowing cast would not keep values past 2^31 - 1, reached in January
  // 2038.
  if (s > std::numeric_limits<int32_t>::max()) s = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(s);
}

}  // namespace save
