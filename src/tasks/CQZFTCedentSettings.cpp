/*
 * Ties a partial cedent to the task that lists it and to the literal settings and equivalence
 * classes it holds. Loading runs from the top down: the cedent enters the task's lists, its
 * classes are wrapped, then its literals, whose constructor looks up their class among those
 * already listed. Removal takes the literals first and the classes after them. The current limits
 * are read from the row on each call, apart from the copy that SaveLimits keeps.
 */
#include "tasks/CQZFTCedentSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTask.h"

namespace zelkor {

CQZFTCedentSettings::CQZFTCedentSettings(CDBFTCedentSettings* record, CQZTask* task) : CDBWrap(record), m_task(task) {}

CQZFTCedentBagSettings* CQZFTCedentSettings::GetCedentBag() const {
  return m_task == nullptr ? nullptr : m_task->FindCedentBag(GetCedentTypeID());
}

int32_t CQZFTCedentSettings::GetMinLen() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  return row == nullptr ? 0 : row->GetMinLen();
}

// With a row MaxLen of 5, three listed literals and a bag MaxLen of 2, the result is min(min(5,
// 3), 2) = 2. Without a row the result cannot exceed 0.
int32_t CQZFTCedentSettings::GetMaxLengthEffective() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  int32_t length = std::min(row == nullptr ? 0 : row->GetMaxLen(), m_literals.GetSize());
  // A missing bag, or a bag without a row, sets no limit of its own.
  if (const CQZFTCedentBagSettings* bag = GetCedentBag(); bag != nullptr && bag->GetBagRecord() != nullptr)
    length = std::min(length, bag->GetBagRecord()->GetMaxLen());
  return length;
}

// Without a row the limits saved earlier stay as they are.
void CQZFTCedentSettings::SaveLimits() {
  if (const CDBFTCedentSettings* row = GetCedentRecord())
    m_saved = {row->GetMinLen(), row->GetMaxLen()};
}

namespace {

// The list is sorted by Ord, so its last entry has the highest one: Ords 1, 2 and 5 give 6, and
// gaps are not filled.
int32_t NextPartialCedentOrd(CQZTask* task, CDBCedentType* cedentType) {
  const CSortQZFTCedentSettingsOrderArray& list =
      task->GetCedentSettingsArray(cedentType == nullptr ? -1 : cedentType->GetID());
  if (list.IsEmpty())
    return 1;
  return static_cast<CQZFTCedentSettings*>(list.GetAt(list.GetSize() - 1))->GetCedentRecord()->GetOrd() + 1;
}

} // namespace

// The Ord is worked out while the row is being built, before this cedent is listed, so it never
// counts itself.
CQZFTCedentSettings::CQZFTCedentSettings(CQZTask* task, CDBCedentType* cedentType, int32_t keyOffset,
                                         const std::string& name, int32_t ord)
    : CDBWrap(std::make_unique<CDBFTCedentSettings>(keyOffset + CDBFTCedentSettings::NewID(), task->GetTaskRecord(),
                                                    cedentType, name,
                                                    ord == -1 ? NextPartialCedentOrd(task, cedentType) : ord)),
      m_task(task) {}

CDBFTCedentSettings* CQZFTCedentSettings::GetCedentRecord() const {
  return static_cast<CDBFTCedentSettings*>(GetRecord());
}

int32_t CQZFTCedentSettings::GetCedentTypeID() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  return row == nullptr ? -1 : row->GetCedentTypeID();
}

// "<cedent type>.<name>", as lists and messages show a partial cedent.
std::string CQZFTCedentSettings::GetName() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  const CDBCedentType* type = row == nullptr ? nullptr : row->GetCedentType();
  return (type == nullptr ? std::string() : type->GetName()) + "." + (row == nullptr ? std::string() : row->GetName());
}

// Looks at the literal rows of the record, not at the wrappers in m_literals, so the answer does
// not depend on the literals having been linked.
bool CQZFTCedentSettings::IsActive() const {
  CDBFTCedentSettings* row = GetCedentRecord();
  return row != nullptr && !row->Literals().IsEmpty() && row->GetMaxLen() > 0;
}

// Asks the list of all partial cedents, which does not depend on the cedent type, so a changed
// type cannot hide a listed cedent.
bool CQZFTCedentSettings::IsRegistered() const {
  return m_task != nullptr && m_task->GetAllCedentSettings().IndexOfElement(this) != -1;
}

