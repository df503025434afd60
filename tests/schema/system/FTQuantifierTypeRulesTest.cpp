/*
 * Checks the rules tied to a quantifier type: its default parameters, which parameters it uses,
 * and the text shown for a setting. The rules see a setting only through FTQuantifierSettingsView,
 * so RuleSetting stands in for a stored row with plain fields. The captions are one string split
 * at semicolons, and the position of a caption decides which parameter it names. The formatting
 * cases take their captions from the built-in rows, so a change to those rows can change the
 * expected texts.
 */
#include "schema/system/FTQuantifierTypeRules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "schema/system/BuiltInRows.h"

namespace zelkor {
namespace {

// A quantifier setting as plain fields; setting ParamRelativ selects the
// value type as the setting row does.
class RuleSetting : public FTQuantifierSettingsView {
public:
  double GetParam(FTQuantifierParam param) const override { return m_params[Index(param)]; }
  void SetParam(FTQuantifierParam param, double value) override { m_params[Index(param)] = value; }
  bool GetParamRelativ() const override { return m_relative; }
  void SetParamRelativ(bool relative) override {
    m_relative = relative;
    valueTypeID = static_cast<int32_t>(relative ? FTQuantifierValueType::RelAll : FTQuantifierValueType::Abs);
  }
  bool GetPrimaryIMNormalize() const override { return normalize; }
  std::optional<int32_t> GetCompareTypeID() const override { return compareTypeID; }
  std::optional<int32_t> GetFTQuantifierValueTypeID() const override { return valueTypeID; }
  std::optional<int32_t> GetTaskMatrixRecordCount() const override { return recordCount; }

  // Every parameter 7 and relative: what a reset has to clear.
  void FillWithSevens() {
    m_params.fill(7);
    SetParamRelativ(true);
  }

  bool normalize = false;
  std::optional<int32_t> compareTypeID;
  // Stays empty until SetParamRelativ is called. The frequency case without a compare or value
  // type relies on that and expects " 2.00 " with nothing around the number.
  std::optional<int32_t> valueTypeID;
  std::optional<int32_t> recordCount;

private:
  // The enum value is the array index, so the parameters must stay numbered from 0 to 6 as long as
  // m_params has seven slots.
  static size_t Index(FTQuantifierParam param) { return static_cast<size_t>(param); }

  // Starts with zeros, so a case that sets only some parameters has 0 in the others.
  std::array<double, 7> m_params{};
  bool m_relative = false;
};

std::string_view BuiltInUsedParams(int32_t id) {
  for (const BuiltInQuantifierTypeParams& params : kTsQuantifierTypeUsedParams)
    if (params.id == id)
      return params.usedParams;
  // An ID without a row gets empty captions, not a failure. Type 99 is formatted this way and
  // gives an empty text.
  return {};
}

constexpr int32_t Id(QuantifierType type) { return static_cast<int32_t>(type); }

// Every parameter starts at 7 and the setting is relative, so a 0 or an absolute value type in the
// result can only come from GetDefaultParams. A type that left a parameter alone would show 7.
TEST(FTQuantifierTypeRules, DefaultsResetTheSettingAndSetTheTypesOwnValues) {
  struct Case {
    int32_t typeID;
    double valuePar, paramP, paramAlfa, paramBeta, paramDelta;
  };
  // Columns are the type ID, then ValuePar, ParamP, ParamAlfa, ParamBeta and ParamDelta. Type 18,
  // for example, expects ParamAlfa 30 and ParamBeta 5 with the rest 0. Types 13 and 99 expect only
  // the reset.
  static constexpr Case kCases[] = {
      {1, 0, 0.9, 0, 0, 0},    {4, 0, 0.9, 0, 0, 0},    {2, 0, 0.9, 0.05, 0, 0}, {3, 0, 0.9, 0.05, 0, 0},
      {5, 0, 0.9, 0.05, 0, 0}, {6, 0, 0.9, 0.05, 0, 0}, {8, 0, 0.9, 0.05, 0, 0}, {9, 0, 0.9, 0.05, 0, 0},
      {7, 0, 0, 0, 0, 0},      {10, 0, 0, 0, 0, 0},     {11, 0, 0, 0, 0, 0},     {12, 0, 0, 0, 0, 0},
      {14, 0, 0, 0.01, 0, 0},  {15, 0, 0, 0, 0, 0.5},   {16, 0, 0, 0, 0, 0.1},   {31, 0, 0, 0, 0, 0.1},
      {32, 0, 0, 0, 0, 0.1},   {17, 0, 0.05, 0, 0, 0},  {18, 0, 0, 30, 5, 0},    {19, 0, 0, 1234, 50, 0},
      {20, 1, 0, 0, 0, 0},     {27, 1, 0, 0, 0, 0},     {30, 1, 0, 0, 0, 0},     {33, 1, 0, 0, 0, 0},
      {39, 1, 0, 0, 0, 0},     {40, 0, 20, 0, 0, 100},  {41, 0, 0, 0, 0, 0},     {42, 0, 0, 0, 0, 0},
      {13, 0, 0, 0, 0, 0},     {99, 0, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typeID);
    RuleSetting setting;
    setting.FillWithSevens();
    // Type 19 takes this count as its ParamAlfa, which is why its row expects 1234. No other row
    // contains the number, so the count must not leak into another type.
    setting.recordCount = 1234;
    GetDefaultParams(c.typeID, setting);
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::ValuePar), c.valuePar);
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamP), c.paramP);
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamAlfa), c.paramAlfa);
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamBeta), c.paramBeta);
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamDelta), c.paramDelta);
    EXPECT_FALSE(setting.GetParamRelativ());
    EXPECT_EQ(setting.valueTypeID, static_cast<int32_t>(FTQuantifierValueType::Abs));
    // The normalisation bounds are no parameters of the type.
    EXPECT_EQ(setting.GetParam(FTQuantifierParam::PrimaryIMNormalizeMin), 7);
  }
}

