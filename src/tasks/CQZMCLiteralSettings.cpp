#include "tasks/CQZMCLiteralSettings.h"

#include <algorithm>
#include <cstdio>

#include "core/Numbers.h"
#include "tasks/AttributeCedentSettingsImpl.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

template class AttributeLiteralSettings<MCDefinition>;
template class AttributeLiteralList<MCDefinition>;
template class AttributeCedentSettings<MCDefinition>;
template class AttributeCedentList<MCDefinition>;

CQZMCLiteralSettings::CQZMCLiteralSettings(Cedent* cedent, CQZAttribute* attribute, int32_t ord)
    : AttributeLiteralSettings(
          cedent, attribute,
          std::make_unique<Row>(Row::NewID(), cedent->GetCedentRecord(),
                                attribute == nullptr ? nullptr : attribute->GetAttributeRecord(),
                                ord == -1 ? attribute_settings::NextOrd(cedent->GetLiterals()) : ord)) {}

void CQZMCLiteralSettings::SetWeight(double weight) {
  if (DoublesEqual(GetLiteralRecord()->GetWeight(), weight))
    return;
  GetLiteralRecord()->SetWeight(weight);
  AddChangeDouble("Weight", weight);
}

void CQZMCLiteralSettings::SetCategoryFraction(bool on) {
  if (GetLiteralRecord()->GetCategoryFraction() == on)
    return;
  GetLiteralRecord()->SetCategoryFraction(on);
  AddChangeLong("CategoryFraction", on ? 1 : 0);
}

std::string CQZMCLiteralSettings::GetText() const {
  if (GetAttribute() == nullptr)
    return "?";
  const CDBMCCenterType* center = GetLiteralRecord()->GetCenterType();
  char weight[64];
  (void)std::snprintf(weight, sizeof weight, "%.1f", GetLiteralRecord()->GetWeight());
  return GetAttribute()->GetName() + " [" + (center == nullptr ? std::string() : center->GetName()) + "] " + weight;
}

CQZMCLiteralSettings* CSortQZMCLiteralSettingsOrderArray::GetLiteral(int32_t index) const {
  return static_cast<CQZMCLiteralSettings*>(GetAt(index));
}

bool CSortQZMCLiteralSettingsOrderArray::NormalizeWeights() const {
  double sum = 0;
  for (int32_t i = 0; i < GetSize(); ++i)
    sum += GetLiteral(i)->GetLiteralRecord()->GetWeight();
  if (DoublesEqual(sum, 0))
    return true;
  for (int32_t i = 0; i < GetSize(); ++i)
    GetLiteral(i)->SetNormalizedWeight(GetLiteral(i)->GetLiteralRecord()->GetWeight() / sum);
  return true;
}

bool CSortQZMCLiteralSettingsOrderArray::CollectAttributes(CQZAttributeArray& attributes) const {
  attributes.SetOwner(false);
  for (int32_t i = 0; i < GetSize(); ++i) {
    CQZAttribute* attribute = GetLiteral(i)->GetAttribute();
    if (attribute != nullptr && std::find(attributes.begin(), attributes.end(), attribute) == attributes.end())
      (void)attributes.Append(attribute);
  }
  return !attributes.IsEmpty();
}

} // namespace zelkor
