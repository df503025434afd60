// Reading a column's data: distinct values with their rows as the database
// groups them, within the list limits, and the per-row walk that hands each
// row's value to an attribute, shifted by its ItemShift and stoppable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../AnalysedColumns.h"
#include "../RecordingAttribute.h"
#include "core/arrays/CExtObArray.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/StatementFault.h"
#include "model/CQZValidator.h"
#include "model/description/CQZDataColumnSQLBase.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// An attribute of the events' kinds, its matrix ordered by `order`.
test::RecordingAttribute KindsAttribute(int32_t itemShift, std::string order = "events.eventid") {
  // The last field is the ORDER BY key of the attribute's matrix. An empty one stands for a matrix
  // without key columns, which a test below relies on.
  return test::RecordingAttribute({"kinds", ValueSubType::String, test::kEventRows, "events", std::move(order)},
                                  itemShift);
}

class ColumnReads : public test::AnalysedColumnsTest {
protected:
  CQZDataColumnSQLBase* SqlColumn(const CQZDataTable& matrix, const std::string& name) {
    // The cast is not checked at run time, so the name must belong to a column that really derives
    // from the SQL base class.
    return static_cast<CQZDataColumnSQLBase*>(Column(matrix, name));
  }
  // (text, rows) of every entry.
  static std::vector<std::pair<std::string, uint32_t>> Entries(const CSortQZValueArray& values,
                                                               const std::vector<uint32_t>& counts) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    // Counts run parallel to values, entry i of one belonging to entry i of the other, so counts
    // must be at least as long as the value list.
    for (int32_t i = 0; i < values.GetSize(); ++i)
      entries.emplace_back(values.GetValue(i)->GetText(), counts[static_cast<size_t>(i)]);
    return entries;
  }
};

TEST_P(ColumnReads, ValueCountsMergeGroupsThatCompareEqual) {
  ASSERT_TRUE(Ready());
  AddEvents();
  LoadWithCatalog();
  const CQZDataTable* loans = Initialised("loans");
  const CQZDataTable* events = Initialised("events");
  ASSERT_TRUE(loans != nullptr && events != nullptr);
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  // Starts as the opposite of the expected answer, so the check below also proves that the call
  // writes it.
  bool tooMany = true;
  bool interrupted = false;
  // The list is unlimited here, so the maximum of 0 has no effect.
  ASSERT_TRUE(SqlColumn(*loans, "district")->ReadValueCounts(values, counts, false, 0, tooMany, interrupted));
  EXPECT_FALSE(tooMany);
  EXPECT_FALSE(interrupted);
  const auto entries = Entries(values, counts);
  ASSERT_EQ(entries.size(), 6u);
  // NULL is an entry of its own with its own row count, and it sorts before the texts.
  EXPECT_EQ(entries[0], (std::pair<std::string, uint32_t>("? - NULL", 1)));
  uint32_t total = 0;
  for (const auto& [text, rows] : entries) {
    total += rows;
    // Either spelling may stand for the merged entry, so both are accepted; what matters is that
    // the two rows are counted together. The total of 7 then shows that merging lost no row and
    // counted none twice.
    if (text == "Praha" || text == "PRAHA") {
      EXPECT_EQ(rows, 2u) << "'Praha' and 'PRAHA' are one value";
    }
  }
  EXPECT_EQ(total, 7u);

  // A date part counts its parts, not the date-times it is read from.
  ASSERT_TRUE(SqlColumn(*events, "happened.Year")->ReadValueCounts(values, counts, false, 0, tooMany, interrupted));
  // The arrays still held six districts when they were handed in again. Three entries rather than
  // nine show that a read replaces earlier contents, and 1 + 2 + 5 accounts for all eight events.
  EXPECT_EQ(Entries(values, counts),
            (std::vector<std::pair<std::string, uint32_t>>{{"? - NULL", 1}, {"2021", 2}, {"2022", 5}}));
}