// recordCount stays empty here. The ceiling type then takes 0 as its ParamAlfa instead of keeping
// the old 7, while its ParamBeta still becomes 50.
TEST(FTQuantifierTypeRules, CeilingWithoutTaskOrMatrixCountsZero) {
  RuleSetting setting;
  setting.FillWithSevens();
  GetDefaultParams(Id(QuantifierType::CEIL), setting);
  EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamAlfa), 0);
  EXPECT_EQ(setting.GetParam(FTQuantifierParam::ParamBeta), 50);
}

// A parameter counts as used when the caption at its position is not empty. Types 18 and 19 are
// the exception: they have a caption for a count and one for a percentage, and the setting decides
// which of the two applies.
TEST(FTQuantifierTypeRules, UsedParamsFollowTheCaptions) {
  RuleSetting absolute;
  RuleSetting relative;
  relative.SetParamRelativ(true);
  using Used = std::array<bool, 5>;
  struct Case {
    int32_t typeID;
    std::string_view usedParams;
    const RuleSetting* setting;
    // One flag for each caption position. Positions 0, 2, 3 and 4 belong to ParamP, ParamAlfa,
    // ParamBeta and ParamDelta, as the formatting tests show.
    Used used;
  };
  // With ";;count;p;" type 18 uses positions 2 and 3 when there is no setting, and only position 2
  // when the setting is absolute. Type 19 with a relative setting uses only position 3. Other
  // types ignore the setting: type 99 uses all five although it is relative. A sixth caption is
  // dropped, and a string with fewer separators leaves the remaining positions unused.
  const Case cases[] = {
      {1, "p;", nullptr, {true, false, false, false, false}},
      {2, "p;;Alpha", &absolute, {true, false, true, false, false}},
      {10, ";;;;Delta", nullptr, {false, false, false, false, true}},
      {17, "p;;;;", nullptr, {true, false, false, false, false}},
      {20, "", &relative, {false, false, false, false, false}},
      {18, ";;count;p;", nullptr, {false, false, true, true, false}},
      {18, ";;count;p;", &absolute, {false, false, true, false, false}},
      {19, ";;count;p;", &relative, {false, false, false, true, false}},
      {1, "p;;;;;Sixth", nullptr, {true, false, false, false, false}},
      {99, "a;b;c;d;e", &relative, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.typeID) + " \"" + std::string(c.usedParams) + "\"");
    EXPECT_EQ(GetUsedParams(c.typeID, c.usedParams, c.setting), c.used);
  }
  // There is no final semicolon here, so the fifth caption is missing from the string and has to
  // come back empty.
  const auto captions = SplitUsedParams(";;count;p");
  EXPECT_EQ(captions[2], "count");
  EXPECT_EQ(captions[3], "p");
  EXPECT_EQ(captions[4], "");
}

