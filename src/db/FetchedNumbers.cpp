#include "db/FetchedNumbers.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/texts/Texts.h"
#include "db/DBVariant.h"
#include "db/OdbcConnection.h"

namespace zelkor {

namespace {

// The SQLSTATEs a driver gives for the same refusals.
constexpr std::string_view kNotANumberState = "22018";
constexpr std::string_view kOutOfRangeState = "22003";

// A refused value is named in the message; a long text only by its start.
constexpr size_t kShownValueChars = 40;

enum class Reading { Number, NotANumber, NotWhole, OutOfRange };

bool IsNumberCType(int cType) { return cType == SQL_C_SLONG || cType == SQL_C_DOUBLE; }

// The text as std::from_chars takes it: without blanks around and without
// the '+' it does not read (a sign after it is none). Empty when the text
// holds no number at all.
std::string_view NumberPart(std::string_view text) {
  text = TrimWhiteSpace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
      return {};
  }
  return text;
}

Reading ReadDouble(std::string_view text, double& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (end != text.data() + text.size() || text.empty())
    return Reading::NotANumber;
  if (error == std::errc::result_out_of_range)
    return Reading::OutOfRange;
  return error == std::errc() ? Reading::Number : Reading::NotANumber;
}

// Digits first; else a number with a fraction or an exponent that is a
// whole one.
Reading ReadLong(std::string_view text, int32_t& number) {
  int64_t whole = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (end == text.data() + text.size() && !text.empty()) {
    if (error == std::errc::result_out_of_range || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max())
      return Reading::OutOfRange;
    number = static_cast<int32_t>(whole);
    return Reading::Number;
  }
  double written = 0;
  const Reading reading = ReadDouble(text, written);
  if (reading != Reading::Number)
    return reading;
  if (std::isnan(written))
    return Reading::NotANumber;
  if (std::isinf(written) || written < std::numeric_limits<int32_t>::min() ||
      written > std::numeric_limits<int32_t>::max())
    return Reading::OutOfRange;
  if (written != std::trunc(written))
    return Reading::NotWhole;
  number = static_cast<int32_t>(written);
  return Reading::Number;
}

std::string ShownValue(std::string_view text) {
  if (text.size() <= kShownValueChars)
    return "'" + std::string(text) + "'";
  // Cut at the start of a UTF-8 character.
  size_t cut = kShownValueChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(text.substr(0, cut)) + "...'";
}

bool Refuse(int cType, Reading reading, const std::string& text, OdbcError& error) {
  error.Clear();
  error.state = reading == Reading::OutOfRange ? kOutOfRangeState : kNotANumberState;
  error.nativeError = kRefusedValue;
  std::string why;
  switch (reading) {
    case Reading::NotANumber: why = "is not a number"; break;
    case Reading::NotWhole: why = "is not a whole number"; break;
    case Reading::OutOfRange:
      why = cType == SQL_C_SLONG ? "is beyond the integers of 32 bits (-2147483648 to 2147483647)"
                                 : "is beyond the range of a double";
      break;
    case Reading::Number: break;
  }
  error.message = "the value " + ShownValue(text) + " " + why;
  return false;
}

} // namespace

int FetchedCType(int cType) { return IsNumberCType(cType) ? SQL_C_CHAR : cType; }

bool NumberFromFetchedText(int cType, DBVariant& value, OdbcError& error) {
  const bool isText = value.kind == DBVariantKind::NarrowString || value.kind == DBVariantKind::String ||
                      value.kind == DBVariantKind::WideString;
  if (!IsNumberCType(cType) || !isText)
    return true;
  const std::string_view text = NumberPart(value.text);
  const bool isLong = cType == SQL_C_SLONG;
  const Reading reading = isLong ? ReadLong(text, value.longValue) : ReadDouble(text, value.doubleValue);
  if (reading != Reading::Number)
    return Refuse(cType, reading, value.text, error);
  value.kind = isLong ? DBVariantKind::Long : DBVariantKind::Double;
  // The buffer is kept for the next text.
  value.text.clear();
  return true;
}

bool IsRefusedValue(const OdbcError& error) { return error.nativeError == kRefusedValue; }

std::string RefusedValueText(const std::string& column, int64_t row, const OdbcError& error) {
  return "Column '" + column + "'" + (row > 0 ? ", row " + std::to_string(row) : std::string()) + ": " +
         error.message;
}

} // namespace zelkor
