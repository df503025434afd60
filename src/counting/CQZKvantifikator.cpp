/*
 * Turns a four-fold table into one number per quantifier: plain ratios, chi-square, a Fisher tail
 * and binomial tails. The factory at the end maps a quantifier type to a maker function, and the
 * object it returns must be prepared for the largest n before it computes. Fisher and the bounds
 * work in logarithms over the shared ln k! table, which their Prepare grows and their Compute only
 * reads. The bound classes differ just in the number of trials and the range they hand to Tail.
 */
#include "counting/CQZKvantifikator.h"

#include "core/process/ModuleEnvironment.h"
#include "counting/CLnFaktTab.h"
#include "counting/KernelEnvironment.h"
#include "counting/KernelNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace zelkor {

namespace {

// The module number under which the confidence is called validity.
constexpr int32_t kValidityModule = 30;

// GetSize answers 0 both for no table and for one holding only entry 0, so HasEntries is asked
// first; otherwise k = 0 would pass and LnFakt would follow a null pointer.
bool TableReaches(const CLnFaktTab& lnFakt, int64_t k) { return lnFakt.HasEntries() && k <= lnFakt.GetSize(); }

// A negative cell can hide in a total that the table covers: a = -1, b = 5, c = 3, d = 3 add up to
// 10, yet a would index before the first entry.
bool HasNegativeCell(const CFTCetnost& t) { return t.a < 0 || t.b < 0 || t.c < 0 || t.d < 0; }

// Sums the right hypergeometric tail from a first term given as its logarithm.
// Where exp(lnFirst) is a normal double the terms are the plain recurrence;
// where it underflows the sum runs on a rescaled term, so a tail that is close
// to 1 is not lost with its first term.
double HypergeometricUpperTail(const CFTCetnost& t, double lnFirst) {
  const double r = static_cast<double>(t.R());
  const double k = static_cast<double>(t.K());
  // With the marginals fixed, the a-cell can exceed neither its row sum nor its column sum, so the
  // tail ends at the smaller one.
  const int64_t upper = std::min(t.R(), t.K());
  const double first = std::exp(lnFirst);
  // A first term that underflows to 0 would keep each later term at 0, since they are products of
  // it. The sum then starts from 1 and logScale carries the true size.
  const bool rescale = first < DBL_MIN;
  constexpr double kRescaleAbove = 1e250;
  const double lnRescale = std::log(kRescaleAbove);
  double logScale = rescale ? lnFirst : 0.0;
  double term = rescale ? 1.0 : first;
  double sum = term;
  for (int64_t x = static_cast<int64_t>(t.a) + 1; x <= upper; ++x) {
    const double xd = static_cast<double>(x);
    // The quotient of neighbouring probabilities P(x) / P(x-1) under fixed marginals. For a = 2, b
    // = 1, c = 1, d = 2 the step to x = 3 is (1 * 1) / (3 * 3) = 1/9, so a first term of 0.45 is
    // followed by 0.05 and the tail is 0.5.
    const double ratio = ((r - xd + 1.0) * (k - xd + 1.0)) / (xd * (static_cast<double>(t.d) - t.a + xd));
    term *= ratio;
    sum += term;
    if (rescale && sum > kRescaleAbove) {
      // Term and sum must shrink by the same factor, and logScale takes it over, so the
      // represented value is unchanged.
      term /= kRescaleAbove;
      sum /= kRescaleAbove;
      logScale += lnRescale;
    }
  }
  if (!rescale) {
    return sum;
  }
  // The way through logarithms can round a tail near 1 to slightly above it, hence the cap.
  return std::min(1.0, std::exp(logScale + std::log(sum)));
}

} // namespace

bool CQZKvantifikator::Prepare(int32_t) { return true; }

std::string CQZKvantifikator::GetName() const { return "Kvantifikator"; }

std::string CQZKvantifikator::GetFormula() const { return GetName() + "(a, b, c, d)"; }

double CQZKvantifikator::Compute(const CFTCetnost&) const { return 0.0; }

std::string CQZConfidence::GetName() const {
  return ModuleEnvironment::Current().ModuleNumber == kValidityModule ? "Validity (Confidence)" : "Confidence";
}
std::string CQZConfidence::GetFormula() const { return "a/(a+b)"; }
double CQZConfidence::Compute(const CFTCetnost& t) const {
  const double r = static_cast<double>(t.R());
  // An empty first row gives 0 and not the undefined value.
  return r == 0.0 ? 0.0 : t.a / r;
}

