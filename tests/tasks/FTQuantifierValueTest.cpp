// The value of every 4ft quantifier type on four-fold tables, the least
// a-frequency its threshold implies, and the frequency-difference types
// against a reference counted row by row over hand-made cards.
#include "tasks/FTQuantifierValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/cards/CKartaVlastnostiBit.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"

#include "support/ValueChecks.h"

namespace zelkor {
namespace {

using test::kNaN;

// Fields not set here keep the defaults of FTQuantifierParams; a test assigns the extra parameters
// its type needs, such as paramP or paramRelativ, on the returned copy.
FTQuantifierParams Params(int32_t type, int32_t valueType = kFTValueAbs, int32_t rows = 100) {
  FTQuantifierParams params;
  params.typeID = type;
  params.valueTypeID = valueType;
  params.rows = rows;
  return params;
}

using test::ExpectValue;

// One row of the value table. It is initialised by position, so a row that sets relative must also
// spell out valueType and rows before it.
struct ValueCase {
  int32_t type;
  CFTCetnost table;
  double expected;
  int32_t valueType = kFTValueAbs;
  // Matrix rows, the divisor for kFTValueRelAll. With 100 rows a percent of rows equals the count,
  // so the case that tells the two apart uses 200: 30 * 100 / 200 = 15.
  int32_t rows = 100;
  // Goes to paramRelativ. On kTable it turns the expected value of types 18 and 19 from the count
  // 10 into the share 10 / 20 = 0.5, which is not a percent.
  bool relative = false;
};

// (10, 5, 3, 2): n 20, lift (10/15) / (13/20) = 1.025641...; (2, 8, 10, 0):
// lift 0.2 / 0.6 = 1/3.
const CFTCetnost kTable(10, 5, 3, 2);
// The below-average side: type 15 is expected to give 0 here, type 16 gives 1 - 1/3 = 2/3, type 31
// the signed -2/3 and type 32 its absolute value.
const CFTCetnost kBelow(2, 8, 10, 0);
// Every margin and n are zero, so each ratio meets a zero denominator; the expected result is 0
// for most types but NaN for a frequency relative to n or to the largest cell.
const CFTCetnost kZeros(0, 0, 0, 0);
// Lift of kTable minus 1, with the margins 15, 13 and n 20 written out. It must be changed
// together with kTable.
constexpr double kLiftAbove = (10.0 / 15.0) / (13.0 / 20.0) - 1.0;

// Two different answers for a missing basis are pinned here: types 33 and up to 39 belong to the
// histogram, and through this two-argument call type 33 gives 0, while the longer call gives NaN
// for a category outside the histogram.
TEST(FTQuantifierValueTest, EveryTypeOnTablesOfCases) {
  const ValueCase cases[] = {
      // The empty table.
      {1, kZeros, 0},
      {4, kZeros, 0},
      {7, kZeros, 0},
      {14, kZeros, 0},
      {17, kZeros, 0},
      {12, kZeros, 0},
      {15, kZeros, 0},
      {16, kZeros, 0},
      {31, kZeros, 0},
      {32, kZeros, 0},
      {40, kZeros, 0},
      {18, kZeros, 0, kFTValueAbs, 100, true},
      {18, kZeros, 0},
      {10, kZeros, 0},
      // Frequencies of the empty table: undefined relative to n or the
      // largest cell, 0 as counts, 0 relative to a matrix with rows.
      {20, kZeros, kNaN, kFTValueRelCondition},
      {28, kZeros, kNaN, kFTValueRelFrequencyMax},
      {41, kZeros, kNaN, kFTValueRelCondition},
      {42, kZeros, kNaN, kFTValueRelFrequencyMax},
      {30, kZeros, 0},
      {29, kZeros, 0, kFTValueRelAll},
      {20, CFTCetnost(3, 0, 0, 0), kNaN, kFTValueRelAll, 0},
      // Simple deviation with an empty b or c.
      {10, CFTCetnost(500, 0, 7, 900), 0},
      {10, CFTCetnost(500, 7, 0, 900), 0},
      {10, kTable, 20.0 / 15.0},
      // Para-separation.
      {40, CFTCetnost(0, 2, 1, 4), 7},
      {40, CFTCetnost(2, 3, 1, 9), 1},
      {40, kTable, 8.0 / 10.0 - 1.0},
      // Ratios.
      {1, kTable, 10.0 / 15.0},
      {4, kTable, 10.0 / 18.0},
      {7, kTable, 12.0 / 20.0},
      {17, kTable, 10.0 / 20.0},
      {14, kTable, 5.0 / 15.0},
      {14, CFTCetnost(0, 0, 4, 4), 0},
      {12, kTable, 20.0 * (20 - 15) * (20 - 15) / (15.0 * 5 * 13 * 7)},
      {12, CFTCetnost(4, 4, 0, 0), 0},
      // Lift-based, above and below average.
      {15, kTable, kLiftAbove},
      {16, kTable, 0},
      {31, kTable, kLiftAbove},
      {32, kTable, kLiftAbove},
      {15, kBelow, 0},
      {16, kBelow, 2.0 / 3.0},
      {31, kBelow, -2.0 / 3.0},
      {32, kBelow, 2.0 / 3.0},
      {15, CFTCetnost(0, 0, 5, 5), 0},
      // BASE and CEIL: the count, or a/n when relative.
      {18, kTable, 10},
      {19, kTable, 10},
      {18, kTable, 0.5, kFTValueRelAll, 100, true},
      {19, kTable, 0.5, kFTValueRelAll, 100, true},
      // Frequencies as counts, as percent of n, rows and the largest cell.
      {20, kTable, 10},
      {21, kTable, 5},
      {22, kTable, 3},
      {23, kTable, 2},
      {24, kTable, 15},
      {25, kTable, 5},
      {26, kTable, 13},
      {27, kTable, 7},
      {28, kTable, 20},
      {29, kTable, 2},
      {30, kTable, 10},
      {41, kTable, 12},
      {42, kTable, 8},
      {21, kTable, 25, kFTValueRelCondition},
      {20, CFTCetnost(30, 1, 1, 1), 15, kFTValueRelAll, 200},
      {23, kTable, 20, kFTValueRelFrequencyMax},
      {28, kTable, 20, 99},
      // Types that do not exist, and the frequency differences, which need
      // their histogram.
      {13, kTable, 0},
      {0, kTable, 0},
      {43, kTable, 0},
      {-1, kTable, 0},
      {33, kTable, 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " on (" << c.table.a << ", " << c.table.b << ", "
                                    << c.table.c << ", " << c.table.d << ") value type " << c.valueType);
    FTQuantifierParams params = Params(c.type, c.valueType, c.rows);
    params.paramRelativ = c.relative;
    // Some rows expect kNaN, which compares unequal even to itself, so the check goes through
    // ExpectValue and not a plain equality.
    ExpectValue(ComputeFTQuantifierValue(params, c.table), c.expected);
  }
}

// The quantifier types of the kernel's classes agree with the reference
// values of the statistics kernel's golden table.
TEST(FTQuantifierValueTest, ClassTypesAgreeWithTheGoldenTable) {
  // Without the assertion below, a file that cannot be opened would give a loop over no lines.
  std::ifstream in(ZELKOR_KERNEL_GOLDEN);
  ASSERT_TRUE(in.good()) << "golden table not found";
  // Maps the name part of a golden key to its quantifier type. Lines whose name is not listed here
  // are skipped, so a type without an entry is not compared.
  const std::map<std::string, int32_t> types = {
      {"conf", 1},    {"lbound", 2}, {"ubound", 3}, {"dconf", 4},   {"dlbound", 5},  {"dubound", 6}, {"econf", 7},
      {"elbound", 8}, {"eubound", 9}, {"fisher", 11}, {"chisq", 12}, {"supp", 17}};
  int32_t compared = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    std::string key;
    std::string expected;
    int32_t a = 0, b = 0, c = 0, d = 0;
    // A line holds kind, the four cells, key and expected value, separated by blanks. The key is a
    // bare name or a name with a parameter, as in lbound:0.9. A blank line leaves kind empty and
    // is skipped below.
    words >> kind >> a >> b >> c >> d >> key >> expected;
    // Without a colon find gives npos, and substr then takes the whole key as the name.
    const std::string name = key.substr(0, key.find(':'));
    if (kind != "ft" || types.count(name) == 0)
      continue;
    SCOPED_TRACE(line);
    // Zero rows, as the golden lines carry only the four cells and these types are computed from
    // them alone.
    FTQuantifierParams params = Params(types.at(name), kFTValueAbs, 0);
    if (key.find(':') != std::string::npos)
      params.paramP = std::strtod(key.substr(key.find(':') + 1).c_str(), nullptr);
    const CFTCetnost table(a, b, c, d);
    const double reference = expected == "nan" ? kNaN : std::strtod(expected.c_str(), nullptr);
    const double value = ComputeFTQuantifierValue(params, table);
    // NaN needs its own branch, since any comparison with it is false and the tolerance check
    // would fail even when both sides are NaN. Otherwise the tolerance is 1e-12 plus a relative
    // part of 1e-9, which grows with n once n passes 1000: at n = 1000000 it is 1e-6.
    if (std::isnan(reference)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      // The kernel's ln k! table loses about n * 1e-12 relatively.
      EXPECT_LE(std::fabs(value - reference), 1e-12 + std::max(1e-9, table.N() * 1e-12) * std::fabs(reference));
    }
    ++compared;
  }
  // Guards against a test that passes by skipping: if the line format or the key names changed,
  // the filter above would drop the lines and nothing would be compared.
  EXPECT_GT(compared, 500);
}

TEST(FTQuantifierValueTest, ABoundOutsideZeroToOneGivesTheUndefinedValue) {
  FTQuantifierParams params = Params(2);
  // No margin of kTable is empty, so the expected NaN comes from the parameter: 1.5 is neither
  // clamped to 1 nor ignored.
  params.paramP = 1.5;
  EXPECT_TRUE(std::isnan(ComputeFTQuantifierValue(params, kTable)));
}

// One threshold and the least a it implies. Which field carries the threshold depends on the type:
// valuePar with compareType for the frequencies, paramAlfa or paramBeta for type 18, paramP for
// type 17.
struct MinBaseCase {
  int32_t type;
  int32_t compareType;
  int32_t valueType;
  double valuePar;
  bool relative;
  // The absolute threshold of type 18, used when relative is false; its fraction is cut off, so
  // 30.9 gives 30.
  double paramAlfa;
  // The threshold of type 18 in percent of the rows, used when relative is true and rounded up: 5
  // percent of 1010 is 50.5, which gives 51.
  double paramBeta;
  // For type 17 a share of the rows, cut off and not rounded up: 0.25 * 1010 = 252.5 gives 252.
  double paramP;
  int32_t rows;
  int32_t expected;
};

// Compare type 4 acts as strictly greater and 5 as greater or equal, so a threshold of 10 gives 11
// and 10, and 10 percent of 1010 rows gives 102 and 101. Relative to n the size of n is unknown,
// so only the strict form implies anything, namely 1. A threshold that does not bound a from below
// gives 0.
TEST(FTQuantifierValueTest, MinBaseFollowsTheThreshold) {
  // Lies beyond the int32_t range, where a plain cast from double is undefined in C++. The cases
  // pin saturation at the type's limits, and 0 for a NaN threshold.
  constexpr double kHuge = 1e12;
  const MinBaseCase cases[] = {
      {18, 5, kFTValueAbs, 0, true, 0, 5, 0, 1010, 51},
      {18, 5, kFTValueAbs, 0, false, 30.9, 0, 0, 1010, 30},
      {18, 5, kFTValueAbs, 0, false, kHuge, 0, 0, 1010, std::numeric_limits<int32_t>::max()},
      {18, 5, kFTValueAbs, 0, false, -kHuge, 0, 0, 1010, std::numeric_limits<int32_t>::min()},
      {18, 5, kFTValueAbs, 0, false, kNaN, 0, 0, 1010, 0},
      {19, 5, kFTValueAbs, 0, false, 30, 0, 0, 1010, 0},
      {17, 5, kFTValueAbs, 0, false, 0, 0, 0.25, 1010, 252},
      {17, 5, kFTValueAbs, 0, false, 0, 0, kHuge, 1010, std::numeric_limits<int32_t>::max()},
      {20, 4, kFTValueAbs, 10, false, 0, 0, 0, 1010, 11},
      {20, 5, kFTValueAbs, 10, false, 0, 0, 0, 1010, 10},
      {20, 3, kFTValueAbs, 10, false, 0, 0, 0, 1010, 0},
      {29, 5, kFTValueRelAll, 10, false, 0, 0, 0, 1010, 101},
      {29, 4, kFTValueRelAll, 10, false, 0, 0, 0, 1010, 102},
      {20, 4, kFTValueRelCondition, 10, false, 0, 0, 0, 1010, 1},
      {20, 5, kFTValueRelCondition, 10, false, 0, 0, 0, 1010, 0},
      {20, 4, kFTValueAbs, kHuge, false, 0, 0, 0, 1010, std::numeric_limits<int32_t>::max()},
      {21, 5, kFTValueAbs, 10, false, 0, 0, 0, 1010, 0},
      {1, 5, kFTValueAbs, 10, false, 0, 0, 0.9, 1010, 0},
  };
  for (const MinBaseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " compare " << c.compareType << " value type "
                                    << c.valueType << " expected " << c.expected);
    FTQuantifierParams params = Params(c.type, c.valueType, c.rows);
    params.compareTypeID = c.compareType;
    params.valuePar = c.valuePar;
    params.paramRelativ = c.relative;
    params.paramAlfa = c.paramAlfa;
    params.paramBeta = c.paramBeta;
    params.paramP = c.paramP;
    EXPECT_EQ(ComputeFTMinBase(params), c.expected);
  }
}

