/*
 * Works out the default parameters, the parameters in use and the display text of a 4ft quantifier
 * setting from the ID of its type. FormatQuantifier tests for the count types, ParaSeparation and
 * the threshold types in turn and leaves the rest to FormatCaptions, which pairs the captions
 * split from the used-parameter string with the values of the positions that GetUsedParams marks.
 * The setting is reached only through FTQuantifierSettingsView, and only GetDefaultParams writes
 * to it. Nothing is kept between calls.
 */
#include "schema/system/FTQuantifierTypeRules.h"

#include <span>

#include "core/values/Numbers.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CompareTypes.h"

namespace zelkor {

namespace {

constexpr int32_t Id(QuantifierType type) { return static_cast<int32_t>(type); }

// The values GetDefaultParams gives the types of an ID range; the fields not
// named stay 0.
struct TypeDefaults {
  int32_t firstID;
  int32_t lastID;
  double valuePar;
  double paramP;
  double paramAlfa;
  double paramBeta;
  double paramDelta;
};

// Both ends of a range are included and no two ranges overlap, so the order of the entries does
// not matter. Type 18 gets ParamAlfa 30 and ParamBeta 5; types 7 and 10 to 13 are in no range and
// keep zeros.
constexpr TypeDefaults kTypeDefaults[] = {
    {1, 1, 0, 0.9, 0, 0, 0},    {4, 4, 0, 0.9, 0, 0, 0},    {2, 3, 0, 0.9, 0.05, 0, 0}, {5, 6, 0, 0.9, 0.05, 0, 0},
    {8, 9, 0, 0.9, 0.05, 0, 0}, {14, 14, 0, 0, 0.01, 0, 0}, {15, 15, 0, 0, 0, 0, 0.5},  {16, 16, 0, 0, 0, 0, 0.1},
    {31, 32, 0, 0, 0, 0, 0.1},  {17, 17, 0, 0.05, 0, 0, 0}, {18, 18, 0, 0, 30, 5, 0},   {19, 19, 0, 0, 0, 50, 0},
    {20, 30, 1, 0, 0, 0, 0},    {33, 39, 1, 0, 0, 0, 0},    {40, 40, 0, 20, 0, 0, 100},
};

// A shown parameter position: its index in UsedParams, its field, and whether
// a normalised setting shows its combined bound instead.
struct ShownPosition {
  size_t index;
  FTQuantifierParam param;
  bool normalised;
};

// Position 1 is not listed, so a caption there counts as used but is not printed.
constexpr ShownPosition kShownPositions[] = {
    {0, FTQuantifierParam::ParamP, true},
    {2, FTQuantifierParam::ParamAlfa, false},
    {3, FTQuantifierParam::ParamBeta, false},
    {4, FTQuantifierParam::ParamDelta, true},
};

bool IsCountType(int32_t id) { return id == Id(QuantifierType::BASE) || id == Id(QuantifierType::CEIL); }

// The types whose single threshold is compared with a frequency or a value.
bool IsThresholdType(int32_t id) {
  // Membership goes by ID range, so an enumerator added between two of these ends becomes a
  // threshold type without any change here.
  return (id >= Id(QuantifierType::afrequency) && id <= Id(QuantifierType::Max)) ||
         (id >= Id(QuantifierType::FreqDiffVal) && id <= Id(QuantifierType::FreqDiffCatRatio)) ||
         id == Id(QuantifierType::adfrequency) || id == Id(QuantifierType::bcfrequency);
}

std::string Labelled(std::string_view before, std::string_view value, std::string_view after) {
  std::string text;
  text.reserve(before.size() + value.size() + after.size());
  text.append(before).append(value).append(after);
  return text;
}

// A missing ID and an ID without a built-in row both give an empty string.
std::string BuiltInShortName(std::span<const BuiltInListRow> rows, std::optional<int32_t> id) {
  if (id)
    for (const BuiltInListRow& row : rows)
      if (row.id == *id)
        return row.shortName;
  return {};
}

double NormalisedBound(const FTQuantifierSettingsView& setting, CompareType compareType) {
  return CombineByCompareType(setting.GetParam(FTQuantifierParam::PrimaryIMNormalizeMin),
                              setting.GetParam(FTQuantifierParam::PrimaryIMNormalizeMax), compareType);
}

std::string FormatThreshold(const FTQuantifierSettingsView& setting) {
  const std::optional<int32_t> compareTypeID = setting.GetCompareTypeID();
  const std::string compare = BuiltInShortName(kTsCompareTypeRows, compareTypeID);
  const std::string valueType = BuiltInShortName(kTsFTQuantifierValueTypeRows, setting.GetFTQuantifierValueTypeID());
  if (!setting.GetPrimaryIMNormalize())
    return Labelled(compare + " ", FormatDouble(setting.GetParam(FTQuantifierParam::ValuePar), 2), " " + valueType);
  // A setting without a compare type combines as an unknown type does.
  const CompareType own = static_cast<CompareType>(compareTypeID.value_or(0));
  // The star marks a combined bound. Without a compare type, bounds 0.2 and 0.6 show as their
  // mean, 0.4.
  return Labelled(compare + " *", FormatDouble(NormalisedBound(setting, own), 2), " " + valueType);
}

std::string FormatCaptions(int32_t quantifierTypeID, std::string_view usedParams,
                           const FTQuantifierSettingsView& setting) {
  const auto captions = SplitUsedParams(usedParams);
  const auto used = GetUsedParams(quantifierTypeID, usedParams, &setting);
  std::string text;
  for (const ShownPosition& position : kShownPositions) {
    if (!used[position.index])
      continue;
    if (!text.empty())
      text += ", ";
    text += captions[position.index];
    text += "= ";
    if (position.normalised && setting.GetPrimaryIMNormalize()) {
      text += '*';
      // The larger bound is shown here whatever compare type the setting has, unlike in
      // FormatThreshold.
      text += FormatDouble(NormalisedBound(setting, CompareType::GreaterOrEqual), 3);
    } else {
      text += FormatDouble(setting.GetParam(position.param), 3);
    }
  }
  return text;
}

} // namespace

// The captions are views into usedParams, so its text must outlive the result. "p;;a" gives "p",
// an empty caption and "a"; positions without text stay empty, and text beyond the last position
// is dropped.
std::array<std::string_view, kFTQuantifierParamPositions> SplitUsedParams(std::string_view usedParams) {
  std::array<std::string_view, kFTQuantifierParamPositions> captions{};
  std::string_view rest = usedParams;
  for (size_t k = 0; k < captions.size(); ++k) {
    const size_t end = rest.find(';');
    // Without a further semicolon, end is npos and substr takes all that is left.
    captions[k] = rest.substr(0, end);
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  return captions;
}

void GetDefaultParams(int32_t quantifierTypeID, FTQuantifierSettingsView& setting) {
  static constexpr FTQuantifierParam kReset[] = {FTQuantifierParam::ValuePar, FTQuantifierParam::ParamP,
                                                 FTQuantifierParam::ParamAlfa, FTQuantifierParam::ParamBeta,
                                                 FTQuantifierParam::ParamDelta};
  // Clearing first keeps values of the previous type from surviving when the new type is in no
  // range. The two normalisation bounds are not touched.
  for (FTQuantifierParam param : kReset)
    setting.SetParam(param, 0);
  setting.SetParamRelativ(false);
  for (const TypeDefaults& defaults : kTypeDefaults) {
    if (quantifierTypeID < defaults.firstID || quantifierTypeID > defaults.lastID)
      continue;
    setting.SetParam(FTQuantifierParam::ValuePar, defaults.valuePar);
    setting.SetParam(FTQuantifierParam::ParamP, defaults.paramP);
    setting.SetParam(FTQuantifierParam::ParamAlfa, defaults.paramAlfa);
    setting.SetParam(FTQuantifierParam::ParamBeta, defaults.paramBeta);
    setting.SetParam(FTQuantifierParam::ParamDelta, defaults.paramDelta);
  }
  // Must follow the loop, which could otherwise overwrite the record count. Without a task or data
  // matrix the value is 0.
  if (quantifierTypeID == Id(QuantifierType::CEIL))
    setting.SetParam(FTQuantifierParam::ParamAlfa, setting.GetTaskMatrixRecordCount().value_or(0));
  if (IsCountType(quantifierTypeID))
    setting.SetParamRelativ(false);
}

std::array<bool, kFTQuantifierParamPositions> GetUsedParams(int32_t quantifierTypeID, std::string_view usedParams,
                                                            const FTQuantifierSettingsView* setting) {
  const auto captions = SplitUsedParams(usedParams);
  std::array<bool, kFTQuantifierParamPositions> used{};
  for (size_t k = 0; k < captions.size(); ++k)
    used[k] = !captions[k].empty();
  // For count types the flag decides, not the captions: exactly one of positions 2 (ParamAlfa) and
  // 3 (ParamBeta) is in use. With a null setting the captions alone count.
  if (setting != nullptr && IsCountType(quantifierTypeID)) {
    const bool relative = setting->GetParamRelativ();
    used[2] = !relative;
    used[3] = relative;
  }
  return used;
}

std::string FormatQuantifier(int32_t quantifierTypeID, std::string_view usedParams,
                             const FTQuantifierSettingsView& setting) {
  if (IsCountType(quantifierTypeID)) {
    // The flag picks the same field here as in GetUsedParams: ParamBeta as a percentage when
    // relative, ParamAlfa as an absolute number otherwise.
    if (setting.GetParamRelativ())
      return Labelled("p= ", FormatDouble(setting.GetParam(FTQuantifierParam::ParamBeta), 1), " %");
    return Labelled("p= ", FormatDouble(setting.GetParam(FTQuantifierParam::ParamAlfa), 0), " Abs.");
  }
  if (quantifierTypeID == Id(QuantifierType::ParaSeparation))
    return Labelled("p= ", FormatDouble(setting.GetParam(FTQuantifierParam::ParamDelta), 2), "");
  if (IsThresholdType(quantifierTypeID))
    return FormatThreshold(setting);
  return FormatCaptions(quantifierTypeID, usedParams, setting);
}

} // namespace zelkor
