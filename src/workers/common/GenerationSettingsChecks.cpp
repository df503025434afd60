#include "workers/common/GenerationSettingsChecks.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"
#include "model/CQZValidator.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {
namespace {

// Records the error with the task (GenerationMsg) and the validator; false.
bool Refuse(CQZTask* task, CQZValidator& validator, const std::string& text) {
  if (task != nullptr)
    task->AddGenerationMessage(text, validator);
  else
    validator.AddError(text);
  return false;
}

bool RefuseWith(CQZTask* task, CQZValidator& validator, uint32_t messageID,
                std::initializer_list<std::string_view> arguments) {
  return Refuse(task, validator, FillIn(LoadResourceString(messageID), arguments));
}

std::string CodeName(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetName(); }

int32_t CodeOf(const CDBObjectList* row) { return row == nullptr ? -1 : row->GetID(); }

int32_t LiteralCount(const CSortQZFTCedentSettingsOrderArray& cedents) {
  int32_t count = 0;
  for (const CDBWrap* element : cedents)
    count += static_cast<const CQZFTCedentSettings*>(element)->GetLiterals().GetSize();
  return count;
}

// Same number of categories and the same names position by position (case
// ignored).
bool HaveSameCategoryNames(const CQZAttribute* first, const CQZAttribute* other) {
  if (first == nullptr || other == nullptr)
    return first == other;
  const CSortQZCategoryOrderArray& a = first->Categories();
  const CSortQZCategoryOrderArray& b = other->Categories();
  if (a.GetSize() != b.GetSize())
    return false;
  for (int32_t i = 0; i < a.GetSize(); ++i)
    if (!EqualsNoCase(a.GetCategory(i)->GetCategoryName(), b.GetCategory(i)->GetCategoryName()))
      return false;
  return true;
}

bool CheckLinkedCoefficients(CQZValidator& validator, const CQZFTCedentSettings& cedent, const std::string& typeName) {
  CQZTask* task = cedent.GetTask();
  const CSortQZFTLiteralSettingsOrderArray& literals = cedent.GetLiterals();
  if (literals.GetSize() < 2)
    return Refuse(task, validator,
                  FillIn("There must be at least two literals in the partial cedent '%s' in '%s' for 'linked "
                         "coefficients'!",
                         {cedent.GetName(), typeName}));
  const CQZFTLiteralSettings* first = literals.GetLiteral(0);
  const CDBFTCoefficientType* firstType = first->GetLiteralRecord()->GetCoefficientType();
  for (int32_t i = 1; i < literals.GetSize(); ++i) {
    const CQZFTLiteralSettings* literal = literals.GetLiteral(i);
    if (CodeOf(literal->GetLiteralRecord()->GetCoefficientType()) != CodeOf(firstType))
      return Refuse(task, validator,
                    FillIn("For 'linked coefficients', type of coefficient of all literals in the partial cedent '%s' "
                           "in '%s' must be the same (e.g. '%s' as is in the first literal)!",
                           {cedent.GetName(), typeName, CodeName(firstType)}));
    if (!HaveSameCategoryNames(first->GetAttribute(), literal->GetAttribute()))
      return Refuse(task, validator,
                    FillIn("For 'linked coefficients', all the literals in the partial cedent '%s' in '%s' must be "
                           "based on attributes with the same number and names of categories!",
                           {cedent.GetName(), typeName}));
  }
  return true;
}

bool IsBooleanCoefficient(int32_t type) {
  return type == CodeID(CoefficientType::BooleanTrue) || type == CodeID(CoefficientType::BooleanFalse) ||
         type == CodeID(CoefficientType::BooleanBoth);
}

} // namespace

std::string CoefficientLengthsText(const std::string& attributeName) {
  return FillIn("Coefficient maximal length for attribute '%s' must be greater or equal to minimal length",
                {attributeName});
}

std::string CedentBagLengthsText(const std::string& cedentTypeName) {
  return FillIn("Maximal length of %s must be greater or equal to minimal length", {cedentTypeName});
}

std::string PartialCedentLengthsText(const std::string& cedentTypeName, const std::string& cedentName) {
  return FillIn("Maximal length of the partial cedent %s '%s' must be greater or equal to minimal length",
                {cedentTypeName, cedentName});
}

bool IsBooleanAttribute(const CQZAttribute& attribute) {
  const CSortQZCategoryOrderArray& categories = attribute.Categories();
  if (categories.GetSize() != 2)
    return false;
  for (int32_t i = 0; i < 2; ++i)
    if (categories.GetCategory(i)->GetBoolTypeID() == CodeID(BoolType::NotSet))
      return false;
  return true;
}

