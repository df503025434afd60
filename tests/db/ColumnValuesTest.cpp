/*
 * Checks how values travel between C++ members, database variants, dump texts and SQL literals.
 * Columns are bound to members by address; SetFromVariant and SetFromText write through that
 * address, while GetValueList, GetSetList and GetValueText read through it. The conversion
 * functions are also called directly, with a type code that decides how the value is read. No
 * database is opened, so literals follow the generic dialect unless a test supplies parameters
 * through FakeParams. The date order belongs to the process, and the test that changes it ends by
 * setting day first again.
 */
#include "db/ColumnValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "core/arrays/CTextLongReverseMap.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnID.h"
#include "db/CDBColumnRef.h"
#include "db/CDBColumnRefIndirect.h"
#include "db/CDBObject.h"
#include "db/CDBObjectDatabase.h"
#include "db/DBParamsLookup.h"
#include "db/DatabaseSwitches.h"
#include "db/RowKeyLookup.h"
#include "db/SqlDialect.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// Parameters come from a map the test fills. A name not in it gives no value, which leaves the
// database on its default, and boolean parameters are never found.
class FakeParams : public DBParamsLookup {
public:
  std::optional<std::string> FindStrValue(std::string_view name) const override {
    // The map compares std::string keys and has no lookup by string_view, so the name is copied
    // into a string first.
    auto found = texts.find(std::string(name));
    return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  std::optional<bool> FindBoolValue(std::string_view) const override { return std::nullopt; }
  std::map<std::string, std::string> texts;
};

TEST(ConvertDBVariant, BooleansFromEveryKind) {
  test::ErrorLogWatch watch;
  // Numbers are true when they are not zero, so 2 and -1 count as true. Text is true for "1"
  // alone: "Y" and "10" both give false.
  const struct {
    DBVariant value;
    bool expected;
  } cases[] = {
      {DBVariant::MakeNull(), false},      {DBVariant::MakeBool(true), true},
      {DBVariant::MakeUChar(2), true},     {DBVariant::MakeShort(0), false},
      {DBVariant::MakeLong(-1), true},     {DBVariant::MakeText("1"), true},
      {DBVariant::MakeText("Y"), false},   {DBVariant::MakeText("10"), false},
      {DBVariant::MakeDouble(1.0), false}, // logged as an unknown kind
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value.kind));
    // The member starts as the opposite of the expected value, so a conversion that leaves it
    // untouched fails the check.
    bool member = !c.expected;
    ConvertDBVariant(&member, c.value, "Flag", 1);
    EXPECT_EQ(member, c.expected);
  }
  // The 6 is the kind of the double variant, not the type code of the column, which is 1 here.
  EXPECT_NE(watch.NewText().find("Unknown boolean data type of 6 for column 'Flag'!"), std::string::npos);
}

TEST(ConvertDBVariant, LongsFromEveryKind) {
  test::ErrorLogWatch watch;
  // Fractions are cut toward zero (-2.9 gives -2), NaN gives 0 and 1e12 stops at the largest
  // int32_t. Text has no such clamp: it must be a whole number that fits, so "4.5" and
  // "99999999999" both give 0.
  const struct {
    DBVariant value;
    int32_t expected;
  } cases[] = {
      {DBVariant::MakeNull(), 0},
      {DBVariant::MakeUChar(200), 200},
      {DBVariant::MakeShort(-7), -7},
      {DBVariant::MakeLong(123456), 123456},
      {DBVariant::MakeDouble(-2.9), -2},
      {DBVariant::MakeSingle(2.9f), 2},
      {DBVariant::MakeDouble(std::numeric_limits<double>::quiet_NaN()), 0},
      {DBVariant::MakeDouble(1e12), std::numeric_limits<int32_t>::max()},
      {DBVariant::MakeText("42"), 42}, // a big integer count as text
      {DBVariant::MakeText("4.5"), 0},
      {DBVariant::MakeText("99999999999"), 0},
      {DBVariant::MakeBool(true), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value.kind));
    // None of the cases expects 17, so a member that was never written shows up.
    int32_t member = 17;
    ConvertDBVariant(&member, c.value, "Count", 4);
    EXPECT_EQ(member, c.expected);
  }
  EXPECT_NE(watch.NewText().find("Unknown integer data type of 1 for column 'Count'!"), std::string::npos);
}

