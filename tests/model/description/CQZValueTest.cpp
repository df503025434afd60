// Values: their text forms both ways, the order NULL, -inf, finite, +inf,
// the raw searches, the numbers they take, and the copies of values fetched
// from the analysed data on each driver.
#include "model/description/CQZValue.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/DBRecordset.h"
#include "db/DayNumbers.h"
#include "db/GlobalMetabase.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "support/AnalysedData.h"
#include "support/DatabaseFixture.h"
#include "support/ValueKind.h"

#include "../ValueCodeLists.h"

namespace zelkor {
namespace {

using test::Kind;
using enum test::Kind;

// The code lists are built anew for each test together with the fixture and stay alive until it
// ends.
class Values : public testing::Test {
protected:
  ValueCodeLists m_lists;
};

// Whether the text was accepted and whether the value is NULL are separate answers: an Integer
// accepts "? - NULL" and becomes NULL, while a DateTime refuses "5.3.2021" without becoming NULL.
struct TextCase {
  Kind kind;
  const char* text;
  bool parsed;
  bool isNull;
  const char* printed; // null: the value keeps no text worth checking
};

TEST_F(Values, ParseAndPrintTheirTextForms) {
  // An Integer reads the leading number and drops the rest, so "12abc" is 12. A Float takes a
  // comma as the decimal point and prints eight significant digits: 123.456789 gives 123.45679 and
  // 12345678.9 gives 12345679. The words for infinity and NULL have a meaning for numbers, but a
  // String keeps them as ordinary text.
  const TextCase kCases[] = {
      {Integer, "12abc", true, false, "12"},
      {Integer, "  -7 ", true, false, "-7"},
      {Integer, "abc", false, true, "? - NULL"},
      {Integer, "3000000000", false, true, "? - NULL"}, // outside 32 bits: no number
      {Integer, "inf", true, false, "+inf"},
      {Integer, "INF", true, false, "+inf"},
      {Integer, " -inf", true, false, "-inf"},
      {Integer, "? - NULL", true, true, "? - NULL"},
      {Float, "1,5", true, false, "1.5"},
      {Float, "123.456789", true, false, "123.45679"},
      {Float, "5", true, false, "5"},
      {Float, "99.1234567", true, false, "99.123457"},
      {Float, "12345678.9", true, false, "12345679"},
      {Float, "x", false, true, "? - NULL"},
      {Float, "1e999", false, true, "? - NULL"}, // beyond a double: refused, not 0
      {Float, "-1e999", false, true, "? - NULL"},
      {Float, "1e-999", false, true, "? - NULL"},
      {Float, "infinity", false, true, "? - NULL"}, // an infinite double is no storable number
      {Float, "nan", false, true, "? - NULL"},
      {Float, "0x10", false, true, "? - NULL"}, // "%lf" reads 16, a decimal reading 0: neither
      {Float, "-0X1p4", false, true, "? - NULL"},
      {Float, "Inf", true, false, "+inf"},
      {Boolean, " yes ", true, false, "yes"},
      {Boolean, "no", true, false, "no"},
      {Boolean, "0", true, false, "no"},
      {Boolean, "false", true, false, "no"},
      {Boolean, "True", true, false, "yes"},
      {Boolean, "", true, true, "? - NULL"},
      {Boolean, "INF", true, false, "+inf"},
      {String, "inf", true, false, "inf"},
      {String, "? - NULL", true, false, "? - NULL"},
      {String, " Praha ", true, false, " Praha "},
      {String, "", true, true, "? - NULL"},
      {DateTime, "5.3.2021", false, false, nullptr},
  };
  for (const TextCase& test : kCases) {
    SCOPED_TRACE(std::to_string(test.kind) + " '" + test.text + "'");
    // Each case gets a fresh value, so nothing is left over from the text before it.
    std::unique_ptr<CQZValue> value = m_lists.Make(test.kind);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->SetFromText(test.text), test.parsed);
    EXPECT_EQ(value->IsNull(), test.isNull);
    // Comparing a string with a null character pointer is undefined, so a case without a printed
    // form has to skip the check.
    if (test.printed != nullptr) {
      EXPECT_EQ(value->GetText(), test.printed);
    }
    // The factory follows the same rule as SetFromText: a refused text yields no object at all,
    // rather than an object holding NULL.
    EXPECT_EQ(NewValueFromText(FindMetabaseValueSubType(test.kind), test.text) != nullptr, test.parsed);
  }
}

TEST_F(Values, ADateTimePrintsTheDayOfItsRoundedDayNumber) {
  // The arguments are year, month, day and then the time, while the printed form puts the day
  // first.
  const double fifthOfMarch = DateTimeToDayNumber(SDateTime(2021, 3, 5, 0, 0, 0));
  std::unique_ptr<CQZValue> value = m_lists.Make(DateTime);
  value->SetDouble(fifthOfMarch);
  EXPECT_EQ(value->GetText(), "5.3.2021 00:00:00");
  // Three quarters of a day round up to the next whole day number, so the evening of the 5th
  // prints as the 6th. The printed time stays at midnight because the fraction is gone.
  value->SetDouble(fifthOfMarch + 0.75); // 18:00
  EXPECT_EQ(value->GetText(), "6.3.2021 00:00:00");
  EXPECT_TRUE(value->IsCardinal());
}

// Used where a double is forced into a value of another kind; the printed text shows what the
// value made of it.
struct NumberCase {
  Kind kind;
  double x;
  const char* printed;
};

TEST_F(Values, TakeNumbersByTheirKindsRules) {
  // Integers round halves away from zero, 2.5 to 3 and -2.5 to -3, and stop at the 32-bit limits.
  // A NaN has no integer or truth value, so both of those kinds turn it into NULL.
  const NumberCase kCases[] = {
      {Integer, 2.5, "3"},
      {Integer, -2.5, "-3"},
      {Integer, 1e12, "2147483647"}, // saturated, not wrapped
      {Integer, -1e12, "-2147483648"},
      {Integer, std::nan(""), "? - NULL"},
      {Boolean, 0.000004, "no"}, // zero within DoublesEqual's five decimals
      {Boolean, 0.0004, "yes"},
      {Boolean, 2, "yes"},
      {Boolean, std::nan(""), "? - NULL"},
      {Float, -0.25, "-0.25"},
      {String, 7, ""}, // a text takes no number
  };
  for (const NumberCase& test : kCases) {
    SCOPED_TRACE(std::to_string(test.kind) + " " + std::to_string(test.x));
    std::unique_ptr<CQZValue> value = m_lists.Make(test.kind);
    value->SetDouble(test.x);
    EXPECT_EQ(value->GetText(), test.printed);
  }
  // Kept out of the table because a Float treats NaN differently from Integer and Boolean, and its
  // content has to be checked as a number.
  std::unique_ptr<CQZValue> floating = m_lists.Make(Float);
  floating->SetDouble(std::nan(""));
  EXPECT_FALSE(floating->IsNull()) << "a Float keeps a NaN as a value";
  // A NaN is unequal even to itself, so an equality check could not confirm it.
  EXPECT_TRUE(std::isnan(floating->GetDouble()));
}

TEST_F(Values, SortNullThenMinusInfinityThenFiniteThenPlusInfinityOnceEach) {
  CSortQZValueArray sorted;
  int32_t stored = 0;
  // Eight texts with three repeats: the second "5", the second NULL, and "inf", which is the same
  // value as "+inf". Five are left.
  for (const char* text : {"5", "+inf", "? - NULL", "-inf", "3", "? - NULL", "inf", "5"}) {
    auto value = std::make_unique<CQZValueNum>();
    ASSERT_TRUE(value->SetFromText(text));
    // Add takes a reference to a pointer of the base type, so the typed pointer has to be moved
    // into one first.
    std::unique_ptr<CDBWrap> element = std::move(value);
    // A negative result means the array did not take the value; zero is a valid position and
    // counts as stored.
    if (sorted.Add(element) >= 0)
      ++stored;
  }
  std::vector<std::string> order;
  for (int32_t i = 0; i < sorted.GetSize(); ++i)
    order.push_back(sorted.GetValue(i)->GetText());
  EXPECT_EQ(order, (std::vector<std::string>{"? - NULL", "-inf", "3", "5", "+inf"}));
  EXPECT_EQ(stored, 5) << "equal values are refused, NULL and +inf too";
  EXPECT_TRUE(HasNullValue(sorted));
  EXPECT_TRUE(sorted.ContainsLong(3));
  EXPECT_FALSE(sorted.ContainsLong(4));

  // Copies must keep the order and compare equal while sharing no row with the source, so both the
  // row pointers and the values are checked.
  CSortQZValueArray copies;
  ASSERT_TRUE(AppendClones(copies, sorted));
  ASSERT_EQ(copies.GetSize(), 5);
  for (int32_t i = 0; i < copies.GetSize(); ++i) {
    EXPECT_NE(copies.GetValue(i)->GetRecord(), sorted.GetValue(i)->GetRecord()) << "a clone has its own row";
    EXPECT_EQ(CompareValues(*copies.GetValue(i), *sorted.GetValue(i)), 0);
  }
}

TEST_F(Values, CompareTolerantlyButSearchRawNumbersExactly) {
  // The two numbers differ by 0.00000001, which is close enough for the comparison of values to
  // call them equal but not for a search by raw number.
  CQZValueFloat near(1.00000001);
  CQZValueFloat nearer(1.00000002);
  EXPECT_EQ(CompareValues(near, nearer), 0);
  CSortQZValueArray floats;
  // Only the first number is stored, so finding the second one below can come from the tolerance
  // alone.
  floats.Append(CloneValue(near));
  EXPECT_TRUE(floats.Contains(nearer));
  EXPECT_TRUE(floats.ContainsDouble(1.00000001));
  EXPECT_FALSE(floats.ContainsDouble(1.00000002));

  CSortQZValueArray texts;
  // Four texts go in and three stay: "PRAHA" is refused as a repeat of "Praha".
  for (const char* text : {"Praha", "PRAHA", "Plzeň", "Brno"}) {
    auto value = std::make_unique<CQZValueStr>();
    ASSERT_TRUE(value->SetFromText(text));
    std::unique_ptr<CDBWrap> element = std::move(value);
    (void)texts.Add(element);
  }
  EXPECT_EQ(texts.GetSize(), 3) << "texts that differ in case only are one value";
  EXPECT_TRUE(texts.ContainsText("praha"));
  // The accented last letter has to be matched across case too, which comparing only plain ASCII
  // letters would miss.
  EXPECT_TRUE(texts.ContainsText("PLZEŇ"));
  EXPECT_FALSE(texts.ContainsText("Ostrava"));

  CSortQZValueArray truths;
  // The value is set after it was appended. With a single element that cannot upset the order; in
  // a longer array a value changed in place could end up in the wrong position.
  truths.Append(std::make_unique<CQZValueBool>());
  ASSERT_TRUE(truths.GetValue(0)->SetFromText("yes"));
  EXPECT_TRUE(truths.ContainsBool(true));
  EXPECT_FALSE(truths.ContainsBool(false));

  // Raw comparisons put NULL and -inf below and +inf above any number.
  for (const auto& [text, order] :
       std::vector<std::pair<const char*, int>>{{"? - NULL", -1}, {"-inf", -1}, {"+inf", 1}, {"4", 0}, {"3", -1}}) {
    SCOPED_TRACE(text);
    CQZValueNum value;
    ASSERT_TRUE(value.SetFromText(text));
    // The sign is that of the value against the number: 3 against 4 gives -1, and +inf against 4
    // gives 1.
    EXPECT_EQ(CompareValueWithLong(value, 4), order);
  }
}

// A NaN (a data value of a double column) has one place among the numbers,
// so that sorted arrays stay ordered and no search takes it for a number.
TEST_F(Values, ANaNSortsAfterTheNumbersAndEqualsOnlyANaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CSortQZValueArray sorted;
  // The NaN comes first and is repeated, so the array has to place later numbers before it and
  // recognise the second NaN as equal. The result is 1, 2, infinity, NaN.
  for (const double x : {nan, 1.0, std::numeric_limits<double>::infinity(), nan, 2.0}) {
    std::unique_ptr<CDBWrap> element = std::make_unique<CQZValueFloat>(x);
    (void)sorted.Add(element);
  }
  ASSERT_EQ(sorted.GetSize(), 4) << "one NaN";
  EXPECT_EQ(sorted.GetValue(0)->GetText(), "1");
  EXPECT_EQ(sorted.GetValue(1)->GetText(), "2");
  EXPECT_FALSE(IsNotANumber(*sorted.GetValue(2))) << "an infinite double is a number";
  EXPECT_TRUE(IsNotANumber(*sorted.GetValue(3)));
  // 1.5 lies between two stored numbers and must not be found, while a NaN is found because one is
  // stored. The raw search and the search by value have to agree on each.
  for (const auto& [x, contained] : std::vector<std::pair<double, bool>>{{1.0, true}, {1.5, false}, {nan, true}}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(sorted.ContainsDouble(x), contained);
    EXPECT_EQ(sorted.Contains(CQZValueFloat(x)), contained);
  }
  CSortQZValueArray numbers;
  // The counterpart without a NaN: if comparing with NaN came out as equal, the single 1.0 would
  // be reported as a match.
  numbers.Append(std::make_unique<CQZValueFloat>(1.0));
  EXPECT_FALSE(numbers.ContainsDouble(nan));
  EXPECT_FALSE(numbers.Contains(CQZValueFloat(nan)));
  // Even 1e308, close to the largest double, stays below a NaN. The three checks cover both
  // directions and equality, which a consistent sort order needs.
  EXPECT_EQ(CompareValueWithDouble(CQZValueFloat(1e308), nan), -1);
  EXPECT_EQ(CompareValueWithDouble(CQZValueFloat(nan), 1e308), 1);
  EXPECT_EQ(CompareValueWithDouble(CQZValueFloat(nan), nan), 0);
}

// Values copied from fetched fields of the analysed data.
class FetchedValues : public testing::TestWithParam<test::TestDriver> {
protected:
  // Runs before each test for the driver given as parameter, and leaves m_database connected to
  // the analysed data.
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_data = std::make_unique<test::AnalysedData>(GetParam());
    if (!m_data->IsAvailable()) {
      // Missing SQLite data is a failure, since that driver is expected everywhere. Missing
      // PostgreSQL data only skips the test, unless the run demands it. Both macros return from
      // SetUp, so no connection is tried afterwards.
      if (GetParam() == test::TestDriver::SQLite || test::IsPostgresRequired())
        FAIL() << m_data->Problem();
      GTEST_SKIP() << m_data->Problem();
    }
    ASSERT_TRUE(m_data->Connect(m_database));
  }

