// Four-fold contingency table of an association rule and its interest measures.
// a: antecedent and succedent, b: antecedent only, c: succedent only, d: neither
// (all within the condition). A plain value; producers fill the cells.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CFTCetnost {
public:
  // Number of interest measures GetValue knows (ids 0..26).
  static constexpr int32_t kValueCount = 27;

  CFTCetnost() = default;
  CFTCetnost(int32_t a, int32_t b, int32_t c, int32_t d) : a(a), b(b), c(c), d(d) {}

  bool IsEqual(const CFTCetnost& other) const;

  // Row 0 is antecedent true, column 0 succedent true; any row but 0 and 1 is ignored.
  void SetCell(int32_t row, int32_t column, int32_t value);
  // Rows and columns 0..2, where 2 reads the marginal; negative indices read 0.
  int32_t GetCell(int32_t row, int32_t column) const;
  int32_t GetMax() const;
  int32_t GetMin() const;

  // Marginals and total, summed without wrapping.
  int64_t R() const { return static_cast<int64_t>(a) + b; }
  int64_t K() const { return static_cast<int64_t>(a) + c; }
  int64_t N() const { return static_cast<int64_t>(a) + b + c + d; }

  double ConfidenceOrUndefined() const;
  double DConfidenceOrUndefined() const;
  double EConfidenceOrUndefined() const;
  double Support() const;
  double DConfidence() const;
  double Completeness() const;
  double EConfidence() const;
  double AboveAverage() const;
  double BelowAverage() const;
  double AverageDifference() const;
  double OutsideAverage() const;
  double BayesMean() const;
  double BayesVariance() const;
  double BayesStdDev() const;
  // P(confidence >= p) under the Beta(a+1, b+1) posterior, trapezoid rule with
  // 1000 intervals on a private ln k! table; at most 1.
  double BetaIntegral(double p) const;

  // Interest measure by number; 0 for ids outside 0..26.
  double GetValue(int32_t id) const;
  // Name and description of measure 0..26.
  static std::string GetValueName(int32_t id);
  static std::string GetValueDescription(int32_t id);

  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;

private:
  // (a/(a+b)) / ((a+c)/n) minus 1, and whether it is defined ((a+b)(a+c) != 0).
  bool LiftMinusOne(double& value) const;
};

// The four-fold table of antecedent and succedent cards within a condition card:
// n = |C|, r = |A & C|, k = |S & C|, a = |A & S & C|, b = r - a, c = k - a,
// d = n - r - c. Card is any card type with the counts of AttributeReads.h.
template <class Card>
CFTCetnost CountFTCetnost(const Card& antecedent, const Card& succedent, const Card& condition) {
  const int64_t n = condition.Count();
  const int64_t r = CountAnd(antecedent, condition);
  const int64_t k = CountAnd(succedent, condition);
  const int64_t a = CountAnd(antecedent, succedent, condition);
  return CFTCetnost(static_cast<int32_t>(a), static_cast<int32_t>(r - a), static_cast<int32_t>(k - a),
                    static_cast<int32_t>(n - r - (k - a)));
}

} // namespace zelkor
