// Every measure and quantifier of the statistics kernel against reference values
// computed independently (data/make_golden.py, SciPy). The kernel's own
// numerical rules (the cumulative ln k! table, the trapezoid Beta integral)
// are compared within the tolerances stated beside each key.
#include "counting/CCFCetnost.h"
#include "counting/CFTCetnost.h"
#include "counting/CLnFaktTab.h"
#include "counting/CQZKvantifikator.h"
#include "counting/CKLCetnost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zelkor {
namespace {

// One parsed line of the golden file: a kind, the input numbers, a key and the expected value,
// separated by whitespace. The raw text is kept so that a failure can show the line it came from.
struct GoldenLine {
  std::string kind;
  std::vector<double> inputs;
  std::string key;
  double expected = 0.0;
  std::string text;
};

// strtod also reads scientific notation and returns 0 for a word that is no number.
double ParseNumber(const std::string& word) {
  return word == "nan" ? std::nan("") : std::strtod(word.c_str(), nullptr);
}

// Returns the lines of one kind in file order. A file that cannot be opened yields an empty list
// rather than an error, which is why the callers first assert that the result is not empty.
std::vector<GoldenLine> ReadGolden(const std::string& kind) {
  const char* dataDir = std::getenv("ZELKOR_TEST_DATA");
  std::ifstream in(std::string(dataDir ? dataDir : "data") + "/golden.txt");
  std::vector<GoldenLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) {
      fields.push_back(word);
    }
    // Blank lines and other kinds are passed over. Three fields are the minimum because kind, key
    // and expected value are needed even when there are no inputs.
    if (fields.size() < 3 || fields[0] != kind) {
      continue;
    }
    GoldenLine line;
    line.kind = fields[0];
    line.text = text;
    line.expected = ParseNumber(fields.back());
    line.key = fields[fields.size() - 2];
    // The inputs lie between the kind and the last two fields. Seven fields such as "ft 30 10 20
    // 40 conf 0.75" give the four cells, and three fields give none. Writing i + 2 on the left
    // avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 2 < fields.size(); ++i) {
      line.inputs.push_back(ParseNumber(fields[i]));
    }
    lines.push_back(line);
  }
  return lines;
}

// |actual - expected| within abs + rel * |expected|; NaN only against NaN.
void ExpectNear(double actual, double expected, double abs, double rel, const std::string& what) {
  // NaN needs its own branch because any ordered comparison with it is false. For the same reason
  // an actual NaN against a finite expected value fails the check below.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    return;
  }
  EXPECT_LE(std::fabs(actual - expected), abs + rel * std::fabs(expected))
      << what << " gave " << actual << ", expected " << expected;
}

TEST(GoldenTableTest, LnFaktTableAgreesWithLogGamma) {
  const std::vector<GoldenLine> lines = ReadGolden("lnfakt");
  ASSERT_FALSE(lines.empty()) << "golden table not found";
  CLnFaktTab table;
  // The table has to be filled before LnFakt is read from it.
  ASSERT_TRUE(table.EnsureSize(10000000));
  // Here the key is k itself and the line has no inputs. The absolute part of the tolerance
  // matters for 0! and 1!, whose logarithm is 0 and leaves the relative part at nothing.
  for (const GoldenLine& line : lines) {
    SCOPED_TRACE(line.text);
    // The cumulative sum rounds once per entry: at 10^7 entries of magnitude
    // 10^8 that stays within a relative 1e-11.
    ExpectNear(table.LnFakt(std::stoi(line.key)), line.expected, 1e-12, 1e-11, "ln k!");
  }
}

