// The value family: one typed value of the analysed data in memory (an
// interval bound, an enumeration member, a distinct value of a column, a
// computed row value), wrapping one tmValue row. It adds the text forms,
// the total order (NULL, -inf, finite ascending, +inf), conversion to and
// from numbers and the copy of a fetched value. The kind is fixed by the
// value sub-type: 1 Integer (Num), 2 Float, 3 String (Str), 4 Boolean,
// 5 DateTime (DBDate, a day number). Values never register anywhere and
// never write activity rows. Numbers and texts are parsed and printed
// without the locale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/values/DateTime.h"
#include "core/values/Numbers.h"
#include "db/ColumnValues.h"
#include "db/DBVariant.h"
#include "model/CDBWrap.h"
#include "schema/system/CDBValue.h"

namespace zelkor {

class CDBObjectDatabase;
class CDBValueSubType;

class CQZValue : public CDBWrap {
public:
  // Over a row someone else owns (a loaded one).
  explicit CQZValue(CDBValue* row);
  // Over a new row this value owns until it is added.
  explicit CQZValue(std::unique_ptr<CDBValue> row);

  CDBValue* GetValueRecord() const;
  int32_t GetSubTypeID() const;
  bool IsNull() const;
  // Sets or clears the NULL flag only.
  void SetNull(bool isNull);
  bool IsFinite() const;
  bool IsPlusInfinity() const;
  bool IsMinusInfinity() const;

  // Values live in their owners: always registered, nothing to do.
  bool IsRegistered() const override { return true; }
  // "Value" (or an empty name): the text form; else the row's columns.
  bool GetTagValue(std::string& text, std::string_view name) override;

  // "? - NULL" for NULL, "+inf" / "-inf" for the infinities, else the
  // kind's form.
  virtual std::string GetText() const;
  // Parses the kind's text form; false (and, for numbers, NULL) when the
  // text is none.
  [[nodiscard]] virtual bool SetFromText(std::string_view text);
  // The NULL flag and infinity, and the kind's field, of another value of
  // the same kind.
  virtual void Assign(const CQZValue& other);
  // A fetched value: NULL for a NULL variant, else converted into the
  // kind's field.
  virtual void SetFromVariant(const DBVariant& value);
  // Adds another value of the same kind; an infinity is taken over.
  virtual void Accumulate(const CQZValue& other);
  // An ordered number that is not NULL.
  virtual bool IsCardinal() const { return false; }
  double GetNumber() const { return GetDouble(); }
  // NaN for NULL and for kinds without a number.
  virtual double GetDouble() const;
  virtual void SetDouble(double x);

  // "? - NULL", "+inf" / "inf" and "-inf" (case ignored) set the NULL flag
  // or the infinity and answer true; any other text changes nothing.
  bool ParseSpecialText(std::string_view text);

protected:
  // A new row of the sub-type in the database (the metabase when null).
  static std::unique_ptr<CDBValue> NewRow(int32_t subTypeID, const CDBObjectDatabase* database);
  // NULL cleared and finite: what every successful setting leaves.
  void SetPlainValue();
  void SetInfinity(int32_t infinityTypeID);
  bool SpecialText(std::string& text) const;
  // The sub-type is an ordered one and the value is not NULL.
  bool IsCardinalNumber() const;
};

namespace value_detail {
inline void AddField(int32_t& sum, int32_t other) { sum += other; }
inline void AddField(double& sum, double other) { sum += other; }
inline void AddField(std::string& text, const std::string& other) { text += other; }
// How one truth value accumulates another: true when either is.
inline void AddField(bool& any, bool other) { any = any || other; }
inline constexpr char kNumField[] = "ValueNum";
inline constexpr char kFloatField[] = "ValueFloat";
inline constexpr char kDBDateField[] = "ValueDBDate";
inline constexpr char kBoolField[] = "ValueBool";
inline constexpr char kStrField[] = "ValueStr";
} // namespace value_detail

// What a kind does with the one field of the row that holds its value:
// copying, converting a fetched value (as column `FieldName` of type code
// `TypeCode`) and accumulating.
template <auto Field, int TypeCode, const char* FieldName>
class CQZValueField : public CQZValue {
public:
  using CQZValue::CQZValue;

  void Assign(const CQZValue& other) override {
    CQZValue::Assign(other);
    GetValueRecord()->*Field = other.GetValueRecord()->*Field;
  }
  void SetFromVariant(const DBVariant& value) override {
    CQZValue::SetFromVariant(value);
    if (!value.IsNull())
      ConvertDBVariant(&(GetValueRecord()->*Field), value, FieldName, TypeCode);
  }
  void Accumulate(const CQZValue& other) override {
    CQZValue::Accumulate(other);
    value_detail::AddField(GetValueRecord()->*Field, other.GetValueRecord()->*Field);
  }
};

// The kinds whose values are ordered numbers.
template <auto Field, int TypeCode, const char* FieldName>
class CQZValueNumber : public CQZValueField<Field, TypeCode, FieldName> {
public:
  using CQZValueField<Field, TypeCode, FieldName>::CQZValueField;

