/*
 * Enumerates the ways to fix cedent lengths, one combination per sub-task. The constructor
 * flattens the nested bags into m_params; Advance steps the raw combinations within the prefix,
 * and IsConsistent drops those that are no sub-task of their own. MoveTo and Next combine the two,
 * while FixedValues and AppliedLimits translate the current position back into settings. The
 * prefix must be set before MoveTo, and MoveTo must come before Next. All walks over m_bags count
 * positions in the constructor's order, so a change of that order has to be made in each of them.
 */
#include "workers/common/SubTaskLengthGrid.h"

#include <algorithm>
#include <utility>

namespace zelkor {

SubTaskLengthGrid::SubTaskLengthGrid(std::vector<CedentBagLengths> bags, bool withLiterals) : m_bags(std::move(bags)) {
  for (const CedentBagLengths& bag : m_bags) {
    // Parents are kept as indexes because push_back may move the elements. A bag with two partial
    // cedents of one literal each takes positions 0 for the bag, 1 and 3 for the cedents, 2 and 4
    // for the literals; without literals the cedents are at 1 and 2.
    const auto bagPosition = static_cast<int32_t>(m_params.size());
    m_params.push_back({bag.range, 0, Kind::CedentBag, -1});
    for (const PartialCedentLengths& cedent : bag.cedents) {
      const auto cedentPosition = static_cast<int32_t>(m_params.size());
      m_params.push_back({cedent.range, 0, Kind::PartialCedent, bagPosition});
      if (withLiterals) {
        for (const LengthRange& literal : cedent.literals)
          m_params.push_back({literal, 0, Kind::Literal, cedentPosition});
      }
    }
  }
  m_withLiterals = withLiterals;
}

// A prefix beyond the list is cut to its end; the unset -1 stays negative, so loops up to it do
// not run.
int32_t SubTaskLengthGrid::PrefixEnd() const { return std::min(m_prefix, GetParamCount()); }

// Sets the lowest combination. From here on a bag's value is the sum of its partial cedents'
// values, including those outside the prefix, and Advance keeps it so.
void SubTaskLengthGrid::Reset() {
  for (Param& param : m_params) {
    if (param.kind == Kind::CedentBag)
      param.value = 0;
  }
  for (Param& param : m_params) {
    if (param.kind == Kind::CedentBag)
      continue;
    param.value = param.range.min;
    if (param.kind == Kind::PartialCedent)
      m_params[param.parent].value += param.range.min;
  }
}

// The lowest position turns fastest. Bags are no digits themselves but follow their cedents. With
// a bag of 0..3 and two partial cedents of 0..2, the pairs run (0,0) (1,0) (2,0) (0,1) (1,1) (2,1)
// (0,2) (1,2); the bag's maximum keeps out (2,2). After false the lower digits have been reset, so
// MoveTo is needed before stepping again.
bool SubTaskLengthGrid::Advance() {
  // Starts at 1 because position 0 is a bag. Reaching j means that position j - 1 could not step,
  // so it returns to its minimum and its bag gives back the difference.
  for (int32_t j = 1; j < PrefixEnd(); ++j) {
    Param& lower = m_params[j - 1];
    if (lower.kind == Kind::PartialCedent)
      m_params[lower.parent].value += lower.range.min - lower.value;
    if (lower.kind != Kind::CedentBag)
      lower.value = lower.range.min;
    Param& param = m_params[j];
    if (param.kind == Kind::PartialCedent && param.value < param.range.max) {
      Param& bag = m_params[param.parent];
      // Stopping at the bag's maximum loses nothing, as raising this cedent further would only
      // exceed it more. The bag's minimum is left to IsConsistent.
      if (bag.value < bag.range.max) {
        ++param.value;
        ++bag.value;
        return true;
      }
    } else if (param.kind == Kind::Literal && param.value < param.range.max) {
      ++param.value;
      return true;
    }
  }
  return false;
}

bool SubTaskLengthGrid::SplitsLiterals(int32_t cedentPosition, int32_t literalCount) const {
  return literalCount > 0 && m_params[cedentPosition].value == literalCount;
}

bool SubTaskLengthGrid::IsConsistent() const {
  const int32_t prefix = PrefixEnd();
  int32_t position = 0;
  for (const CedentBagLengths& bag : m_bags) {
    // Bags lie in list order, so once one starts outside the prefix the later ones do too and have
    // nothing to check.
    if (position >= prefix)
      return true;
    const int32_t bagValue = m_params[position++].value;
    int32_t insideSum = 0;
    int32_t outsideMin = 0;
    int32_t outsideMax = 0;
    bool cut = false;
    for (const PartialCedentLengths& cedent : bag.cedents) {
      const int32_t cedentPosition = position++;
      const auto literalCount = static_cast<int32_t>(cedent.literals.size());
      const int32_t literalStart = position;
      if (m_withLiterals)
        position += literalCount;
      if (cedentPosition >= prefix) {
        cut = true;
        outsideMin += cedent.range.min;
        outsideMax += cedent.range.max;
        continue;
      }
      const int32_t length = m_params[cedentPosition].value;
      // Stepping does not pass a maximum, so what this refuses is a range whose minimum lies above
      // its maximum.
      if (length < cedent.range.min || length > cedent.range.max)
        return false;
      insideSum += length;
      if (!m_withLiterals || SplitsLiterals(cedentPosition, literalCount))
        continue;
      // Literal lengths of a partial cedent that leaves some literals out
      // are not split: one sub-task, its lengths at their minima.
      for (int32_t k = literalStart; k < literalStart + literalCount && k < prefix; ++k) {
        // Keeps one of the otherwise equal combinations; without this the same sub-task would be
        // counted once per setting of the literal digits.
        if (m_params[k].value != m_params[k].range.min)
          return false;
      }
    }
    if (!cut && (bagValue < bag.range.min || bagValue > bag.range.max))
      return false;
    // A bag cut by the prefix keeps its limits: some completion by its
    // later partial cedents must fit them.
    if (cut && (insideSum + outsideMin > bag.range.max || insideSum + outsideMax < bag.range.min))
      return false;
  }
  return true;
}

// Counts from zero, and a negative n acts like 0. It walks from the start each time, so use Next
// to go through neighbouring sub-tasks.
bool SubTaskLengthGrid::MoveTo(int32_t n) {
  Reset();
  for (;;) {
    if (IsConsistent()) {
      if (n <= 0)
        return true;
      --n;
    }
    if (!Advance())
      return false;
  }
}

bool SubTaskLengthGrid::Next() {
  while (Advance()) {
    if (IsConsistent())
      return true;
  }
  return false;
}

// Leaves the grid past its last sub-task; call MoveTo again before reading values.
int32_t SubTaskLengthGrid::CountSubTasks() {
  if (!MoveTo(0))
    return 0;
  int32_t count = 1;
  while (Next())
    ++count;
  return count;
}

bool SubTaskLengthGrid::FixedValues(std::vector<int32_t>& values) const {
  // Takes the prefix as given rather than through PrefixEnd, so one that is too long is refused
  // here instead of being cut.
  const int32_t prefix = m_prefix;
  if (prefix < 1 || prefix > GetParamCount())
    return false;
  values.assign(m_params.size(), kNotFixed);
  int32_t position = 0;
  for (const CedentBagLengths& bag : m_bags) {
    const int32_t bagPosition = position++;
    bool cut = false;
    for (const PartialCedentLengths& cedent : bag.cedents) {
      const int32_t cedentPosition = position++;
      const auto literalCount = static_cast<int32_t>(cedent.literals.size());
      const int32_t literalStart = position;
      if (m_withLiterals)
        position += literalCount;
      if (cedentPosition >= prefix) {
        cut = true;
        continue;
      }
      values[cedentPosition] = m_params[cedentPosition].value;
      if (!m_withLiterals || !SplitsLiterals(cedentPosition, literalCount))
        continue;
      for (int32_t k = literalStart; k < literalStart + literalCount && k < prefix; ++k)
        values[k] = m_params[k].value;
    }
    // A bag is fixed only when all its partial cedents are inside the prefix. With two cedents and
    // a prefix of 2, only the first cedent gets a value.
    if (bagPosition < prefix && !cut)
      values[bagPosition] = m_params[bagPosition].value;
  }
  return true;
}

bool SubTaskLengthGrid::AppliedLimits(std::vector<CedentBagLengths>& limits) const {
  std::vector<int32_t> values;
  if (!FixedValues(values))
    return false;
  // Starting from the original limits leaves every parameter that is not fixed at its own range; a
  // fixed value of 2 becomes 2..2.
  limits = m_bags;
  auto apply = [&values](LengthRange& range, size_t position) {
    if (values[position] != kNotFixed)
      range = {values[position], values[position]};
  };
  size_t position = 0;
  for (CedentBagLengths& bag : limits) {
    apply(bag.range, position++);
    for (PartialCedentLengths& cedent : bag.cedents) {
      apply(cedent.range, position++);
      if (!m_withLiterals)
        continue;
      for (LengthRange& literal : cedent.literals)
        apply(literal, position++);
    }
  }
  return true;
}

} // namespace zelkor
