// The SD4ft evaluators: one per quantifier setting of the task for one
// generation run, each judging the pair of four-fold tables of a candidate
// by its setting's columns as they stood when the run made it (a run never
// changes its settings, and reading the rows on every call weighed as much
// as judging). The arithmetic is in free
// functions over the setting's columns, so it can be checked on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "counting/CDFCetnost.h"
#include "workers/setdiff/CGenerovaniKvantifikator.h"

namespace zelkor {

class CDFDFQuantifierSettings;
class CQZFTCedent;

// The columns of a tdDFQuantifier row the evaluation reads, and the row
// count of the task's data matrix.
struct DFQuantifierParams {
  int32_t typeID = 0;
  int32_t sourceTypeID = 1;
  int32_t relationID = 5;
  int32_t valueTypeID = 4;
  double valuePar = 0.0;
  int32_t rows = 0;
};

// The evaluator a quantifier type gets.
enum class DFQuantifierKind { None, Aggregate, Function };
DFQuantifierKind GetDFQuantifierKind(int32_t typeID);

// The measure of the type on the table of the source type; undefined for
// the statistical types the worker does not compute, 0 for unknown types.
double DFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CDFCetnost& pair);
// The threshold by the setting's units.
double DFQuantifierThreshold(const DFQuantifierParams& params, const CDFCetnost& pair);
// The smallest number of rows an "a-frequency" lower bound leaves a cedent
// on the setting's own table; 0 for any other setting.
int32_t DFMinimalFrequency(const DFQuantifierParams& params);

// The relation of the value (modes 1-4) or of the two sets' values (modes
// 5-8) with the threshold. `value(pair, sourceTypeID)` gives a value.
template <class Value>
bool EvaluateDFByMode(const DFQuantifierParams& params, const CDFCetnost& pair, Value value);
bool CompareDFModes(const DFQuantifierParams& params, double threshold, double m, double m1, double m2);

class CDFKvantifikator : public CGenerovaniKvantifikator {
public:
  explicit CDFKvantifikator(const CDFDFQuantifierSettings& settings);

  virtual bool IsValid() { return true; }
  // Every SD4ft quantifier accepts any generated cedents.
  virtual bool AcceptsHypothesisParts() { return true; }
  virtual int32_t GetMinimalFrequency() { return 0; }
  virtual bool Evaluate(const CDFCetnost& pair, const CQZFTCedent* firstSet, const CQZFTCedent* secondSet,
                        const CQZFTCedent* condition);
  virtual double GetThreshold(const CDFCetnost& pair);
  virtual double GetValue(const CDFCetnost& pair, int32_t sourceTypeID);

  // The setting's columns as the evaluator read them.
  const DFQuantifierParams& GetParams() const { return m_params; }

private:
  DFQuantifierParams m_params;
};

class CDFKvantifikatorAgregacni : public CDFKvantifikator {
public:
  using CDFKvantifikator::CDFKvantifikator;
  int32_t GetMinimalFrequency() override { return DFMinimalFrequency(GetParams()); }
  double GetValue(const CDFCetnost& pair, int32_t sourceTypeID) override;
};

class CDFKvantifikatorFunkce : public CDFKvantifikator {
public:
  using CDFKvantifikator::CDFKvantifikator;
  double GetValue(const CDFCetnost& pair, int32_t sourceTypeID) override;
};

// The evaluators of one run in the settings' order.
class CDFKvantifikatorArray : public GenerovaniKvantifikatorArray<CDFKvantifikator, CDFCetnost> {
public:
  using GenerovaniKvantifikatorArray::GetMaxMinimalFrequency;
  // The largest minimal frequency of the evaluators on the source type's
  // table, from 0.
  int32_t GetMaxMinimalFrequency(int32_t sourceTypeID) const;
};

// The evaluator of the setting's type; null for a type outside 1..29.
std::unique_ptr<CDFKvantifikator> CreateDFQuantifier(const CDFDFQuantifierSettings& settings);

template <class Value>
bool EvaluateDFByMode(const DFQuantifierParams& params, const CDFCetnost& pair, Value value) {
  const double threshold = DFQuantifierThreshold(params, pair);
  if (params.sourceTypeID >= 1 && params.sourceTypeID <= 4)
    return CompareDFModes(params, threshold, value(pair, params.sourceTypeID), 0.0, 0.0);
  if (params.sourceTypeID >= 5 && params.sourceTypeID <= 8)
    return CompareDFModes(params, threshold, 0.0, value(pair, 1), value(pair, 2));
  return false;
}

} // namespace zelkor
