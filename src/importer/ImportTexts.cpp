/*
 * Builds import error texts and checks the number and flag texts read from a PMML file. Number
 * reading consumes a view from the front: sign, digits, point, fraction, exponent; whatever is
 * left over at the end makes the text no number. The accepted parts are then rewritten as plain
 * digits by moving the decimal point within the digit string, so no precision is lost to floating
 * point.
 */
#include "importer/ImportTexts.h"

#include <algorithm>
#include <cstdint>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "importer/CMtbImport.h"

namespace zelkor {

std::string FormatImportText(std::string_view format, std::initializer_list<std::string_view> values) {
  constexpr size_t kPlaceholderSize = 2;
  std::string text;
  const std::string_view* next = values.begin();
  for (size_t pos = 0;;) {
    size_t found = format.find('%', pos);
    // A '%' not followed by 's' or 'd' is ordinary text: in "5%%s" the first '%' is copied and the
    // second starts the placeholder.
    while (found != std::string_view::npos && found + 1 < format.size() && format[found + 1] != 's' &&
           format[found + 1] != 'd')
      found = format.find('%', found + 1);
    // A '%' as the last character has no letter after it, so it too is copied as text.
    if (found + 1 >= format.size())
      found = std::string_view::npos;
    text.append(format.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
    if (found == std::string_view::npos)
      return text;
    const bool number = format[found + 1] == 'd';
    if (next != values.end())
      text.append(*next++);
    else if (number)
      text.append("0"); // a number's place never stays empty
    pos = found + kPlaceholderSize;
  }
}

bool WholeNumberFits(std::string_view text, std::string_view element, std::vector<std::string>& errors) {
  constexpr std::string_view kOutOfRange = "(General.004) The value '%s' of the element '%s' is out of range";
  return LongTextFits(text) || CMtbImport::RecordError(errors, kOutOfRange, {text, element});
}

bool ParseYesNo(std::string_view text) { return EqualsNoCase(text, "Yes"); }

namespace {

constexpr int64_t kExponentMax = 10000;

// The digits at the front of the text, taken off it.
std::string_view TakeDigits(std::string_view& text) {
  size_t count = 0;
  while (count < text.size() && IsDigit(text[count]))
    ++count;
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

bool TakeSign(std::string_view& text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    text.remove_prefix(1);
  return negative;
}

} // namespace

bool PlainDecimalText(std::string_view text, std::string& plain) {
  text = TrimWhiteSpace(text);
  const bool negative = TakeSign(text);
  const std::string_view whole = TakeDigits(text);
  std::string_view fraction;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    fraction = TakeDigits(text);
  }
  if (whole.empty() && fraction.empty())
    return false;
  int64_t exponent = 0;
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    text.remove_prefix(1);
    const bool negativeExponent = TakeSign(text);
    const std::string_view digits = TakeDigits(text);
    // The length is checked before the conversion, so the value is at most 99999; leading zeros
    // count, so "1e000001" is refused.
    if (digits.empty() || digits.size() > 5)
      return false;
    exponent = StringToLong(digits);
    if (negativeExponent)
      exponent = -exponent;
  }
  if (!text.empty() || exponent > kExponentMax || exponent < -kExponentMax)
    return false;
  // The digits with the point moved by the exponent.
  std::string digits = std::string(whole) + std::string(fraction);
  // The point's index in the joined digits: "2.1e3" gives "21" and 1 + 3 = 4, padded to "2100";
  // ".5e-2" gives "5" and -2, padded in front to "005" with the point at 0, hence "0.005".
  int64_t point = static_cast<int64_t>(whole.size()) + exponent;
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (point > static_cast<int64_t>(digits.size()))
    digits.append(static_cast<size_t>(point) - digits.size(), '0');
  std::string integer = digits.substr(0, static_cast<size_t>(point));
  std::string decimals = digits.substr(static_cast<size_t>(point));
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  // For all zeros find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole fraction
  // goes.
  decimals.erase(std::min(decimals.find_last_not_of('0') + 1, decimals.size()));
  if (integer.empty())
    integer = "0";
  // Zero loses its sign: "-0.0" becomes "0".
  const bool zero = integer == "0" && decimals.empty();
  plain = (negative && !zero ? "-" : "") + integer + (decimals.empty() ? "" : "." + decimals);
  return true;
}

bool IsNumberText(std::string_view text) {
  text = TrimWhiteSpace(text);
  std::string plain;
  return PlainDecimalText(text, plain) || EqualsNoCase(text, "INF") || EqualsNoCase(text, "+INF") ||
         EqualsNoCase(text, "-INF");
}

} // namespace zelkor
