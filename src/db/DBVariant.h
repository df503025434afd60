// One value fetched through ODBC, tagged with the kind the driver delivered.
// The kind numbers appear in the conversion messages of the column layer.
#pragma once

#include <cstdint>
#include <string>

#include "core/values/DateTime.h"

namespace zelkor {

enum class DBVariantKind : int {
  Null = 0,
  Bool = 1,
  UChar = 2,
  Short = 3,
  Long = 4,
  Single = 5,
  Double = 6,
  Timestamp = 7,
  String = 8,
  Binary = 9,
  NarrowString = 10,
  WideString = 11,
};

// Texts are UTF-8 whatever kind they came as; a wide string only keeps its
// kind. A timestamp holds dates and times of day too (unused fields 0).
struct DBVariant {
  DBVariantKind kind = DBVariantKind::Null;
  bool boolValue = false;
  uint8_t ucharValue = 0;
  int16_t shortValue = 0;
  int32_t longValue = 0;
  float singleValue = 0;
  double doubleValue = 0;
  SDateTime timestamp;
  std::string text;

  static DBVariant MakeNull() { return DBVariant{}; }
  static DBVariant MakeBool(bool v) {
    DBVariant r;
    r.kind = DBVariantKind::Bool;
    r.boolValue = v;
    return r;
  }
  static DBVariant MakeUChar(uint8_t v) {
    DBVariant r;
    r.kind = DBVariantKind::UChar;
    r.ucharValue = v;
    return r;
  }
  static DBVariant MakeShort(int16_t v) {
    DBVariant r;
    r.kind = DBVariantKind::Short;
    r.shortValue = v;
    return r;
  }
  static DBVariant MakeLong(int32_t v) {
    DBVariant r;
    r.kind = DBVariantKind::Long;
    r.longValue = v;
    return r;
  }
  static DBVariant MakeSingle(float v) {
    DBVariant r;
    r.kind = DBVariantKind::Single;
    r.singleValue = v;
    return r;
  }
  static DBVariant MakeDouble(double v) {
    DBVariant r;
    r.kind = DBVariantKind::Double;
    r.doubleValue = v;
    return r;
  }
  static DBVariant MakeTimestamp(const SDateTime& v) {
    DBVariant r;
    r.kind = DBVariantKind::Timestamp;
    r.timestamp = v;
    return r;
  }
  static DBVariant MakeText(std::string v, DBVariantKind kind = DBVariantKind::NarrowString) {
    DBVariant r;
    r.kind = kind;
    r.text = std::move(v);
    return r;
  }
  bool IsNull() const { return kind == DBVariantKind::Null; }
};

} // namespace zelkor