bool CheckCedentBagSettings(CQZValidator& validator, CQZFTCedentBagSettings& bag) {
  const CDBFTCedentBagSettings* row = bag.GetBagRecord();
  const std::string typeName = CodeName(row->GetCedentType());
  const CSortQZFTCedentSettingsOrderArray& cedents = bag.GetCedentSettingsArray();
  if (cedents.GetSize() == 0)
    return Refuse(bag.GetTask(), validator, FillIn("%s has no partial cedents defined", {typeName}));
  if (LiteralCount(cedents) < row->GetMinLen())
    return RefuseWith(bag.GetTask(), validator, kTooFewLiteralsForMinLenID, {"", typeName});
  // Lengths that admit no cedent would leave the run without a hypothesis
  // and without a word of why.
  if (row->GetMinLen() > row->GetMaxLen())
    return Refuse(bag.GetTask(), validator, CedentBagLengthsText(typeName));
  return true;
}

bool CheckCedentSettings(CQZValidator& validator, CQZFTCedentSettings& cedent) {
  const CDBFTCedentSettings* row = cedent.GetCedentRecord();
  const std::string typeName = CodeName(row->GetCedentType());
  CQZTask* task = cedent.GetTask();
  if (cedent.GetLiterals().GetSize() < row->GetMinLen())
    return RefuseWith(task, validator, kTooFewLiteralsForMinLenID, {typeName, cedent.GetName()});
  const CQZFTCedentBagSettings* bag = cedent.GetCedentBag();
  if (bag != nullptr && row->GetMinLen() > bag->GetBagRecord()->GetMaxLen())
    return RefuseWith(task, validator, kPartialMinLenAboveBagMaxLenID, {typeName, cedent.GetName()});
  if (row->GetMinLen() > row->GetMaxLen())
    return Refuse(task, validator, PartialCedentLengthsText(typeName, cedent.GetName()));
  if (row->GetLinkedCoefficients())
    return CheckLinkedCoefficients(validator, cedent, typeName);
  return true;
}

bool CheckLiteralSettings(CQZValidator& validator, CQZFTLiteralSettings& literal) {
  CQZAttribute* attribute = literal.GetAttribute();
  CQZTask* task = literal.GetCedent() == nullptr ? nullptr : literal.GetCedent()->GetTask();
  const int32_t taskID = task == nullptr ? -1 : task->GetRecord()->GetID();
  if (attribute == nullptr || !attribute->CheckBeforeBuild(validator, taskID))
    return false;
  return CheckLiteralCoefficient(validator, literal);
}

bool CheckLiteralCoefficient(CQZValidator& validator, CQZFTLiteralSettings& literal) {
  const CDBFTLiteralSettings* row = literal.GetLiteralRecord();
  const CQZAttribute* attribute = literal.GetAttribute();
  CQZTask* task = literal.GetCedent() == nullptr ? nullptr : literal.GetCedent()->GetTask();
  const std::string name = attribute == nullptr ? std::string() : attribute->GetName();
  const int32_t type = CodeOf(row->GetCoefficientType());
  if (type == CodeID(CoefficientType::OneCategory) && literal.GetOneCategory() == nullptr)
    return RefuseWith(task, validator, kOneCategoryNotSelectedID, {name});
  if (row->GetMinLen() < 1)
    return RefuseWith(task, validator, kCoefficientMinLenBelowOneID, {name});
  const int32_t categoryCount = attribute == nullptr ? 0 : attribute->GetCategoryCount();
  if (categoryCount < row->GetMinLen())
    return RefuseWith(task, validator, kCoefficientMinLenAboveCategoriesID, {name});
  if (row->GetMinLen() > row->GetMaxLen())
    return Refuse(task, validator, CoefficientLengthsText(name));
  const bool boolean = attribute != nullptr && IsBooleanAttribute(*attribute);
  if (!boolean)
    return IsBooleanCoefficient(type) ? RefuseWith(task, validator, kCoefficientTypeNotForAttributeID, {name}) : true;
  if (type != CodeID(CoefficientType::OneCategory) && !IsBooleanCoefficient(type))
    return RefuseWith(task, validator, kCoefficientTypeNotForAttributeID, {name});
  if (row->GetMaxLen() >= 2)
    return RefuseWith(task, validator, kBooleanCoefficientTooLongID, {name});
  return true;
}

} // namespace zelkor