TEST(ConvertDBVariant, DoublesTextsAndDates) {
  test::ErrorLogWatch watch;
  double number = 5;
  // A decimal comma is read like a point, so "3,5" gives 3.5, while text that is no number gives 0
  // instead of keeping the old value.
  ConvertDBVariant(&number, DBVariant::MakeText("3,5"), "Amount", 6);
  EXPECT_EQ(number, 3.5);
  ConvertDBVariant(&number, DBVariant::MakeText("abc"), "Amount", 6);
  EXPECT_EQ(number, 0);
  // A timestamp becomes a number of days counted from midnight on 1 January 2000: noon on 2
  // January is one and a half days later, 1.5.
  ConvertDBVariant(&number, DBVariant::MakeTimestamp(SDateTime{2000, 1, 2, 12, 0, 0}), "Amount", 6);
  EXPECT_DOUBLE_EQ(number, 1.5);
  ConvertDBVariant(&number, DBVariant::MakeNull(), "Amount", 6);
  EXPECT_EQ(number, 0); // the undefined value does not survive a database

  std::string text = "old";
  ConvertDBVariant(&text, DBVariant::MakeNull(), "Name", 8);
  EXPECT_EQ(text, "");
  ConvertDBVariant(&text, DBVariant::MakeText("a||b"), "Name", 8);
  EXPECT_EQ(text, "a||b");
  // Type 997 turns the stored "||" back into a line break, which type 8 left alone two lines
  // earlier. QuoteSQLValue makes the opposite change when it writes.
  ConvertDBVariant(&text, DBVariant::MakeText("a||b"), "Notice", 997);
  EXPECT_EQ(text, "a\r\nb");
  ConvertDBVariant(&text, DBVariant::MakeLong(3), "Name", 8);
  EXPECT_EQ(text, "");

  SDateTime when{1999, 1, 1, 0, 0, 0};
  ConvertDBVariant(&when, DBVariant::MakeTimestamp(SDateTime{2024, 3, 5, 14, 2, 3}), "Stamp", 998);
  EXPECT_EQ(when.year, 2024);
  EXPECT_EQ(when.second, 3);
  // A null date becomes the current time and does not keep 1999 or the value just read. Only the
  // year is compared, since the clock moves between the two readings.
  ConvertDBVariant(&when, DBVariant::MakeNull(), "Stamp", 998);
  EXPECT_EQ(when.year, GetCurrentDateTime().year);
  SDate date;
  ConvertDBVariant(&date, DBVariant::MakeTimestamp(SDateTime{2023, 12, 31, 1, 2, 3}), "Day", 7);
  EXPECT_EQ(date.day, 31);

  // Type code 5 is not known to the conversion, so the member keeps its 9 and the log names the
  // column.
  int32_t untouched = 9;
  ConvertDBVariant(&untouched, DBVariant::MakeLong(1), "Odd", 5);
  EXPECT_EQ(untouched, 9);
  EXPECT_NE(watch.NewText().find("Unknown data type of 5 for column 'Odd'!"), std::string::npos);
}