TEST_P(ColumnReads, LimitedValueCountsStopAtTheirMaximum) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* many = Initialised("manyrows");
  ASSERT_NE(many, nullptr);
  // A limited list reads no group past its limit: the groups are counted
  // by the database (one row), then at most `entries` groups are fetched.
  const struct {
    const char* column;
    bool limited;
    int32_t maximum;
    int32_t entries;
    bool tooMany;
  } kCases[] = {
      {"id", true, 1000, 1000, true}, {"id", false, 1000, 3000, false}, {"id", true, 10, 10, true},
      {"grp", true, 5, 5, true},      {"grp", true, 7, 7, true},        {"grp", true, 100, 7, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.limited << " " << c.maximum);
    CSortQZValueArray values;
    std::vector<uint32_t> counts;
    bool tooMany = !c.tooMany;
    bool interrupted = false;
    // The fault is set for its row counter; the read itself has to succeed, as the next check
    // demands.
    Data().SetStatementFault(StatementKind::Select, 1000);
    ASSERT_TRUE(
        SqlColumn(*many, c.column)->ReadValueCounts(values, counts, c.limited, c.maximum, tooMany, interrupted));
    EXPECT_EQ(values.GetSize(), c.entries);
    EXPECT_EQ(counts.size(), static_cast<size_t>(c.entries));
    EXPECT_EQ(tooMany, c.tooMany);
    // With "id" limited to 1000 this makes 1001 rows: one holding the number of groups and 1000
    // groups, never the 3000 that exist. Fetching all groups and cutting the list afterwards would
    // fail here.
    EXPECT_EQ(Data().GetStatementFault()->RowsFetched(), 1 + c.entries);
    Data().ClearStatementFault();
  }
}

TEST_P(ColumnReads, TheWalkHandsEachAttributeRowItsShiftedTableRowAndStopsOnCancel) {
  ASSERT_TRUE(Ready());
  AddEvents();
  LoadWithCatalog();
  const CQZDataTable* events = Initialised("events");
  ASSERT_NE(events, nullptr);
  CQZDataColumnSQLBase* kind = SqlColumn(*events, "kind");
  // The kinds in eventid order, which is the order the attribute's matrix asks for.
  const std::vector<std::string> kinds = {"a", "b", "a", "c", "b", "a", "a", "c"};
  // Attribute row i takes table row i + shift. With a shift of 1, row 0 gets "b" and row 6 gets
  // the last "c"; nothing is left for row 7, so seven rows are recorded instead of eight.
  for (int32_t shift : {0, 1}) {
    SCOPED_TRACE(shift);
    test::RecordingAttribute attribute = KindsAttribute(shift);
    // A null dialog is allowed: the walk then runs to its end without a Cancel to look for.
    ASSERT_TRUE(kind->ReadIntoAttribute(attribute, -1, nullptr));
    ASSERT_EQ(attribute.rows.size(), kinds.size() - shift) << "the last attribute row takes none";
    for (size_t i = 0; i < attribute.rows.size(); ++i) {
      EXPECT_EQ(attribute.rows[i].first, static_cast<int32_t>(i));
      EXPECT_EQ(attribute.rows[i].second, kinds[i + shift]);
    }
    EXPECT_TRUE(attribute.errors.empty());
  }

  // Cancel pressed while the first row is handed over: the walk stops
  // after it.
  uint32_t now = 0;
  GenerationProgressHooks hooks;
  // Each look at the clock moves it by a second, so the test needs no real waiting. The counter is
  // captured by reference and therefore declared before the hooks and the progress, which are
  // destroyed before it.
  hooks.tickCount = [&now] { return now += 1000; };
  hooks.dialog.printLine = [](std::string_view) {};
  hooks.dialog.takeInterrupt = [] { return true; };
  hooks.dialog.catchSignals = false;
  GenerationProgress progress(hooks);
  CGenerovaniInfoDlgObal level(progress, "Reading", test::kEventRows);
  test::RecordingAttribute attribute = KindsAttribute(0);
  // A cancelled walk answers false, unlike ReadAllValues, which answers true and tells of the stop
  // through its interrupted flag. The row already handed over stays with the attribute.
  EXPECT_FALSE(kind->ReadIntoAttribute(attribute, -1, level.GetDialog()));
  EXPECT_EQ(attribute.rows.size(), 1u);
}

