// The connector texts that hypothesis and cedent descriptions are built from.
// UTF-8: the division sign, the multiplication sign and the negation sign are
// whole characters (two bytes each), never single code-page bytes.
#pragma once

#include <string_view>

namespace zelkor {

// The association sign between antecedent and succedent.
inline constexpr std::string_view kAssociationSign = ">÷<";
inline constexpr std::string_view kColonSeparator = " : ";
inline constexpr std::string_view kTimesSeparator = " × ";
inline constexpr std::string_view kFirstSetAndPrefix = "Set1 & ";
inline constexpr std::string_view kNotFirstSet = "¬Set1";
inline constexpr std::string_view kConditionSeparator = " / ";
inline constexpr std::string_view kAntecedentName = "Antecedent";
inline constexpr std::string_view kSuccedentName = "Succedent";
inline constexpr std::string_view kConditionName = "Condition";
inline constexpr std::string_view kDoubleAndSeparator = " && ";
inline constexpr std::string_view kAndSeparator = " & ";
inline constexpr std::string_view kBarSeparator = " | ";
inline constexpr std::string_view kArrowSeparator = " -> ";
inline constexpr std::string_view kFirstSetPlus = " Set1+ ";
inline constexpr std::string_view kAndWordSeparator = " AND ";
inline constexpr std::string_view kColonPrefix = ": ";
inline constexpr std::string_view kNegationSign = "¬";
// The text of an empty cedent.
inline constexpr std::string_view kEmptyCedentText = "(empty)";
inline constexpr std::string_view kLessOrEqualSign = "<=";

} // namespace zelkor
