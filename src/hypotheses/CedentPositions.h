// The nine cedent positions of a hypothesis: the cedent type and action
// state of each, and the template names of its text, literal loop and
// partial-cedent loop. One table serves the cedents, the lists and the
// template answers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "schema/results/CDBHypothesis.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

struct CedentPositionInfo {
  HypothesisPosition position;
  CedentType cedentType;
  ActionStateType actionState;
  std::string_view textTag;
  std::string_view literalLoop;
  std::string_view partLoop;
};

inline constexpr std::array<CedentPositionInfo, kHypothesisPositionCount> kCedentPositions{{
    {HypothesisPosition::Antecedent, CedentType::Antecedent, ActionStateType::NotSet, "FTAntecedent",
     "FTAntecedentLiteralI", "FTAntecedentBagI"},
    {HypothesisPosition::Succedent, CedentType::Succedent, ActionStateType::NotSet, "FTSuccedent",
     "FTSuccedentLiteralI", "FTSuccedentBagI"},
    {HypothesisPosition::Condition, CedentType::Condition, ActionStateType::NotSet, "FTCondition",
     "FTConditionLiteralI", "FTConditionBagI"},
    {HypothesisPosition::FirstSet, CedentType::FirstSet, ActionStateType::NotSet, "FTFirstSet", "FTFirstSetLiteralI",
     "FTFirstSetBagI"},
    {HypothesisPosition::SecondSet, CedentType::SecondSet, ActionStateType::NotSet, "FTSecondSet",
     "FTSecondSetLiteralI", "FTSecondSetBagI"},
    {HypothesisPosition::AntecedentBefore, CedentType::AntecedentVar, ActionStateType::Before,
     "FTAntecedentVarBefore", "FTAntVarBeforeLiteralI", "FTAntecedentVarBeforeBagI"},
    {HypothesisPosition::AntecedentAfter, CedentType::AntecedentVar, ActionStateType::After, "FTAntecedentVarAfter",
     "FTAntVarAfterLiteralI", "FTAntecedentVarAfterBagI"},
    {HypothesisPosition::SuccedentBefore, CedentType::SuccedentVar, ActionStateType::Before,
     "FTSuccedentVarBefore", "FTSucVarBeforeLiteralI", "FTSuccedentVarBeforeBagI"},
    {HypothesisPosition::SuccedentAfter, CedentType::SuccedentVar, ActionStateType::After, "FTSuccedentVarAfter",
     "FTSucVarAfterLiteralI", "FTSuccedentVarAfterBagI"},
}};

} // namespace zelkor