// The tolerance of a four-fold key at total n. Ratios are exact to rounding;
// the binomial and hypergeometric sums read ln k! from the cumulative table,
// whose error grows with n (the relative error of a probability is the
// absolute error of its logarithm: about n * 1e-12 at n = 10^5 to 10^7). The
// Beta integral is a 1000-interval trapezoid: within 1e-7 of the exact tail
// on these tables (its largest error, 2.2e-8, at a = 7, b = 0, p = 0.9).
void FourFoldTolerance(const std::string& key, double n, double& abs, double& rel) {
  // Both outputs are set first, so a key that matches no branch below keeps the tight tolerance
  // for plain ratios.
  abs = 1e-12;
  rel = 1e-12;
  if (key == "chisq") {
    rel = 1e-9;
  } else if (key == "fisher" || key.find("bound") != std::string::npos) {
    abs = 1e-13;
    // The floor of 1e-9 holds up to n = 1000. Beyond that the term growing with n takes over, for
    // example 1e-6 at n = 10^6.
    rel = std::max(1e-9, n * 1e-12);
  } else if (key.rfind("beta:", 0) == 0) {
    abs = 1e-7;
    rel = std::max(1e-9, n * 1e-12);
  }
}

// "lbound:0.9" gives 0.9. Without a colon, npos + 1 wraps to 0 and the whole key is parsed, which
// gives 0 for a plain name.
double ParameterOf(const std::string& key) { return std::strtod(key.substr(key.find(':') + 1).c_str(), nullptr); }

// A measure can be reached in two ways, through a quantifier object and through the table's
// numbered measure list. Where both exist, both are held to the same reference value and
// tolerance.
TEST(GoldenTableTest, FourFoldMeasuresAndQuantifiers) {
  const std::vector<GoldenLine> lines = ReadGolden("ft");
  ASSERT_FALSE(lines.empty()) << "golden table not found";
  // Quantifier type ids of the bound keys.
  using QT = QuantifierType;
  const std::map<std::string, QuantifierType> boundTypes = {
      {"lbound", QT::LowerCriticalImplication},        {"ubound", QT::UpperCriticalImplication},
      {"dlbound", QT::DoubleLowerCriticalImplication}, {"dubound", QT::DoubleUpperCriticalImplication},
      {"elbound", QT::LowerCriticalEquivalence},       {"eubound", QT::UpperCriticalEquivalence}};
  // The measure list's ids of the bounds (at p = 0.9).
  const std::map<std::string, int32_t> boundValueIds = {{"lbound", 13},  {"ubound", 14},  {"elbound", 15},
                                                        {"eubound", 16}, {"dlbound", 17}, {"dubound", 18}};
  const std::map<std::string, int32_t> valueIds = {
      {"conf", 6},    {"dconf", 7},  {"econf", 8}, {"supp", 9},    {"cmplt", 10},    {"lift", 12},     {"chisq", 20},
      {"fisher", 19}, {"bmean", 22}, {"bvar", 23}, {"bstdev", 24}, {"beta:0.9", 25}, {"beta:0.95", 26}};
  const std::map<std::string, QuantifierType> quantifierTypes = {
      {"conf", QT::PImplication},  {"dconf", QT::DoublePImplication},
      {"econf", QT::PEquivalence}, {"supp", QT::Support},
      {"fisher", QT::Fisher},      {"chisq", QT::ChiSq}};
  for (const GoldenLine& line : lines) {
    SCOPED_TRACE(line.text);
    const CFTCetnost table(static_cast<int32_t>(line.inputs[0]), static_cast<int32_t>(line.inputs[1]),
                           static_cast<int32_t>(line.inputs[2]), static_cast<int32_t>(line.inputs[3]));
    const int32_t n = static_cast<int32_t>(table.N());
    double abs = 0.0;
    double rel = 0.0;
    FourFoldTolerance(line.key, n, abs, rel);
    // The bounds are looked up by the name before the colon, because their parameter varies. The
    // other maps use the full key, so that beta:0.9 and beta:0.95 keep separate ids.
    const std::string name = line.key.substr(0, line.key.find(':'));
    if (boundTypes.count(name)) {
      const double p = ParameterOf(line.key);
      const std::unique_ptr<CQZKvantifikator> bound = CreateFTQuantifier(boundTypes.at(name), 0, p);
      // Prepare comes before Compute and receives the total n of the table about to be evaluated.
      ASSERT_TRUE(bound->Prepare(n));
      ExpectNear(bound->Compute(table), line.expected, abs, rel, bound->GetName());
      // The measure list has the bounds at 0.9 only, so other parameters are checked through the
      // quantifier alone. The exact comparison works because the key's text and the literal
      // convert to the same double.
      if (p == 0.9) {
        ExpectNear(table.GetValue(boundValueIds.at(name)), line.expected, abs, rel, "measure list");
      }
      // Bound keys are not in valueIds and would fail the unknown key assertion below.
      continue;
    }
    // Only some keys have a quantifier. The rest, such as lift and cmplt, are checked through the
    // measure list alone.
    if (quantifierTypes.count(line.key)) {
      const std::unique_ptr<CQZKvantifikator> quantifier = CreateFTQuantifier(quantifierTypes.at(line.key), 70, 0);
      ASSERT_TRUE(quantifier->Prepare(n));
      ExpectNear(quantifier->Compute(table), line.expected, abs, rel, quantifier->GetName());
    }
    // Stops the test on a key missing from the map, so a new golden key cannot go unchecked and
    // the lookups below cannot throw.
    ASSERT_TRUE(valueIds.count(line.key)) << "unknown key " << line.key;
    ExpectNear(table.GetValue(valueIds.at(line.key)), line.expected, abs, rel,
               CFTCetnost::GetValueName(valueIds.at(line.key)));
    // AvgDf is derived from the lift's reference value: a lift of 1.5 means 0.5 above average.
    if (line.key == "lift") {
      ExpectNear(table.GetValue(11), line.expected - 1.0, 1e-12, 1e-12, "AvgDf");
    }
  }
}