// An attribute over a column of category indices with the dense cards of
// the object model.
class BitAttribute {
public:
  // Builds one card per category, as long as the column, with a bit for each row holding that
  // index. The column {0, 1, 1, 0, 1} gives card 0 the rows 0 and 3 and card 1 the rows 1, 2 and
  // 4. A row of -1 matches no card. The cards are built even when ready is false; the flag changes
  // only what HasCategoryCards reports.
  BitAttribute(const std::vector<int32_t>& column, int32_t categories, bool ready = true) : m_ready(ready) {
    for (int32_t i = 0; i < categories; ++i) {
      auto card = std::make_unique<CKartaVlastnostiBit>(static_cast<int32_t>(column.size()), false);
      for (size_t row = 0; row < column.size(); ++row)
        if (column[row] == i)
          card->Set(static_cast<int32_t>(row));
      m_cards.push_back(std::move(card));
    }
  }
  // Does not depend on the ready flag: an attribute that is not ready still reports its
  // categories.
  int32_t GetCategoryCount() const { return static_cast<int32_t>(m_cards.size()); }
  bool HasCategoryCards() const { return m_ready; }
  // The index must lie between 0 and the category count less one. The attribute keeps ownership,
  // so the pointer is good only while the attribute lives.
  const CKartaVlastnosti* GetCategoryCard(int32_t index) const { return m_cards[index].get(); }

private:
  std::vector<std::unique_ptr<CKartaVlastnosti>> m_cards;
  bool m_ready;
};

