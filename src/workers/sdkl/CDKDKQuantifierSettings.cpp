/*
 * Decides whether a quantifier setting may take part in a generation run, and words the refusal
 * when it may not. CheckGenerovani gathers the stored columns, the printable names and the task's
 * row and column attributes, and DKQuantifierCheckMessage tests them in a fixed order, using
 * CheckAxis for each axis. An empty string means success throughout, so a later test runs only
 * while no message has been produced.
 */
#include "workers/sdkl/CDKDKQuantifierSettings.h"

#include <cmath>

#include "core/texts/StringTable.h"
#include "db/CDBObjectList.h"
#include "model/CQZValidator.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZTaskDK.h"
#include "workers/sdkl/CDKTaskDK.h"

namespace zelkor {

namespace {

constexpr int32_t kUnitsAbs = 4;

std::string ShortNameOf(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetShortName(); }

// The messages of one axis of the range checks.
struct DKAxisCheck {
  uint32_t exceedsID;
  uint32_t reversedID;
};
constexpr DKAxisCheck kRowCheck = {31750, 31752};
constexpr DKAxisCheck kColumnCheck = {31751, 31753};

std::string CheckAxis(int32_t from, int32_t to, const std::vector<DKRangeAttribute>& attributes,
                      const DKAxisCheck& axis, const DKRuleNames& names) {
  // Each attribute is tested with its own category count, because a negative bound resolves to a
  // different index for each count.
  for (const DKRangeAttribute& attribute : attributes) {
    const int32_t n = attribute.categoryCount;
    const int32_t lo = ResolveCheckBound(from, n, true);
    const int32_t hi = ResolveCheckBound(to, n, false);
    uint32_t id = 0;
    // Reversal is tested first and wins when both apply: with 10 categories, 12 to 11 is reported
    // as reversed, 8 to 10 as exceeding.
    if (hi < lo)
      id = axis.reversedID;
    else if (lo >= n || hi >= n)
      id = axis.exceedsID;
    if (id != 0)
      return FillIn(LoadResourceString(id), {names.type, names.range, attribute.name});
  }
  return {};
}

bool CanBePrimaryIM(int32_t typeID) {
  return typeID != kDKTypeUser && typeID != kDKTypeVariation && typeID != kDKTypeSome && typeID != kDKTypeFncR;
}

} // namespace

int32_t ResolveCheckBound(int32_t bound, int32_t categoryCount, bool lower) {
  if (bound >= 0)
    return bound;
  // With 10 categories, -25 gives trunc(2.5) = 2, which stays 2 as an upper bound and becomes 3 as
  // a lower one; -100 gives 10, cut to 9 for both.
  int32_t k = static_cast<int32_t>(std::trunc(-static_cast<double>(bound) / 100.0 * categoryCount));
  if (k >= categoryCount)
    k = categoryCount - 1;
  if (lower && k < categoryCount - 1)
    ++k;
  return k;
}

std::string DKQuantifierCheckMessage(const DKQuantifierRule& rule, bool primaryIM, const DKRuleNames& names,
                                     const std::vector<DKRangeAttribute>& rows,
                                     const std::vector<DKRangeAttribute>& columns) {
  const DKQuantifierParams& p = rule.params;
  const bool absolute = p.valueTypeID == kUnitsAbs;
  const bool aggregate = GetDKQuantifierKind(p.typeID) == DKQuantifierKind::Aggregate;
  // Types of kind None are held to absolute units here too, not just the function measures.
  if (!aggregate && !absolute)
    return std::string(LoadResourceString(31755));
  const bool function = GetDKQuantifierKind(p.typeID) == DKQuantifierKind::Function;
  const bool twoSets = p.sourceTypeID >= 5 && p.sourceTypeID <= 8;
  if ((function && (p.sourceTypeID == 3 || p.sourceTypeID == 4)) ||
      (p.typeID == kDKTypeSome && p.sourceTypeID >= 3 && p.sourceTypeID <= 8))
    return "Mode of '" + names.mode + "' is not available for the quantifier of type '" + names.type + "'!";
  // Only aggregates can still have other units here, since the first check has returned for the
  // rest.
  if (twoSets && !absolute)
    return "Mode of '" + names.mode + "' is compatible with absolute threshold units only, while there is '" +
           names.units + "' set!";
  std::string message = CheckAxis(p.fromRow, p.toRow, rows, kRowCheck, names);
  if (message.empty())
    message = CheckAxis(p.fromCol, p.toCol, columns, kColumnCheck, names);
  if (message.empty() && primaryIM && !CanBePrimaryIM(p.typeID))
    message = "Quantifier '" + names.type + "' cannot be as the primary IM!";
  return message;
}

DKQuantifierRule CDKDKQuantifierSettings::GetRule() const {
  const CDBDKQuantifierSettings* row = m_core->GetQuantifierRecord();
  DKQuantifierRule rule;
  rule.params = m_core->GetParams();
  rule.relationID = CodeRowKey(row->GetCompareType());
  rule.valuePar = row->GetValuePar();
  rule.threshold = row->GetThreshold();
  return rule;
}

bool CDKDKQuantifierSettings::IsPrimaryIM() const { return m_core->GetQuantifierRecord()->GetPrimaryIM(); }

std::string CDKDKQuantifierSettings::GetTypeName() const {
  return ShortNameOf(m_core->GetQuantifierRecord()->GetQuantifierType());
}

bool CDKDKQuantifierSettings::CheckGenerovani(CQZValidator& validator) {
  const CDBDKQuantifierSettings* row = m_core->GetQuantifierRecord();
  // The initialisers follow the field order type, mode, units, range; all are strings, so a swap
  // would compile and print the wrong names.
  const DKRuleNames names{GetTypeName(), ShortNameOf(row->GetSourceType()), ShortNameOf(row->GetValueType()),
                          m_core->GetRangeText()};
  const std::string message =
      DKQuantifierCheckMessage(GetRule(), IsPrimaryIM(), names, m_parent->GetRangeAttributes(false),
                               m_parent->GetRangeAttributes(true));
  if (message.empty())
    return true;
  m_core->GetTask()->AddGenerationMessage(message, validator);
  return false;
}

} // namespace zelkor