// Finds the id by comparing names one after another, and gives -1 when none matches.
int32_t KLMeasureId(const std::string& name) {
  for (int32_t id = 0; id < CKLCetnost::kValueCount; ++id) {
    if (CKLCetnost::GetValueName(id) == name) {
      return id;
    }
  }
  return -1;
}

// Calls the range version of the measure with the given id, which must lie between 0 and 13.
double KLMeasureInRange(const CKLCetnost& t, int32_t id, int32_t fr, int32_t fc, int32_t tr, int32_t tc) {
  using InRange = double (CKLCetnost::*)(int32_t, int32_t, int32_t, int32_t) const;
  // The position in this array is the measure id, so the order must follow the class's numbering:
  // entry 3 is chi-square.
  static const InRange kInRange[] = {
      &CKLCetnost::SumInRange,
      &CKLCetnost::MinInRange,
      &CKLCetnost::MaxInRange,
      &CKLCetnost::ChiSqInRange,
      &CKLCetnost::FncSInRange,
      &CKLCetnost::FncRInRange,
      &CKLCetnost::ColEntropyInRange,
      &CKLCetnost::RowEntropyInRange,
      &CKLCetnost::CondEntropyInRange,
      &CKLCetnost::MutualInfoInRange,
      &CKLCetnost::InfoDependenceInRange,
      &CKLCetnost::AsymInfoCoefInRange,
  };
  // TauBInRange takes an additional flag and does not fit the member pointer type. False keeps the
  // sign.
  if (id == 12) {
    return t.TauBInRange(fr, fc, tr, tc, false);
  }
  // Cramer's V would fit the pointer type, but id 12 has no entry in the array, so 13 would lie
  // past its end.
  if (id == 13) {
    return t.CramerVInRange(fr, fc, tr, tc);
  }
  return (t.*kInRange[id])(fr, fc, tr, tc);
}