// Turns the condition into a card with one bit per true row. The caller owns the card and must
// keep it alive while its raw pointer is in use.
std::unique_ptr<CKartaVlastnosti> ConditionCard(const std::vector<bool>& rows) {
  auto card = std::make_unique<CKartaVlastnostiBit>(static_cast<int32_t>(rows.size()), false);
  for (size_t row = 0; row < rows.size(); ++row)
    if (rows[row])
      card->Set(static_cast<int32_t>(row));
  return card;
}

// The reference histogram and category sizes counted row by row.
struct Reference {
  // Rows per category, limited to the condition when asked, or percent of their sum once
  // normalised.
  std::vector<double> h;
  // The full size of each category, neither limited by the condition nor normalised, since types
  // 37 to 39 divide by it.
  std::vector<double> categoryRows;
};

Reference CountByRows(const std::vector<int32_t>& column, const std::vector<bool>& condition, int32_t categories,
                      bool onCondition, bool normalise) {
  Reference reference{std::vector<double>(categories, 0.0), std::vector<double>(categories, 0.0)};
  for (size_t row = 0; row < column.size(); ++row) {
    // Must come before the counting, as the value is used as a vector index below.
    if (column[row] < 0)
      continue;
    // Counted before the condition is looked at. For the column of the row-by-row test the sizes
    // are (5, 4, 5, 0), while the histogram on the condition is (4, 2, 3, 0).
    reference.categoryRows[column[row]] += 1;
    if (!onCondition || condition[row])
      reference.h[column[row]] += 1;
  }
  // Scales the histogram to a sum of 100: (4, 2, 3, 0) has sum 9, so its first entry becomes 400 /
  // 9 = 44.4. A sum of zero gives zeros instead of NaN.
  if (normalise) {
    double sum = 0;
    for (double v : reference.h)
      sum += v;
    for (double& v : reference.h)
      v = sum == 0 ? 0 : v * 100 / sum;
  }
  return reference;
}