  // The fields of the first row of the query, each read into a new value
  // of the kind.
  std::vector<std::string> Read(const std::string& sql, const std::vector<int32_t>& kinds) {
    // Fields and kinds are matched by position, so the query must select at least as many columns
    // as there are kinds. If the query cannot be opened, the result is empty and the caller's
    // comparison fails as well.
    std::vector<std::string> texts;
    DBRecordset* recordset = m_database.GetRecordset(true);
    OdbcError error;
    EXPECT_TRUE(recordset != nullptr && recordset->Open(sql, error)) << sql << ": " << error.message;
    if (recordset == nullptr || !recordset->IsOpen())
      return texts;
    for (size_t i = 0; i < kinds.size(); ++i) {
      DBVariant field;
      EXPECT_TRUE(recordset->GetFieldValue(static_cast<int>(i), field, error)) << error.message;
      // The kind decides how the fetched field is read, so one column can be tried as several
      // kinds.
      std::unique_ptr<CQZValue> value = NewValueFromVariant(FindMetabaseValueSubType(kinds[i]), field);
      texts.push_back(value->GetText());
    }
    // The recordset comes from the database object, so it is closed here and not deleted, and the
    // next call can open its own query.
    recordset->Close();
    return texts;
  }

  ValueCodeLists m_lists;
  std::unique_ptr<test::AnalysedData> m_data;
  // Declared after m_data and therefore destroyed before it, so the connection goes away before
  // the data it points to.
  CDBDataMiningDatabase m_database;
};

