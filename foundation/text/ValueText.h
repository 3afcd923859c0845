#pragma once
// ValueText: the plain text of a value, as the UI and log helpers write it.
//
// Numbers are written with a decimal point whatever the C++ global locale says: the
// app runs in the "en-US" culture, and text that changes with the host locale would
// break saved logs and layouts. Floats use the shortest text that reads back to the
// same float ("1.5", "2", "0.1"); beyond 1e15 or below 1e-5 they switch to the
// exponent form ("1E+15", "1E-06"). Non-finite values are "NaN", "Infinity" and
// "-Infinity". Booleans are "True" and "False".

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

std::string FloatText(double value, bool singlePrecision);
inline std::string FloatText(float value) { return FloatText(static_cast<double>(value), true); }
inline std::string FloatText(double value) { return FloatText(value, false); }

template <class T>
std::string ValueText(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<U, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_floating_point_v<U>) {
    return FloatText(value);
  } else if constexpr (std::is_integral_v<U>) {
    return std::to_string(value);
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return fmt::format("{}", value);
  }
}

// A balance shortened for a counter: 1,000 and up in thousands (" K"), 1,000,000 and
// up in millions (" M"), cut (never rounded) to at most two decimals, trailing zeros
// dropped: 1150 -> "1.15 K", 12345 -> "12.34 K", 1234567 -> "1.23 M", 1000 -> "1 K".
// Below 1,000 (negatives included) the whole number. Decimal arithmetic throughout,
// so no binary float turns 1150 into "1.14 K"; always a decimal point.
std::string GetValueText(long long currency);