TEST_P(ColumnReads, TheWalkOverAMatrixWithoutKeyColumnsHasNoOrderBy) {
  ASSERT_TRUE(Ready());
  AddEvents();
  LoadWithCatalog();
  const CQZDataTable* events = Initialised("events");
  ASSERT_NE(events, nullptr);
  // The empty order must leave out the whole ORDER BY clause; the keywords with no column after
  // them would be an SQL syntax error.
  test::RecordingAttribute attribute = KindsAttribute(0, "");
  ASSERT_TRUE(SqlColumn(*events, "kind")->ReadIntoAttribute(attribute, -1, nullptr));
  EXPECT_TRUE(attribute.errors.empty());
  // Without a key the rows come in the engine's order: every row once.
  std::vector<std::string> kinds;
  for (const auto& [row, text] : attribute.rows)
    kinds.push_back(text);
  // Sorting makes the comparison independent of the order in which the engine returned the rows,
  // while a lost or doubled row would still show in the letters.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"a", "a", "a", "a", "b", "b", "c", "c"}));
}

TEST_P(ColumnReads, AllValuesComeInKeyOrderWithinTheirMaximum) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* many = InitialisedWithKey("manyrows", "id");
  ASSERT_NE(many, nullptr);
  // 3000 rows against a maximum of 3000 count as too many, although every value was read; 5000
  // does not. Callers therefore cannot take the flag as proof that values are missing.
  const struct {
    bool limited;
    int32_t maximum;
    int32_t values;
    bool tooMany;
  } kCases[] = {
      {true, 1000, 1000, true},
      {false, 1000, 3000, false},
      {true, 5000, 3000, false},
      {true, 3000, 3000, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.limited << " " << c.maximum);
    Owning<CExtObArray<CQZValue>> values;
    bool tooMany = !c.tooMany;
    bool interrupted = false;
    ASSERT_TRUE(SqlColumn(*many, "id")->ReadAllValues(values, c.limited, c.maximum, tooMany, interrupted));
    ASSERT_EQ(values.GetSize(), c.values);
    EXPECT_EQ(tooMany, c.tooMany);
    EXPECT_FALSE(interrupted);
    // The ids run from 1 without gaps, so in key order entry i holds i + 1. A step of 499 samples
    // the list from its first entry to near its end, enough to notice a wrong order or a skipped
    // stretch.
    for (int32_t i = 0; i < values.GetSize(); i += 499)
      EXPECT_EQ(values[i]->GetDouble(), i + 1);
  }
}

TEST_P(ColumnReads, ValueListsStopAtTheirMaximumUnlessAHistogramIsCounted) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* many = InitialisedWithKey("manyrows", "id");
  ASSERT_NE(many, nullptr);
  // For "id" limited to 1000, the read ends after 1000 rows without a histogram but goes through
  // all 3000 with one, while the list stays at 1000. For "grp" limited to 7, the first seven rows
  // carry the remainders 1 to 6 and 0, so the seventh row fills the list and ends the read.
  const struct {
    const char* column;
    bool limited;
    int32_t maximum;
    bool histogram;
    int32_t entries;
    bool tooMany;
    size_t rows;
  } kCases[] = {
      {"id", true, 1000, false, 1000, true, 1000},   {"id", true, 1000, true, 1000, true, 3000},
      {"id", false, 1000, false, 3000, false, 3000}, {"grp", true, 100, true, 7, false, 3000},
      {"grp", true, 7, false, 7, true, 7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.limited << " " << c.maximum << " " << c.histogram);
    CSortQZValueArray values;
    std::vector<uint32_t> counts;
    std::vector<double> rowValues;
    std::vector<int32_t> histogram;
    bool tooMany = !c.tooMany;
    bool interrupted = false;
    ASSERT_TRUE(SqlColumn(*many, c.column)
                    ->ReadValueLists(true, values, counts, c.limited, c.maximum, tooMany, true, rowValues, c.histogram,
                                     histogram, 100, interrupted));
    EXPECT_EQ(values.GetSize(), c.entries);
    EXPECT_EQ(counts.size(), static_cast<size_t>(c.entries));
    EXPECT_EQ(tooMany, c.tooMany);
    ASSERT_EQ(rowValues.size(), c.rows) << "per-row numbers are cut to the rows read";
    const bool isId = std::string(c.column) == "id";
    // For a number column the per-row value is the number itself, not a position in the list. That
    // is why it stays right for rows read after the list stopped growing. In grp it is the id's
    // remainder by 7, so row index 6 holds 0.
    for (size_t i = 0; i < rowValues.size(); i += 97)
      EXPECT_EQ(rowValues[i], isId ? static_cast<double>(i + 1) : static_cast<double>((i + 1) % 7));
    // Without a histogram wanted the array stays empty, even though 100 buckets were passed.
    if (!c.histogram) {
      EXPECT_TRUE(histogram.empty());
      continue;
    }
    ASSERT_EQ(histogram.size(), 100u);
    int64_t counted = 0;
    for (int32_t bucket : histogram)
      counted += bucket;
    EXPECT_EQ(counted, 3000) << "every row falls in a bucket";
    EXPECT_GT(histogram.front(), 0);
    EXPECT_GT(histogram.back(), 0) << "the maximum falls in the last bucket";
  }
}