// Builds a setting for each case and compares the whole text, including blanks, decimals and
// units. Some cases start from GetDefaultParams, so they also tie the defaults to the captions
// they are shown under.
TEST(FTQuantifierTypeRules, FormatShowsTheParametersOfTheType) {
  const auto set = [](RuleSetting& s, FTQuantifierParam param, double value) { s.SetParam(param, value); };
  struct Case {
    const char* what;
    int32_t typeID;
    std::function<void(RuleSetting&)> prepare;
    std::string text;
  };
  using P = FTQuantifierParam;
  const int32_t greaterOrEqual = static_cast<int32_t>(CompareType::GreaterOrEqual);
  const int32_t less = static_cast<int32_t>(CompareType::Less);
  const int32_t equal = static_cast<int32_t>(CompareType::Equal);
  // Sets the bounds 0.3 and 0.8 and leaves ParamP, ParamDelta and ValuePar at 0. A shown 0.8, 0.3
  // or 0.55 must therefore come from the bounds. The asterisk in the text marks such a value.
  const auto normalised = [&](RuleSetting& s) {
    s.normalize = true;
    set(s, P::PrimaryIMNormalizeMin, 0.3);
    set(s, P::PrimaryIMNormalizeMax, 0.8);
  };
  // The caption, not the field name, decides the label: type 14 shows its ParamAlfa 0.01 as
  // "Delta= 0.010", and type 15 its ParamDelta 0.5 as "p= 0.500". Type 18 with 30 and 5 shows "30
  // Abs." when absolute and "5.0 %" when relative. With normalisation, p and Delta show the larger
  // bound, 0.8, while a frequency goes by its compare type: "less" gives 0.30 and "equal" the mean
  // (0.3 + 0.8) / 2 = 0.55. The value 2.0625 lies exactly between two results and is expected as
  // 2.062, with the even last digit.
  const Case cases[] = {
      {"p", 1, [&](RuleSetting& s) { set(s, P::ParamP, 0.9); }, "p= 0.900"},
      {"p and alpha", 2, [&](RuleSetting& s) { set(s, P::ParamP, 0.9), set(s, P::ParamAlfa, 0.05); },
       "p= 0.900, Alpha= 0.050"},
      {"delta", 10, [&](RuleSetting& s) { set(s, P::ParamDelta, 0); }, "Delta= 0.000"},
      {"fresh E-quantifier", 14, [](RuleSetting& s) { GetDefaultParams(14, s); }, "Delta= 0.010"},
      {"fresh above average", 15, [](RuleSetting& s) { GetDefaultParams(15, s); }, "p= 0.500"},
      {"support", 17, [&](RuleSetting& s) { set(s, P::ParamP, 0.05); }, "p= 0.050"},
      {"rounded to three decimals", 2,
       [&](RuleSetting& s) { set(s, P::ParamP, 0.12345), set(s, P::ParamAlfa, 2.0625); }, "p= 0.123, Alpha= 2.062"},
      {"normalised p shows the larger bound", 1, normalised, "p= *0.800"},
      {"normalised alpha is not combined", 2, [&](RuleSetting& s) { normalised(s), set(s, P::ParamAlfa, 0.05); },
       "p= *0.800, Alpha= 0.050"},
      {"normalised delta", 10, normalised, "Delta= *0.800"},
      {"base absolute", 18, [&](RuleSetting& s) { set(s, P::ParamAlfa, 30), set(s, P::ParamBeta, 5); }, "p= 30 Abs."},
      {"base relative", 18,
       [&](RuleSetting& s) { set(s, P::ParamAlfa, 30), set(s, P::ParamBeta, 5), s.SetParamRelativ(true); }, "p= 5.0 %"},
      {"fresh ceiling", 19, [](RuleSetting& s) { s.recordCount = 1234, GetDefaultParams(19, s); }, "p= 1234 Abs."},
      {"fresh paraconsistent separation", 40, [](RuleSetting& s) { GetDefaultParams(40, s); }, "p= 100.00"},
      {"frequency", 20, [&](RuleSetting& s) { GetDefaultParams(20, s), s.compareTypeID = greaterOrEqual; },
       ">= 1.00 Abs"},
      {"relative frequency", 41,
       [&](RuleSetting& s) { s.compareTypeID = less, set(s, P::ValuePar, 12.345), s.SetParamRelativ(true); },
       "< 12.35 %All"},
      {"normalised frequency takes the bound of its compare type", 33,
       [&](RuleSetting& s) { normalised(s), s.compareTypeID = less, s.SetParamRelativ(false); }, "< *0.30 Abs"},
      {"normalised frequency under equal takes the mean", 42,
       [&](RuleSetting& s) { normalised(s), s.compareTypeID = equal, s.SetParamRelativ(false); }, "= *0.55 Abs"},
      {"frequency without compare or value type", 39, [&](RuleSetting& s) { set(s, P::ValuePar, 2); }, " 2.00 "},
      {"p-equivalence", 7, [&](RuleSetting& s) { set(s, P::ParamP, 1); }, "p= 1.000"},
      {"no parameters", 99, [](RuleSetting&) {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new setting for each case, so that no normalisation flag, bound or compare type carries
    // over from the case before.
    RuleSetting setting;
    c.prepare(setting);
    EXPECT_EQ(FormatQuantifier(c.typeID, BuiltInUsedParams(c.typeID), setting), c.text);
  }
  // Type 40 keeps ParamP 20, which no caption of it shows.
  RuleSetting separation;
  GetDefaultParams(Id(QuantifierType::ParaSeparation), separation);
  EXPECT_EQ(separation.GetParam(FTQuantifierParam::ParamP), 20);
}

// The labels come from the caption string that is passed in, not from the built-in rows: type 1
// shows "P" here and "p" in the built-in captions.
TEST(FTQuantifierTypeRules, FormatUsesTheStoredCaptions) {
  RuleSetting setting;
  setting.SetParam(FTQuantifierParam::ParamP, 1);
  setting.SetParam(FTQuantifierParam::ParamAlfa, 2);
  setting.SetParam(FTQuantifierParam::ParamBeta, 3);
  setting.SetParam(FTQuantifierParam::ParamDelta, 4);
  EXPECT_EQ(FormatQuantifier(1, "P;", setting), "P= 1.000");
  // The second caption has no parameter to show, so "hidden" is missing from the text, and y, z
  // and w still take the values 2, 3 and 4.
  EXPECT_EQ(FormatQuantifier(77, "x;hidden;y;z;w", setting), "x= 1.000, y= 2.000, z= 3.000, w= 4.000");
}

} // namespace
} // namespace zelkor