// What each frequency-difference type gives, written from its definition.
double Expected(int32_t type, const Reference& ref, int32_t i, const CFTCetnost& t, bool normalise) {
  double sum = 0;
  for (double v : ref.h)
    sum += v;
  const double h = ref.h[i];
  // An empty antecedent counts as 0 here, and the types that use conf return 0 for it themselves.
  // The cast keeps the division from being done in integers.
  const double conf = t.a + t.b == 0 ? 0 : double(t.a) / (t.a + t.b);
  // A normalised histogram enters as it stands, in percent, while conf stays between 0 and 1:
  // category 0 on the condition gives 44.4 normalised and 4 / 9 otherwise, against 3 / 5 for the
  // first table.
  const double r = normalise ? h : h / sum;
  const double f = ref.categoryRows[i];
  // Type 33 compares counts, 34 to 36 compare the category's share with conf, and 37 to 39 compare
  // h and a after dividing both by the category size. For category 0 with h 4, a 3 and size 5,
  // type 33 gives 1, type 37 gives 0.2 and type 39 gives 4 / 3.
  switch (type) {
    case 33: return h - t.a;
    case 34: return t.a + t.b == 0 ? 0 : r - conf;
    case 35: return t.a + t.b == 0 ? 0 : std::fabs(r - conf);
    case 36: return t.a + t.b == 0 || conf == 0 ? 0 : r / conf;
    case 37: return f == 0 ? 0 : h / f - t.a / f;
    case 38: return f == 0 ? 0 : std::fabs(h / f - t.a / f);
    case 39: return f == 0 || t.a == 0 ? 0 : (h / f) / (t.a / f);
  }
  return kNaN;
}