// For texts the per-row number is the position of the row's entry in the sorted list. Later
// inserts move entries: Praha is met first, but o'brien and plzeň sort before it and push it back.
// The numbers given to earlier rows must follow such moves, or they would name another district in
// the end.
TEST_P(ColumnReads, TextRowsNameTheirEntryAfterSortedInserts) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(loans, nullptr);
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  std::vector<double> rowValues;
  std::vector<int32_t> histogram;
  bool tooMany = true;
  bool interrupted = false;
  ASSERT_TRUE(SqlColumn(*loans, "district")
                  ->ReadValueLists(true, values, counts, false, 0, tooMany, true, rowValues, false, histogram, 100,
                                   interrupted));
  EXPECT_FALSE(tooMany);
  ASSERT_EQ(values.GetSize(), 6);
  // Each row's district in key order; 'Praha' and 'PRAHA' share one entry.
  const char* kDistricts[] = {"praha", "praha", "o'brien", "plzeň", nullptr, "brno", "ústí nad labem"};
  ASSERT_EQ(rowValues.size(), std::size(kDistricts));
  for (size_t i = 0; i < rowValues.size(); ++i) {
    SCOPED_TRACE(i);
    // Positions are stored as doubles because the same array holds plain numbers for number
    // columns. The range is checked before the entry is fetched.
    const int32_t index = static_cast<int32_t>(rowValues[i]);
    ASSERT_TRUE(index >= 0 && index < values.GetSize());
    const CQZValue& entry = *values.GetValue(index);
    // A NULL row points to the NULL entry like any other row; it has no special number.
    if (kDistricts[i] == nullptr) {
      EXPECT_TRUE(entry.IsNull());
      continue;
    }
    std::string text = entry.GetText();
    // Lowering the letters makes the comparison independent of which spelling, Praha or PRAHA, the
    // shared entry kept. The cast to unsigned char is needed because tolower is undefined for
    // negative values, which the bytes of accented letters may be.
    for (char& ch : text)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Lowering single bytes does not reach the accented capital at the start of this name, so only
    // its last nine characters, "nad labem", are compared.
    if (i == 6)
      EXPECT_EQ(text.substr(text.size() - 9), "nad labem");
    else
      EXPECT_EQ(text, kDistricts[i]);
  }
}

TEST_P(ColumnReads, ValuesLoadOnceAndAreReleased) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(loans, nullptr);
  CQZDataColumn* amount = Column(*loans, "amount");
  CQZDataColumn* district = Column(*loans, "district");
  // Set to true beforehand, so the check after the load proves that the flag is reset when nothing
  // was cancelled.
  bool interrupted = true;
  ASSERT_TRUE(amount->EnsureValuesLoaded(interrupted));
  EXPECT_FALSE(interrupted);
  EXPECT_TRUE(amount->ValuesLoaded());
  EXPECT_FALSE(amount->TooManyDistinctValues());
  EXPECT_EQ(amount->DistinctValues().GetSize(), 7);
  // The 0 in the second place only keeps the positions aligned with the rows. That row is NULL and
  // is skipped in the loop, because its stored NaN equals nothing, not even itself, and needs
  // isnan.
  const std::vector<double> kAmounts = {1000, 0, 2500, 500, 100000, -300, 700};
  ASSERT_EQ(amount->RowValues().size(), kAmounts.size());
  for (size_t i = 0; i < kAmounts.size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(amount->RowValues()[i], kAmounts[i]) << i;
    }
  }
  EXPECT_TRUE(std::isnan(amount->RowValues()[1])) << "a NULL amount is the undefined number";
  ASSERT_EQ(amount->Histogram().size(), 100u);
  int32_t counted = 0;
  for (int32_t bucket : amount->Histogram())
    counted += bucket;
  EXPECT_EQ(counted, 6) << "the NULL amount falls in no bucket";
  // The amounts span -300 to 100000, and the next largest is 2500, far below the top bucket, so
  // the last one holds exactly one row.
  EXPECT_EQ(amount->Histogram().back(), 1) << "100000 is the maximum";

  ASSERT_TRUE(district->LoadValues(interrupted));
  EXPECT_TRUE(district->Histogram().empty()) << "texts get no histogram";
  EXPECT_EQ(district->RowValues().size(), 7u);

  // Releasing must empty the list, the per-row numbers and the histogram along with the loaded
  // flag. Anything kept would look like data of a column that says it has none.
  amount->ReleaseValues();
  EXPECT_FALSE(amount->ValuesLoaded());
  EXPECT_EQ(amount->DistinctValues().GetSize(), 0);
  EXPECT_TRUE(amount->RowValues().empty());
  EXPECT_TRUE(amount->Histogram().empty());
  // Loading the statistics again drops what was loaded.
  ASSERT_TRUE(district->LoadStatInfo());
  EXPECT_FALSE(district->ValuesLoaded());
  EXPECT_EQ(district->DistinctValues().GetSize(), 0);
}

