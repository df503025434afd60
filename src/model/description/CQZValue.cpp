/*
 * Gives typed access to value rows, with one class each for integers, floats, strings, Booleans
 * and date-times. The state lives in the row: a null mark, an infinity type and one field per kind
 * of data. Readers look at the null mark first, then at the infinity type, and only then at the
 * field, so code that writes a field must also reset the two marks. The factories choose the class
 * from the sub-type's ID, and the comparisons at the end apply the same order of marks before they
 * look at a field.
 */
#include "model/description/CQZValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/values/DateTime.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/DayNumbers.h"
#include "db/GlobalMetabase.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// These are IDs of sub-type rows: NewRow looks the rows up by them, and MakeValue and
// CompareValues switch on them, so they must agree with the stored code list.
constexpr int32_t kInteger = 1;
constexpr int32_t kFloat = 2;
constexpr int32_t kString = 3;
constexpr int32_t kBoolean = 4;
constexpr int32_t kDateTime = 5;
constexpr int32_t kFinite = static_cast<int32_t>(InfinityType::Finite);
constexpr int32_t kPlusInfinity = static_cast<int32_t>(InfinityType::PlusInfinity);
constexpr int32_t kMinusInfinity = static_cast<int32_t>(InfinityType::MinusInfinity);
constexpr std::string_view kNullText = "? - NULL";

// A row without an infinity type counts as finite.
int32_t InfinityOf(const CDBValue& row) {
  return row.GetInfinityType() == nullptr ? kFinite : row.GetInfinityType()->GetID();
}

// Neither flag set means equal and gives 0.
int Sign(bool less, bool greater) { return less ? -1 : (greater ? 1 : 0); }

// Two numbers of the float kinds: a NaN (a data value such as PostgreSQL's
// 'NaN') is unordered, so it is placed after every number and equals only
// a NaN; sorted arrays stay ordered and a search never takes it for a
// number. Else `compare` decides.
template <class Compare>
int CompareFloatFields(double a, double b, Compare compare) {
  const bool aIsNaN = std::isnan(a);
  const bool bIsNaN = std::isnan(b);
  // NaN against 5 gives 1, 5 against NaN gives -1, and two NaNs give 0. Plain < and > would answer
  // false both ways and make NaN equal to every number.
  if (aIsNaN || bIsNaN)
    return Sign(bIsNaN && !aIsNaN, aIsNaN && !bIsNaN);
  return compare(a, b);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n\v\f");
  // Text of white space alone ends here, so the search from the end below is sure to find a
  // character.
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(first, last - first + 1);
}

// What "%d" reads from the start of the text: an optional sign and digits;
// false when there are no digits or the number leaves 32 bits.
bool ScanLong(std::string_view text, int32_t& out) {
  // std::from_chars takes a minus sign but no plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  // Read in 64 bits so that a number such as 3000000000 is parsed and then refused by the range
  // test. Text after the digits is ignored: "12abc" gives 12.
  int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || parsed < std::numeric_limits<int32_t>::min() ||
      parsed > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(parsed);
  return true;
}

// What "%lf" reads from the start of the text; false for a number a double
// cannot hold (it would be kept as 0 as if it had been read), for an
// infinite one, which no database stores (infinity is the value's own
// kind), for "nan", which is no number, and for a hexadecimal number, which
// "%lf" reads as such and a decimal reading would take for 0.
bool ScanDouble(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  // The minus is skipped for the hexadecimal test only, so that "-0x10" is caught too; the number
  // itself is read with its sign.
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (StartsWithNoCase(digits, "0x"))
    return false;
  // Reading stops at the first character that does not fit, so "1.5 kg" gives 1.5, while "1e999"
  // is reported as out of range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && std::isfinite(out);
}

int32_t LanguageType() {
  ProcessContext* context = ProcessContext::Current();
  const int32_t language = context == nullptr ? 0 : context->DataParams().LanguageType();
  // Brings any setting into 0 to 2, the rows of the Boolean word table: 4 becomes 1 and -1 becomes
  // 2. A plain % would leave -1 negative and index before the table.
  return ((language % 3) + 3) % 3;
}

// The sortable text of a fetched date-time.
std::string DateTimeText(const SDateTime& when) {
  const std::string time = TwoDigitText(when.hour) + TwoDigitText(when.minute) + TwoDigitText(when.second);
  // A date of all zeros marks a time of day alone: 8:05:09 gives "080509".
  if (when.year == 0 && when.month == 0 && when.day == 0)
    return time;
  std::string year = std::to_string(when.year);
  // The year is padded to four digits, 987 to "0987", because texts of unequal length would not
  // sort by time.
  year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
  const std::string date = year + TwoDigitText(when.month) + TwoDigitText(when.day);
  // Midnight counts as no time: 5 March 2024 gives "20240305", and with 14:30:00 it gives
  // "20240305143000".
  return when.hour == 0 && when.minute == 0 && when.second == 0 ? date : date + time;
}

