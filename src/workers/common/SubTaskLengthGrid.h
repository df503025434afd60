// The enumeration behind the length dividers of 4ft-type tasks: the task's
// length settings as one list of integer parameters (per cedent bag: the
// bag, then each partial cedent, in mode 1 followed by its literals'
// coefficient lengths), of which the first P are stepped like an odometer.
// Each consistent combination is one sub-task; fixing its values in the
// setting rows makes the ordinary generation cover exactly that part of the
// search space.
//
// The combinations partition the candidates: every cedent the undivided
// task generates falls into exactly one sub-task. A bag only partly inside
// the prefix keeps its own limits (its later partial cedents still vary),
// and the literal lengths of a partial cedent are split only when it uses
// all of its literals; otherwise which literals a cedent uses is left to
// the generation, so the lengths keep their full ranges in one sub-task.
#pragma once

#include <cstdint>
#include <vector>

namespace zelkor {

struct LengthRange {
  int32_t min = 0;
  int32_t max = 0;
  bool operator==(const LengthRange&) const = default;
};

struct PartialCedentLengths {
  // MinLen to the effective maximal length.
  LengthRange range;
  // Coefficient lengths of the literal settings, in the partial cedent's order.
  std::vector<LengthRange> literals;
  bool operator==(const PartialCedentLengths&) const = default;
};

struct CedentBagLengths {
  // The effective minimal and maximal lengths.
  LengthRange range;
  std::vector<PartialCedentLengths> cedents;
  bool operator==(const CedentBagLengths&) const = default;
};

class SubTaskLengthGrid {
public:
  enum class Kind : uint8_t { CedentBag, PartialCedent, Literal };

  // Mode 0 steps bags and partial cedents, mode 1 the literals too.
  SubTaskLengthGrid(std::vector<CedentBagLengths> bags, bool withLiterals);

  int32_t GetParamCount() const { return static_cast<int32_t>(m_params.size()); }
  // The number of leading parameters stepped; -1 (not given) steps none.
  void SetPrefixLength(int32_t prefixLength) { m_prefix = prefixLength; }
  int32_t GetPrefixLength() const { return m_prefix; }

  // Positions on the (n+1)-th consistent combination; false when there are
  // fewer.
  [[nodiscard]] bool MoveTo(int32_t n);
  // The next consistent combination; false when none is left.
  [[nodiscard]] bool Next();
  // The value each parameter of the current sub-task fixes, in list order;
  // kNotFixed where the setting keeps its own limits. False when the
  // prefix lies outside 1..parameter count.
  static constexpr int32_t kNotFixed = -1;
  [[nodiscard]] bool FixedValues(std::vector<int32_t>& values) const;
  // The same as limits in the layout of the constructor.
  [[nodiscard]] bool AppliedLimits(std::vector<CedentBagLengths>& limits) const;
  // How many sub-tasks there are (walks every combination).
  int32_t CountSubTasks();

private:
  struct Param {
    LengthRange range;
    int32_t value = 0;
    Kind kind = Kind::CedentBag;
    // The bag of a partial cedent, the partial cedent of a literal; -1 for a bag.
    int32_t parent = -1;
  };

  void Reset();
  bool Advance();
  bool IsConsistent() const;
  int32_t PrefixEnd() const;
  // Literals of the partial cedent at `position` may be fixed: it uses them all.
  bool SplitsLiterals(int32_t cedentPosition, int32_t literalCount) const;

  std::vector<CedentBagLengths> m_bags;
  std::vector<Param> m_params;
  int32_t m_prefix = -1;
  bool m_withLiterals = false;
};

} // namespace zelkor
