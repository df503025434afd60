/*
 * Gives the clustering its view of one attribute: centre type, category shares and values, cards
 * and weight. The Weight in the row and the working weight are separate: SetWeight changes only
 * the former, and the latter is 0 until NormalizeWeights has run on the cedent's list. After a
 * weight changes, or a literal joins or leaves, the list has to be normalised again before the
 * working weights fit.
 */
#include "tasks/CQZMCLiteralSettings.h"

#include <algorithm>
#include <cstdio>

#include "core/values/Numbers.h"
#include "model/cards/CKartaVlastnosti.h"
#include "tasks/AttributeCedentSettingsImpl.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

// MCDefinition names CQZMCLiteralSettings, which its own header only declares. The templates are
// instantiated here, where that class is complete.
template class AttributeLiteralSettings<MCDefinition>;
template class AttributeLiteralList<MCDefinition>;
template class AttributeCedentSettings<MCDefinition>;
template class AttributeCedentList<MCDefinition>;

// The cedent must not be null, as its record and, for Ord -1, its literals are read here. The
// attribute may be null, and the row then gets no attribute record.
CQZMCLiteralSettings::CQZMCLiteralSettings(Cedent* cedent, CQZAttribute* attribute, int32_t ord)
    : AttributeLiteralSettings(
          cedent, attribute,
          std::make_unique<Row>(Row::NewID(), cedent->GetCedentRecord(),
                                attribute == nullptr ? nullptr : attribute->GetAttributeRecord(),
                                ord == -1 ? attribute_settings::NextOrd(cedent->GetLiterals()) : ord)) {}

void CQZMCLiteralSettings::SetWeight(double weight) {
  // Comparing with a tolerance keeps a mere rounding difference from being stored and noted as a
  // change.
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
  // A longer number would be cut off by snprintf, not written past the end. A missing centre type
  // leaves the brackets empty, as in "Age [] 1.0".
  char weight[64];
  (void)std::snprintf(weight, sizeof weight, "%.1f", GetLiteralRecord()->GetWeight());
  return GetAttribute()->GetName() + " [" + (center == nullptr ? std::string() : center->GetName()) + "] " + weight;
}

int32_t CQZMCLiteralSettings::GetCategoryCount() const {
  return GetAttribute() == nullptr ? 0 : GetAttribute()->GetCategoryCount();
}

double CQZMCLiteralSettings::GetCategoryShare(int32_t category) const {
  const CKartaVlastnosti* card = GetCategoryCard(category);
  const int32_t records = GetAttribute() == nullptr ? 0 : GetAttribute()->GetRecordCount();
  // Guards the division as well as the card. With 30 rows in the category and 120 records the
  // share is 0.25; the cast avoids integer division.
  if (card == nullptr || records <= 0)
    return 0;
  return static_cast<double>(card->Count()) / records;
}

double CQZMCLiteralSettings::GetCategoryValue(int32_t category) const {
  const int32_t k = GetCategoryCount();
  // Spreads the categories evenly from 0 to 1 by position: index 2 of 5 gives 2 / 4 = 0.5. Fewer
  // than two categories would divide by zero or less. The index itself is not checked.
  return k < 2 ? 0 : static_cast<double>(category) / (k - 1);
}

int32_t CQZMCLiteralSettings::GetCenterTypeID() const {
  const CDBMCCenterType* center = GetLiteralRecord()->GetCenterType();
  return center == nullptr ? -1 : center->GetID();
}

bool CQZMCLiteralSettings::HasCategoryCards() const {
  return GetAttribute() != nullptr && GetAttribute()->HasCategoryCards();
}

const CKartaVlastnosti* CQZMCLiteralSettings::GetCategoryCard(int32_t category) const {
  // An index out of range gives null here, which GetCategoryShare turns into a share of 0.
  if (GetAttribute() == nullptr || category < 0 || category >= GetCategoryCount())
    return nullptr;
  return GetAttribute()->GetCategoryCard(category);
}

CQZMCLiteralSettings* CSortQZMCLiteralSettingsOrderArray::GetLiteral(int32_t index) const {
  // The cast is unchecked, so every literal put into this list has to be a CQZMCLiteralSettings.
  return static_cast<CQZMCLiteralSettings*>(GetAt(index));
}

bool CSortQZMCLiteralSettingsOrderArray::NormalizeWeights() const {
  std::vector<double> weights;
  for (int32_t i = 0; i < GetSize(); ++i)
    weights.push_back(GetLiteral(i)->GetLiteralRecord()->GetWeight());
  double sum = 0;
  const std::vector<double> shares = SharesOfSum(weights, sum);
  // SharesOfSum also returns the sum through its second argument. Weights 1 and 3 give 0.25 and
  // 0.75; with a sum of 0 the literals keep the normalised weights they had.
  if (DoublesEqual(sum, 0))
    return true;
  for (int32_t i = 0; i < GetSize(); ++i)
    GetLiteral(i)->SetNormalizedWeight(shares[static_cast<size_t>(i)]);
  return true;
}

bool CSortQZMCLiteralSettingsOrderArray::CollectAttributes(CQZAttributeArray& attributes) const {
  for (int32_t i = 0; i < GetSize(); ++i) {
    CQZAttribute* attribute = GetLiteral(i)->GetAttribute();
    // The search covers what the caller's array already held, so repeated calls for several
    // cedents still add each attribute once. For the same reason the result can be true when this
    // list added nothing.
    if (attribute != nullptr && std::find(attributes.begin(), attributes.end(), attribute) == attributes.end())
      (void)attributes.Append(attribute);
  }
  return !attributes.IsEmpty();
}

} // namespace zelkor
