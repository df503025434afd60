// The checks of a task's cedent settings, each case with the message it
// leaves in the task's GenerationMsg.
#include "workers/common/GenerationSettingsChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "GenerationModelFixture.h"
#include "core/texts/StringTable.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {
namespace {

// A string-table message with its blanks filled in order.
std::string ChecksMessage(uint32_t id, std::initializer_list<std::string_view> arguments) {
  // Each argument replaces the first blank still left, so their order matters. More arguments than
  // blanks would make find return npos and replace throw std::out_of_range.
  std::string text(LoadResourceString(id));
  for (std::string_view argument : arguments)
    text.replace(text.find("%s"), 2, argument);
  return text;
}

// The lengths are stored as given, even impossible ones such as 3..2, because finding those is the
// job of the checks under test.
void SetCoefficient(CQZFTLiteralSettings& literal, CoefficientType type, int32_t lo, int32_t hi) {
  literal.GetLiteralRecord()->SetCoefficientType(
      FindDBRow<CDBFTCoefficientType>(CodeID(type), GetGlobalMetabaseTables()));
  literal.GetLiteralRecord()->SetLengths(lo, hi);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class GenerationChecksTest : public test::GenerationModelTest {};

// Each case puts one literal into the same partial cedent, checks it and removes it again. Age has
// five categories, so a minimal length of 6 is refused. Sex counts as boolean because both its
// categories have a bool type, so it refuses subsets and sequences, while Colour refuses the
// boolean types.
TEST_P(GenerationChecksTest, LiteralCoefficients) {
  ASSERT_TRUE(Ready());
  const struct {
    int32_t attribute;
    CoefficientType type;
    int32_t lo, hi;
    bool selected;
    uint32_t message; // 0: passes; 1: the MaxLen text
  } cases[] = {
      {kAge, CoefficientType::Subset, 1, 3, false, 0},
      {kAge, CoefficientType::Subset, 0, 9, false, kCoefficientMinLenBelowOneID}, // before the count
      {kAge, CoefficientType::Sequence, 6, 6, false, kCoefficientMinLenAboveCategoriesID},
      {kAge, CoefficientType::Subset, 3, 2, false, 1},
      {kAge, CoefficientType::OneCategory, 1, 1, false, kOneCategoryNotSelectedID},
      {kAge, CoefficientType::OneCategory, 1, 1, true, 0},
      {kColour, CoefficientType::BooleanTrue, 1, 1, false, kCoefficientTypeNotForAttributeID},
      {kSex, CoefficientType::Subset, 1, 1, false, kCoefficientTypeNotForAttributeID},
      {kSex, CoefficientType::CyclicalSequence, 1, 1, false, kCoefficientTypeNotForAttributeID},
      {kSex, CoefficientType::OneCategory, 1, 2, true, kBooleanCoefficientTooLongID},
      {kSex, CoefficientType::BooleanTrue, 1, 2, false, kBooleanCoefficientTooLongID},
      {kSex, CoefficientType::BooleanBoth, 1, 1, false, 0},
      // One category without a bool type: not boolean.
      {kHalf, CoefficientType::Subset, 1, 2, false, 0},
      {kHalf, CoefficientType::BooleanBoth, 1, 1, false, kCoefficientTypeNotForAttributeID},
  };
  CQZFTCedentSettings& cedent = Cedent(CodeID(CedentType::Antecedent));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " type " << CodeID(c.type) << " " << c.lo << ".."
                                    << c.hi);
    CQZFTLiteralSettings& literal = AddLiteral(cedent, c.attribute);
    SetCoefficient(literal, c.type, c.lo, c.hi);
    // The selected category is taken from the literal's own attribute, always its first one.
    if (c.selected)
      literal.SetOneCategory(Category(c.attribute, 0));
    // A new validator for each case keeps the error count below at exactly 0 or 1.
    CQZValidator validator;
    const bool passed = CheckLiteralCoefficient(validator, literal);
    const std::string name = Attribute(c.attribute)->GetName();
    // This text is written out here instead of being read from the string table, so a change in
    // its wording fails the test.
    const std::string tooLong =
        "Coefficient maximal length for attribute '" + name + "' must be greater or equal to minimal length";
    const std::string expected = c.message == 0 ? "" : c.message == 1 ? tooLong : ChecksMessage(c.message, {name});
    // The return value, the message and the error count have to agree: a failed check leaves one
    // message and one error, a passed check neither.
    EXPECT_EQ(passed, c.message == 0);
    EXPECT_EQ(TakeGenerationMsg(), expected);
    EXPECT_EQ(validator.GetErrorCount(), c.message == 0 ? 0 : 1);
    ClearLiterals(cedent);
  }
  // The attribute's own check comes first: without a data column it fails
  // before the coefficient is looked at.
  CQZFTLiteralSettings& literal = AddLiteral(cedent, kAge);
  // A minimal length of 0 would give the "at least 1" message if the coefficient were checked, so
  // the absence of that text shows that an earlier check ended the run.
  SetCoefficient(literal, CoefficientType::Subset, 0, 1);
  CQZValidator validator;
  EXPECT_FALSE(CheckLiteralSettings(validator, literal));
  EXPECT_EQ(TakeGenerationMsg().find("at least 1"), std::string::npos);
}