TEST(ConvertDBText, DumpFields) {
  bool flag = false;
  ConvertDBText(&flag, "y", 1);
  EXPECT_TRUE(flag); // "Y" is true in the dump, unlike from the database
  // The flag is true from the call before, so false here shows that "1" was converted, not
  // skipped. A variant holding "1" gives true instead.
  ConvertDBText(&flag, "1", 1);
  EXPECT_FALSE(flag);
  int32_t number = 5;
  ConvertDBText(&number, "null", 4);
  EXPECT_EQ(number, 0);
  // Dump text is read up to the first character that does not fit, so "12x" gives 12, whereas the
  // variant form wants the whole text to be a number.
  ConvertDBText(&number, "12x", 4);
  EXPECT_EQ(number, 12);
  double real = 1;
  ConvertDBText(&real, "x", 6);
  EXPECT_EQ(real, 0);
  std::string text;
  ConvertDBText(&text, "||", 8);
  EXPECT_EQ(text, "||");
  ConvertDBText(&text, "NULL", 997);
  EXPECT_EQ(text, "");
  SDateTime when{1990, 1, 1, 0, 0, 0};
  ConvertDBText(&when, "05-03-2024-14-02-03", 998);
  EXPECT_EQ(when.year, GetCurrentDateTime().year); // replaced by now, whatever it holds
}

TEST(FormatDoubleLiteral, NonZeroValuesAreNeverWrittenAsZero) {
  // Both zeros are written as "0". Any other finite value must keep its digits: -3e-15 in plain
  // decimals of that length would end as zero, so it takes an exponent.
  const struct {
    double value;
    const char* literal;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {100, "100"},
      {-1.25, "-1.25"},
      {0.1, "0.1"},
      {1.0000001, "1.0000001"},
      {4e-6, "0.000004"}, // within the near-zero tolerance, still kept
      {1e-7, "0.0000001"},
      {1e-12, "1e-12"}, // the 12-decimal form would lose it
      {-3e-15, "-3e-15"},
      {std::numeric_limits<double>::quiet_NaN(), "NULL"},
      // Never the bare word "inf", which a statement reads as a column name.
      {std::numeric_limits<double>::infinity(), "NULL"},
      {-std::numeric_limits<double>::infinity(), "NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    EXPECT_EQ(FormatDoubleLiteral(c.value), c.literal);
  }
}

// A row whose double holds an infinity is refused before any statement; the
// text dump keeps the infinity, so that its reader refuses the row too.
TEST(ColumnLiterals, AnInfiniteNumberIsNeverWrittenIntoAStatement) {
  CDBObjectDatabase db;
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [value, dumped] : std::vector<std::pair<double, const char*>>{
           {inf, "inf"}, {-inf, "-inf"}, {std::numeric_limits<double>::quiet_NaN(), "nan"}, {2.5, "2.5"}}) {
    SCOPED_TRACE(dumped);
    // A new watch for each value keeps the message logged for one infinity from being counted for
    // the next value.
    test::ErrorLogWatch watch;
    double member = value;
    CDBColumnArray columns(&db);
    columns.Append(std::make_unique<CDBColumn>("ValueMax", 6)).Bind(&member);
    std::string values;
    // NaN is accepted because its literal is NULL; only the two infinities make the lists fail.
    EXPECT_EQ(columns.GetValueList(values), !std::isinf(value));
    EXPECT_EQ(columns.GetSetList(values), !std::isinf(value));
    // The second argument asks for the dump form, which bypasses the refusal and writes the word
    // "inf", "-inf" or "nan".
    EXPECT_EQ(columns.GetAt(0).GetValueText(&db, true), dumped);
    EXPECT_EQ(watch.NewText().find("The column 'ValueMax' holds an infinite number, which cannot be stored!") !=
                  std::string::npos,
              std::isinf(value));
  }
}

