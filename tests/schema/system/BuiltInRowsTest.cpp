/*
 * Checks the built-in rows of the code lists as plain data, without opening a database. Row counts
 * are compared with a golden file, while row orders, odd texts and odd ords are written out in the
 * tests themselves. The tests either walk BuiltInRowTables() or fetch one list by name through
 * FindBuiltInRows(), and FindRow() and IdsOf() reduce a list to the one row or the IDs to compare.
 * The last test covers the arrays of extra columns, which must run parallel to their lists.
 */
#include "schema/system/BuiltInRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zelkor {
namespace {

// One golden line reduced to what the count test needs. The database name only goes into the trace
// message, since built-in lists are looked up by table name alone.
struct GoldenCount {
  std::string database;
  std::string table;
  size_t rows = 0;
};

// The code lists of the golden file: the tables that must hold exactly their built-in rows.
std::vector<GoldenCount> ReadGoldenCodeLists() {
  // The path is joined from adjacent string literals, so ZELKOR_SCHEMA_TEST_DATA must expand to a
  // literal. A file that cannot be opened yields no lines and an empty result, which the calling
  // test rejects.
  std::ifstream in(ZELKOR_SCHEMA_TEST_DATA "/golden_builtin_rows.tsv");
  std::vector<GoldenCount> lists;
  std::string line;
  std::getline(in, line); // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Splits at tabs: start always points just past the last tab found. A line with three tabs
    // runs the body three times and leaves its fourth field for the push after the loop.
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    // What follows the last tab is a field too, even when empty, so a line without tabs still
    // gives one field.
    fields.push_back(line.substr(start));
    // Lines with another field count or another mark are skipped without a failure. The mark must
    // match in full, so a carriage return left at the end of the line would also drop it.
    if (fields.size() != 4 || fields[3] != "exactly") {
      continue;
    }
    GoldenCount count{fields[0], fields[1]};
    // When no number can be parsed, from_chars leaves rows at its default of 0, and the count
    // comparison then fails for a list that has rows.
    std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), count.rows);
    lists.push_back(count);
  }
  return lists;
}

// Scans linearly because some lists are not ordered by ID. The result points at the built-in row
// itself and not at a copy; it is null for an unknown table as well as for an unknown ID, so
// callers assert before they read it.
const BuiltInListRow* FindRow(std::string_view table, int32_t id) {
  for (const BuiltInListRow& row : FindBuiltInRows(table)) {
    if (row.id == id) {
      return &row;
    }
  }
  return nullptr;
}

// Keeps the order of the rows and any repeated ID, so that comparing two results also compares
// their order.
std::vector<int32_t> IdsOf(std::span<const BuiltInListRow> rows) {
  std::vector<int32_t> ids;
  for (const BuiltInListRow& row : rows) {
    ids.push_back(row.id);
  }
  return ids;
}

TEST(BuiltInRowsTest, EveryCodeListHoldsTheDocumentedNumberOfRows) {
  std::vector<GoldenCount> golden = ReadGoldenCodeLists();
  // Without golden lines the loop below would check nothing and the test would pass.
  ASSERT_FALSE(golden.empty());
  std::set<std::string> goldenTables;
  for (const GoldenCount& list : golden) {
    SCOPED_TRACE(list.database + " " + list.table);
    EXPECT_EQ(FindBuiltInRows(list.table).size(), list.rows);
    goldenTables.insert(list.table);
  }
  // The second pass goes the other way: a built-in list without a golden line fails on the first
  // check, and a table indexed twice fails on the second, because insert() then reports false.
  std::set<std::string> indexedTables;
  for (const BuiltInRowTable& list : BuiltInRowTables()) {
    EXPECT_TRUE(goldenTables.contains(std::string(list.table))) << list.table;
    EXPECT_TRUE(indexedTables.insert(std::string(list.table)).second) << list.table;
  }
  // An unknown name gives an empty span. A golden table without a built-in list therefore shows up
  // above as a size of 0 against its documented count.
  EXPECT_TRUE(FindBuiltInRows("tsNoSuchType").empty());
}

