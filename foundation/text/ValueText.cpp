/*
 * Turns numbers into display text. FloatText leaves the digits to std::to_chars, choosing only the
 * notation and the exponent's form, while GetValueText shortens balances by integer division.
 */
#include "foundation/text/ValueText.h"

#include <charconv>
#include <cmath>

std::string FloatText(double value, bool singlePrecision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Fixed notation is used only from 1e-5 up to 1e15, so even a 17-digit double needs about 24
  // characters and the conversion cannot run out of room.
  char buf[64];
  const double mag = std::fabs(value);
  const bool exponent = mag != 0.0 && (mag >= 1e15 || mag < 1e-5);
  const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
  // Narrowing back to float matters: 0.1f widened to double would otherwise print as
  // 0.10000000149011612.
  const auto res = singlePrecision ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), format)
                                   : std::to_chars(buf, buf + sizeof buf, value, format);
  std::string text(buf, res.ptr);
  if (!exponent) return text;
  // to_chars writes "1e+15" / "1.5e-06"; the UI text form is "1E+15" / "1.5E-06".
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exp = text.substr(e + 1);  // sign and at least two digits
  return mantissa + "E" + exp;
}

std::string GetValueText(long long currency) {
  auto shortened = [](long long value, long long unit, const char* suffix) {
    const long long whole = value / unit;
    // For 1050 with unit 1000 this is 50 / 10 = 5, written as two digits, "1.05 K"; 1500 gives 50,
    // whose last zero is cut, "1.5 K".
    long long hundredths = (value % unit) / (unit / 100);
    std::string text = std::to_string(whole);
    if (hundredths != 0) {
      char digits[3] = {static_cast<char>('0' + hundredths / 10), static_cast<char>('0' + hundredths % 10), 0};
      if (digits[1] == '0') digits[1] = 0;
      text += '.';
      text += digits;
    }
    return text + suffix;
  };
  if (currency >= 1000000) return shortened(currency, 1000000, " M");
  if (currency >= 1000) return shortened(currency, 1000, " K");
  return std::to_string(currency);
}
