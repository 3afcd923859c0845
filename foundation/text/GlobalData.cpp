/*
 * Turns numbers and durations into text through a cSpeedString builder. The time calls clear and
 * refill the one shared builder, so each result replaces the one before, while FormatNumber writes
 * to the builder it is given.
 */
#include "foundation/text/GlobalData.h"

#include <climits>
#include <cmath>
#include <locale>

#include "engine/core/Layers.h"

cSpeedString cGlobalData::m_SpeedString(64);

int cGlobalData::Layer_UI() { return eng::Layers::NameToLayer("UI"); }

char cGlobalData::GroupSeparator() {
  const char sep = std::use_facet<std::numpunct<char>>(std::locale()).thousands_sep();
  // A locale whose separator is not one plain byte (a UTF-8 space, say) falls back.
  if (sep == '\0' || static_cast<unsigned char>(sep) > 0x7f) return ',';
  return sep;
}

void cGlobalData::FormatNumber(int number, cSpeedString& speedString) {
  speedString.Clear();
  speedString.Append(number, GroupSeparator());
}

namespace {
// Rounds up, so 59.2 s becomes 60 and shows as "01:00". The limits are tested before the cast,
// which is undefined for NaN or values beyond int.
int WholeSecondsUp(float seconds) {
  if (std::isnan(seconds) || seconds <= 0.0f) return 0;
  const double up = std::ceil(static_cast<double>(seconds));
  if (up >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(up);
}

void AppendTwoDigits(cSpeedString& s, int value) {
  if (value <= 9) s.Append("0");
  s.Append(value);
}
}  // namespace

void cGlobalData::FormatTime(float seconds, bool bIncludeHours) {
  cSpeedString& s = m_SpeedString;
  s.Clear();
  const int total = WholeSecondsUp(seconds);
  // 3725 s gives hours 1, then 62 - 60 = 2 minutes, then 5 seconds: "01:02:05". Hours are not
  // capped at two digits.
  if (total >= 3600) {
    const int hours = total / 3600;
    if (total <= 35999) s.Append("0");
    s.Append(hours);
    s.Append(":");
    AppendTwoDigits(s, total / 60 - hours * 60);
    s.Append(":");
  } else if (total >= 60) {
    if (bIncludeHours) s.Append("00:");
    // Below 600 s the minutes have one digit and need the leading zero.
    if (total <= 599) s.Append("0");
    s.Append(total / 60);
    s.Append(":");
  } else {
    s.Append(bIncludeHours ? "00:00:" : "00:");
  }
  // Shared by the three branches, which each end just after a colon.
  AppendTwoDigits(s, total % 60);
}

const std::string& cGlobalData::GetFormattedTime(float seconds, bool bIncludeHours) {
  FormatTime(seconds, bIncludeHours);
  return m_SpeedString.ToString();
}