TEST(GoldenTableTest, KLMeasuresOverTablesAndRanges) {
  const std::vector<GoldenLine> lines = ReadGolden("kl");
  ASSERT_FALSE(lines.empty()) << "golden table not found";
  for (const GoldenLine& line : lines) {
    SCOPED_TRACE(line.text);
    const int32_t k = static_cast<int32_t>(line.inputs[0]);
    const int32_t l = static_cast<int32_t>(line.inputs[1]);
    CKLCetnost table(k, l);
    for (int32_t i = 0; i < k; ++i) {
      for (int32_t j = 0; j < l; ++j) {
        // The inputs are k, l, the cells row by row, and the four range bounds. With k = 2 and l =
        // 3, cell (1, 2) is input 7 and the bounds are inputs 8 to 11.
        table.SetCellValue(i, j, line.inputs[2 + i * l + j]);
      }
    }
    const size_t at = 2 + static_cast<size_t>(k) * l;
    const auto bound = [&](size_t offset) { return static_cast<int32_t>(line.inputs[at + offset]); };
    const int32_t id = KLMeasureId(line.key);
    // Must come before the call below, which would otherwise index the array with -1.
    ASSERT_GE(id, 0) << "unknown key " << line.key;
    const double actual = KLMeasureInRange(table, id, bound(0), bound(1), bound(2), bound(3));
    ExpectNear(actual, line.expected, 1e-9, 1e-9, line.key);
    // GetValue has no range arguments and covers the full table, so it can be compared only when
    // the inclusive bounds span every row and column.
    const bool wholeTable = bound(0) == 0 && bound(1) == 0 && bound(2) == k - 1 && bound(3) == l - 1;
    if (wholeTable) {
      ExpectNear(table.GetValue(id), line.expected, 1e-9, 1e-9, "GetValue");
    }
  }
}

// Numeric category values for the cardinal measures.
class NumericCategories : public CategoryNumericValues {
public:
  // Taken by value and moved in, so the object owns its numbers independently of the caller's
  // vector.
  explicit NumericCategories(std::vector<double> values) : m_values(std::move(values)) {}
  int32_t GetCategoryCount() const override { return static_cast<int32_t>(m_values.size()); }
  bool HasNumericCategories() const override { return true; }
  // The index is not checked and must be below GetCategoryCount().
  double GetCategoryNumericValue(int32_t index) const override { return m_values[index]; }

private:
  std::vector<double> m_values;
};

TEST(GoldenTableTest, CFFrequencyAndCardinalMeasures) {
  const std::vector<GoldenLine> lines = ReadGolden("cf");
  ASSERT_FALSE(lines.empty()) << "golden table not found";
  for (const GoldenLine& line : lines) {
    SCOPED_TRACE(line.text);
    const int32_t k = static_cast<int32_t>(line.inputs[0]);
    CCFCetnost histogram(k);
    std::vector<double> values;
    for (int32_t i = 0; i < k; ++i) {
      // The inputs are k, then k frequencies, then k category values. With k = 3 the frequencies
      // are inputs 1 to 3 and the values 4 to 6.
      histogram.SetValueAt(i, line.inputs[1 + i]);
      values.push_back(line.inputs[1 + k + i]);
    }
    const NumericCategories attribute(values);
    bool found = false;
    // A key may name a frequency measure or a cardinal one, so both lists are searched. Neither
    // loop stops at a match, and a name present in both would be checked in both.
    for (int32_t id = 0; id < CCFCetnost::kValueCount; ++id) {
      if (CCFCetnost::GetValueName(id) == line.key) {
        ExpectNear(histogram.GetValue(id), line.expected, 1e-12, 1e-12, line.key);
        found = true;
      }
    }
    for (int32_t id = 0; id < CCFCetnost::kCardinalValueCount; ++id) {
      if (CCFCetnost::GetCardinalValueName(id) == line.key) {
        ExpectNear(histogram.GetCardinalValue(id, &attribute), line.expected, 1e-9, 1e-9, line.key);
        found = true;
      }
    }
    // Reports a key found in neither list and still goes on with the remaining lines.
    EXPECT_TRUE(found) << "unknown key " << line.key;
  }
}

} // namespace
} // namespace zelkor