TEST_P(GenerationChecksTest, PartialCedentsAndLinkedCoefficients) {
  ASSERT_TRUE(Ready());
  CQZFTCedentSettings& cedent = Cedent(CodeID(CedentType::Antecedent));
  // The names are read from the model, so the expected messages do not depend on what the task
  // calls its cedents.
  const std::string typeName = cedent.GetCedentRecord()->GetCedentType()->GetName();
  const std::string name = cedent.GetName();
  // The message quotes 'Subsets' because the loop below gives the first literal of each case the
  // Subset type.
  const std::string linkedType =
      "For 'linked coefficients', type of coefficient of all literals in the partial cedent '" + name + "' in '" +
      typeName + "' must be the same (e.g. 'Subsets' as is in the first literal)!";
  const std::string linkedNames = "For 'linked coefficients', all the literals in the partial cedent '" + name +
                                  "' in '" + typeName +
                                  "' must be based on attributes with the same number and names of categories!";
  const std::string linkedOne = "There must be at least two literals in the partial cedent '" + name + "' in '" +
                                typeName + "' for 'linked coefficients'!";
  // An empty message means the cedent passes. Two literals are too few for a minimal length of 3,
  // and a minimal length of 2 exceeds a bag maximum of 1 but not one of 2. For linked
  // coefficients, Letters and Trio differ in the number of categories, Letters and Sex only in
  // their names, and the same attribute may be used twice.
  const struct {
    std::vector<int32_t> attributes;
    CoefficientType secondType;
    int32_t minLen, bagMaxLen;
    bool linked;
    std::string message;
  } cases[] = {
      {{kAge, kSex}, CoefficientType::Subset, 3, 5, false, ChecksMessage(kTooFewLiteralsForMinLenID, {typeName, name})},
      {{kAge, kSex},
       CoefficientType::Subset,
       2,
       1,
       false,
       ChecksMessage(kPartialMinLenAboveBagMaxLenID, {typeName, name})},
      {{kAge, kSex}, CoefficientType::Subset, 2, 2, false, ""},
      {{kLetters}, CoefficientType::Subset, 1, 5, true, linkedOne},
      {{kLetters, kMarks}, CoefficientType::Sequence, 1, 5, true, linkedType},
      // Category names compared without regard to case.
      {{kLetters, kMarks, kLetters}, CoefficientType::Subset, 1, 5, true, ""},
      {{kLetters, kTrio}, CoefficientType::Subset, 1, 5, true, linkedNames},
      {{kLetters, kSex}, CoefficientType::Subset, 1, 5, true, linkedNames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Only the second literal takes the case's type. Age and Sex with Subset pass here although
    // CheckLiteralCoefficient refuses Subset on Sex, so CheckCedentSettings does not cover the
    // coefficients of single literals.
    for (size_t i = 0; i < c.attributes.size(); ++i)
      SetCoefficient(AddLiteral(cedent, c.attributes[i]), i == 1 ? c.secondType : CoefficientType::Subset, 1, 1);
    // The maximal length stays 5 throughout; a maximum above the number of literals is no error,
    // as the passing case with two literals shows.
    cedent.GetCedentRecord()->SetLengths(c.minLen, 5);
    // Lengths and flags are written for each case, because the cedent and its bag are shared and
    // would keep the values of the case before.
    cedent.GetCedentRecord()->SetFlags(false, c.linked);
    Bag(CodeID(CedentType::Antecedent)).GetBagRecord()->SetLengths(0, c.bagMaxLen);
    CQZValidator validator;
    EXPECT_EQ(CheckCedentSettings(validator, cedent), c.message.empty());
    EXPECT_EQ(TakeGenerationMsg(), c.message);
    ClearLiterals(cedent);
  }
}

TEST_P(GenerationChecksTest, BagsNeedPartialCedentsWithEnoughLiterals) {
  ASSERT_TRUE(Ready());
  const int32_t antecedent = CodeID(CedentType::Antecedent);
  CQZFTCedentBagSettings& bag = Bag(antecedent);
  const std::string typeName = bag.GetBagRecord()->GetCedentType()->GetName();
  CQZFTCedentSettings& second = AddCedent(antecedent, "Second");
  (void)AddLiteral(Cedent(antecedent), kAge);
  (void)AddLiteral(second, kColour);
  // The bag's minimum is compared with the literals of all its partial cedents together: one in
  // each of two cedents makes 2, below 3, and the literal on Sex added later brings the sum to 3.
  bag.GetBagRecord()->SetLengths(3, 5);
  CQZValidator validator;
  EXPECT_FALSE(CheckCedentBagSettings(validator, bag));
  // For a bag the first blank stays empty and the type name fills the second, whereas a partial
  // cedent puts the type name first and its own name second.
  EXPECT_EQ(TakeGenerationMsg(), ChecksMessage(kTooFewLiteralsForMinLenID, {"", typeName}));
  (void)AddLiteral(second, kSex);
  EXPECT_TRUE(CheckCedentBagSettings(validator, bag));
  EXPECT_EQ(TakeGenerationMsg(), "");

  const int32_t condition = CodeID(CedentType::Condition);
  CQZFTCedentSettings& only = Cedent(condition);
  // After this the reference above refers to a destroyed object, and Cedent must not be called for
  // the condition again. The bag itself remains and is what gets checked.
  ASSERT_TRUE(RemoveAndDestroy(&only));
  CQZFTCedentBagSettings& empty = Bag(condition);
  EXPECT_FALSE(CheckCedentBagSettings(validator, empty));
  EXPECT_EQ(TakeGenerationMsg(), empty.GetBagRecord()->GetCedentType()->GetName() + " has no partial cedents defined");
}

// Tests written with TEST_P run only once their suite is instantiated.
ZELKOR_ON_BOTH_DRIVERS(GenerationChecksTest);

} // namespace
} // namespace zelkor
