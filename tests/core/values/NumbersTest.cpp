#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zelkor {
namespace {

constexpr double kNaN = kUndefinedValue;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct EqualCase {
  double a;
  double b;
  bool equal;
};

TEST(NumbersTest, DoublesEqualComparesToFiveDecimalsWithinTolerance) {
  const EqualCase cases[] = {
      {0.123456, 0.123459, true}, // both round to 0.12346
      {0.000004, 0, true},
      {0.000005, 0, false},
      {0.0004, -0.0004, false},
      {1.0, 1.0011, false}, // beyond the 0.001 tolerance
      {kNaN, kNaN, true},
      {kNaN, 0, false},
      {0, kNaN, false},
      {1.999996, 2.0, true}, // fractions measured from the smaller integer part
      {2.0, 1.999996, true},
      {-1.999996, -2.0, true},
      {12345678.12341, 12345678.12344, true}, // four decimals above ten million
      {12345678.1234, 12345678.1236, false},
      {1e12 + 0.0004, 1e12, true}, // whole numbers only from 1e11
      {1.0004, 1.0, false},
      {kInf, kInf, true},
      {kInf, -kInf, false},
      {kInf, 1e308, false},
      {3e300, 3e300, true}, // integer parts beyond any integer type
  };
  for (const EqualCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(DoublesEqual(c.a, c.b), c.equal);
  }
  EXPECT_TRUE(IsNearlyZero(-0.000004));
}

TEST(NumbersTest, SharesOfSumDivideByTheSumAndSurviveItsOverflow) {
  double sum = 0;
  // A finite sum: value / sum as it stands.
  const std::vector<double> small = {1, 2, 5};
  EXPECT_EQ(SharesOfSum(small, sum), (std::vector<double>{1 / 8.0, 2 / 8.0, 5 / 8.0}));
  EXPECT_EQ(sum, 8);
  // Finite values whose sum overflows share as their ratios: 1e308 three
  // times as 1 three times, 1.5e308 beside 0.5e308 as 3 beside 1.
  const std::vector<double> ones = {1, 1, 1};
  const std::vector<double> oneShares = SharesOfSum(ones, sum);
  EXPECT_EQ(SharesOfSum({1e308, 1e308, 1e308}, sum), oneShares);
  EXPECT_EQ(sum, kInf);
  const std::vector<double> uneven = SharesOfSum({1.5e308, 0.5e308}, sum);
  ASSERT_EQ(uneven.size(), 2u);
  EXPECT_DOUBLE_EQ(uneven[0], 0.75);
  EXPECT_DOUBLE_EQ(uneven[1], 0.25);
  // An infinite value has no share to keep: the plain division stands.
  const std::vector<double> infinite = SharesOfSum({kInf, 1}, sum);
  EXPECT_TRUE(std::isnan(infinite[0]));
  EXPECT_EQ(infinite[1], 0);
  EXPECT_TRUE(SharesOfSum({}, sum).empty());
  EXPECT_EQ(sum, 0);
}

TEST(NumbersTest, CompareDoublesUsesToleranceThenEquality) {
  const struct {
    double a;
    double b;
    int order;
  } cases[] = {
      {1.0, 1.0005, -1}, // within 0.001, but not equal to five decimals
      {1.0, 1.000004, 0}, {1.0, 1.01, -1}, {1.01, 1.0, 1}, {kNaN, kNaN, 0}, {kNaN, 1.0, 0}, // unordered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(CompareDoubles(c.a, c.b), c.order);
  }
}

TEST(NumbersTest, RoundingIsHalfAwayFromZeroAndDefinedEverywhere) {
  const struct {
    double x;
    int32_t rounded;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {0.49999999999999994, 0}, // x + 0.5 would round up here
      {kNaN, 0},
      {1e10, std::numeric_limits<int32_t>::max()},
      {-1e10, std::numeric_limits<int32_t>::min()},
      {kInf, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundToInt(c.x), c.rounded);
  }
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.345, 2), 2.35);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.345, 2), -2.35);
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(RoundToDecimals(1e12 + 0.5, 0), 1e12 + 1); // no int32_t on the way
  EXPECT_TRUE(IsNaN(RoundToDecimals(kNaN, 2)));
}

