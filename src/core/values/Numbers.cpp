#include "core/values/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zelkor {

namespace {

struct EqualityScale {
  double below;  // integer parts below this magnitude...
  double factor; // ...compare their fractions to this many parts
};

// Five decimals below ten million, one decimal fewer per further power of ten.
constexpr std::array<EqualityScale, 5> kEqualityScales{
    {{1e7, 100000}, {1e8, 10000}, {1e9, 1000}, {1e10, 100}, {1e11, 10}}};

double EqualityFactor(double magnitude) {
  for (const EqualityScale& scale : kEqualityScales)
    if (magnitude < scale.below)
      return scale.factor;
  return 1;
}

// The fraction scaled and rounded by the digit below the last kept one; a
// truncated 0 always moves up, whatever the sign.
double RoundedFraction(double fraction, double factor) {
  double rounded = std::trunc(fraction * factor);
  const double nextDigits = std::fabs(std::trunc(fraction * factor * 10));
  // A whole number below 2^63 leaves the same remainder as an integer; the
  // clustering asks this for nearly tied distances on every pass.
  const double lastDigit =
      nextDigits < 0x1p63 ? static_cast<double>(static_cast<int64_t>(nextDigits) % 10) : std::fmod(nextDigits, 10);
  if (lastDigit >= 5)
    rounded += rounded >= 0 ? 1 : -1;
  return rounded;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A zero result counts only when the text really is a zero: it starts with
// '0', or with '-' followed by nothing but '0' and '.' up to a blank, tab or
// the end.
bool TextIsZero(std::string_view text) {
  if (text.empty())
    return false;
  if (text.front() == '0')
    return true;
  if (text.front() != '-')
    return false;
  for (char c : text.substr(1)) {
    if (IsBlankOrTab(c))
      break;
    if (c != '0' && c != '.')
      return false;
  }
  return true;
}

} // namespace

bool IsNaN(double x) { return std::isnan(x); }

bool DoublesEqualByRounding(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b))
    return a == b;
  if (b < a - 0.001 || a < b - 0.001)
    return false;
  // Integer parts stay doubles: no conversion can overflow.
  double intA = std::trunc(a);
  double intB = std::trunc(b);
  double fracA = a - intA;
  double fracB = b - intB;
  // Measure both fractions from the smaller integer part.
  if (intB < intA - 0.5)
    fracA += 1;
  else if (intA < intB - 0.5)
    fracB += 1;
  double factor = EqualityFactor(std::max(std::fabs(intA), std::fabs(intB)));
  return RoundedFraction(fracA, factor) == RoundedFraction(fracB, factor);
}

bool IsNearlyZero(double x) { return DoublesEqual(x, 0); }

int32_t RoundToInt(double x) {
  if (std::isnan(x))
    return 0;
  double rounded = std::round(x);
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0)
    return -1;
  int64_t product = int64_t{number} * numerator;
  int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  int64_t half = divisor / 2;
  int64_t result = (product >= 0 ? product + half : product - half) / divisor;
  if (result > std::numeric_limits<int32_t>::max() || result < -std::numeric_limits<int32_t>::max())
    return -1;
  return static_cast<int32_t>(result);
}

double RoundToDecimals(double x, int n) {
  if (!std::isfinite(x))
    return x;
  if (n <= 0)
    return std::round(x);
  // Beyond 15 decimals a double has nothing left to round.
  if (n > 15)
    return x;
  double scale = std::pow(10.0, n);
  double integerPart = std::trunc(x);
  return integerPart + std::round((x - integerPart) * scale) / scale;
}

namespace {

// The text without leading blanks and tabs, its first ',' made the point.
std::string NumberText(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  std::string rest(start == std::string_view::npos ? std::string_view() : text.substr(start));
  if (size_t comma = rest.find(','); comma != std::string::npos)
    rest[comma] = '.';
  return rest;
}

// from_chars over a NumberText; it takes no plus sign, and a sign before a
// sign is no number.
std::from_chars_result ParseDoublePrefix(const std::string& rest, double& parsed) {
  const char* numberStart = rest.data();
  if (rest.size() > 1 && rest[0] == '+' && rest[1] != '-')
    ++numberStart;
  return std::from_chars(numberStart, rest.data() + rest.size(), parsed);
}

// The leading integer as StringToLong reads it, its magnitude capped just
// past the int32_t range so that leaving the range stays visible.
int64_t LeadingInteger(std::string_view text) {
  size_t pos = text.find_first_not_of(" \t\n\v\f\r");
  if (pos == std::string_view::npos)
    return 0;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
  }
  constexpr int64_t kCap = (int64_t{1} << 31) + 1;
  int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    magnitude = std::min(kCap, magnitude * 10 + (text[pos] - '0'));
  return negative ? -magnitude : magnitude;
}

} // namespace