// The value of the sub-type over a row: borrowed, or owned by the value.
template <class Row>
std::unique_ptr<CQZValue> MakeValue(int32_t subTypeID, Row row) {
  // Row is either a plain pointer, which the value borrows, or a unique_ptr, which it takes over.
  // An ID outside the five kinds gives null, so callers must test the result.
  switch (subTypeID) {
    case kInteger: return std::make_unique<CQZValueNum>(std::move(row));
    case kFloat: return std::make_unique<CQZValueFloat>(std::move(row));
    case kString: return std::make_unique<CQZValueStr>(std::move(row));
    case kBoolean: return std::make_unique<CQZValueBool>(std::move(row));
    case kDateTime: return std::make_unique<CQZValueDBDate>(std::move(row));
    default: return nullptr;
  }
}

} // namespace

// ---- the base -------------------------------------------------------------

CQZValue::CQZValue(CDBValue* row) : CDBWrap(row) {}

CQZValue::CQZValue(std::unique_ptr<CDBValue> row) : CDBWrap(std::move(row)) {}

std::unique_ptr<CDBValue> CQZValue::NewRow(int32_t subTypeID, const CDBObjectDatabase* database) {
  // Without a database the sub-type row comes from the global metabase tables.
  return std::make_unique<CDBValue>(
      FindDBValueSubType(subTypeID, database != nullptr ? database : GetGlobalMetabaseTables()));
}

CDBValue* CQZValue::GetValueRecord() const { return static_cast<CDBValue*>(GetRecord()); }

int32_t CQZValue::GetSubTypeID() const {
  const CDBValueSubType* subType = GetValueRecord()->GetValueSubType();
  // -1 matches no kind, so MakeValue gives null for it.
  return subType == nullptr ? -1 : subType->GetID();
}

bool CQZValue::IsNull() const { return GetValueRecord()->isNULLValue; }

void CQZValue::SetNull(bool isNull) { GetValueRecord()->isNULLValue = isNull; }

bool CQZValue::IsFinite() const { return InfinityOf(*GetValueRecord()) == kFinite; }

bool CQZValue::IsPlusInfinity() const { return InfinityOf(*GetValueRecord()) == kPlusInfinity; }

bool CQZValue::IsMinusInfinity() const { return InfinityOf(*GetValueRecord()) == kMinusInfinity; }

void CQZValue::SetInfinity(int32_t infinityTypeID) {
  CDBValue* row = GetValueRecord();
  // The infinity type is looked up in the value's own database, so that the row refers to a row
  // beside it.
  row->SetInfinityType(FindDBInfinityType(infinityTypeID, row->GetDatabase()));
}

// Must accompany each write of a plain field: a null mark or infinity left from before would hide
// the new number from GetText and CompareValues.
void CQZValue::SetPlainValue() {
  SetNull(false);
  SetInfinity(kFinite);
}

