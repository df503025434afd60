// The checks a worker runs over a task's cedent settings before it
// generates: every cedent bag, partial cedent and literal setting. Each
// error goes into the task's GenerationMsg and the validator; the first
// error ends a check with false.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CQZAttribute;
class CQZFTCedentBagSettings;
class CQZFTCedentSettings;
class CQZFTLiteralSettings;
class CQZValidator;

// Message numbers of the checks.
inline constexpr uint32_t kCoefficientTypeNotForAttributeID = 30464;
inline constexpr uint32_t kBooleanCoefficientTooLongID = 30465;
inline constexpr uint32_t kTooFewLiteralsForMinLenID = 30466;
inline constexpr uint32_t kPartialMinLenAboveBagMaxLenID = 30467;
inline constexpr uint32_t kCoefficientMinLenAboveCategoriesID = 30470;
inline constexpr uint32_t kCoefficientMinLenBelowOneID = 30471;
inline constexpr uint32_t kOneCategoryNotSelectedID = 30473;

// The bag has partial cedents holding at least its MinLen literal settings.
[[nodiscard]] bool CheckCedentBagSettings(CQZValidator& validator, CQZFTCedentBagSettings& bag);
// Lengths against the partial cedent's literals and its bag; linked
// coefficients need literals of one coefficient type over attributes with
// the same category names.
[[nodiscard]] bool CheckCedentSettings(CQZValidator& validator, CQZFTCedentSettings& cedent);
// The attribute's categories against its column, then the coefficient.
[[nodiscard]] bool CheckLiteralSettings(CQZValidator& validator, CQZFTLiteralSettings& literal);
// The coefficient alone: lengths, the selected category, boolean attributes.
[[nodiscard]] bool CheckLiteralCoefficient(CQZValidator& validator, CQZFTLiteralSettings& literal);

// The refusals of a MinLen above its MaxLen: of a coefficient, for the
// attribute of that name; of a cedent bag and of a partial cedent, for the
// cedent type of that name (and the partial cedent's name). The
// task-definition store says them too.
std::string CoefficientLengthsText(const std::string& attributeName);
std::string CedentBagLengthsText(const std::string& cedentTypeName);
std::string PartialCedentLengthsText(const std::string& cedentTypeName, const std::string& cedentName);

// Exactly two categories, neither of them without a bool type.
bool IsBooleanAttribute(const CQZAttribute& attribute);

} // namespace zelkor