bool StringToDouble(std::string_view text, double& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  const std::string rest = NumberText(text);
  const char* first = rest.data();
  const char* last = first + rest.size();
  double parsed = 0;
  auto [end, error] = ParseDoublePrefix(rest, parsed);
  if (error == std::errc::invalid_argument) {
    end = first;
    parsed = 0;
  } else if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: not a usable number.
    value = 0;
    return false;
  }
  value = parsed;
  if (parsed == 0 && !TextIsZero(rest))
    return false;
  while (end != last && IsBlankOrTab(*end))
    ++end;
  return end == last;
}

int32_t StringToLong(std::string_view text) {
  return static_cast<int32_t>(std::clamp<int64_t>(LeadingInteger(text), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool LongTextFits(std::string_view text) {
  const int64_t value = LeadingInteger(text);
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

bool DoubleTextFits(std::string_view text) {
  double parsed = 0;
  return ParseDoublePrefix(NumberText(text), parsed).ec != std::errc::result_out_of_range;
}

bool ReadWholeLong(std::string_view text, int32_t& value) {
  int32_t read = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size())
    return false;
  value = read;
  return true;
}

bool IsDigitsOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FormatDouble(double x, int precision) {
  if (precision < 0)
    precision = 6;
  // Room for the 309 integer digits of the largest double, sign and point.
  std::string text(320 + static_cast<size_t>(precision), '\0');
  auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, precision);
  text.resize(static_cast<size_t>(result.ptr - text.data()));
  return text;
}

std::vector<double> SharesOfSum(const std::vector<double>& values, double& sum) {
  sum = 0;
  double largest = 0;
  for (double value : values) {
    sum += value;
    largest = std::max(largest, std::fabs(value));
  }
  const bool overflowed = std::isinf(sum) && std::isfinite(largest);
  const double scale = overflowed ? largest : 1;
  double scaledSum = sum;
  if (overflowed) {
    scaledSum = 0;
    for (double value : values)
      scaledSum += value / scale;
  }
  std::vector<double> shares;
  shares.reserve(values.size());
  for (double value : values)
    shares.push_back(overflowed ? value / scale / scaledSum : value / sum);
  return shares;
}

std::string FormatDoubleTrimmed(double x, int precision) {
  std::string text = FormatDouble(x, precision);
  size_t point = text.find('.');
  if (point == std::string::npos)
    return text;
  if (text.back() >= '1' && text.back() <= '9') {
    size_t zeros = 0;
    for (size_t i = text.size() - 2; i > point && text[i] == '0'; --i)
      ++zeros;
    if (zeros > 4)
      text.pop_back();
  }
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.')
    text.pop_back();
  return text;
}

std::string FormatSignificant(double x, int digits) {
  if (std::isnan(x))
    return "nan";
  digits = std::clamp(digits, 1, 15);
  if (x == 0 || !std::isfinite(x))
    return x == 0 ? "0" : FormatDouble(x, 0);
  const int wholeDigits = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
  const int decimals = std::clamp(digits - wholeDigits, 0, 15 + digits);
  std::string text = FormatDouble(x, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.')
      text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string FormatPercent(double value, double total, int precision) {
  if (total == 0)
    return "N/A";
  return FormatDouble(value * 100 / total, precision);
}

std::string IntToString(int32_t n) {
  std::array<char, 16> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
  return std::string(buffer.data(), result.ptr);
}

std::string UIntToString(uint32_t n) {
  std::array<char, 16> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
  return std::string(buffer.data(), result.ptr);
}

std::string ColorToHtml(uint32_t colour) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string text = "#";
  // Red is the lowest byte, then green, then blue.
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t byte = (colour >> shift) & 0xFFu;
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xFu];
  }
  return text;
}

} // namespace zelkor