TEST(BuiltInRowsTest, RowsAreCompleteWithUniqueIdsAndKeyNames) {
  for (const BuiltInRowTable& list : BuiltInRowTables()) {
    SCOPED_TRACE(list.table);
    // Both sets start anew for each list: IDs and key names must be unique within one table, while
    // different tables may share them.
    std::set<int32_t> ids;
    std::set<std::string_view> keyNames;
    for (const BuiltInListRow& row : list.rows) {
      SCOPED_TRACE(row.id);
      EXPECT_GT(row.id, 0);
      EXPECT_TRUE(ids.insert(row.id).second);
      // A row left short in its initializer would carry null texts.
      for (const char* text : {row.keyName, row.name, row.shortName, row.notice}) {
        // Has to stop the test, because the next line dereferences the pointer and keyName is
        // later turned into a string_view, which must not be built from null.
        ASSERT_NE(text, nullptr);
        EXPECT_NE(*text, '\0');
      }
      // The set holds string_views, so two rows with equal text collide even when their pointers
      // differ.
      EXPECT_TRUE(keyNames.insert(row.keyName).second);
    }
  }
}

// The load inserts missing rows in write order, which some lists keep apart from ID order;
// every other list is written by ascending ID.
TEST(BuiltInRowsTest, RowsAreInWriteOrder) {
  const std::vector<int32_t> valueTypeOrder{4, 1, 2, 3};
  // Shared by two lists: 28 stands after 4 and 29 after 6, and the other IDs ascend around them.
  const std::vector<int32_t> fourFoldOrder{1,  2,  3,  4,  28, 5,  6,  29, 7,  8,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  const struct {
    std::string_view table;
    std::vector<int32_t> ids;
  } documentedOrders[] = {
      {"tsQuantifierType", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 40, 15, 16, 32, 31, 17, 18, 19,
                            20, 21, 22, 23, 24, 25, 26, 27, 41, 42, 28, 29, 30, 33, 34, 35, 36, 37, 38, 39}},
      {"tsKLQuantifierType", {1, 2, 3, 4, 5, 16, 14, 7, 6, 10, 11, 13, 15, 9, 8, 12, 17, 18, 19}},
      {"tsDKQuantifierType", {1, 4, 5, 6, 7, 16, 14, 8, 11, 12, 13, 15, 9, 10, 3, 2}},
      {"tsDFQuantifierType", fourFoldOrder},
      {"tsAFQuantifierType", fourFoldOrder},
      {"tsFTQuantifierValueType", valueTypeOrder},
      {"tsKLQuantifierValueType", valueTypeOrder},
      {"tsCFQuantifierValueType", valueTypeOrder},
      {"tsDKQuantifierValueType", valueTypeOrder},
      {"tsDFQuantifierValueType", valueTypeOrder},
      {"tsDCQuantifierValueType", valueTypeOrder},
      {"tsAFQuantifierValueType", valueTypeOrder},
  };
  for (const BuiltInRowTable& list : BuiltInRowTables()) {
    SCOPED_TRACE(list.table);
    std::vector<int32_t> ids = IdsOf(list.rows);
    // The projection lets the search compare only the table name of each entry. Reaching the end
    // means the list has no order of its own and falls under the ascending rule.
    auto documented = std::ranges::find(documentedOrders, list.table, [](const auto& order) { return order.table; });
    if (documented != std::end(documentedOrders)) {
      EXPECT_EQ(ids, documented->ids);
    } else {
      // is_sorted would accept equal neighbours; repeated IDs are caught by the uniqueness test
      // above.
      EXPECT_TRUE(std::ranges::is_sorted(ids));
    }
  }
}