TEST(QuoteSQLValue, TextLiterals) {
  // Each quote is doubled inside the outer pair, so two quotes become four plus two, six in all.
  // Empty text is NULL, a line break becomes "||" only for type 997, and type 4 goes in without
  // quotes. The backslash is left alone, as it is no escape here.
  const struct {
    const char* text;
    int type;
    const char* literal;
  } cases[] = {
      {"O'Brien", 8, "'O''Brien'"}, {"", 8, "NULL"}, {"", 997, "NULL"},   {"a\r\nb", 997, "'a||b'"},
      {"a\r\nb", 8, "'a\r\nb'"},    {"12", 4, "12"}, {"''", 8, "''''''"}, {"a\\b", 8, "'a\\b'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string literal;
    ASSERT_TRUE(QuoteSQLValue(c.text, c.type, literal));
    EXPECT_EQ(literal, c.literal);
  }
  std::string literal;
  // The length 3 is given because a plain C string would end at "a". Text with a zero byte inside
  // is refused, not cut short.
  EXPECT_FALSE(QuoteSQLValue(std::string("a\0b", 3), 8, literal));
}

TEST(ColumnLiterals, FollowTheDatabaseParameters) {
  test::ErrorLogWatch watch;
  CDBObjectDatabase db; // not opened: the generic dialect
  bool flag = true;
  SDateTime when{2024, 3, 5, 14, 2, 3};
  SDate date{2024, 3, 5};
  std::string memo = "a\r\nb";
  CDBColumnArray columns(&db);
  // The column keeps the address of flag, not its value: setting flag to false further down
  // changes the literal without another Bind. The members must therefore live as long as the
  // columns are used.
  columns.Append(std::make_unique<CDBColumn>("Flag", 1)).Bind(&flag);
  columns.Append(std::make_unique<CDBColumn>("Stamp", 998)).Bind(&when);
  columns.Append(std::make_unique<CDBColumn>("Day", 7)).Bind(&date);
  columns.Append(std::make_unique<CDBColumn>("Notice", 997)).Bind(&memo);
  std::string values;
  ASSERT_TRUE(columns.GetValueList(values));
  // With no parameters true is 1, and dates are written day first without leading zeros. The dump
  // form below pads them, 05-03-2024, and writes Y for true.
  EXPECT_EQ(values, "1, '5-3-2024 14:2:3', '5-3-2024', 'a||b'");
  EXPECT_EQ(columns.GetAt(1).GetValueText(&db, true), "05-03-2024-14-02-03");
  EXPECT_EQ(columns.GetAt(2).GetValueText(nullptr, false), "05-03-2024");
  EXPECT_EQ(columns.GetAt(0).GetValueText(&db, true), "Y");

  FakeParams params;
  // TRUEStr, DateFormatStr and SQLTextName can be used as they stand. The other three cannot: '%s'
  // is no numeric field, and FALSEStr and SQLMemoName carry a second statement, so their defaults
  // apply.
  params.texts = {{"TRUEStr", "-1"},
                  {"DateFormatStr", "'%04d/%02d/%02d'"},
                  {"DBDateFormatStr", "'%s'"},
                  {"FALSEStr", "0; DROP TABLE tpUser"},
                  {"SQLTextName", "VARCHAR(255)"},
                  {"SQLMemoName", "TEXT; DROP TABLE x"}};
  db.SetParamsTable(&params);
  SetProcessDateOrder(DateOrder::YearMonthDay);
  ASSERT_TRUE(columns.GetValueList(values));
  // The unusable date-time format falls back to the default.
  EXPECT_EQ(values, "-1, '2024-3-5 14:2:3', '2024/03/05', 'a||b'");
  flag = false;
  // The text of FALSEStr goes into statements without quotes, so the unusable one gives way to the
  // default 0.
  EXPECT_EQ(columns.GetAt(0).GetValueText(&db, false), "0");
  EXPECT_EQ(db.GetSQLTextName(), "VARCHAR(255)");
  EXPECT_EQ(db.GetSQLMemoName(), "MEMO");
  SetProcessDateOrder(DateOrder::MonthDayYear);
  // The fields of the format are filled in the order of the process, whatever their widths: month
  // first puts 3 into %04d, giving 0003, then 05 and 2024.
  EXPECT_EQ(columns.GetAt(2).GetValueText(&db, false), "'0003/05/2024'");
  // Later tests expect day first, for example '5-3-2024', so the order must be set back.
  SetProcessDateOrder(DateOrder::DayMonthYear);
  EXPECT_NE(watch.NewText().find("The database parameter FALSEStr holds the unusable value"), std::string::npos);
}

TEST(VariantToSQLLiteral, WithAndWithoutADatabase) {
  CDBDatabase db; // not opened: the generic dialect, day first
  const SDateTime when{2024, 3, 5, 14, 2, 3};
  // Only booleans differ between the two columns: a database makes them 1 and 0, no database makes
  // them Y and N. Dates come with their quotes, and type 7 drops the time that type 998 keeps.
  const struct {
    DBVariant value;
    int type;
    const char* withDatabase;
    const char* withoutDatabase;
  } cases[] = {
      {DBVariant::MakeNull(), 8, "NULL", "NULL"},
      {DBVariant::MakeBool(true), 1, "1", "Y"},
      {DBVariant::MakeShort(0), 1, "0", "N"},
      {DBVariant::MakeLong(-12), 4, "-12", "-12"},
      {DBVariant::MakeDouble(0.25), 6, "0.25", "0.25"},
      {DBVariant::MakeDouble(3e-14), 6, "3e-14", "3e-14"},
      {DBVariant::MakeText("it's"), 8, "it's", "it's"}, // quoted by the caller
      {DBVariant::MakeTimestamp(when), 7, "'5-3-2024'", "'5-3-2024'"},
      {DBVariant::MakeTimestamp(when), 998, "'5-3-2024 14:2:3'", "'5-3-2024 14:2:3'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withDatabase);
    EXPECT_EQ(VariantToSQLLiteral(&db, c.value, c.type), c.withDatabase);
    EXPECT_EQ(VariantToSQLLiteral(nullptr, c.value, c.type), c.withoutDatabase);
  }
}

TEST(ColumnLiterals, SetListSkipsTheKeyAndNamesFollowTheOrder) {
  int32_t id = 3;
  std::string name = "x";
  CDBColumnArray columns(nullptr);
  columns.Append(std::make_unique<CDBColumnID>("ThingID")).Bind(&id);
  columns.Append(std::make_unique<CDBColumn>("Name", 8)).Bind(&name);
  EXPECT_EQ(columns.GetNameList(), "ThingID, Name");
  std::string set;
  ASSERT_TRUE(columns.GetSetList(set));
  EXPECT_EQ(set, "Name = 'x'");
  EXPECT_EQ(columns.FindByName("name"), &columns.GetAt(1));
  // Appending the CDBColumnID kept ThingID out of the set list. With no ID column it is written
  // like any other column.
  columns.SetIDColumn(nullptr);
  ASSERT_TRUE(columns.GetSetList(set));
  EXPECT_EQ(set, "ThingID = 3, Name = 'x'");

  CTextLongReverseMap offsets("offsets");
  // Offsets are matched to columns by name without regard to case. The key 4 read from text
  // becomes 4 + 100 = 104, while Name is not in the map and keeps the offset 0.
  ASSERT_TRUE(offsets.Add("thingid", 100));
  columns.ApplyKeyOffsets(offsets);
  columns.GetAt(0).SetFromText("4");
  EXPECT_EQ(id, 104);
  EXPECT_EQ(columns.GetAt(1).GetKeyOffset(), 0);
}

// A row with a key but nothing to store, whose three statements simply report success.
class Thing : public CDBObject {
public:
  explicit Thing(int32_t id) : CDBObject(id) {}
  bool Insert() override { return true; }
  bool Update() override { return true; }
  bool Delete() override { return true; }
};

class Things : public RowKeyLookup {
public:
  CDBObject* FindRowByKey(int32_t key) const override { return key == 5 ? &five : nullptr; }
  // It is mutable because the const lookup hands out a pointer that can change the row. The tests
  // compare addresses, so the lookup must return this one object, not a copy.
  mutable Thing five{5};
};

TEST(CDBColumnRef, ResolvesKeysAndWritesAbsentRowsAsNull) {
  Things things;
  Thing* parent = nullptr;
  CDBColumnRef column("ThingID", &things);
  column.Bind(BindRowRef(parent));
  column.SetFromVariant(DBVariant::MakeLong(5));
  EXPECT_EQ(parent, &things.five);
  EXPECT_EQ(column.GetValueText(nullptr, false), "5");
  // Things knows no key 6, so the reference becomes null and is written as NULL; the missing key
  // itself is not kept.
  column.SetFromVariant(DBVariant::MakeLong(6));
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(column.GetValueText(nullptr, false), "NULL");
  column.SetKeyOffset(2);
  // The offset is added before the lookup: 3 + 2 = 5 finds the row.
  column.SetFromText("3");
  EXPECT_EQ(parent, &things.five);
  column.SetFromText("null");
  EXPECT_EQ(parent, nullptr);

  int32_t indirect = 9;
  CDBColumnRefIndirect later("ParentAttributeID", "AttributeID");
  later.Bind(&indirect);
  later.SetKeyOffset(100);
  EXPECT_EQ(later.GetSQLName(), "AttributeID");
  // The indirect column stores the key as a number and looks up no row. Here -1 means no reference
  // and gives 0, without the offset that turns 4 into 104.
  later.SetFromText("-1");
  EXPECT_EQ(indirect, 0);
  later.SetFromText("4");
  EXPECT_EQ(indirect, 104);
  later.SetFromVariant(DBVariant::MakeNull());
  EXPECT_EQ(indirect, 0);
}

TEST(FillDateFormat, OnlyNumericFieldsAreFilled) {
  // Formats may use fewer values than given, so "%3d" takes 2024 alone, and a width never cuts
  // digits. Seven fields for six values, a lone "%" and any field that is not numeric are refused,
  // since %s or %n would treat a number as an address.
  const int values[] = {2024, 3, 5, 14, 2, 3};
  const struct {
    const char* format;
    bool ok;
    const char* text;
  } cases[] = {
      {"'%d-%d-%d'", true, "'2024-3-5'"},
      {"'%04d-%02d-%02d %02d:%02d:%02d'", true, "'2024-03-05 14:02:03'"},
      {"#%d/%d/%d# 100%%", true, "#2024/3/5# 100%"},
      {"%3d", true, "2024"},
      {"'%s'", false, ""},
      {"%d %d %d %d %d %d %d", false, ""},
      {"%n", false, ""},
      {"%", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::string text;
    EXPECT_EQ(FillDateFormat(c.format, values, 6, text), c.ok);
    if (c.ok) {
      EXPECT_EQ(text, c.text);
    }
  }
  const int negative[] = {-5};
  std::string text;
  // Two fields but a count of one: the second would read past the array, so the whole format is
  // refused.
  ASSERT_TRUE(FillDateFormat("%04d|%4d", negative, 1, text) == false);
  ASSERT_TRUE(FillDateFormat("%04d", negative, 1, text));
  // The sign counts toward the width of four, which leaves room for two zeros before the 5.
  EXPECT_EQ(text, "-005");
}

TEST(SqlDialect, CheckedTextsFromTheDatabase) {
  // A type name may be followed by one pair of brackets holding numbers. It goes into CREATE TABLE
  // text unquoted, so a semicolon, a second closing bracket or a letter in the brackets is
  // refused.
  for (const char* name : {"VARCHAR", "DOUBLE PRECISION", "VARCHAR(255)", "DECIMAL(10, 2)", "TEXT"})
    EXPECT_TRUE(IsSafeTypeName(name)) << name;
  for (const char* name : {"", "TEXT; DROP TABLE x", "VARCHAR(1))", "INT--", "(1)", "CHAR(a)"})
    EXPECT_FALSE(IsSafeTypeName(name)) << name;
  for (const char* literal : {"1", "-1", "0", "TRUE", "'Y'"})
    EXPECT_TRUE(IsSafeBooleanLiteral(literal)) << literal;
  // A boolean literal must be one complete value: a sign needs digits after it, and a quoted text
  // may hold no further quote.
  for (const char* literal : {"", "1 OR 1=1", "'a'b'", "-", "1;"})
    EXPECT_FALSE(IsSafeBooleanLiteral(literal)) << literal;
}

} // namespace
} // namespace zelkor
