/*
 * Answers for the rest of an attribute by asking other objects: the Contains tests in the header
 * negate the base category's answers, while the mean and the overlap walk the attribute's other
 * categories. The negated card is kept between calls and goes back to the card pools of the
 * current process context, on destruction too.
 */
#include "model/description/CQZCategoryAllOthers.h"

#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "schema/description/CDBCategory.h"

namespace zelkor {

namespace {

CardPools& ComplementCardPools() { return *ProcessContext::Current()->Cards(); }

} // namespace

CQZCategoryAllOthers::CQZCategoryAllOthers(CQZAttribute& attribute, CQZCategory& base)
    : CQZCategory(attribute, base.GetCategoryRecord()->GetSubTypeID(),
                  MakeComplementName(base.GetCategoryRecord()->GetName()), base.GetOrd() + 1),
      m_base(&base) {}

CQZCategoryAllOthers::~CQZCategoryAllOthers() {
  if (m_complement != nullptr)
    CKartaVlastnosti::Release(ComplementCardPools(), std::move(m_complement));
}

std::string CQZCategoryAllOthers::MakeComplementName(std::string_view baseName) {
  if (EqualsNoCase(baseName, "Yes"))
    return "No";
  if (EqualsNoCase(baseName, "Ano"))
    return "Ne";
  return "\u00AC" + std::string(baseName);
}

double CQZCategoryAllOthers::GetMean() const {
  const CSortQZCategoryOrderArray& categories = GetAttribute()->Categories();
  const int32_t count = categories.GetSize();
  // The base is one of the counted categories, hence count - 1 below: means 2, 4 and 9 with the 4
  // as base give (2 + 9) / 2 = 5.5.
  if (count <= 1)
    return 0.0;
  double sum = 0.0;
  for (const CDBWrap* wrap : categories)
    if (wrap != m_base)
      sum += static_cast<const CQZCategory*>(wrap)->GetMean();
  return sum / (count - 1);
}

bool CQZCategoryAllOthers::Overlaps(const CQZCategory& other) const {
  for (const CDBWrap* wrap : GetAttribute()->Categories())
    if (wrap != m_base && static_cast<const CQZCategory*>(wrap)->Overlaps(other))
      return true;
  return false;
}

CKartaVlastnosti* CQZCategoryAllOthers::GetKarta() const {
  const CKartaVlastnosti* source = m_base->GetKarta();
  // The kept card serves while the base's card has the same address and both cards are there or
  // both missing, so a complement that could not be created is tried again on the next call.
  if (source == m_source && (source == nullptr) == (m_complement == nullptr))
    return m_complement.get();
  CardPools& pools = ComplementCardPools();
  if (m_complement != nullptr)
    CKartaVlastnosti::Release(pools, std::move(m_complement));
  m_source = source;
  if (source != nullptr) {
    m_complement = CKartaVlastnosti::Create(pools, source);
    if (m_complement != nullptr)
      m_complement->Not();
  }
  return m_complement.get();
}

} // namespace zelkor