std::string CQZDConfidence::GetName() const { return "D-Confidence"; }
std::string CQZDConfidence::GetFormula() const { return "a/(a+b+c)"; }
double CQZDConfidence::Compute(const CFTCetnost& t) const { return t.DConfidence(); }

std::string CQZEConfidence::GetName() const { return "E-Confidence"; }
std::string CQZEConfidence::GetFormula() const { return "(a+d)/(a+b+c+d)"; }
double CQZEConfidence::Compute(const CFTCetnost& t) const { return t.EConfidence(); }

std::string CQZSupport::GetName() const { return "Support"; }
std::string CQZSupport::GetFormula() const { return "a/(a+b+c+d)"; }
double CQZSupport::Compute(const CFTCetnost& t) const { return t.Support(); }

std::string CQZChiKvadrat::GetName() const { return "Chi-square"; }
double CQZChiKvadrat::Compute(const CFTCetnost& t) const {
  // Every product in double: the marginals' product exceeds 64 bits at n in the millions.
  const double a = t.a, b = t.b, c = t.c, d = t.d;
  const double marginals = (a + b) * (c + d) * (a + c) * (b + d);
  if (marginals == 0.0) {
    return 0.0;
  }
  // For a = 30, b = 10, c = 20, d = 40 the cross term is 1000 and the marginals' product 6000000,
  // so the statistic is 100 * 1000 * 1000 / 6000000, about 16.67.
  const double cross = a * d - b * c;
  return (a + b + c + d) * cross * cross / marginals;
}

bool CQZFisher::Prepare(int32_t n) { return SharedLnFaktTab().EnsureSize(n); }
std::string CQZFisher::GetName() const { return "Fisher"; }
double CQZFisher::Compute(const CFTCetnost& t) const {
  const CLnFaktTab& lnFakt = SharedLnFaktTab();
  if (HasNegativeCell(t) || !TableReaches(lnFakt, t.N())) {
    return kUndefinedValue;
  }
  const auto L = [&lnFakt](int64_t k) { return lnFakt.LnFakt(static_cast<int32_t>(k)); };
  // The factorials of the four marginals over those of the total and the cells. For 2, 1, 1, 2
  // this is ln(1296 / 2880) = ln 0.45.
  const double lnFirst = L(t.R()) + L(static_cast<int64_t>(t.c) + t.d) + L(t.K()) + L(static_cast<int64_t>(t.b) + t.d) -
                         L(t.N()) - L(t.a) - L(t.b) - L(t.c) - L(t.d);
  return HypergeometricUpperTail(t, lnFirst);
}

bool BinomialBound::Prepare(int32_t n) {
  // Written as a negated range test so that a NaN p is refused too; p < 0 || p > 1 would let it
  // through.
  if (!(m_p >= 0.0 && m_p <= 1.0) || !SharedLnFaktTab().EnsureSize(n)) {
    return false;
  }
  // At p = 0 or p = 1 one of these logarithms is minus infinity, which Tail avoids by answering
  // those cases before it uses them.
  m_lnP = std::log(m_p);
  m_lnQ = std::log(1.0 - m_p);
  return true;
}

double BinomialBound::Tail(int64_t m, int64_t from, int64_t to) const {
  from = std::max<int64_t>(from, 0);
  to = std::min(to, m);
  if (from > to) {
    return 0.0;
  }
  // At p = 0 or 1 the distribution sits on one point; the log form would give 0 * -inf.
  if (m_p <= 0.0 || m_p >= 1.0) {
    // With m = 5 and the range 3..5, p = 1 puts all probability on 5 and gives 1, while p = 0 puts
    // it on 0 and gives 0.
    const int64_t point = m_p <= 0.0 ? 0 : m;
    return from <= point && point <= to ? 1.0 : 0.0;
  }
  const CLnFaktTab& lnFakt = SharedLnFaktTab();
  // Both i and m - i stay within 0..m, so one test of m covers each entry the loop reads.
  if (!TableReaches(lnFakt, m)) {
    return kUndefinedValue;
  }
  const double lnM = lnFakt.LnFakt(static_cast<int32_t>(m));
  double sum = 0.0;
  for (int64_t i = from; i <= to; ++i) {
    // For m = 3, i = 2, p = 0.5 this is ln 3 + 3 ln 0.5, a term of 0.375; with 0.125 for i = 3 the
    // tail from 2 is 0.5.
    const double lnTerm = lnM - lnFakt.LnFakt(static_cast<int32_t>(i)) - lnFakt.LnFakt(static_cast<int32_t>(m - i)) +
                          static_cast<double>(i) * m_lnP + static_cast<double>(m - i) * m_lnQ;
    sum += std::exp(lnTerm);
  }
  return sum;
}