TEST_P(ColumnReads, ExportOffersTheFirstDistinctValuesOfNominalColumnsOnly) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* loans = Initialised("loans");
  ASSERT_NE(loans, nullptr);
  CQZDataColumn* district = Column(*loans, "district");
  CQZDataColumn* amount = Column(*loans, "amount");
  // An unlimited read made before the export serves as the reference: every offered value must be
  // found in it, with no more rows than it counted.
  CSortQZValueArray all;
  std::vector<uint32_t> allCounts;
  bool tooMany = false;
  bool interrupted = false;
  ASSERT_TRUE(district->ReadValueCounts(all, allCounts, false, 0, tooMany, interrupted));
  ASSERT_EQ(all.GetSize(), 6);

  // PrepareExport takes its limit from these shared options, so it has to be set before the call.
  // Of the six districts three are then offered.
  LoadOptions::Current().DistinctValuesMax = 3;
  ASSERT_TRUE(district->PrepareExport());
  ASSERT_TRUE(amount->PrepareExport());
  EXPECT_EQ(district->GetTagArrayCount(nullptr, "DistinctValue"), 3);
  EXPECT_EQ(amount->GetTagArrayCount(nullptr, "DistinctValue"), 0) << "a cardinal column offers none";
  ASSERT_NE(district->ExportAttributes(), nullptr);
  // Which three groups come first is the database's order (NULL first or
  // last, 'PRAHA' a group of its own where the database tells cases apart);
  // each offered value holds rows of the column.
  std::string text;
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::string value;
    std::string frequency;
    ASSERT_TRUE(district->GetTagValue(value, "DistinctValue.Value#" + std::to_string(i)));
    // The tag is written in lower case here and in mixed case above; both must be answered. The
    // number after '#' counts from 0.
    ASSERT_TRUE(district->GetTagValue(frequency, "distinctvalue.frequency#" + std::to_string(i)));
    EXPECT_EQ(value, district->ExportValues().GetValue(i)->GetText());
    int32_t inAll = 0;
    // FindInsertPos answers true only if an equal entry exists and then gives its position, which
    // also indexes the counts.
    ASSERT_TRUE(all.FindInsertPos(district->ExportValues().GetValue(i), inAll)) << value;
    EXPECT_GE(std::stoul(frequency), 1u);
    // At most, not equal: where the database groups by exact case, Praha and PRAHA are offered
    // with one row each, while the merged reference entry counts two.
    EXPECT_LE(std::stoul(frequency), allCounts[static_cast<size_t>(inAll)]);
  }
  ASSERT_TRUE(district->GetTagValue(text, "DistinctValue.Value"));
  EXPECT_EQ(text, district->ExportValues().GetValue(0)->GetText()) << "no '#' is the first item";
  // An unknown parameter answers false but still fills the text, with a message naming the whole
  // tag including its '#1'. Callers must look at the return value, since a filled text is no sign
  // of success.
  const struct {
    CQZDataColumn* column;
    const char* tag;
    bool answered;
    std::string text;
  } kTags[] = {
      {district, "DistinctValue.Rows#1", false, "Unknown param name - DistinctValue.Rows#1"},
      {district, "Cardinality", true, "Nominal"},
      {amount, "Cardinality", true, "Cardinal"},
      {district, "DistinctValuesMax", true, "3"},
      {district, "PrimaryKey", true, "No"},
      {district, "PrimaryKeyPosition", true, "-1"},
      {district, "DerivedColumn", true, "No"},
      {district, "MCColumn", true, "No"},
  };
  for (const auto& c : kTags) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(c.column->GetTagValue(text, c.tag), c.answered);
    EXPECT_EQ(text, c.text);
  }
  // The loop name decides the answer: a column offers its distinct values as a loop but has no
  // "Categories".
  TagArray* loop = nullptr;
  EXPECT_TRUE(district->GetTagArray(loop, "DistinctValue"));
  EXPECT_FALSE(district->GetTagArray(loop, "Categories"));

  // After the release the values, the attributes and the loop count are gone together, so a
  // template run later finds nothing left over from this export.
  ASSERT_TRUE(district->ReleaseExport());
  EXPECT_EQ(district->ExportValues().GetSize(), 0);
  EXPECT_EQ(district->ExportAttributes(), nullptr);
  EXPECT_EQ(district->GetTagArrayCount(nullptr, "DistinctValue"), 0);
  ASSERT_TRUE(amount->ReleaseExport());
}