// Texts as stored, odd spellings and look-alike rows included.
TEST(BuiltInRowsTest, TextsAreStoredExactly) {
  using Text = const char* BuiltInListRow::*;
  // Pointers to members let each case name the column it checks, which is read below with
  // row->*expected.field.
  const Text key = &BuiltInListRow::keyName;
  const Text name = &BuiltInListRow::name;
  const Text shortName = &BuiltInListRow::shortName;
  const Text notice = &BuiltInListRow::notice;
  // Similar rows are pinned on purpose in pairs: key 12 is "GeometricAverge" in tsCFQuantifierType
  // but "GeometricAverage" in tsDCQuantifierType. Making the spelling uniform in either list fails
  // here.
  const struct {
    std::string_view table;
    int32_t id;
    Text field;
    std::string_view text;
  } cases[] = {
      {"tsTaskSubType", 2, name, "CD-Assoc task for family of quantities by task"},
      {"tsTaskSubType", 7, notice,
       "CF-Dredger task for conditonal frequencies of a single multi-categorical attribute"},
      {"tsCedentType", 11, notice, "Column attribut for KL-table"},
      {"tsCedentType", 15, name, "MI Conditioned be"},
      {"tsCoefficientType", 3, notice,
       "All the consecutive sequencies of categories from minimal up to maximal length"},
      {"tsQuantifierType", 36, notice,
       "Ratio of relative frequency in histogram to relative frequency of succedent in rows "
       "matching antecedent (i.e. \"inverse Lift\")"},
      {"tsQuantifierType", 31, notice,
       "Relative difference in number of objects satisfying S among objects satisfying A to "
       "number objects saysfying S in the whole data matrix. Paramater p in <-1;inf), similar "
       "to the Lift(X->Y)= P(Y|X)/P(Y). It holds p= P(Y|X)/P(Y)-1."},
      {"tsKLQuantifierType", 10, name, "Conditional entropy H(C|R)"},
      {"tsKLQuantifierType", 10, shortName, "H(C|R)"},
      {"tsCFQuantifierType", 19, shortName, "MedIA"},
      {"tsCFQuantifierType", 20, shortName, "MedIA"},
      {"tsCFQuantifierType", 12, key, "GeometricAverge"},
      {"tsDCQuantifierType", 12, key, "GeometricAverage"},
      {"tsDFQuantifierType", 17, notice,
       "The one-sided Fisher test asymptotically rejects on the level alpha the null "
       "hypothesis of independence of A and S in favour of the alternative of their positive "
       "logarithmic interaction"},
      {"tsDFQuantifierType", 20, shortName, "a (BASE)"},
      {"tsAFQuantifierType", 12, key, "FoundedEquivalence"},
      {"tsAFQuantifierType", 5, notice,
       "Among objects satisfying A, there are at least 100*p [%] more objects satisfying S "
       "than there are objects satisfying S in the whole data matrix. Parameter p in <0;inf)."},
      {"tsSDQuantifierSourceType", 7, key, "ValRation"},
      {"tsACQuantifierSourceType", 7, key, "ValRatio"},
      {"tsActionType", 1, name, "Not Set"},
      {"tsActionStateType", 1, name, "Not set"},
      {"tsMissingsType", 3, notice, "Pesimistic fill up of missing values"},
      {"tsMCDistanceType", 4, notice, "Esking similarity for nominal variables (Eskin et al.)"},
      {"tsLaqPatternGridFlagType", 2, shortName, "Don't care"},
      {"tsLaqPatternGridFlagType", 4, notice, "Beeing processed"},
      {"tsIntervalValueType", 3, shortName, "FROMMin"},
      {"tsMelevType", 2, name, "Lowest possible value"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(std::string(expected.table) + " " + std::to_string(expected.id));
    const BuiltInListRow* row = FindRow(expected.table, expected.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string_view(row->*expected.field), expected.text);
  }
}

TEST(BuiltInRowsTest, OrdsThatBreakTheListPattern) {
  // An ord need not be unique within its list: rows 3 and 5 of tsAttributeSubType both hold 40.
  const struct {
    std::string_view table;
    int32_t id;
    int32_t ord;
  } cases[] = {
      {"tsCoefficientType", 10, 31},     {"tsAttributeSubType", 3, 40},    {"tsAttributeSubType", 5, 40},
      {"tsDataCharacterType", 4, 20},    {"tsDKQuantifierType", 12, 1051}, {"tsMutualDepType", 3, 1030},
      {"tsMutualDepScopeType", 2, 1020}, {"tsActionType", 1, 9999},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(std::string(expected.table) + " " + std::to_string(expected.id));
    const BuiltInListRow* row = FindRow(expected.table, expected.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ord, expected.ord);
  }
}

TEST(BuiltInRowsTest, StepListsOfSetDifferenceAreThoseOfCF) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"tsDCQuantifierStepSizeType", "tsCFQuantifierStepSizeType"},
      {"tsDCQuantifierStepCountType", "tsCFQuantifierStepCountType"},
  };
  for (const auto& [dc, cf] : pairs) {
    SCOPED_TRACE(dc);
    std::span<const BuiltInListRow> dcRows = FindBuiltInRows(dc);
    std::span<const BuiltInListRow> cfRows = FindBuiltInRows(cf);
    // The loop indexes both spans by the size of the first, so unequal lists must end the test
    // before it.
    ASSERT_EQ(dcRows.size(), cfRows.size());
    for (size_t i = 0; i < dcRows.size(); ++i) {
      EXPECT_EQ(dcRows[i].id, cfRows[i].id);
      // Compares the characters, since the two lists may hold equal texts at different addresses.
      EXPECT_STREQ(dcRows[i].keyName, cfRows[i].keyName);
      EXPECT_STREQ(dcRows[i].name, cfRows[i].name);
      EXPECT_STREQ(dcRows[i].shortName, cfRows[i].shortName);
      EXPECT_EQ(dcRows[i].ord, cfRows[i].ord);
      EXPECT_STREQ(dcRows[i].notice, cfRows[i].notice);
    }
  }
}