bool CQZValue::GetTagValue(std::string& text, std::string_view name) {
  // An empty tag name also asks for the value's text.
  if (name.empty() || EqualsNoCase(name, "Value")) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZValue::SpecialText(std::string& text) const {
  // Null is tested before infinity, so a null value reads as null whatever its infinity type says.
  if (IsNull()) {
    text = kNullText;
    return true;
  }
  if (IsFinite())
    return false;
  const CDBInfinityType* infinity = GetValueRecord()->GetInfinityType();
  text = infinity == nullptr ? std::string() : infinity->GetShortName();
  return true;
}

std::string CQZValue::GetText() const {
  // A finite value gives an empty text at this level, since only the typed classes know which
  // field to show.
  std::string text;
  (void)SpecialText(text);
  return text;
}

// The base has no field to fill, so it refuses every text.
bool CQZValue::SetFromText(std::string_view) { return false; }

bool CQZValue::IsCardinalNumber() const {
  const CDBValueSubType* subType = GetValueRecord()->GetValueSubType();
  // The sub-type alone does not decide: a null of a cardinal sub-type is not a number.
  return subType != nullptr && subType->GetCardinal() && !IsNull();
}

// Carries over the null mark and the infinity type only; the typed field is not touched here.
void CQZValue::Assign(const CQZValue& other) {
  SetNull(other.IsNull());
  GetValueRecord()->SetInfinityType(other.GetValueRecord()->GetInfinityType());
}

// Sets the marks only. Infinity is reset because the variant supplies at most a null mark here,
// and an old infinity would hide the fetched value.
void CQZValue::SetFromVariant(const DBVariant& value) {
  SetNull(value.IsNull());
  SetInfinity(kFinite);
}

void CQZValue::Accumulate(const CQZValue& other) {
  // Infinity sticks: once an infinite value has been added the total is infinite, and a finite one
  // added later does not change that.
  if (!other.IsFinite())
    GetValueRecord()->SetInfinityType(other.GetValueRecord()->GetInfinityType());
}

double CQZValue::GetDouble() const { return kUndefinedValue; }

void CQZValue::SetDouble(double) {}

bool CQZValue::ParseSpecialText(std::string_view text) {
  // The null text is the one SpecialText writes, so a null that was written out as text reads back
  // as null. Callers trim the text first, as the match covers the whole of it.
  if (EqualsNoCase(text, kNullText))
    SetNull(true);
  else if (EqualsNoCase(text, "+inf") || EqualsNoCase(text, "inf"))
    SetInfinity(kPlusInfinity);
  else if (EqualsNoCase(text, "-inf"))
    SetInfinity(kMinusInfinity);
  else
    return false;
  return true;
}

// ---- Integer ---------------------------------------------------------------

CQZValueNum::CQZValueNum(const CDBObjectDatabase* database) : CQZValueNumber(NewRow(kInteger, database)) {}

CQZValueNum::CQZValueNum(int32_t n) : CQZValueNum() { GetValueRecord()->valueLong = n; }

std::string CQZValueNum::GetText() const {
  std::string text;
  return SpecialText(text) ? text : std::to_string(GetValueRecord()->valueLong);
}

bool CQZValueNum::SetFromText(std::string_view text) {
  text = Trimmed(text);
  if (ParseSpecialText(text))
    return true;
  int32_t parsed = 0;
  // An unreadable text leaves the value null as well as returning false. Empty text falls in here
  // too, since it has no digits.
  if (!ScanLong(text, parsed)) {
    SetNull(true);
    return false;
  }
  GetValueRecord()->valueLong = parsed;
  SetPlainValue();
  return true;
}

void CQZValueNum::SetDouble(double x) {
  // NaN has no whole number to round to, so it is kept as null.
  if (std::isnan(x)) {
    SetNull(true);
    return;
  }
  GetValueRecord()->valueLong = RoundToInt(x);
  SetPlainValue();
}

// ---- Float -----------------------------------------------------------------

CQZValueFloat::CQZValueFloat(const CDBObjectDatabase* database) : CQZValueNumber(NewRow(kFloat, database)) {}

CQZValueFloat::CQZValueFloat(double x) : CQZValueFloat() { GetValueRecord()->valueFloat = x; }

std::string CQZValueFloat::GetText() const {
  std::string text;
  if (SpecialText(text))
    return text;
  const double value = GetValueRecord()->valueFloat;
  const double magnitude = std::fabs(value);
  // Counts the places before the decimal point so that about seven decimals are shared between
  // both sides. For 1234.5678 log10 is 3.09, digits is 3 and up to 4 decimals are shown; 0.5 keeps
  // the 1 and may show 6.
  int digits = 1;
  // Infinity and NaN must not reach the cast below, because converting a logarithm that is not
  // finite to int is undefined.
  if (!std::isfinite(magnitude))
    digits = 7;
  else if (magnitude > 10)
    digits = static_cast<int>(std::log10(magnitude));
  // From 1e8 upwards the difference is negative, and max keeps the number of decimals at 0.
  return FormatDoubleTrimmed(value, std::max(0, 7 - digits));
}

bool CQZValueFloat::SetFromText(std::string_view text) {
  text = Trimmed(text);
  if (ParseSpecialText(text))
    return true;
  // Works on a copy, since the view cannot be written to. A comma is taken as the decimal sign:
  // "3,14" is read as 3.14.
  std::string dotted(text);
  for (char& c : dotted)
    if (c == ',')
      c = '.';
  double parsed = 0;
  if (!ScanDouble(dotted, parsed)) {
    SetNull(true);
    return false;
  }
  GetValueRecord()->valueFloat = parsed;
  SetPlainValue();
  return true;
}

// ---- DateTime --------------------------------------------------------------

CQZValueDBDate::CQZValueDBDate(const CDBObjectDatabase* database) : CQZValueNumber(NewRow(kDateTime, database)) {}

SDate CQZValueDBDate::GetDate() const {
  SDate date;
  // The date is held as a day number in the float field and rounded to the nearest whole day.
  return DayNumberToDate(date, RoundToInt(GetValueRecord()->valueFloat));
}

std::string CQZValueDBDate::GetText() const {
  std::string text;
  if (SpecialText(text))
    return text;
  const SDate date = GetDate();
  // The time parts are passed as zero, because GetDate yields a day only.
  return SDateTime(date.year, date.month, date.day, 0, 0, 0).Format();
}

// ---- Boolean ---------------------------------------------------------------

CQZValueBool::CQZValueBool(const CDBObjectDatabase* database) : CQZValueField(NewRow(kBoolean, database)) {}

std::string CQZValueBool::GetText() const {
  // Rows follow LanguageType, which is kept within 0 to 2; the second index is 0 for false and 1
  // for true.
  static constexpr const char* kWords[3][2] = {{"no", "yes"}, {"ne", "ano"}, {"ne", "ano"}};
  std::string text;
  return SpecialText(text) ? text : kWords[LanguageType()][GetValueRecord()->valueBool ? 1 : 0];
}

bool CQZValueBool::SetFromText(std::string_view text) {
  text = Trimmed(text);
  if (ParseSpecialText(text))
    return true;
  // Empty text is accepted as null here, whereas the integer and float classes return false for
  // it.
  if (text.empty()) {
    SetNull(true);
    return true;
  }
  // Only the first character counts: "yes", "ano", "True" and "1" give true. Any other start, such
  // as "no" or "0", gives false, so no text is refused.
  GetValueRecord()->valueBool = std::string_view("1ATYaty").find(text.front()) != std::string_view::npos;
  SetPlainValue();
  return true;
}

double CQZValueBool::GetDouble() const {
  if (IsNull())
    return kUndefinedValue;
  return GetValueRecord()->valueBool ? 1.0 : 0.0;
}

void CQZValueBool::SetDouble(double x) {
  if (std::isnan(x)) {
    SetNull(true);
    return;
  }
  // Whatever DoublesEqual takes as equal to 0 becomes false; other numbers, negative ones too,
  // become true.
  GetValueRecord()->valueBool = !DoublesEqual(x, 0);
  SetPlainValue();
}

// ---- String ----------------------------------------------------------------

CQZValueStr::CQZValueStr(const CDBObjectDatabase* database) : CQZValueField(NewRow(kString, database)) {}

std::string CQZValueStr::GetText() const {
  std::string text;
  return SpecialText(text) ? text : GetValueRecord()->valueString;
}

bool CQZValueStr::SetFromText(std::string_view text) {
  // The text is stored as given, neither trimmed nor searched for special words: "inf" and "? -
  // NULL" stay ordinary strings.
  GetValueRecord()->valueString = std::string(text);
  SetPlainValue();
  // Must follow SetPlainValue, which clears the null mark; in the other order an empty text would
  // end up as a plain value.
  SetNull(text.empty());
  return true;
}

void CQZValueStr::SetFromVariant(const DBVariant& value) {
  if (value.kind != DBVariantKind::Timestamp) {
    CQZValueField::SetFromVariant(value);
    return;
  }
  // Calls the base directly for the marks, as the string is filled below from the date-time.
  CQZValue::SetFromVariant(value);
  SDateTime when;
  ConvertDBVariant(&when, value, "ValueStr", 998);
  // The digits run from year to second, so comparing two full date-times as strings orders them by
  // time.
  GetValueRecord()->valueString = DateTimeText(when);
}

// ---- factories and comparisons ----------------------------------------------

std::unique_ptr<CQZValue> CloneValue(const CQZValue& value) {
  // The new value stands over a copy of the row, so a change to one does not show in the other.
  return MakeValue(value.GetSubTypeID(), value.GetValueRecord()->Clone());
}

std::unique_ptr<CQZValue> NewValue(CDBValueSubType* subType, CDBValue* row) {
  if (subType == nullptr)
    return nullptr;
  // A given row is borrowed and must outlive the value; without one the value owns a fresh row.
  // The class follows subType, not the row, so the two should agree, as they do when called from
  // NewValueForRecord.
  if (row != nullptr)
    return MakeValue(subType->GetID(), row);
  return MakeValue(subType->GetID(), std::make_unique<CDBValue>(subType));
}

std::unique_ptr<CQZValue> NewValueForRecord(CDBValue* row) {
  return row == nullptr ? nullptr : NewValue(row->GetValueSubType(), row);
}

std::unique_ptr<CQZValue> NewValueFromVariant(CDBValueSubType* subType, const DBVariant& value) {
  std::unique_ptr<CQZValue> made = NewValue(subType, nullptr);
  if (made != nullptr)
    made->SetFromVariant(value);
  return made;
}

std::unique_ptr<CQZValue> NewValueFromText(CDBValueSubType* subType, std::string_view text) {
  std::unique_ptr<CQZValue> made = NewValue(subType, nullptr);
  // Unreadable text gives no object at all: "abc" for an integer returns null, while "" for a
  // string returns an object that holds a null value.
  if (made == nullptr || !made->SetFromText(text))
    return nullptr;
  return made;
}

// The order is null, minus infinity, finite values, plus infinity, and two values with the same
// mark are equal. Minus infinity against 7 returns -1 at the test of a; 7 against null returns 1
// before any field is read.
int CompareValues(const CQZValue& a, const CQZValue& b) {
  if (a.IsNull())
    return b.IsNull() ? 0 : -1;
  if (b.IsNull())
    return 1;
  if (a.IsPlusInfinity())
    return b.IsPlusInfinity() ? 0 : 1;
  if (a.IsMinusInfinity())
    return b.IsMinusInfinity() ? 0 : -1;
  if (b.IsPlusInfinity())
    return -1;
  if (b.IsMinusInfinity())
    return 1;
  const CDBValue& left = *a.GetValueRecord();
  const CDBValue& right = *b.GetValueRecord();
  // The kind of a alone picks the field that is read from both rows, so both values must be of the
  // same sub-type.
  switch (a.GetSubTypeID()) {
    case kInteger: return Sign(left.valueLong<right.valueLong, left.valueLong> right.valueLong);
    case kFloat:
    case kDateTime: return CompareFloatFields(left.valueFloat, right.valueFloat, CompareDoubles);
    case kString: {
      // Case does not count: "Praha" and "PRAHA" compare as 0.
      const int order = CompareNoCase(left.valueString, right.valueString);
      return Sign(order<0, order> 0);
    }
    // False sorts before true.
    case kBoolean: return Sign(!left.valueBool && right.valueBool, left.valueBool && !right.valueBool);
    default: return -1;
  }
}

namespace {

// The rules every raw comparison starts with; true when they decided.
bool CompareSpecial(const CQZValue& value, int& order) {
  // A raw operand is neither null nor marked infinite, so a value with a mark never equals it:
  // null and minus infinity come before it, plus infinity after it.
  if (value.IsNull() || value.IsMinusInfinity())
    order = -1;
  else if (value.IsPlusInfinity())
    order = 1;
  else
    return false;
  return true;
}

} // namespace

// The float field counts only when the value is neither null nor infinite; with either mark set
// its content is not the value.
bool IsNotANumber(const CQZValue& value) {
  const int32_t subType = value.GetSubTypeID();
  return (subType == kFloat || subType == kDateTime) && !value.IsNull() && value.IsFinite() &&
         std::isnan(value.GetValueRecord()->valueFloat);
}

// Reads the integer field without checking the sub-type, so the caller must pick the comparison
// that fits the value; the three below work in the same way.
int CompareValueWithLong(const CQZValue& value, int32_t n) {
  int order = 0;
  if (CompareSpecial(value, order))
    return order;
  const int32_t own = value.GetValueRecord()->valueLong;
  return Sign(own<n, own> n);
}

int CompareValueWithDouble(const CQZValue& value, double x) {
  int order = 0;
  if (CompareSpecial(value, order))
    return order;
  // Uses exact < and > where CompareValues uses CompareDoubles. A NaN still goes through the rule
  // for float fields: a NaN value against 5 gives 1.
  return CompareFloatFields(value.GetValueRecord()->valueFloat, x,
                            [](double own, double raw) { return Sign(own < raw, own > raw); });
}

int CompareValueWithBool(const CQZValue& value, bool b) {
  int order = 0;
  if (CompareSpecial(value, order))
    return order;
  const bool own = value.GetValueRecord()->valueBool;
  // A false value against true gives -1, the same order as in CompareValues.
  return Sign(!own && b, own && !b);
}

int CompareValueWithText(const CQZValue& value, std::string_view text) {
  int order = 0;
  if (CompareSpecial(value, order))
    return order;
  // Case is ignored as in CompareValues, so a search by text agrees with the order of values
  // compared there.
  const int byText = CompareNoCase(value.GetValueRecord()->valueString, text);
  return Sign(byText<0, byText> 0);
}

} // namespace zelkor