TEST(FTQuantifierValueTest, FrequencyDifferencesAgreeWithARowByRowCount) {
  // 4 categories; category 3 holds no row; -1 rows are in no category.
  const std::vector<int32_t> column = {0, 1, 1, 2, 0, -1, 2, 2, 1, 0, 0, 2, -1, 1, 0, 2};
  const std::vector<bool> condition = {true,  false, true, true,  true, false, false, true,
                                       false, true,  true, false, true, true,  false, true};
  const BitAttribute attribute(column, 4);
  const std::unique_ptr<CKartaVlastnosti> card = ConditionCard(condition);
  // Chosen for the zero branches and not derived from the column: an ordinary table, one with a =
  // 0, where types 36 and 39 give 0, and one with a + b = 0, where types 34 to 36 do.
  const CFTCetnost tables[] = {CFTCetnost(3, 2, 4, 7), CFTCetnost(0, 3, 1, 1), CFTCetnost(0, 0, 5, 5)};
  for (int32_t type = 33; type <= 39; ++type) {
    for (const bool onCondition : {true, false}) {
      for (const bool normalise : {false, true}) {
        const Reference reference = CountByRows(column, condition, 4, onCondition, normalise);
        for (int32_t i = 0; i < 4; ++i) {
          for (const CFTCetnost& table : tables) {
            SCOPED_TRACE(testing::Message() << "type " << type << " category " << i << " on condition "
                                            << onCondition << " normalised " << normalise << " a " << table.a);
            FTQuantifierParams params = Params(type);
            params.histogramOnCondition = onCondition;
            params.patternNormalize = normalise;
            // No stored pattern is passed, so the histogram has to come from the attribute's cards
            // and the condition card.
            ExpectValue(ComputeFTQuantifierValue(params, table, i, nullptr, &attribute, card.get()),
                        Expected(type, reference, i, table, normalise));
          }
        }
      }
    }
  }
}