// The extra columns follow their list row for row.
TEST(BuiltInRowsTest, ExtraColumnsFollowTheirListRows) {
  // Generic because the three extra arrays have different element types; all it needs is an id
  // member in each.
  auto idsOf = [](auto extras) {
    std::vector<int32_t> ids;
    for (const auto& extra : extras) {
      ids.push_back(extra.id);
    }
    return ids;
  };
  // Comparing whole ID vectors catches an extra row that is missing, surplus or merely in another
  // place.
  EXPECT_EQ(idsOf(kTsQuantifierTypeUsedParams), IdsOf(kTsQuantifierTypeRows));
  EXPECT_EQ(idsOf(kTsValueSubTypeCardinal), IdsOf(kTsValueSubTypeRows));
  EXPECT_EQ(idsOf(kTsBracketTypeBrackets), IdsOf(kTsBracketTypeRows));

  // A caption's place between the semicolons is its parameter position. In ";;count;p;" of row 18
  // the third and fourth positions are filled and the others are empty; row 20 has no caption at
  // all.
  const std::pair<int32_t, std::string_view> usedParams[] = {
      {1, "p;"},     {2, "p;;Alpha"},    {10, ";;;;Delta"}, {14, ";;Delta"},
      {17, "p;;;;"}, {18, ";;count;p;"}, {40, ";;;;p"},     {20, ""},
  };
  for (const auto& [id, captions] : usedParams) {
    SCOPED_TRACE(id);
    auto found = std::ranges::find(kTsQuantifierTypeUsedParams, id, &BuiltInQuantifierTypeParams::id);
    ASSERT_NE(found, kTsQuantifierTypeUsedParams.end());
    EXPECT_EQ(std::string_view(found->usedParams), captions);
  }

  for (const BuiltInValueSubTypeCardinal& row : kTsValueSubTypeCardinal) {
    // The flag must be set for IDs 1, 2 and 5 and clear for every other row.
    EXPECT_EQ(row.cardinal, row.id == 1 || row.id == 2 || row.id == 5) << row.id;
  }

  // Guards the fixed indexes 0 and 1 below.
  ASSERT_EQ(kTsBracketTypeBrackets.size(), 2u);
  EXPECT_STREQ(kTsBracketTypeBrackets[0].leftBracket, "<");
  EXPECT_STREQ(kTsBracketTypeBrackets[0].rightBracket, ">");
  EXPECT_STREQ(kTsBracketTypeBrackets[1].leftBracket, "(");
  EXPECT_STREQ(kTsBracketTypeBrackets[1].rightBracket, ")");
}

} // namespace
} // namespace zelkor