TEST_P(ColumnReads, KindsAnswerWhatTheyAreAndAMissingColumnIsReported) {
  ASSERT_TRUE(Ready());
  AddEvents();
  LoadWithCatalog();
  const CQZDataTable* events = Initialised("events");
  ASSERT_NE(events, nullptr);
  CQZDataColumn* field = Column(*events, "happened");
  CQZDataColumn* part = Column(*events, "happened.Month");
  ASSERT_TRUE(field != nullptr && part != nullptr);
  for (const CQZDataColumn* column : {field, part}) {
    SCOPED_TRACE(column->GetName());
    // Comparing with `part` gives the expected answer for both columns: false for the plain field,
    // true for its month.
    EXPECT_EQ(column->IsDatePart(), column == part);
    EXPECT_EQ(column->IsDerived(), column == part);
    EXPECT_FALSE(column->IsVyraz() || column->IsQuery() || column->IsMCField() || column->IsHypoteza() ||
                 column->IsPCA() || column->IsGeo());
    EXPECT_EQ(column->Clone(), nullptr) << "fields and date parts are not copied";
    // The date part names the field it is read from, without ".Month", so both columns give the
    // same text.
    EXPECT_EQ(column->GetDefinitionText(), "events.happened");
  }
  std::string text;
  EXPECT_TRUE(part->GetTagValue(text, "DerivedColumn"));
  EXPECT_EQ(text, "Yes");

  CQZValidator validator;
  validator.SetSilent(true);
  EXPECT_TRUE(field->CheckExists(validator));
  // Clearing the ready flag is enough to make the column count as missing; the table itself is
  // unchanged. The single item checked below also shows that the successful check before it
  // reported nothing.
  field->SetReady(false);
  EXPECT_FALSE(field->CheckExists(validator));
  ASSERT_EQ(validator.Items().size(), 1u);
  EXPECT_EQ(validator.Items()[0].text, "Database column 'happened' not found in the database table 'events'.");
}

TEST_P(ColumnReads, WithoutALengthFunctionTextLengthsStayUnknownAndTheColumnReady) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* loans = Initialised("loans");
  ASSERT_NE(loans, nullptr);
  CQZDataColumn* district = Column(*loans, "district");
  // From here on the database names the placeholder as its length function. This follows the
  // initialisation, so only the LoadStatInfo call below meets it.
  Data().OverrideLengthFunction(kNoLengthFunction);
  // Any statement measuring with the placeholder would be refused here.
  Data().SetStatementFault(std::string(kNoLengthFunction) + "(");
  std::string logged;
  {
    // The watch sits in its own block around the one call, so its text holds just what
    // LoadStatInfo logged.
    test::ErrorLogWatch watch;
    EXPECT_TRUE(district->LoadStatInfo());
    logged = watch.NewText();
  }
  EXPECT_FALSE(Data().GetStatementFault()->HasFired()) << Data().GetStatementFault()->RefusedStatement();
  EXPECT_EQ(Data().GetStatementFault()->SeenOfKind(StatementKind::Select), 0) << "no statement measures the texts";
  Data().ClearStatementFault();
  // One line break means one log line: the missing function is reported once for the column, not
  // once for each of minimum, maximum and average.
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
  EXPECT_NE(logged.find("district"), std::string::npos);
  const CDBDataColumn& row = *district->GetColumnRecord();
  // -1 marks a length as unknown. No text can have that length, so it cannot be mistaken for a
  // measured one, as 0 could be for empty texts.
  EXPECT_EQ(row.GetValueMin(), -1);
  EXPECT_EQ(row.GetValueMax(), -1);
  EXPECT_EQ(row.GetValueAvg(), -1);
  EXPECT_TRUE(district->Ready());
}