void CQZFTCedentSettings::Register() {
  if (m_task != nullptr) {
    // The typed list is picked by the type the row has at this moment.
    ListIn(m_task->GetCedentSettingsArray(GetCedentTypeID()));
    m_task->AddCedentSettings(this);
  }
  CDBWrap::Register();
}

void CQZFTCedentSettings::Unregister() {
  if (m_task != nullptr) {
    m_task->RemoveCedentSettings(this);
    // Out of every typed list: its type may have changed since it listed.
    for (Owning<CSortQZFTCedentSettingsOrderArray>& list : m_task->GetPartialCedentLists())
      UnlistFrom(list);
  }
  CDBWrap::Unregister();
}

// A null operator is ignored, just like an unchanged one, so this setter cannot clear the
// operator.
void CQZFTCedentSettings::SetBoolOpType(CDBBoolOpType* boolOpType) {
  CDBFTCedentSettings* row = GetCedentRecord();
  if (row == nullptr || boolOpType == nullptr || row->GetBoolOpType() == boolOpType)
    return;
  Unregister();
  row->SetBoolOpType(boolOpType);
  Register();
  AddChangeText("BoolOpType", boolOpType->GetShortName());
}

bool CQZFTCedentSettings::IsDisjunction() const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  return row != nullptr && row->GetBoolOpType() != nullptr &&
         row->GetBoolOpType()->GetID() == static_cast<int32_t>(BoolOpType::Disjunction);
}

bool CQZFTCedentSettings::GetTagArray(TagArray*& array, std::string_view name) {
  // The wrapper's own array names are tried first; the two names below are reached when it knows
  // none.
  if (CDBWrap::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZFTCedentSettings.Array");
  (void)map.Add("FTLiteralSettings", &m_literals);
  (void)map.Add("FTEquivalenceClass", &m_classes);
  return map.Lookup(name, array);
}

void CQZFTCedentSettings::WriteSurveyLines(COutputASCII& report) const {
  const CDBFTCedentSettings* row = GetCedentRecord();
  for (const CDBWrap* wrap : m_literals) {
    const auto* literal = static_cast<const CQZFTLiteralSettings*>(wrap);
    report.AddLine3(row->GetName(), literal->GetText(), literal->GetLiteralRecord()->GetNotice(), 1);
  }
}

bool CQZFTCedentSettings::LinkAfterLoad() {
  Register();
  // The classes must be listed before the loop below, because the constructor of a literal finds
  // its class wrapper in this cedent's class list.
  if (!CQZFTEquivalenceClass::LoadForCedent(*this))
    return false;
  for (CDBFTLiteralSettings* literalRow : GetCedentRecord()->Literals().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZFTLiteralSettings>(this, literalRow)))
      return false;
  return true;
}

bool CQZFTCedentSettings::Remove() {
  // Literals go before classes because a class refuses deletion while literals belong to it. The
  // && chain stops at the first failure, so the cedent's own row is kept when a literal or class
  // could not be removed.
  return RemoveAndDestroyAll(m_literals) && RemoveAndDestroyAll(m_classes) && CDBWrap::Remove();
}

// Gives the ID of the task row, or -1 without one. Literals and classes pass this value on, so
// their parent ID is the task's too.
int32_t CQZFTCedentSettings::GetParentID() const {
  return m_task == nullptr || m_task->GetTaskRecord() == nullptr ? -1 : m_task->GetTaskRecord()->GetID();
}

void CSortQZFTCedentSettingsOrderArray::WriteSurvey(COutputASCII& report, std::string_view caption) const {
  report.AddLine(caption);
  report.AddEmptyLine();
  report.AddLine3("Group", "Name", "Description", 1);
  for (const CDBWrap* settings : *this)
    static_cast<const CQZFTCedentSettings*>(settings)->WriteSurveyLines(report);
}

bool CQZFTCedentSettings::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) {
  // Works on a copy of the pointers: moving a literal to another attribute unlists it and lists it
  // again, which changes m_literals during the loop.
  const std::vector<CDBWrap*> literals(m_literals.begin(), m_literals.end());
  for (CDBWrap* literal : literals)
    if (!static_cast<CQZFTLiteralSettings*>(literal)->RebindToMatrix(matrix, report))
      return false;
  return true;
}

} // namespace zelkor
