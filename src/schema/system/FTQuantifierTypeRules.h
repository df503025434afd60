// The rules a 4ft quantifier type (a tsQuantifierType row) applies to a
// quantifier setting: its default parameters, the parameters it uses and the
// short text of the parameters. The type is given by its row's ID and its
// UsedParams: five captions separated by ";", one per parameter position
// (1 ParamP, 2 none, 3 ParamAlfa, 4 ParamBeta, 5 ParamDelta); an empty
// caption marks a parameter the type does not use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "schema/system/FTQuantifierSettingsView.h"

namespace zelkor {

inline constexpr size_t kFTQuantifierParamPositions = 5;

// The first five captions of UsedParams; missing ones are empty.
std::array<std::string_view, kFTQuantifierParamPositions> SplitUsedParams(std::string_view usedParams);

// Resets the setting to the defaults of the type: every parameter and
// ValuePar 0, absolute, then the type's own values. Type 19 takes its count
// from the data matrix of the setting's task, 0 when there is none.
void GetDefaultParams(int32_t quantifierTypeID, FTQuantifierSettingsView& setting);

// Which of the five positions the type uses: those with a caption. For the
// count types 18 and 19 a given setting uses the count (position 3) when it
// is absolute and the percentage (position 4) when it is relative.
std::array<bool, kFTQuantifierParamPositions> GetUsedParams(int32_t quantifierTypeID, std::string_view usedParams,
                                                            const FTQuantifierSettingsView* setting);

// The parameter part of the setting's description. Texts of the compare and
// value types are the built-in ShortNames; a type the setting does not refer
// to writes an empty text.
std::string FormatQuantifier(int32_t quantifierTypeID, std::string_view usedParams,
                             const FTQuantifierSettingsView& setting);

} // namespace zelkor