// The process's own progress with a clock that moves a second per look and
// Cancel pressed at the `cancelAt`-th look at the dialog (0: never).
void SetProgressHooks(int32_t cancelAt) {
  // The hooks stay in the process's progress after this function has returned, so the counters
  // live in shared pointers owned by the lambdas; references to locals would dangle.
  auto now = std::make_shared<uint32_t>(0);
  auto looks = std::make_shared<int32_t>(0);
  GenerationProgressHooks hooks;
  hooks.tickCount = [now] { return *now += 1000; };
  hooks.dialog.printLine = [](std::string_view) {};
  // The look is counted before the comparison, so the first one is number 1 and a cancelAt of 0 is
  // not met. Equality rather than "at least" makes Cancel come once instead of at each look from
  // then on.
  hooks.dialog.takeInterrupt = [looks, cancelAt] { return ++*looks == cancelAt; };
  hooks.dialog.catchSignals = false;
  ProcessContext::Current()->Progress().SetHooks(hooks);
}

TEST_P(ColumnReads, CancelStopsAReadAndLeavesNoValuesLoaded) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* many = InitialisedWithKey("manyrows", "id");
  ASSERT_NE(many, nullptr);
  CQZDataColumn* id = Column(*many, "id");
  // Late enough for some rows to be read and early enough to stop well before the last, which the
  // two size checks below depend on.
  SetProgressHooks(50);
  CGenerovaniInfoDlgObal level(ProcessContext::Current()->Progress(), "Reading", 1);

  Owning<CExtObArray<CQZValue>> all;
  bool tooMany = true;
  bool interrupted = false;
  // The values read before the stop stay in the array, so a caller must look at the interrupted
  // flag to know that the list is partial.
  EXPECT_TRUE(id->ReadAllValues(all, false, 0, tooMany, interrupted)) << "a stopped read of all values is no failure";
  EXPECT_TRUE(interrupted);
  EXPECT_FALSE(tooMany);
  EXPECT_GT(all.GetSize(), 0);
  EXPECT_LT(all.GetSize(), test::kManyRows);

  // The hooks are set anew because the first counter has already passed 50 and would not press
  // Cancel again.
  SetProgressHooks(50);
  CGenerovaniInfoDlgObal again(ProcessContext::Current()->Progress(), "Loading", 1);
  interrupted = false;
  // Unlike the read above, a stopped load answers false and throws away its partial results: list,
  // counts, per-row numbers and histogram are all empty, so no later code can take a part for the
  // whole.
  EXPECT_FALSE(id->LoadValues(interrupted));
  EXPECT_TRUE(interrupted);
  EXPECT_FALSE(id->ValuesLoaded());
  EXPECT_EQ(id->DistinctValues().GetSize(), 0);
  EXPECT_TRUE(id->DistinctCounts().empty());
  EXPECT_TRUE(id->RowValues().empty());
  EXPECT_TRUE(id->Histogram().empty());
}