TEST(NumbersTest, StringToDoubleReadsWholeTextsOnly) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"3,5", true, 3.5},      {" -0.0 ", true, 0},  {"", true, 0},      {"\t 12.25\t", true, 12.25},
      {"+4", true, 4},         {"-.0", true, 0},     {"0abc", false, 0}, {"abc", false, 0},
      {".0", false, 0},        // a zero must start with '0' or '-'
      {"1,000.5", false, 1.0}, // only the first comma is a point
      {"   ", false, 0},       {"12 34", false, 12}, {"+-5", false, 0},  {"1e-400", false, 0}, // out of range
      {"1e400", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -1;
    EXPECT_EQ(StringToDouble(c.text, value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  double value = 0;
  EXPECT_TRUE(StringToDouble("nan", value)); // the text dump's undefined value
  EXPECT_TRUE(IsNaN(value));
}

TEST(NumbersTest, StringToLongReadsTheLeadingInteger) {
  const struct {
    const char* text;
    int32_t value;
    bool fits; // LongTextFits: no saturation
  } cases[] = {
      {"42", 42, true},
      {"  -17xyz", -17, true},
      {"abc", 0, true},
      {"", 0, true},
      {"+8", 8, true},
      {"99999999999", std::numeric_limits<int32_t>::max(), false},
      {"2147483647", std::numeric_limits<int32_t>::max(), true},
      {"2147483648", std::numeric_limits<int32_t>::max(), false},
      {"-2147483648", std::numeric_limits<int32_t>::min(), true},
      {"-2147483649", std::numeric_limits<int32_t>::min(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToLong(c.text), c.value);
    EXPECT_EQ(LongTextFits(c.text), c.fits);
  }
  for (const char* fits : {"1e308", "nan", "-inf", "abc", "", "0,5"})
    EXPECT_TRUE(DoubleTextFits(fits)) << fits;
  for (const char* beyond : {"1e999", " -1E400", "+1e-999", "1,5e999"})
    EXPECT_FALSE(DoubleTextFits(beyond)) << beyond;
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("0123"));
  EXPECT_FALSE(IsDigitsOnly("12a"));
  EXPECT_FALSE(IsDigitsOnly("-1"));
}

TEST(NumbersTest, FormattingIsLocaleFreeAndTrimsNoise) {
  const struct {
    double x;
    int precision;
    const char* trimmed;
  } cases[] = {
      {1.0000001, 7, "1"}, // a last digit behind five zeros is noise
      {0.100002, 6, "0.100002"}, {2.5, 3, "2.5"}, {100, 0, "100"}, {120, 2, "120"}, {-0.25, 4, "-0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FormatDoubleTrimmed(c.x, c.precision), c.trimmed);
  }
  EXPECT_EQ(FormatDouble(3.14159, 2), "3.14");
  EXPECT_EQ(FormatDouble(-1.5, 0), "-2");
  EXPECT_EQ(FormatDouble(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(FormatPercent(1, 3, 2), "33.33");
  EXPECT_EQ(FormatPercent(1, 0, 2), "N/A");
  EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(UIntToString(4294967295u), "4294967295");
  EXPECT_EQ(ColorToHtml(0x0080FF), "#FF8000"); // red is the lowest byte
}

// What the reports show for reading: 4 significant digits, as the HTML
// page's script rounds, whole numbers of more digits whole.
TEST(NumbersTest, SignificantDigitsForReading) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.38639281, "0.3864"},
      {26.8571, "26.86"},
      {1, "1"},
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {999.96, "1000"},
      {3932.8, "3933"},
      {-12.3456, "-12.35"},
      {0.000123456, "0.0001235"},
      {254654, "254654"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FormatSignificant(c.x, 4), c.text);
  }
  EXPECT_EQ(FormatSignificant(kNaN, 4), "nan");
  EXPECT_EQ(FormatSignificant(2.0 / 3.0, 1), "0.7");
}

} // namespace
} // namespace zelkor