TEST_P(FetchedValues, TakeEachKindsFieldAndReadDateTimesAsSortableTexts) {
  ASSERT_TRUE(m_data != nullptr && m_data->IsAvailable());
  // The columns granted and amount are listed twice in order to read the same field once as each
  // of two kinds.
  const std::string columns = "SELECT amount, rate, district, granted, granted, amount FROM loans WHERE loanid = ";
  // A date without a time gives the eight digits 20220305 as a String, year first, so that texts
  // sort by date.
  EXPECT_EQ(Read(columns + "4", {Integer, Float, String, String, DateTime, Float}),
            (std::vector<std::string>{"500", "0.075", "Plzeň", "20220305", "5.3.2022 00:00:00", "500"}));
  // With a time of day the text grows to fourteen digits. As a DateTime, 18:30 on 31 December
  // rounds up to 1 January 2022. The missing amount becomes NULL as Integer and as Float.
  EXPECT_EQ(Read(columns + "2", {Integer, Float, String, String, DateTime, Float}),
            (std::vector<std::string>{"? - NULL", "0.1", "PRAHA", "20211231183000", "1.1.2022 00:00:00", "? - NULL"}));
  EXPECT_EQ(Read("SELECT district, paid FROM loans WHERE loanid = 5", {String, Boolean}),
            (std::vector<std::string>{"? - NULL", "no"}));
  EXPECT_EQ(Read("SELECT paid FROM loans WHERE loanid = 1", {Boolean}), std::vector<std::string>{"yes"});
  // The connection gives a time of day a date; the time comes last.
  const std::vector<std::string> time = Read("SELECT starts FROM oddcols WHERE id = 1", {String});
  // Must be fatal, because the next line reads the first element.
  ASSERT_EQ(time.size(), 1u);
  // Only the end is compared, because the date put in front of the time belongs to the connection
  // and not to the stored value.
  EXPECT_TRUE(time[0].ends_with("083000")) << time[0];
}

// Runs the fetch test once per driver, which is also where SetUp gets its parameter.
ZELKOR_ON_BOTH_DRIVERS(FetchedValues);

} // namespace
} // namespace zelkor
