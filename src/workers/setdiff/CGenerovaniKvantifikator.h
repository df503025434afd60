// What the set-difference workers share of their quantifiers: the evaluator
// root, the comparison of a value with its threshold by relation, and the
// 0..1 scale of the primary interest measure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelkor {

class CQZFTCedent;

class CGenerovaniKvantifikator {
public:
  CGenerovaniKvantifikator() = default;
  CGenerovaniKvantifikator(const CGenerovaniKvantifikator&) = delete;
  CGenerovaniKvantifikator& operator=(const CGenerovaniKvantifikator&) = delete;
  virtual ~CGenerovaniKvantifikator() = default;

  virtual bool Prepare() { return true; }
};

// The evaluators of one generation run in the order of the task's
// settings; owning. `Evaluator` judges a `Pair` of tables.
template <class Evaluator, class Pair>
class GenerovaniKvantifikatorArray {
public:
  void Add(std::unique_ptr<Evaluator> evaluator) { m_evaluators.push_back(std::move(evaluator)); }
  int32_t GetSize() const { return static_cast<int32_t>(m_evaluators.size()); }
  Evaluator* GetAt(int32_t i) const { return m_evaluators[static_cast<size_t>(i)].get(); }

  // Every evaluator in order, stopping at the first refusal.
  bool EvaluateAll(const Pair& pair, const CQZFTCedent* firstSet, const CQZFTCedent* secondSet,
                   const CQZFTCedent* condition) {
    return std::all_of(m_evaluators.begin(), m_evaluators.end(), [&](const auto& evaluator) {
      return evaluator->Evaluate(pair, firstSet, secondSet, condition);
    });
  }
  bool AcceptAllHypothesisParts() {
    return std::all_of(m_evaluators.begin(), m_evaluators.end(),
                       [](const auto& evaluator) { return evaluator->AcceptsHypothesisParts(); });
  }
  // The largest minimal frequency of the evaluators, from 0.
  int32_t GetMaxMinimalFrequency() const {
    int32_t result = 0;
    for (const auto& evaluator : m_evaluators)
      result = std::max(result, evaluator->GetMinimalFrequency());
    return result;
  }

  // One evaluator per setting of `settings` (GetSize, GetAt) from
  // `create`; false at the first setting without one.
  template <class Settings, class Create>
  bool CreateAll(const Settings& settings, Create create) {
    for (int32_t i = 0; i < settings.GetSize(); ++i) {
      std::unique_ptr<Evaluator> evaluator = create(*settings.GetAt(i));
      if (evaluator == nullptr)
        return false;
      Add(std::move(evaluator));
    }
    return true;
  }

protected:
  std::vector<std::unique_ptr<Evaluator>> m_evaluators;
};

// x against t by the relation's ID (tsCompareType); "=" and "<>" with tolerance, the others
// plain, so an undefined x fails all but "<>". Any other ID fails.
bool CompareByRelation(int32_t relationID, double x, double t);

// The test of a mode (tsSDQuantifierSourceType): modes 1-4 compare the
// value m on their own table, 5 and 6 the difference m1 - m2 (plain and
// absolute), 7 the ratio m1 / m2 (refused for m2 near 0), 8 the larger of
// the two ratios (refused for m1 or m2 near 0). Any other mode fails.
bool CompareByMode(int32_t relationID, int32_t mode, double threshold, double m, double m1, double m2);

// `value` put on 0..1 by the scale min..max, clamped first; a reversed scale
// (min above max) counts down from min; equal ends give 1.
void NormalizeToUnitRange(double& value, double minimum, double maximum);

} // namespace zelkor
