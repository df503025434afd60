#include "model/knowledge/CQZMutualDep.h"

#include <memory>

#include "db/CDBMetabase.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/BKLiteralMatch.h"
#include "model/system/CQZUser.h"
#include "schema/knowledge/CDBBKMICedent.h"
#include "schema/knowledge/CDBMutualDep.h"

namespace zelkor {

namespace {

CQZUser* UserOfRow(const CDBUser* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : static_cast<CQZUser*>(root->Users().FindByRecord(row));
}

bool AnyLiteralMatches(const CSortQZBKMICedentOrderArray& cedents, const BKHypothesisLiteral& literal,
                       const SBKMatchModes& modes) {
  for (const CDBWrap* cedent : cedents)
    for (const CDBWrap* own : static_cast<const CQZBKMICedent*>(cedent)->Literals())
      if (static_cast<const CQZBKMILiteral*>(own)->MatchesLiteral(literal, modes))
        return true;
  return false;
}

} // namespace

bool CSortQZMutualDepArray::LoadFromDB() {
  return LoadWrappers<CDBMutualDep>([](CDBMutualDep* row) { return std::make_unique<CQZMutualDep>(row); });
}

CQZMutualDep::CQZMutualDep(CDBMutualDep* record)
    : RootWrap(record), m_rowAttribute(CQZAttribute::OfRecord(record->GetRowAttribute())),
      m_colAttribute(CQZAttribute::OfRecord(record->GetColAttribute())),
      m_rowCategory(m_rowAttribute == nullptr ? nullptr
                                              : m_rowAttribute->FindCategoryByRecord(record->GetRowCategory())),
      m_user(UserOfRow(record->GetUser())) {
  m_conditionedBy.SetOwner(false);
  m_notInfluencedBy.SetOwner(false);
  m_rules.SetOwner(false);
}

CQZMutualDep::~CQZMutualDep() = default;

CSortDBWrapArray* CQZMutualDep::RegistryArray() { return RootArray(&CQZMetabase::MutualDeps); }

CDBMutualDep* CQZMutualDep::GetMutualDepRecord() const { return static_cast<CDBMutualDep*>(GetRecord()); }

bool CQZMutualDep::Remove() {
  return m_rules.RemoveAllWithProgress(false, {}) && m_cedents.RemoveAllWithProgress(false, {}) &&
         RootWrap::Remove();
}

void CQZMutualDep::Register() {
  RootWrap::Register();
  if (m_rowAttribute != nullptr)
    (void)m_rowAttribute->RowMutualDeps().InsertElement(this);
  if (m_colAttribute != nullptr)
    (void)m_colAttribute->ColMutualDeps().InsertElement(this);
  if (m_rowCategory != nullptr)
    (void)m_rowCategory->MutualDeps().InsertElement(this);
}

void CQZMutualDep::Unregister() {
  if (m_rowCategory != nullptr)
    m_rowCategory->MutualDeps().RemoveElement(this);
  if (m_colAttribute != nullptr)
    m_colAttribute->ColMutualDeps().RemoveElement(this);
  if (m_rowAttribute != nullptr)
    m_rowAttribute->RowMutualDeps().RemoveElement(this);
  RootWrap::Unregister();
}

bool CQZMutualDep::LinkAfterLoad() { return RootWrap::LinkAfterLoad() && LoadCedents(); }

bool CQZMutualDep::LoadCedents() {
  return LoadChildWrappers(GetMutualDepRecord()->BKMICedents(), [this](CDBObject* row) {
    return std::make_unique<CQZBKMICedent>(static_cast<CDBBKMICedent*>(row), *this);
  });
}

void CQZMutualDep::AddBKMICedent(CQZBKMICedent* cedent) {
  (void)m_cedents.InsertElement(cedent);
  (void)(cedent->GetCedentTypeID() == kNotInfluencedByCedentType ? m_notInfluencedBy : m_conditionedBy)
      .InsertElement(cedent);
}

void CQZMutualDep::RemoveBKMICedent(CQZBKMICedent* cedent) {
  m_cedents.RemoveElement(cedent);
  m_conditionedBy.RemoveElement(cedent);
  m_notInfluencedBy.RemoveElement(cedent);
}

bool CQZMutualDep::IsConditionedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const {
  return AnyLiteralMatches(m_conditionedBy, literal, modes);
}

bool CQZMutualDep::IsNotInfluencedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const {
  return AnyLiteralMatches(m_notInfluencedBy, literal, modes);
}

} // namespace zelkor
