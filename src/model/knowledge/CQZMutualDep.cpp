/*
 * Ties a mutual dependency to its attributes, row category and user, and keeps its conditions and
 * rules. The constructor turns the row's references into the root's objects, so attributes,
 * categories and users must be loaded first. LinkAfterLoad then registers the dependency and wraps
 * its cedent rows, which are sorted into two borrowed lists by type. The matching questions run
 * over those lists. Rules are not loaded here; each finds its dependency when it links.
 */
#include "model/knowledge/CQZMutualDep.h"

#include <memory>

#include "db/CDBMetabase.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/WrapArrayRemoval.h"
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

// Stops at the first literal that matches. With no cedents, or cedents without literals, the
// answer is false.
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

// Members are initialized in the order of their declaration, so m_rowAttribute is ready when the
// row category is looked up in it. Without a row attribute there is no row category either.
CQZMutualDep::CQZMutualDep(CDBMutualDep* record)
    : RootWrap(record), m_rowAttribute(CQZAttribute::OfRecord(record->GetRowAttribute())),
      m_colAttribute(CQZAttribute::OfRecord(record->GetColAttribute())),
      m_rowCategory(m_rowAttribute == nullptr ? nullptr
                                              : m_rowAttribute->FindCategoryByRecord(record->GetRowCategory())),
      m_user(UserOfRow(record->GetUser())) {}

CQZMutualDep::~CQZMutualDep() = default;

CSortDBWrapArray* CQZMutualDep::RegistryArray() { return RootArray(&CQZMetabase::MutualDeps); }

CDBMutualDep* CQZMutualDep::GetMutualDepRecord() const { return static_cast<CDBMutualDep*>(GetRecord()); }

// Rules go first because they point to this dependency. A rule that cannot be deleted leaves the
// cedents and the own row untouched.
bool CQZMutualDep::Remove() {
  return RemoveAllWithProgress(m_rules, false, {}) && RemoveAllWithProgress(m_cedents, false, {}) && RootWrap::Remove();
}

void CQZMutualDep::Register() {
  RootWrap::Register();
  if (m_rowAttribute != nullptr)
    ListIn(m_rowAttribute->RowMutualDeps());
  if (m_colAttribute != nullptr)
    ListIn(m_colAttribute->ColMutualDeps());
  if (m_rowCategory != nullptr)
    ListIn(m_rowCategory->MutualDeps());
}

// Takes the steps of Register in reverse, under the same null checks, so it leaves just the lists
// that Register entered.
void CQZMutualDep::Unregister() {
  if (m_rowCategory != nullptr)
    UnlistFrom(m_rowCategory->MutualDeps());
  if (m_colAttribute != nullptr)
    UnlistFrom(m_colAttribute->ColMutualDeps());
  if (m_rowAttribute != nullptr)
    UnlistFrom(m_rowAttribute->RowMutualDeps());
  RootWrap::Unregister();
}

// If the base class fails to link, no cedents are built.
bool CQZMutualDep::LinkAfterLoad() { return RootWrap::LinkAfterLoad() && LoadCedents(); }

bool CQZMutualDep::LoadCedents() {
  return LoadChildWrappers(GetMutualDepRecord()->BKMICedents(), [this](CDBObject* row) {
    return std::make_unique<CQZBKMICedent>(static_cast<CDBBKMICedent*>(row), *this);
  });
}

void CQZMutualDep::AddBKMICedent(CQZBKMICedent* cedent) {
  (void)(cedent->GetCedentTypeID() == kNotInfluencedByCedentType ? m_notInfluencedBy : m_conditionedBy)
      .InsertElement(cedent); // listed there already: nothing to add
}

// Tries both lists without asking for the type, so a cedent is taken out wherever it was put.
void CQZMutualDep::RemoveBKMICedent(CQZBKMICedent* cedent) {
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
