// Doubles, the undefined value and the tolerant comparison every measure,
// report and SQL literal relies on; locale-free parsing and formatting of
// numbers.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// The value of every measure that cannot be computed.
inline constexpr double kUndefinedValue = std::numeric_limits<double>::quiet_NaN();

bool IsNaN(double x);

// The rounding part of DoublesEqual, for values within 0.001 of each other
// or not ordered (NaN).
bool DoublesEqualByRounding(double a, double b);

// Equality to five decimals below ten million and to one decimal fewer per
// further power of ten, after a quick 0.001 tolerance test. Two NaNs are equal,
// a NaN and a number are not; infinities equal only themselves. Inline: the
// distances of the clustering compare values in their innermost loops, and
// there most values are either identical or far apart.
inline bool DoublesEqual(double a, double b) {
  if (a == b)
    return true;
  if (b < a - 0.001 || a < b - 0.001)
    return false;
  return DoublesEqualByRounding(a, b);
}
bool IsNearlyZero(double x);

// -1, 0 or 1: beyond 0.001 apart by plain order, then 0 when DoublesEqual,
// otherwise by plain order (0 when unordered).
inline int CompareDoubles(double a, double b) {
  if (a < b - 0.001)
    return -1;
  if (b < a - 0.001)
    return 1;
  if (DoublesEqual(a, b))
    return 0;
  if (a < b)
    return -1;
  if (b < a)
    return 1;
  return 0;
}

// Halves away from zero. NaN gives 0; values outside int32_t saturate.
int32_t RoundToInt(double x);

// number * numerator / denominator over 64 bits, rounded half away from zero;
// -1 when the denominator is 0 or the result leaves int32_t.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// Keeps the integer part and rounds the fraction to n decimals, halves away
// from zero; n <= 0 rounds to a whole number. NaN stays NaN.
double RoundToDecimals(double x, int n);

// Parses a whole text as a number with a decimal point or a decimal comma
// (the first ',' counts as the point); leading and trailing blanks and tabs
// are allowed, and the empty text reads as 0. False when anything else is in
// the text; value then holds what the number's prefix gave (0 when none).
[[nodiscard]] bool StringToDouble(std::string_view text, double& value);

// The leading integer of the text after white space, 0 when there is none;
// values outside int32_t saturate.
int32_t StringToLong(std::string_view text);

// False when the leading integer that StringToLong reads lies outside
// int32_t, where StringToLong would saturate it.
bool LongTextFits(std::string_view text);

// False when the number the text begins with is too large or too small in
// magnitude for a double (1e999, 1e-999); true for texts that are no number.
bool DoubleTextFits(std::string_view text);

// The whole text as a 32-bit decimal number: an optional '-' and digits,
// nothing else (no blanks, no sign '+'). False for any other text and for a
// number outside int32_t; value is then left as it was.
[[nodiscard]] bool ReadWholeLong(std::string_view text, int32_t& value);

// True when every character is a decimal digit; true for the empty text.
bool IsDigitsOnly(std::string_view text);

// A decimal digit, whatever the locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Fixed notation with the given number of decimals (6 when negative).
std::string FormatDouble(double x, int precision);

// FormatDouble without trailing zeros and point; a last digit behind five or
// more zeros after the point is taken for representation noise and dropped.
std::string FormatDoubleTrimmed(double x, int precision);

// The number to `digits` significant digits (1 to 15), without trailing
// zeros and point, a number of more whole digits than that as a whole
// number: how the reports show a value to be read rather than reused.
// NaN gives "nan".
std::string FormatSignificant(double x, int digits);

// Each value divided by the sum of all: value / sum while that sum is a
// finite number. Where finite values only sum beyond the largest double,
// values and sum are first divided by the largest magnitude, so that the
// shares still come out right instead of as 0. `sum` is set to the plain sum.
std::vector<double> SharesOfSum(const std::vector<double>& values, double& sum);

// value as a percentage of total; "N/A" when total is 0.
std::string FormatPercent(double value, double total, int precision);

std::string IntToString(int32_t n);
std::string UIntToString(uint32_t n);

// "#RRGGBB" of a colour value whose lowest byte is red.
std::string ColorToHtml(uint32_t colour);

} // namespace zelkor
