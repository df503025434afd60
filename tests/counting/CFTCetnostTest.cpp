#include "counting/CFTCetnost.h"

#include "core/process/ModuleEnvironment.h"
#include "counting/CLnFaktTab.h"
#include "counting/CQZKvantifikator.h"
#include "counting/KernelEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zelkor {
namespace {

using QT = QuantifierType;

double Quantifier(QuantifierType type, const CFTCetnost& table, double p = 0.9) {
  const std::unique_ptr<CQZKvantifikator> quantifier = CreateFTQuantifier(type, 0, p);
  if (!quantifier->Prepare(static_cast<int32_t>(table.N()))) {
    return std::nan("");
  }
  return quantifier->Compute(table);
}

TEST(CFTCetnostTest, AllZeroTableGivesTheFixedValues) {
  const CFTCetnost zero;
  const struct {
    int32_t id;
    double expected;
    double tolerance;
  } cases[] = {
      {0, 0, 0},
      {1, 0, 0},
      {2, 0, 0},
      {3, 0, 0},
      {4, 0, 0},
      {5, 0, 0},
      {7, 0, 0},
      {8, 0, 0},
      {9, 0, 0},
      {10, 0, 0},
      {11, 0, 0},
      {12, 1, 0},
      {13, 1, 0},
      {14, 1, 0},
      {15, 1, 0},
      {16, 1, 0},
      {17, 1, 0},
      {18, 1, 0},
      {19, 1, 0},
      {20, 0, 0},
      {21, 0, 0},
      {22, 0.5, 0},
      {23, 1.0 / 12, 1e-15},
      {24, std::sqrt(1.0 / 12), 1e-15},
      {25, 0.1, 1e-6},
      {26, 0.05, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CFTCetnost::GetValueName(c.id));
    EXPECT_NEAR(zero.GetValue(c.id), c.expected, c.tolerance);
  }
  EXPECT_TRUE(std::isnan(zero.GetValue(6)));
}

TEST(CFTCetnostTest, ZeroMarginalsAndSeparationIndex) {
  // a = 0: the separation index is the count b+c+d, not a ratio.
  EXPECT_EQ(CFTCetnost(0, 3, 4, 5).GetValue(21), 12.0);
  EXPECT_DOUBLE_EQ(CFTCetnost(4, 3, 4, 5).GetValue(21), 7.0 / 4 - 1);
  // a+b = 0 with a+c > 0: confidence undefined, lift measures at their fixed values.
  const CFTCetnost noAntecedent(0, 0, 6, 2);
  EXPECT_TRUE(std::isnan(noAntecedent.GetValue(6)));
  EXPECT_EQ(noAntecedent.GetValue(11), 0.0);
  EXPECT_EQ(noAntecedent.GetValue(12), 1.0);
  EXPECT_EQ(noAntecedent.AboveAverage(), 0.0);
  EXPECT_EQ(noAntecedent.OutsideAverage(), 0.0);
  // The ratio quantifier answers 0 where the table's own measure is undefined.
  EXPECT_EQ(Quantifier(QT::PImplication, noAntecedent), 0.0);
}

TEST(CFTCetnostTest, LiftFamily) {
  const CFTCetnost table(30, 10, 20, 40); // lift = 0.75 / 0.5 = 1.5
  EXPECT_DOUBLE_EQ(table.AboveAverage(), 0.5);
  EXPECT_DOUBLE_EQ(table.BelowAverage(), 0.0);
  EXPECT_DOUBLE_EQ(table.AverageDifference(), 0.5);
  EXPECT_DOUBLE_EQ(table.OutsideAverage(), 0.5);
  const CFTCetnost below(5, 15, 45, 35); // lift = 0.25 / 0.5 = 0.5
  EXPECT_DOUBLE_EQ(below.BelowAverage(), 0.5);
  EXPECT_DOUBLE_EQ(below.AverageDifference(), -0.5);
  const CFTCetnost strong(10, 0, 0, 990); // lift = 100: outside average capped at 1
  EXPECT_DOUBLE_EQ(strong.OutsideAverage(), 1.0);
}

TEST(CFTCetnostTest, BayesMeasuresOfOneTable) {
  const CFTCetnost table(7, 3, 1, 1);
  EXPECT_DOUBLE_EQ(table.GetValue(24), std::sqrt(table.GetValue(23)));
  EXPECT_DOUBLE_EQ(table.GetValue(22), 8.0 / 12);
  EXPECT_NE(table.GetValue(22), table.GetValue(23));
  EXPECT_NE(table.GetValue(22), table.GetValue(24));
}

TEST(CFTCetnostTest, LargeTablesStayFiniteWithoutIntegerOverflow) {
  const CFTCetnost bayes(400000, 300000, 1, 1);
  EXPECT_GT(bayes.BayesStdDev(), 0.0);
  EXPECT_LT(bayes.BayesStdDev(), 0.001);
  // n near the int32 limit: (ad - bc)^2 and the marginals' product need doubles.
  const CFTCetnost huge(500000000, 400000000, 300000000, 900000000);
  const long double a = 5e8L, b = 4e8L, c = 3e8L, d = 9e8L;
  const long double cross = a * d - b * c;
  const long double chi = (a + b + c + d) * cross * cross / ((a + b) * (c + d) * (a + c) * (b + d));
  EXPECT_NEAR(Quantifier(QT::ChiSq, huge), static_cast<double>(chi), 1e-6 * static_cast<double>(chi));
  EXPECT_EQ(huge.GetValue(5), 2100000000.0);
  EXPECT_NEAR(huge.GetValue(9), 5.0 / 21, 1e-15);
}

TEST(CFTCetnostTest, CellAccessAndMeasureIds) {
  CFTCetnost table(1, 2, 3, 4);
  table.SetCell(1, 5, 40);
  EXPECT_EQ(table.d, 40);
  table.SetCell(2, 0, 99);
  EXPECT_TRUE(table.IsEqual(CFTCetnost(1, 2, 3, 40)));
  EXPECT_EQ(table.GetCell(2, 2), 46);
  EXPECT_EQ(table.GetCell(0, 2), 3);
  EXPECT_EQ(table.GetCell(1, 7), 43);
  EXPECT_EQ(table.GetCell(2, 0), 4);
  EXPECT_EQ(table.GetCell(3, 1), 42);
  EXPECT_EQ(table.GetCell(-1, 0), 0);
  EXPECT_EQ(table.GetMax(), 40);
  EXPECT_EQ(table.GetMin(), 1);
  EXPECT_EQ(table.GetValue(27), 0.0);
  EXPECT_EQ(table.GetValue(-1), 0.0);
  EXPECT_EQ(CFTCetnost::GetValueName(25), "P(>=90%)");
  EXPECT_EQ(CFTCetnost::GetValueDescription(11), "Average difference: a*(a+b+c+d)/((a+b)*(a+c))- 1 in <-1;inf)");
}

TEST(CFTCetnostTest, BinomialBoundEdges) {
  EXPECT_DOUBLE_EQ(Quantifier(QT::LowerCriticalImplication, CFTCetnost(0, 0, 3, 4)), 1.0);
  EXPECT_DOUBLE_EQ(Quantifier(QT::UpperCriticalImplication, CFTCetnost(0, 0, 3, 4)), 1.0);
  // b = 0: P(X >= a) = p^a, P(X <= a) = 1.
  EXPECT_NEAR(Quantifier(QT::LowerCriticalImplication, CFTCetnost(12, 0, 5, 5), 0.8), std::pow(0.8, 12), 1e-14);
  EXPECT_NEAR(Quantifier(QT::UpperCriticalImplication, CFTCetnost(12, 0, 5, 5), 0.8), 1.0, 1e-12);
  // At p = 0 and p = 1 the tails are their limits, not NaN from 0 * log 0.
  EXPECT_EQ(Quantifier(QT::LowerCriticalImplication, CFTCetnost(0, 5, 1, 1), 0.0), 1.0);
  EXPECT_EQ(Quantifier(QT::LowerCriticalImplication, CFTCetnost(3, 5, 1, 1), 0.0), 0.0);
  EXPECT_EQ(Quantifier(QT::UpperCriticalImplication, CFTCetnost(3, 5, 1, 1), 1.0), 0.0);
  EXPECT_EQ(Quantifier(QT::UpperCriticalImplication, CFTCetnost(8, 0, 1, 1), 1.0), 1.0);
  // A parameter outside [0, 1] cannot be prepared: the caller's undefined value.
  EXPECT_FALSE(CQZLBound(0, 1.5).Prepare(10));
  EXPECT_FALSE(CQZUBound(0, std::nan("")).Prepare(10));
}

TEST(CFTCetnostTest, ChiSquareIsZeroForAnyEmptyMarginal) {
  const CFTCetnost tables[] = {{0, 0, 5, 5}, {5, 5, 0, 0}, {0, 5, 0, 5}, {5, 0, 5, 0}};
  for (const CFTCetnost& table : tables) {
    EXPECT_EQ(Quantifier(QT::ChiSq, table), 0.0);
  }
}

TEST(CFTCetnostTest, FisherTail) {
  // a = min(r, k): the single point probability 5!5!/10! ... (r = k = 5, n = 10).
  EXPECT_NEAR(Quantifier(QT::Fisher, CFTCetnost(5, 0, 0, 5)), 1.0 / 252, 1e-15);
  EXPECT_NEAR(Quantifier(QT::Fisher, CFTCetnost(0, 4, 3, 2)), 1.0, 1e-12);
  // Far below its expectation the first term underflows (about e^-4000) while
  // the tail is 1: the sum must not collapse to 0 with it.
  EXPECT_NEAR(Quantifier(QT::Fisher, CFTCetnost(100, 4900, 4900, 100)), 1.0, 1e-12);
  // (At n = 10^5 the cumulative ln k! table holds about 1e-8 in a logarithm.)
  EXPECT_NEAR(Quantifier(QT::Fisher, CFTCetnost(1, 49999, 49999, 1)), 1.0, 1e-7);
  EXPECT_EQ(Quantifier(QT::Fisher, CFTCetnost(4900, 100, 100, 4900)), 0.0);
}

TEST(CFTCetnostTest, QuantifierNamesAndFormulas) {
  const struct {
    QuantifierType type;
    const char* name;
    const char* formula;
  } cases[] = {
      {QT::PImplication, "Confidence", "a/(a+b)"},
      {QT::LowerCriticalImplication, "LBound", "LBound(a, b, c, d)"},
      {QT::UpperCriticalImplication, "UBound", "UBound(a, b, c, d)"},
      {QT::DoublePImplication, "D-Confidence", "a/(a+b+c)"},
      {QT::DoubleLowerCriticalImplication, "D-LBound", "D-LBound(a, b, c, d)"},
      {QT::DoubleUpperCriticalImplication, "D-UBound", "D-UBound(a, b, c, d)"},
      {QT::PEquivalence, "E-Confidence", "(a+d)/(a+b+c+d)"},
      {QT::LowerCriticalEquivalence, "E-LBound", "E-LBound(a, b, c, d)"},
      {QT::UpperCriticalEquivalence, "E-UBound", "E-UBound(a, b, c, d)"},
      {QT::Fisher, "Fisher", "Fisher(a, b, c, d)"},
      {QT::ChiSq, "Chi-square", "Chi-square(a, b, c, d)"},
      {QT::Support, "Support", "a/(a+b+c+d)"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<CQZKvantifikator> quantifier = CreateFTQuantifier(c.type, 70, 0.9);
    ASSERT_NE(quantifier, nullptr);
    EXPECT_EQ(quantifier->GetName(), c.name);
    EXPECT_EQ(quantifier->GetFormula(), c.formula);
    EXPECT_EQ(quantifier->GetModuleType(), 70);
  }
  EXPECT_EQ(CreateFTQuantifier(QuantifierType::SimpleDeviation, 0, 0.9), nullptr);
  EXPECT_EQ(CreateFTQuantifier(QT::EQ, 0, 0.9), nullptr);
  EXPECT_EQ(CQZKvantifikator(0).GetFormula(), "Kvantifikator(a, b, c, d)");
  // The name follows the module number the module hook stores; the test
  // guard puts it back.
  ModuleEnvironment::Current().ModuleNumber = 30;
  EXPECT_EQ(CQZConfidence(0).GetName(), "Validity (Confidence)");
}

TEST(CFTCetnostTest, LnFaktTableGrowsOnly) {
  CLnFaktTab table;
  EXPECT_FALSE(table.HasEntries());
  ASSERT_TRUE(table.EnsureSize(10));
  EXPECT_EQ(table.GetSize(), 10);
  EXPECT_NEAR(table.LnFakt(10), std::log(3628800.0), 1e-12);
  ASSERT_TRUE(table.EnsureSize(5));
  EXPECT_EQ(table.GetSize(), 10);
  ASSERT_TRUE(table.EnsureSize(20));
  EXPECT_EQ(table.GetSize(), 20);
  EXPECT_NEAR(table.LnFakt(20), std::lgamma(21.0), 1e-12);
  // Beta(3, 2) density 12 t^2 (1 - t); finite at the end point; undefined past the table.
  EXPECT_NEAR(table.BetaDensity(0.5, 3, 2), 1.5, 1e-12);
  EXPECT_TRUE(std::isfinite(table.BetaDensity(1.0, 3, 2)));
  EXPECT_TRUE(std::isnan(table.BetaDensity(0.5, 15, 15)));
}

// Worker threads share one table: while some grow it, others keep reading
// the entries they made sure of, and every value read is right.
TEST(CFTCetnostTest, LnFaktTableGrowsWhileOtherThreadsRead) {
  CLnFaktTab table;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&table, &wrong, t] {
      for (int32_t n = 1 + t; n <= 3000; n += 4) {
        if (!table.EnsureSize(n)) {
          ++wrong;
          return;
        }
        for (int32_t k = n; k > n - 8 && k >= 0; --k)
          if (std::abs(table.LnFakt(k) - std::lgamma(k + 1.0)) > 1e-6 * (1.0 + std::lgamma(k + 1.0)))
            ++wrong;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(table.GetSize(), 3000);
}

TEST(CFTCetnostTest, BetaIntegralOfWidePosteriors) {
  // Beta(1, 1) is uniform, so P(conf >= 0.9) = 0.1 (trapezoid exact for a line).
  EXPECT_NEAR(CFTCetnost(0, 0, 1, 1).BetaIntegral(0.9), 0.1, 1e-12);
  // Beta(2, 1): P(conf >= p) = 1 - p^2.
  EXPECT_NEAR(CFTCetnost(1, 0, 0, 0).BetaIntegral(0.9), 1 - 0.81, 1e-9);
}

} // namespace
} // namespace zelkor
