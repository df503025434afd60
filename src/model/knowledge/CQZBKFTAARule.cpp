/*
 * Creates, lists, reloads and deletes a background-knowledge rule together with its cedents, and
 * passes matching questions on to its dependency. A new rule gets its dependency in the
 * constructor and its children in Add; a loaded one finds the dependency in LinkAfterLoad and then
 * wraps its cedent rows. The root's dependencies must therefore be loaded before the rules.
 * Cedents are also kept in three borrowed lists by type, which FindLiteral searches.
 */
#include "model/knowledge/CQZBKFTAARule.h"

#include <memory>

#include "core/files/AppLog.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/knowledge/CQZMutualDep.h"
#include "schema/knowledge/CDBBKFTAARule.h"

namespace zelkor {

bool CSortQZBKFTAARuleArray::LoadFromDB() {
  return LoadWrappers<CDBBKFTAARule>([](CDBBKFTAARule* row) { return std::make_unique<CQZBKFTAARule>(row); });
}

CQZBKFTAARule::CQZBKFTAARule(CDBBKFTAARule* record) : CDBWrap(record) {}

// The dependency is set at once, so Add can run on a new rule without LinkAfterLoad.
CQZBKFTAARule::CQZBKFTAARule(CQZMutualDep& dependency)
    : CDBWrap(std::make_unique<CDBBKFTAARule>(dependency.GetMutualDepRecord())), m_dependency(&dependency) {}

CQZBKFTAARule::~CQZBKFTAARule() = default;

CDBBKFTAARule* CQZBKFTAARule::GetRuleRecord() const { return static_cast<CDBBKFTAARule*>(GetRecord()); }

bool CQZBKFTAARule::Add() {
  // A rule over a loaded row has no dependency until it links, and Add refuses it then, before any
  // row is written.
  if (m_dependency == nullptr || !CDBWrap::Add())
    return false;
  CQZBKFTAACedent* antecedent = AddNewCedent(kAntecedentType);
  // After a failed antecedent no succedent is tried, so a non-null succedent proves that both
  // pointers may be dereferenced below. The condition cedent is added before either literal.
  CQZBKFTAACedent* succedent = antecedent == nullptr ? nullptr : AddNewCedent(kSuccedentType);
  return succedent != nullptr && AddNewCedent(kConditionType) != nullptr &&
         AddNewLiteral(*antecedent, m_dependency->GetRowAttribute()) &&
         AddNewLiteral(*succedent, m_dependency->GetColAttribute());
}

// A child whose Add failed was never registered and still owns its row, so
// it is freed rather than removed.
CQZBKFTAACedent* CQZBKFTAARule::AddNewCedent(int32_t cedentType) {
  return AddAndHandOver(std::make_unique<CQZBKFTAACedent>(*this, cedentType));
}

bool CQZBKFTAARule::AddNewLiteral(CQZBKFTAACedent& cedent, CQZAttribute* attribute) {
  // A dependency without a row or column attribute makes Add fail here, when the three cedents are
  // already in place.
  return attribute != nullptr && AddAndHandOver(std::make_unique<CQZBKFTAALiteral>(cedent, *attribute)) != nullptr;
}

// A cedent that cannot be deleted stops the chain, so the rule's row is not deleted while cedents
// still belong to it.
bool CQZBKFTAARule::Remove() { return RemoveAllWithProgress(m_cedents, false, {}) && CDBWrap::Remove(); }

// Only the dependency's list decides; a rule without a dependency counts as unregistered even if
// the root lists it.
bool CQZBKFTAARule::IsRegistered() const {
  return m_dependency != nullptr && m_dependency->Rules().IndexOfElement(this) != -1;
}

void CQZBKFTAARule::Register() {
  if (CQZMetabase* root = CQZMetabase::Current())
    ListIn(root->BKFTAARules());
  if (m_dependency != nullptr)
    ListIn(m_dependency->Rules());
  CDBWrap::Register();
}

// Leaves the two lists in the reverse order of Register.
void CQZBKFTAARule::Unregister() {
  if (m_dependency != nullptr)
    UnlistFrom(m_dependency->Rules());
  if (CQZMetabase* root = CQZMetabase::Current())
    UnlistFrom(root->BKFTAARules());
  CDBWrap::Unregister();
}

bool CQZBKFTAARule::LinkAfterLoad() {
  const CDBMutualDep* row = GetRuleRecord()->GetMutualDep();
  CQZMetabase* root = CQZMetabase::Current();
  // The lookup has to come before the base class links: Register lists the rule with its
  // dependency only when m_dependency is set.
  if (row != nullptr && root != nullptr)
    m_dependency = static_cast<CQZMutualDep*>(root->MutualDeps().FindByID(row->GetID()));
  if (m_dependency == nullptr) {
    LogError("Background-knowledge rule " + std::to_string(GetRuleRecord()->GetID()) +
             " has no mutual dependency to belong to.");
    return false;
  }
  return CDBWrap::LinkAfterLoad() && LoadCedents();
}

bool CQZBKFTAARule::LoadCedents() {
  return LoadChildWrappers(GetRuleRecord()->Cedents(), [this](CDBBKFTAACedent* row) {
    return std::make_unique<CQZBKFTAACedent>(row, *this);
  });
}

void CQZBKFTAARule::AddCedent(CQZBKFTAACedent* cedent) {
  (void)ListOfType(cedent->GetCedentTypeID()).InsertElement(cedent); // listed there already: nothing to add
}

// The list is picked by the type the cedent has now, so its type must not change between AddCedent
// and this call.
void CQZBKFTAARule::RemoveCedent(CQZBKFTAACedent* cedent) {
  ListOfType(cedent->GetCedentTypeID()).RemoveElement(cedent);
}

const CSortQZBKFTAACedentOrderArray& CQZBKFTAARule::CedentsOfType(int32_t cedentType) const {
  if (cedentType == kAntecedentType)
    return m_antecedents;
  return cedentType == kSuccedentType ? m_succedents : m_conditions;
}

// Must sort the types just as CedentsOfType does, or FindLiteral would search a list the cedent
// was never put in.
Borrowing<CSortQZBKFTAACedentOrderArray>& CQZBKFTAARule::ListOfType(int32_t cedentType) {
  if (cedentType == kAntecedentType)
    return m_antecedents;
  return cedentType == kSuccedentType ? m_succedents : m_conditions;
}

CQZBKFTAALiteral* CQZBKFTAARule::FindLiteral(const CQZAttribute* attribute, int32_t cedentType) const {
  return CedentsOfType(cedentType).FindLiteral(attribute);
}

bool CQZBKFTAARule::IsConditionedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const {
  return m_dependency != nullptr && m_dependency->IsConditionedBy(literal, modes);
}

bool CQZBKFTAARule::IsNotInfluencedBy(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const {
  return m_dependency != nullptr && m_dependency->IsNotInfluencedBy(literal, modes);
}

} // namespace zelkor