  bool IsCardinal() const override { return this->IsCardinalNumber(); }
  double GetDouble() const override { return this->IsNull() ? kUndefinedValue : this->GetValueRecord()->*Field; }
  // Stored as it is (a NaN too, as a value that is not NULL).
  void SetDouble(double x) override {
    this->GetValueRecord()->*Field = x;
    this->SetPlainValue();
  }
};

class CQZValueNum : public CQZValueNumber<&CDBValue::valueLong, 4, value_detail::kNumField> {
public:
  using CQZValueNumber::CQZValueNumber;
  explicit CQZValueNum(const CDBObjectDatabase* database = nullptr);
  explicit CQZValueNum(int32_t n);

  std::string GetText() const override;
  // "%d" as scanned: "12abc" gives 12; a number outside 32 bits fails.
  bool SetFromText(std::string_view text) override;
  // Rounded half away from zero and saturated to 32 bits; NaN gives NULL.
  void SetDouble(double x) override;
};

class CQZValueFloat : public CQZValueNumber<&CDBValue::valueFloat, 6, value_detail::kFloatField> {
public:
  using CQZValueNumber::CQZValueNumber;
  explicit CQZValueFloat(const CDBObjectDatabase* database = nullptr);
  explicit CQZValueFloat(double x);

  // Six decimals below 100, one fewer per power of ten above.
  std::string GetText() const override;
  // A decimal comma reads as a point.
  bool SetFromText(std::string_view text) override;
};

// A date and time as its day number (a fetched date-time is converted).
class CQZValueDBDate : public CQZValueNumber<&CDBValue::valueFloat, 6, value_detail::kDBDateField> {
public:
  using CQZValueNumber::CQZValueNumber;
  explicit CQZValueDBDate(const CDBObjectDatabase* database = nullptr);

  // The date of the rounded day number, "d.m.yyyy 00:00:00".
  std::string GetText() const override;
  SDate GetDate() const;
};

class CQZValueBool : public CQZValueField<&CDBValue::valueBool, 1, value_detail::kBoolField> {
public:
  using CQZValueField::CQZValueField;
  explicit CQZValueBool(const CDBObjectDatabase* database = nullptr);

  // "no" / "yes", or "ne" / "ano" in the Czech languages.
  std::string GetText() const override;
  // Empty: NULL; else true when it begins with 1, A, T, Y (any case).
  bool SetFromText(std::string_view text) override;
  double GetDouble() const override;
  // NaN gives NULL; else true unless the number equals 0.
  void SetDouble(double x) override;
};

class CQZValueStr : public CQZValueField<&CDBValue::valueString, 8, value_detail::kStrField> {
public:
  using CQZValueField::CQZValueField;
  explicit CQZValueStr(const CDBObjectDatabase* database = nullptr);

  std::string GetText() const override;
  // Taken as it is; NULL exactly when empty.
  bool SetFromText(std::string_view text) override;
  // A date-time reads as "YYYYMMDD[hhmmss]" (a time of day alone as
  // "hhmmss"), which sorts in time order.
  void SetFromVariant(const DBVariant& value) override;
};

// A copy of the value over a new row, of the class its sub-type selects;
// null for another sub-type.
std::unique_ptr<CQZValue> CloneValue(const CQZValue& value);
// A value of the class the sub-type row selects over the row, or over a
// new row of that sub-type when `row` is null; null for another sub-type.
std::unique_ptr<CQZValue> NewValue(CDBValueSubType* subType, CDBValue* row);
std::unique_ptr<CQZValue> NewValueForRecord(CDBValue* row);
std::unique_ptr<CQZValue> NewValueFromVariant(CDBValueSubType* subType, const DBVariant& value);
// Null also when the text does not parse.
std::unique_ptr<CQZValue> NewValueFromText(CDBValueSubType* subType, std::string_view text);

// True for a value of the float or date-time kind, neither NULL nor an
// infinity, whose number is NaN: read from data that hold one, it lies in
// no interval.
bool IsNotANumber(const CQZValue& value);

// -1, 0 or 1: NULL first, then -inf, the finite values of a's kind
// (numbers tolerant by CompareDoubles, texts case-insensitive; a NaN after
// every number, equal to a NaN only), +inf last.
int CompareValues(const CQZValue& a, const CQZValue& b);
// The sign of (value - raw): NULL and -inf below, +inf above everything;
// numbers compared exactly (a NaN, of either, as in CompareValues), texts
// case-insensitive.
int CompareValueWithLong(const CQZValue& value, int32_t n);
int CompareValueWithDouble(const CQZValue& value, double x);
int CompareValueWithBool(const CQZValue& value, bool b);
int CompareValueWithText(const CQZValue& value, std::string_view text);

} // namespace zelkor
