/*
 * Puts one coordinate of a cluster centre into the terms of its attribute and keeps the entry in
 * its cluster's sorted list. The row holds the coordinate on a 0 to 1 scale; multiplied by the
 * category count less one, it becomes a position among the category indexes, where a fraction
 * means a place between two neighbours. Texts are made from the row's value on each call, so
 * nothing needs refreshing after SetValue. Without a literal setting or attribute, the attribute
 * name and the centre texts are empty.
 */
#include "hypotheses/CQZMCVector.h"

#include <algorithm>
#include <cmath>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZMCCluster.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "tasks/CQZMCLiteralSettings.h"

namespace zelkor {
namespace {

// Within this of a category's position a centre is named by the category.
constexpr double kMCCategoryNear = 0.01;
// The significant digits of the values shown for reading.
constexpr int kReadDigits = 4;

// A missing setting gives -1, so Compare still has a key and puts such an entry before those whose
// Ord is 0 or more.
int32_t MCVectorOrdOf(const CQZMCLiteralSettings* literal) {
  return literal == nullptr ? -1 : literal->GetLiteralRecord()->GetOrd();
}

int32_t MCVectorCedentOrdOf(const CQZMCLiteralSettings* literal) {
  return literal == nullptr || literal->GetCedent() == nullptr ? -1
                                                                 : literal->GetCedent()->GetCedentRecord()->GetOrd();
}

// An index outside the categories gives an empty name instead of reading past the list.
std::string MCCategoryName(const CQZAttribute& attribute, int32_t index) {
  if (index < 0 || index >= attribute.GetCategoryCount())
    return {};
  return attribute.Categories().GetCategory(index)->GetCategoryName();
}

// Gives 0 outside the categories. GetText needs this for an attribute with a single category,
// where it asks for index -1 with the weight 0.
double MCCategoryMean(const CQZAttribute& attribute, int32_t index) {
  if (index < 0 || index >= attribute.GetCategoryCount())
    return 0;
  return attribute.Categories().GetCategory(index)->GetMean();
}

} // namespace

CQZMCVector::CQZMCVector(CDBMCVectorI* record, CQZMCCluster* cluster, CQZMCLiteralSettings* literal)
    : CDBWrap(record), m_cluster(cluster), m_literal(literal) {}

// The cluster must not be null, as its record is read here; the literal setting may be.
CQZMCVector::CQZMCVector(CQZMCCluster* cluster, CQZMCLiteralSettings* literal)
    : CDBWrap(std::make_unique<CDBMCVectorI>(CDBMCVectorI::NewID(), cluster->GetClusterRecord(),
                                             literal == nullptr ? nullptr : literal->GetLiteralRecord())),
      m_cluster(cluster), m_literal(literal) {}

double CQZMCVector::GetValue() const { return GetVectorRecord()->GetValuePar(); }

// The value is no sort key of the cluster's list, so changing it leaves the order valid.
void CQZMCVector::SetValue(double value) { GetVectorRecord()->SetValuePar(value); }

std::string CQZMCVector::GetAttributeName() const {
  const CQZAttribute* attribute = m_literal == nullptr ? nullptr : m_literal->GetAttribute();
  return attribute == nullptr ? std::string() : attribute->GetName();
}

std::string CQZMCVector::GetValueText() const {
  return GetAttributeName() + "= " + FormatDouble(GetValue(), 8);
}

std::string CQZMCVector::GetText() const {
  const CQZAttribute* attribute = m_literal == nullptr ? nullptr : m_literal->GetAttribute();
  if (attribute == nullptr)
    return {};
  const int32_t k = attribute->GetCategoryCount();
  // With 5 categories a value of 0.3 gives b = 1.2: a fifth of the way from category 1 to category
  // 2, counted from 0.
  const double b = GetValue() * (k - 1);
  auto e = static_cast<int32_t>(std::floor(b));
  if (attribute->HasNumericCategories()) {
    // The value 1 lands exactly on the last category, which has no right neighbour; stepping back
    // makes it the end of the last interval, with a share of 1.
    if (e + 1 == k)
      --e;
    const double share = b - e;
    return FormatDouble((1 - share) * MCCategoryMean(*attribute, e) + share * MCCategoryMean(*attribute, e + 1), 0);
  }
  const double nearest = std::round(b);
  // Compared by distance, so a position just below a category, such as 1.995, is also named by
  // category 2.
  if (std::fabs(b - nearest) < kMCCategoryNear)
    return MCCategoryName(*attribute, static_cast<int32_t>(nearest));
  // The share belongs to the right neighbour: at b = 1.2 the text gives 80 % to category 1 and 20
  // % to category 2.
  const double share = b - e;
  return MCCategoryName(*attribute, e) + " {" + FormatDouble((1 - share) * 100, 0) + " % : " +
         FormatDouble(share * 100, 0) + " %} " + MCCategoryName(*attribute, e + 1);
}

std::string CQZMCVector::GetCentreText() const {
  const CQZAttribute* attribute = m_literal == nullptr ? nullptr : m_literal->GetAttribute();
  if (attribute == nullptr || !attribute->HasNumericCategories() || attribute->GetCategoryCount() < 1)
    return GetText();
  const int32_t k = attribute->GetCategoryCount();
  const double b = GetValue() * (k - 1);
  // Keeps both e and e + 1 valid indexes when there are two or more categories, also for the value
  // 1. With means 10, 20 and 40 a value of 0.75 gives b = 1.5, e = 1 and the result 30.
  auto e = std::clamp(static_cast<int32_t>(std::floor(b)), 0, std::max(k - 2, 0));
  const double share = k < 2 ? 0 : b - e;
  const double value =
      (1 - share) * MCCategoryMean(*attribute, e) + (k < 2 ? 0 : share * MCCategoryMean(*attribute, e + 1));
  const std::string number = FormatSignificant(value, kReadDigits);
  // Only the label snaps to the category; the number stays the interpolated one.
  if (k < 2 || std::fabs(b - std::round(b)) < kMCCategoryNear)
    return number + " (" + MCCategoryName(*attribute, std::clamp(static_cast<int32_t>(std::lround(b)), 0, k - 1)) + ")";
  return number + " (between " + MCCategoryName(*attribute, e) + " and " + MCCategoryName(*attribute, e + 1) + ")";
}

// The array must hold only CQZMCVector elements, because they are cast unchecked. Values follow
// the array's order, and an empty array gives "()".
std::string CQZMCVector::FormatVectorValues(const CSortDBWrapArray& vectors) {
  std::string text = "(";
  for (int32_t at = 0; at < vectors.GetSize(); ++at) {
    if (at > 0)
      text += "; ";
    text += FormatDouble(static_cast<const CQZMCVector*>(vectors.GetAt(at))->GetValue(), 8);
  }
  return text + ")";
}

bool CQZMCVector::IsRegistered() const {
  return m_cluster != nullptr && m_cluster->GetVectors().IndexOfElement(this) != -1;
}

void CQZMCVector::Register() {
  if (m_cluster != nullptr)
    ListIn(m_cluster->GetVectors());
  CDBWrap::Register();
}

void CQZMCVector::Unregister() {
  if (m_cluster != nullptr)
    UnlistFrom(m_cluster->GetVectors());
  CDBWrap::Unregister();
}

bool CQZMCVector::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetValueText();
    return true;
  }
  if (EqualsNoCase(name, "Attribute")) {
    text = GetAttributeName();
    return true;
  }
  if (EqualsNoCase(name, "Value")) {
    text = FormatSignificant(GetValue(), kReadDigits);
    return true;
  }
  if (EqualsNoCase(name, "Centre")) {
    text = GetCentreText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

int CSortQZMCVectorOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const auto* x = static_cast<const CQZMCVector*>(a);
  const auto* y = static_cast<const CQZMCVector*>(b);
  // Keys are compared from the first row down; the ID decides between entries of the same setting,
  // which keeps the order definite.
  const int32_t keys[][2] = {
      {MCVectorCedentOrdOf(x->GetLiteralSettings()), MCVectorCedentOrdOf(y->GetLiteralSettings())},
      {MCVectorOrdOf(x->GetLiteralSettings()), MCVectorOrdOf(y->GetLiteralSettings())},
      {IDOf(a), IDOf(b)},
  };
  for (const auto& key : keys)
    if (key[0] != key[1])
      return key[0] < key[1] ? -1 : 1;
  return 0;
}

} // namespace zelkor