// 30000 rows of distinct texts and numbers: more than a per-row value list
// keeps, and enough rows for the wait dialog.
class ManyDistinctReads : public ColumnReads {
protected:
  // The INSERT below repeats this number as a literal, so the two must be changed together.
  static constexpr int32_t kRows = 30000;
  CQZDataTable* Loaded() {
    // EXPECT is used because the ASSERT macros need a function returning void. The table is made
    // before the catalogue is loaded, since the initialisation by name comes after that.
    EXPECT_TRUE(m_data->Execute("CREATE TABLE manytexts (id INTEGER PRIMARY KEY, label VARCHAR(20))"));
    // The recursive query counts from 1 to 30000, and each number also goes into its label, so
    // both columns are distinct in every row.
    EXPECT_TRUE(m_data->Execute("INSERT INTO manytexts (id, label) WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL "
                                "SELECT n + 1 FROM seq WHERE n < 30000) SELECT n, 'label' || n FROM seq"));
    LoadWithCatalog();
    return InitialisedWithKey("manytexts", "id");
  }
};

TEST_P(ManyDistinctReads, LoadedValuesStopAtTwentyThousandDistinctEntries) {
  ASSERT_TRUE(Ready());
  CQZDataTable* texts = Loaded();
  ASSERT_NE(texts, nullptr);
  // Never presses Cancel; the hooks are here for the quiet output and the artificial clock.
  SetProgressHooks(0);
  // Both columns reach 20000 entries, but only the number column has a histogram to finish. The
  // label row that fills the list gets no number of its own, which leaves 19999, while the ids go
  // on to row 30000.
  const struct {
    const char* column;
    int32_t entries;
    size_t rows;
    bool reported;
  } kCases[] = {
      // A text list at its limit is given up: reported, emptied, the rows
      // read so far name no entry.
      {"label", 0, 19999, true},
      // A number column keeps counting its histogram over every row; its
      // list no longer grows.
      {"id", 20000, 30000, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    CQZDataColumn* column = Column(*texts, c.column);
    ASSERT_NE(column, nullptr);
    bool interrupted = true;
    std::string logged;
    {
      test::ErrorLogWatch watch;
      ASSERT_TRUE(column->LoadValues(interrupted));
      logged = watch.NewText();
    }
    EXPECT_FALSE(interrupted);
    // Giving up the list is still a finished load: the column counts as loaded, and the flag for
    // too many values explains the empty list.
    EXPECT_TRUE(column->ValuesLoaded());
    EXPECT_TRUE(column->TooManyDistinctValues());
    EXPECT_EQ(column->DistinctValues().GetSize(), c.entries);
    EXPECT_EQ(column->DistinctCounts().size(), static_cast<size_t>(c.entries));
    ASSERT_EQ(column->RowValues().size(), c.rows);
    EXPECT_EQ(logged.find("Too many distinct values in '" + std::string(c.column) + "'") != std::string::npos,
              c.reported)
        << logged;
    if (c.reported) {
      // The entries are gone, so positions stored earlier would point into an empty list; each is
      // replaced by -1.
      EXPECT_TRUE(
          std::all_of(column->RowValues().begin(), column->RowValues().end(), [](double v) { return v == -1; }));
      continue;
    }
    // The last row holds the number 30000 though the list ended at 20000 entries, because a number
    // column stores values and not positions.
    EXPECT_EQ(column->RowValues().back(), kRows);
    int64_t counted = 0;
    for (int32_t bucket : column->Histogram())
      counted += bucket;
    EXPECT_EQ(counted, kRows);
  }
}

TEST_P(ManyDistinctReads, CancelOfTheWaitDialogStopsTheLoad) {
  ASSERT_TRUE(Ready());
  CQZDataTable* texts = Loaded();
  ASSERT_NE(texts, nullptr);
  // No dialog may be open beforehand. Otherwise the Cancel below could reach the load through an
  // outer dialog, and the test would not show that the load brings up its own.
  ASSERT_EQ(ProcessContext::Current()->Progress().GetSharedDlg(), nullptr);
  SetProgressHooks(100);
  CQZDataColumn* label = Column(*texts, "label");
  bool interrupted = false;
  EXPECT_FALSE(label->LoadValues(interrupted));
  EXPECT_TRUE(interrupted);
  EXPECT_FALSE(label->ValuesLoaded());
  EXPECT_EQ(label->DistinctValues().GetSize(), 0);
  EXPECT_TRUE(label->RowValues().empty());
}

// A TEST_P body runs only for a suite that is instantiated. The derived fixture is a suite of its
// own and does not share the instantiation of ColumnReads, so each needs its line.
ZELKOR_ON_BOTH_DRIVERS(ManyDistinctReads);
ZELKOR_ON_BOTH_DRIVERS(ColumnReads);

} // namespace
} // namespace zelkor