std::string CQZLBound::GetName() const { return "LBound"; }
double CQZLBound::Compute(const CFTCetnost& t) const { return Tail(t.R(), t.a, t.R()); }

std::string CQZUBound::GetName() const { return "UBound"; }
// This tail and the one of CQZLBound both include a itself, so they add up to 1 + P(X = a) and
// neither is the complement of the other.
double CQZUBound::Compute(const CFTCetnost& t) const { return Tail(t.R(), 0, t.a); }

std::string CQZDLBound::GetName() const { return "D-LBound"; }
double CQZDLBound::Compute(const CFTCetnost& t) const {
  const int64_t m = t.R() + t.c;
  return Tail(m, t.a, m);
}

std::string CQZDUBound::GetName() const { return "D-UBound"; }
double CQZDUBound::Compute(const CFTCetnost& t) const { return Tail(t.R() + t.c, 0, t.a); }

std::string CQZELBound::GetName() const { return "E-LBound"; }
// Cells a and d together count as successes; the sum is widened first because two int32_t cells
// can exceed 32 bits.
double CQZELBound::Compute(const CFTCetnost& t) const { return Tail(t.N(), static_cast<int64_t>(t.a) + t.d, t.N()); }

std::string CQZEUBound::GetName() const { return "E-UBound"; }
double CQZEUBound::Compute(const CFTCetnost& t) const { return Tail(t.N(), 0, static_cast<int64_t>(t.a) + t.d); }

namespace {

using QuantifierMaker = std::unique_ptr<CQZKvantifikator> (*)(int32_t moduleType, double p);

// Takes p only to share one signature with MakeBound, and drops it.
template <class Quantifier>
std::unique_ptr<CQZKvantifikator> MakePlain(int32_t moduleType, double) {
  return std::make_unique<Quantifier>(moduleType);
}

template <class Quantifier>
std::unique_ptr<CQZKvantifikator> MakeBound(int32_t moduleType, double p) {
  return std::make_unique<Quantifier>(moduleType, p);
}

struct QuantifierTypeRow {
  QuantifierType type;
  QuantifierMaker make;
};

// A class goes with the maker that fits its constructor; pairing it with the other one does not
// compile. A type without a row makes CreateFTQuantifier return nullptr.
constexpr QuantifierTypeRow kQuantifierTypes[] = {
    {QuantifierType::PImplication, MakePlain<CQZConfidence>},
    {QuantifierType::LowerCriticalImplication, MakeBound<CQZLBound>},
    {QuantifierType::UpperCriticalImplication, MakeBound<CQZUBound>},
    {QuantifierType::DoublePImplication, MakePlain<CQZDConfidence>},
    {QuantifierType::DoubleLowerCriticalImplication, MakeBound<CQZDLBound>},
    {QuantifierType::DoubleUpperCriticalImplication, MakeBound<CQZDUBound>},
    {QuantifierType::PEquivalence, MakePlain<CQZEConfidence>},
    {QuantifierType::LowerCriticalEquivalence, MakeBound<CQZELBound>},
    {QuantifierType::UpperCriticalEquivalence, MakeBound<CQZEUBound>},
    {QuantifierType::Fisher, MakePlain<CQZFisher>},
    {QuantifierType::ChiSq, MakePlain<CQZChiKvadrat>},
    {QuantifierType::Support, MakePlain<CQZSupport>},
};

} // namespace

std::unique_ptr<CQZKvantifikator> CreateFTQuantifier(QuantifierType type, int32_t moduleType, double p) {
  for (const QuantifierTypeRow& row : kQuantifierTypes) {
    if (row.type == type) {
      return row.make(moduleType, p);
    }
  }
  return nullptr;
}

} // namespace zelkor
