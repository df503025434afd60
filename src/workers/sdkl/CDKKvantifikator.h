// The SDKL evaluators: one per quantifier setting of the task for one
// generation run, each reading its setting at every call and judging the
// pair of K x L tables of a candidate. The arithmetic is in free functions
// over the setting's columns, so it can be checked on its own.
#pragma once

#include <cstdint>
#include <memory>

#include "counting/CDKCetnost.h"
#include "tasks/SDQuantifierValue.h"
#include "workers/setdiff/CGenerovaniKvantifikator.h"

namespace zelkor {

class CDKDKQuantifierSettings;
class CQZFTCedent;

// tsDKQuantifierType IDs the evaluation treats apart.
inline constexpr int32_t kDKTypeSum = 1;
inline constexpr int32_t kDKTypeUser = 2;
inline constexpr int32_t kDKTypeVariation = 3;
inline constexpr int32_t kDKTypeMin = 4;
inline constexpr int32_t kDKTypeMax = 5;
inline constexpr int32_t kDKTypeAvg = 6;
inline constexpr int32_t kDKTypeSome = 7;
inline constexpr int32_t kDKTypeChiSq = 8;
inline constexpr int32_t kDKTypeFncS = 9;
inline constexpr int32_t kDKTypeFncR = 10;
inline constexpr int32_t kDKTypeLast = 16;

// The columns of a tdDKQuantifier row the evaluation reads: those the
// value depends on (with the row count of the task's data matrix), the
// relation, the threshold value and the "FncS"/"FncR" percentage.
struct DKQuantifierRule {
  DKQuantifierParams params;
  int32_t relationID = 5;
  double valuePar = 0.0;
  double threshold = 0.0;
};

// The evaluator a quantifier type gets.
enum class DKQuantifierKind { None, Aggregate, Function };
DKQuantifierKind GetDKQuantifierKind(int32_t typeID);

// The cell range the evaluation reads: the four bounds as stored, turned
// into indices by the pair's rule when ToRow and ToCol are both negative.
struct DKCellRange {
  int32_t fromRow, fromCol, toRow, toCol;
};
DKCellRange DKEvaluationRange(const DKQuantifierParams& params, const CDKCetnost& pair);

// The measure of the type on the pair by source type over the setting's
// range: the aggregates (1, 4, 5, 6; "Some" has none, undefined), the
// function measures (8-16); 0 for any other type.
double DKQuantifierValue(const DKQuantifierRule& rule, int32_t sourceTypeID, const CDKCetnost& pair);
// The threshold by the setting's units.
double DKQuantifierThreshold(const DKQuantifierRule& rule, const CDKCetnost& pair);
// The whole test of one setting on a pair, by its type and mode.
bool EvaluateDKQuantifier(const DKQuantifierRule& rule, const CDKCetnost& pair);

class CDKKvantifikator : public CGenerovaniKvantifikator {
public:
  explicit CDKKvantifikator(const CDKDKQuantifierSettings& settings) : m_settings(settings) {}

  virtual bool IsValid() { return true; }
  // No SDKL quantifier looks at the generated cedents.
  virtual bool AcceptsHypothesisParts() { return true; }
  virtual int32_t GetMinimalFrequency() { return 0; }
  virtual bool Evaluate(const CDKCetnost& pair, const CQZFTCedent* firstSet, const CQZFTCedent* secondSet,
                        const CQZFTCedent* condition);
  virtual double GetThreshold(const CDKCetnost& pair);
  virtual double GetValue(const CDKCetnost& pair, int32_t sourceTypeID);

  // The setting's columns as they stand now.
  DKQuantifierRule GetRule() const;

private:
  const CDKDKQuantifierSettings& m_settings;
};

class CDKKvantifikatorAgregacni : public CDKKvantifikator {
public:
  using CDKKvantifikator::CDKKvantifikator;
  bool Evaluate(const CDKCetnost& pair, const CQZFTCedent* firstSet, const CQZFTCedent* secondSet,
                const CQZFTCedent* condition) override;
  double GetValue(const CDKCetnost& pair, int32_t sourceTypeID) override;
};

class CDKKvantifikatorFunkce : public CDKKvantifikator {
public:
  using CDKKvantifikator::CDKKvantifikator;
  bool Evaluate(const CDKCetnost& pair, const CQZFTCedent* firstSet, const CQZFTCedent* secondSet,
                const CQZFTCedent* condition) override;
  double GetValue(const CDKCetnost& pair, int32_t sourceTypeID) override;
};

// The evaluators of one run in the settings' order.
using CDKKvantifikatorArray = GenerovaniKvantifikatorArray<CDKKvantifikator, CDKCetnost>;

// The evaluator of the setting's type; null for "User", "Variation" and
// types outside 1..16.
std::unique_ptr<CDKKvantifikator> CreateDKQuantifier(const CDKDKQuantifierSettings& settings);

} // namespace zelkor
