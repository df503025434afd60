/*
 * Checks the fixed mappings between value subtypes, column types and ODBC types in both
 * directions. The numbers are written out and not taken from constants, so a changed constant
 * fails the test.
 */
#include "schema/system/ValueSubTypes.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(ValueSubTypes, EachSubTypeHasItsColumnTypeAndODBCCType) {
  struct Case {
    int32_t valueSubTypeID;
    int columnType;
    int sqlCType;
  };
  // The IDs 0 and 6 lie just outside the subtypes 1 to 5 and expect the same pair as subtype 3,
  // which is 8 and 1.
  static constexpr Case kCases[] = {
      {1, 4, -16}, {2, 6, 8}, {3, 8, 1}, {4, 1, -16}, {5, 998, 11}, {0, 8, 1}, {6, 8, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.valueSubTypeID);
    EXPECT_EQ(GetValueSubTypeColumnType(c.valueSubTypeID), c.columnType);
    EXPECT_EQ(GetValueSubTypeSQLCType(c.valueSubTypeID), c.sqlCType);
  }
}

TEST(ValueSubTypes, SQLTypesMapOntoSubTypesAndTheRestIsUnsupportedText) {
  struct Case {
    int sqlType;
    ValueSubType valueSubType;
    bool supported;
  };
  // An unsupported SQL type still yields String, and only the return value tells it from a real
  // text type. Type 10 is unsupported although its neighbours 9 and 11 map to DateTime.
  static constexpr Case kCases[] = {
      {1, ValueSubType::String, true},   {12, ValueSubType::String, true},   {-1, ValueSubType::String, true},
      {-8, ValueSubType::String, true},  {-9, ValueSubType::String, true},   {-10, ValueSubType::String, true},
      {2, ValueSubType::Float, true},    {3, ValueSubType::Float, true},     {6, ValueSubType::Float, true},
      {7, ValueSubType::Float, true},    {8, ValueSubType::Float, true},     {-5, ValueSubType::Float, true},
      {4, ValueSubType::Integer, true},  {5, ValueSubType::Integer, true},   {-6, ValueSubType::Integer, true},
      {-7, ValueSubType::Boolean, true}, {9, ValueSubType::DateTime, true},  {11, ValueSubType::DateTime, true},
      {10, ValueSubType::String, false}, {91, ValueSubType::String, false},  {92, ValueSubType::String, false},
      {93, ValueSubType::String, false}, {-2, ValueSubType::String, false},  {-3, ValueSubType::String, false},
      {-4, ValueSubType::String, false}, {-11, ValueSubType::String, false}, {0, ValueSubType::String, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sqlType);
    // Starts with a value that the unsupported types must not return, so a String afterwards
    // proves that the function wrote its output even when it returned false.
    ValueSubType valueSubType = ValueSubType::Boolean;
    EXPECT_EQ(ValueSubTypeFromSQLType(c.sqlType, valueSubType), c.supported);
    EXPECT_EQ(valueSubType, c.valueSubType);
  }
}

} // namespace
} // namespace zelkor
