/*
 * Derives interest measures from the four cells a, b, c and d of a contingency table. Most simple
 * ratios go through Ratio, the average-based ones through LiftMinusOne, and the bounds and tests
 * through a quantifier object created for the call. The table kMeasures ties each measure to an
 * id, a name and a description, and the GetValue functions look it up by that id. Sums that could
 * exceed 32 bits are formed in a wider type and saturated where a 32-bit result is needed.
 */
#include "counting/CFTCetnost.h"

#include "counting/CLnFaktTab.h"
#include "counting/CQZKvantifikator.h"
#include "counting/KernelNumbers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zelkor {

namespace {

// whenZero lets the caller choose what a zero denominator means: the methods ending in OrUndefined
// pass the undefined value, the others 0.
double Ratio(double numerator, double denominator, double whenZero) {
  return denominator == 0.0 ? whenZero : numerator / denominator;
}

// A quantifier of the measure list: module type 0, p = 0.9 for the bounds, the
// undefined value when its preparation fails.
double QuantifierValue(const CFTCetnost& table, QuantifierType type) {
  const std::unique_ptr<CQZKvantifikator> quantifier = CreateFTQuantifier(type, 0, 0.9);
  // Prepare must succeed before Compute is called. The total is saturated because a sum of four
  // 32-bit cells may not fit the argument.
  if (!quantifier->Prepare(kernel::SaturateToInt32(table.N()))) {
    return kUndefinedValue;
  }
  return quantifier->Compute(table);
}

// With a = 10, b = 3 and c = 2 the result is 5/10 - 1 = -0.5. For a = 0 the quotient does not
// exist and the sum of the other cells is returned. The cast makes the additions run in double, so
// they cannot overflow.
double PSeparation(const CFTCetnost& t) {
  if (t.a != 0) {
    return (static_cast<double>(t.b) + t.c) / t.a - 1.0;
  }
  return static_cast<double>(t.b) + t.c + t.d;
}

struct MeasureRow {
  const char* name;
  const char* description;
  double (*value)(const CFTCetnost&);
};

// The position is the measure's id, so inserting or moving a row changes the meaning of the ids
// after it. The row count must equal kValueCount, as missing rows would be null pointers that
// FindMeasure still hands out. Conf is undefined for a zero denominator, whereas DConf, EConf,
// Supp and Cmplt give 0. Lift gives 1 when LiftMinusOne fails, because AverageDifference is then
// 0.
constexpr MeasureRow kMeasures[CFTCetnost::kValueCount] = {
    {"a", "a-frequency from the contingency table", [](const CFTCetnost& t) { return double(t.a); }},
    {"b", "b-frequency from the contingency table", [](const CFTCetnost& t) { return double(t.b); }},
    {"c", "c-frequency from the contingency table", [](const CFTCetnost& t) { return double(t.c); }},
    {"d", "d-frequency from the contingency table", [](const CFTCetnost& t) { return double(t.d); }},
    {"r", "r-frequency (a+b) from the contingency table", [](const CFTCetnost& t) { return double(t.R()); }},
    {"n", "n-frequency (a+b+c+d) from the contingency table", [](const CFTCetnost& t) { return double(t.N()); }},
    {"Conf", "Confidence (validity): a/(a+b)", [](const CFTCetnost& t) { return t.ConfidenceOrUndefined(); }},
    {"DConf", "D-Confidence: a/(a+b+c)", [](const CFTCetnost& t) { return t.DConfidence(); }},
    {"EConf", "E-Confidence: (a+d)/(a+b+c+d)", [](const CFTCetnost& t) { return t.EConfidence(); }},
    {"Supp", "Support: a/(a+b+c+d)", [](const CFTCetnost& t) { return t.Support(); }},
    {"Cmplt", "Completeness: a/(a+c)", [](const CFTCetnost& t) { return t.Completeness(); }},
    {"AvgDf", "Average difference: a*(a+b+c+d)/((a+b)*(a+c))- 1 in <-1;inf)",
     [](const CFTCetnost& t) { return t.AverageDifference(); }},
    {"Lift", "Lift measure: (a/(a+b))/((a+c)/(a+b+c+d)) = AvgDf+ 1",
     [](const CFTCetnost& t) { return t.AverageDifference() + 1.0; }},
    {"LBound", "Lower bound implication (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::LowerCriticalImplication); }},
    {"UBound", "Upper bound implication (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::UpperCriticalImplication); }},
    {"ELBound", "Lower bound equivalence (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::LowerCriticalEquivalence); }},
    {"EUBound", "Upper bound equivalence (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::UpperCriticalEquivalence); }},
    {"DLBound", "Lower bound double implication (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::DoubleLowerCriticalImplication); }},
    {"DUBound", "Upper bound double implication (p=0.9)",
     [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::DoubleUpperCriticalImplication); }},
    {"Fisher", "Fisher test", [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::Fisher); }},
    {"Chi-Sq", "Chi-square test", [](const CFTCetnost& t) { return QuantifierValue(t, QuantifierType::ChiSq); }},
    {"PSep", "Paraconsistent separation index of ((b+c)/a)-1", PSeparation},
    {"bMean", "Bayesian Mean", [](const CFTCetnost& t) { return t.BayesMean(); }},
    {"bVAR", "Bayesian Variance", [](const CFTCetnost& t) { return t.BayesVariance(); }},
    {"bStDev", "Bayesian std. deviation", [](const CFTCetnost& t) { return t.BayesStdDev(); }},
    {"P(>=90%)", "Bayesian Beta PDF integral (p=0.9)", [](const CFTCetnost& t) { return t.BetaIntegral(0.9); }},
    {"P(>=95%)", "Bayesian Beta PDF integral (p=0.95)", [](const CFTCetnost& t) { return t.BetaIntegral(0.95); }},
};

// Null for an id out of range; the three callers turn that into 0 or an empty string.
const MeasureRow* FindMeasure(int32_t id) { return id >= 0 && id < CFTCetnost::kValueCount ? &kMeasures[id] : nullptr; }

} // namespace

bool CFTCetnost::IsEqual(const CFTCetnost& other) const {
  return a == other.a && b == other.b && c == other.c && d == other.d;
}

// Column 0 selects a or c, and other columns select b or d. Rows other than 0 and 1 are ignored.
void CFTCetnost::SetCell(int32_t row, int32_t column, int32_t value) {
  if (row == 0) {
    (column == 0 ? a : b) = value;
  } else if (row == 1) {
    (column == 0 ? c : d) = value;
  }
}

// Reads the table as if it had a third row and column holding the sums. With b = 5, c = 20 and d =
// 65, cell (1, 2) is 85 and cell (2, 1) is 70. Negative indices give 0.
int32_t CFTCetnost::GetCell(int32_t row, int32_t column) const {
  if (row < 0 || column < 0) {
    return 0;
  }
  if (row == 0) {
    return column == 0 ? a : column == 1 ? b : kernel::SaturateToInt32(R());
  }
  if (row == 1) {
    return column == 0 ? c : column == 1 ? d : kernel::SaturateToInt32(static_cast<int64_t>(c) + d);
  }
  if (column == 0) {
    return kernel::SaturateToInt32(K());
  }
  // Reached for rows from 2 up; a column other than 0 and 2 gives the sum of b and d.
  return column == 2 ? kernel::SaturateToInt32(N()) : kernel::SaturateToInt32(static_cast<int64_t>(b) + d);
}

int32_t CFTCetnost::GetMax() const { return std::max({a, b, c, d}); }

int32_t CFTCetnost::GetMin() const { return std::min({a, b, c, d}); }

double CFTCetnost::ConfidenceOrUndefined() const { return Ratio(a, static_cast<double>(R()), kUndefinedValue); }

double CFTCetnost::DConfidenceOrUndefined() const { return Ratio(a, static_cast<double>(R() + c), kUndefinedValue); }

double CFTCetnost::EConfidenceOrUndefined() const {
  return Ratio(static_cast<double>(a) + d, static_cast<double>(N()), kUndefinedValue);
}

double CFTCetnost::Support() const { return Ratio(a, static_cast<double>(N()), 0.0); }

double CFTCetnost::DConfidence() const { return Ratio(a, static_cast<double>(R() + c), 0.0); }

double CFTCetnost::Completeness() const { return Ratio(a, static_cast<double>(K()), 0.0); }

double CFTCetnost::EConfidence() const { return Ratio(static_cast<double>(a) + d, static_cast<double>(N()), 0.0); }

// On failure value is left unchanged, so the callers set it to 0 and test the result. With a = 30,
// R() = 40, K() = 50 and N() = 100 it is 0.75 / 0.5 - 1 = 0.5.
bool CFTCetnost::LiftMinusOne(double& value) const {
  const double r = static_cast<double>(R());
  const double k = static_cast<double>(K());
  if (r * k == 0.0) {
    return false;
  }
  value = (a / r) / (k / static_cast<double>(N())) - 1.0;
  return true;
}

// Together with BelowAverage this splits one signed value into two parts: -0.4 gives 0 here and
// 0.4 there, 0.5 gives 0.5 here and 0 there.
double CFTCetnost::AboveAverage() const {
  double lift1 = 0.0;
  return LiftMinusOne(lift1) ? std::max(0.0, lift1) : 0.0;
}

double CFTCetnost::BelowAverage() const {
  double lift1 = 0.0;
  return LiftMinusOne(lift1) ? std::max(0.0, -lift1) : 0.0;
}

double CFTCetnost::AverageDifference() const {
  double lift1 = 0.0;
  return LiftMinusOne(lift1) ? std::max(-1.0, lift1) : 0.0;
}

// Measures the distance in either direction and caps it at 1, so 1.5 gives 1 and -0.4 gives 0.4.
double CFTCetnost::OutsideAverage() const {
  double lift1 = 0.0;
  return LiftMinusOne(lift1) ? std::min(1.0, std::fabs(lift1)) : 0.0;
}

// Mean of a Beta distribution with the parameters a + 1 and b + 1. With a = 8 and b = 1 it is
// 9/11, and with both 0 it is 1/2. The test for a sum of 0 or less matters for negative cells.
double CFTCetnost::BayesMean() const {
  const double alpha = a + 1.0;
  const double beta = b + 1.0;
  return alpha + beta <= 0.0 ? 0.0 : alpha / (alpha + beta);
}

double CFTCetnost::BayesVariance() const {
  const double alpha = a + 1.0;
  const double beta = b + 1.0;
  // For a = 8 and b = 1 the variance is 9 * 2 / (11 * 11 * 12), about 0.0124.
  const double denominator = (alpha + beta) * (alpha + beta) * (alpha + beta + 1.0);
  if (!(denominator > 0.0)) {
    return 0.0;
  }
  // Negative cells (tables of differences) must not give a negative variance.
  return std::max(0.0, alpha * beta / denominator);
}

// The variance is never below 0, so the root is always defined.
double CFTCetnost::BayesStdDev() const { return std::sqrt(BayesVariance()); }

// Integrates the Beta density from p to 1 by the trapezoid rule over 1000 intervals.
double CFTCetnost::BetaIntegral(double p) const {
  // Adding 1 in 64 bits keeps a cell at the 32-bit maximum from overflowing.
  const int64_t alpha64 = static_cast<int64_t>(a) + 1;
  const int64_t beta64 = static_cast<int64_t>(b) + 1;
  CLnFaktTab lnFakt;
  // The logarithm table must be large enough for both parameters together before BetaDensity is
  // used; if that fails, the integral is undefined.
  if (!lnFakt.EnsureSize(kernel::SaturateToInt32(alpha64 + beta64))) {
    return kUndefinedValue;
  }
  const int32_t alpha = kernel::SaturateToInt32(alpha64);
  const int32_t beta = kernel::SaturateToInt32(beta64);
  constexpr int kIntervals = 1000;
  const double h = (1.0 - p) / kIntervals;
  double f0 = lnFakt.BetaDensity(p, alpha, beta);
  double sum = 0.0;
  for (int i = 1; i <= kIntervals; ++i) {
    // Computed from i and not by adding h repeatedly, so rounding errors do not build up towards
    // 1.
    const double t = p + i * (1.0 - p) / kIntervals;
    const double f = lnFakt.BetaDensity(t, alpha, beta);
    sum += (f0 + f) * 0.5 * h;
    // The right end of one interval is the left end of the next, which saves a second density
    // evaluation in each pass.
    f0 = f;
  }
  // The numerical sum can slightly exceed 1, which a probability must not.
  return sum > 1.0 ? 1.0 : sum;
}

double CFTCetnost::GetValue(int32_t id) const {
  const MeasureRow* measure = FindMeasure(id);
  return measure ? measure->value(*this) : 0.0;
}

std::string CFTCetnost::GetValueName(int32_t id) {
  const MeasureRow* measure = FindMeasure(id);
  return measure ? measure->name : std::string();
}

std::string CFTCetnost::GetValueDescription(int32_t id) {
  const MeasureRow* measure = FindMeasure(id);
  return measure ? measure->description : std::string();
}

} // namespace zelkor