TEST(FTQuantifierValueTest, FrequencyDifferencesOutsideTheHistogramAreUndefined) {
  const std::vector<int32_t> column = {0, 1, 1, 0, 1};
  const BitAttribute attribute(column, 2);
  const BitAttribute notReady(column, 2, false);
  const CFTCetnost table(1, 1, 1, 2);
  // Three entries against two categories, so index 2 lies inside the pattern but outside the
  // attribute.
  const CCFCetnost pattern(std::vector<double>{5, 10, 20});
  for (int32_t type = 33; type <= 39; ++type) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    const FTQuantifierParams params = Params(type);
    // No succedent category, and an index past the attribute's categories.
    EXPECT_TRUE(std::isnan(ComputeFTQuantifierValue(params, table, -1, nullptr, &attribute, nullptr)));
    EXPECT_TRUE(std::isnan(ComputeFTQuantifierValue(params, table, 2, nullptr, &attribute, nullptr)));
    // A pattern longer than the attribute: within the pattern, the
    // category-based types still need the attribute's category.
    const double third = ComputeFTQuantifierValue(params, table, 2, &pattern, &attribute, nullptr);
    // Types 33 to 36 need only the pattern's entry 20 and the table, so they have a value; the
    // others need the size of category 2, which does not exist.
    EXPECT_EQ(std::isnan(third), type >= 37);
    // Without cards the histogram is ten zeros and the category types give 0.
    const double unready = ComputeFTQuantifierValue(params, table, 1, nullptr, &notReady, nullptr);
    if (type >= 37) {
      EXPECT_EQ(unready, 0.0);
    } else if (type == 33) {
      // The histogram entry 0 less a = 1.
      EXPECT_EQ(unready, -1.0);
    } else if (type == 36) {
      EXPECT_TRUE(std::isnan(unready)) << "a histogram of zeros has no shares";
    }
    // Index 10 is the first one past the ten zeros, so types 33 to 36 have no entry to read. For
    // the category types this line leaves the result open.
    EXPECT_TRUE(std::isnan(ComputeFTQuantifierValue(params, table, 10, nullptr, &notReady, nullptr)) || type >= 37);
  }
}

TEST(FTQuantifierValueTest, AStoredPatternIsTheReferenceAndNormalisesToItsTruncatedSum) {
  const CCFCetnost pattern(std::vector<double>{2.5, 5, 2.9});
  FTQuantifierParams params = Params(33);
  const CFTCetnost table(1, 4, 0, 0);
  // The attribute is a null pointer, from which the template argument cannot be deduced, so it is
  // named. The value is the pattern's entry 5 less a = 1.
  EXPECT_DOUBLE_EQ(ComputeFTQuantifierValue<BitAttribute>(params, table, 1, &pattern, nullptr, nullptr), 4.0);
  params.patternNormalize = true;
  // The sum 10.4 counts as 10.
  EXPECT_DOUBLE_EQ(ComputeFTQuantifierValue<BitAttribute>(params, table, 1, &pattern, nullptr, nullptr), 49.0);
  // The sum 0.5 is cut to 0, so normalising gives zeros and the result is 0 - 1 = -1.
  const CCFCetnost small(std::vector<double>{0.2, 0.3});
  EXPECT_DOUBLE_EQ(ComputeFTQuantifierValue<BitAttribute>(params, table, 1, &small, nullptr, nullptr), -1.0);
  params.typeID = 34;
  // Normalising has to be switched off again for the share to be taken from the exact sum: 5 /
  // 10.4, not 5 / 10, less the confidence 1 / 5.
  params.patternNormalize = false;
  EXPECT_DOUBLE_EQ(ComputeFTQuantifierValue<BitAttribute>(params, table, 1, &pattern, nullptr, nullptr),
                   5 / 10.4 - 0.2);
}

} // namespace
} // namespace zelkor
