/*
 * Builds hypothesis objects from a task's stored rows and then serves them to texts, comparisons
 * and collectors. Loading picks a maker by the task's procedure type; linking the new object lists
 * it with its task, fills the partial-cedent list of each position and then loads the cedents'
 * literals. Two parallel arrays, indexed by the same position number, carry the later work: the
 * cedents give literals and lengths, the part lists give texts and comparisons. Comparisons go
 * position by position and need both hypotheses to have a task on the same data matrix. The list
 * class at the end keeps hypotheses sorted and sums their weights.
 */
#include "hypotheses/CQZHypothesis.h"

#include <algorithm>
#include <memory>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisAF.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "hypotheses/CQZHypothesisDC.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "hypotheses/CQZHypothesisET.h"
#include "hypotheses/CQZHypothesisFT.h"
#include "hypotheses/CQZHypothesisGroup.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CedentPositions.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumn.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {
namespace {

// Gives every procedure class a maker of one signature, so the factory table can hold plain
// function pointers. A class named in the table needs a constructor taking the row and the task.
template <class Hypothesis>
std::unique_ptr<CQZHypothesis> MakeHypothesis(CDBHypothesis* row, CQZTaskTop* task) {
  return std::make_unique<Hypothesis>(row, task);
}

// The procedure classes by procedure type (tsTaskSubType ID). The tree and
// cluster classes fill their lines as they join.
constexpr HypothesisFactoryLine kHypothesisFactory[] = {
    {1, std::nullopt, &MakeHypothesis<CQZHypothesisFT>},
    {3, std::nullopt, &MakeHypothesis<CQZHypothesisFT>},
    {6, HypothesisResult::KL, &MakeHypothesis<CQZHypothesisKL>},
    {7, HypothesisResult::CF, &MakeHypothesis<CQZHypothesisCF>},
    {8, HypothesisResult::DK, &MakeHypothesis<CQZHypothesisDK>},
    {9, HypothesisResult::DF, &MakeHypothesis<CQZHypothesisDF>},
    {10, HypothesisResult::DC, &MakeHypothesis<CQZHypothesisDC>},
    {11, HypothesisResult::AF, &MakeHypothesis<CQZHypothesisAF>},
    {12, HypothesisResult::ET, &MakeHypothesis<CQZHypothesisET>},
    {13, HypothesisResult::MC, &MakeHypothesis<CQZHypothesisMC>},
};

// The key the parts of GetHtml carry: none.
constexpr intptr_t kNoKey = 0;
// GetHtml hands these two values out as styles and later recognises the parts by them, so they
// must stay different from each other.
constexpr int32_t kBoldStyle = 1;
constexpr int32_t kItalicStyle = 2;

// The -1 for a missing row matches no line of the factory table, so a task without a procedure
// type ends as an unknown type in CreateForTask.
int32_t IDOfRow(const CDBObject* row) { return row == nullptr ? -1 : row->GetID(); }

// The cast is unchecked: a list sorted with this key may hold nothing but CQZHypothesis objects. A
// hypothesis without a row, or whose row has no task, gets -1 and sorts before those with positive
// task IDs.
int32_t TaskIDOf(const CDBWrap* wrap) {
  const auto* hypothesis = static_cast<const CQZHypothesis*>(wrap);
  const CDBHypothesis* row = hypothesis->GetHypothesisRecord();
  return row == nullptr ? -1 : IDOfRow(row->GetTask());
}

int32_t OrdOfHypothesis(const CDBWrap* wrap) {
  const CDBHypothesis* row = static_cast<const CQZHypothesis*>(wrap)->GetHypothesisRecord();
  return row == nullptr ? -1 : row->GetOrd();
}

} // namespace

CQZHypothesis::CQZHypothesis(CDBHypothesis* record, CQZTaskTop* task) : CDBWrap(record), m_task(task) {
  SetUpMembers();
}

// A null task is accepted here: the new row then gets no task row, and the methods below that use
// m_task test it first.
CQZHypothesis::CQZHypothesis(CQZTaskTop* task, int32_t number)
    : CDBWrap(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(),
                                              task == nullptr ? nullptr : task->GetTaskRecord(), number)),
      m_task(task) {
  SetUpMembers();
}

CQZHypothesis::~CQZHypothesis() = default;

// Each cedent learns its owner's address and its own position, the index that GetCedent uses.
// Because the cedents keep pointing back here, both constructors must call this, and the object
// has to stay at its address.
void CQZHypothesis::SetUpMembers() {
  for (size_t i = 0; i < kHypothesisPositionCount; ++i)
    m_cedents[i].SetOwner(this, static_cast<int32_t>(i));
}

std::span<const HypothesisFactoryLine> CQZHypothesis::FactoryLines() { return kHypothesisFactory; }

std::unique_ptr<CQZHypothesis> CQZHypothesis::CreateForTask(CDBHypothesis* row, CQZTaskTop& task) {
  return CreateForTask(row, task, FactoryLines());
}

std::unique_ptr<CQZHypothesis> CQZHypothesis::CreateForTask(CDBHypothesis* row, CQZTaskTop& task,
                                                            std::span<const HypothesisFactoryLine> factory) {
  const CDBObjectList* subType = task.GetTaskRecord()->GetTaskSubType();
  const int32_t type = IDOfRow(subType);
  const auto line = std::find_if(factory.begin(), factory.end(),
                                 [&](const HypothesisFactoryLine& entry) { return entry.taskSubTypeID == type; });
  // An unknown type costs only this row: the null result makes LoadAllForTask go on to the next
  // one. A task with 50 valid rows of such a type therefore logs 50 times, and shows as many
  // messages unless Quiet is set.
  if (line == factory.end()) {
    const std::string text = "Unknown hypothesis type! (" + std::to_string(row->GetID()) + ")";
    LogError(text);
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(text);
    return nullptr;
  }
  // Lines with an empty detail, such as types 1 and 3, skip the row test. For type 6 a row without
  // its KL detail row yields null here, without a log entry.
  if (line->make == nullptr || (line->detail && row->GetResultRow(*line->detail) == nullptr))
    return nullptr;
  return line->make(row, &task);
}

bool CQZHypothesis::LoadAllForTask(CQZTaskTop& task) { return LoadAllForTask(task, FactoryLines()); }

bool CQZHypothesis::LoadAllForTask(CQZTaskTop& task, std::span<const HypothesisFactoryLine> factory) {
  const std::vector<CDBHypothesis*> rows = task.GetTaskRecord()->Hypotheses().Snapshot();
  // Room for every row is an upper bound, since invalid rows and rows without an object are passed
  // over below.
  task.GetHypotheses().ReserveMore(static_cast<int32_t>(rows.size()));
  for (CDBHypothesis* row : rows) {
    if (!row->GetValidFlag())
      continue;
    std::unique_ptr<CQZHypothesis> hypothesis = CreateForTask(row, task, factory);
    // A null object is no failure, only a failed link ends the loading. The move gives up
    // ownership, so the local pointer must not be used afterwards.
    if (hypothesis != nullptr && !LinkAndHandOver(std::move(hypothesis)))
      return false;
  }
  return true;
}

CDBHypothesis* CQZHypothesis::GetHypothesisRecord() const { return static_cast<CDBHypothesis*>(GetRecord()); }

double CQZHypothesis::GetWeight() const {
  const CDBHypothesis* row = GetHypothesisRecord();
  return row == nullptr ? 0 : row->GetWeight();
}

int32_t CQZHypothesis::GetProcedureType() const {
  return m_task == nullptr ? -1 : IDOfRow(m_task->GetTaskRecord()->GetTaskSubType());
}

Owning<CSortQZFTCedentPartOrderArray>& CQZHypothesis::GetCedentPartList(int32_t cedentTypeID, int32_t actionStateID) {
  return GetCedentParts(HypothesisPositionOf(cedentTypeID, actionStateID));
}

// A null cedent type becomes -1, which lies outside 2-8 and so selects the antecedent's list. A
// null state is replaced by the NotSet code instead of -1.
Owning<CSortQZFTCedentPartOrderArray>& CQZHypothesis::GetCedentPartList(const CDBObject* cedentType,
                                                                        const CDBObject* actionState) {
  return GetCedentPartList(IDOfRow(cedentType),
                           actionState == nullptr ? CodeID(ActionStateType::NotSet) : actionState->GetID());
}

void CQZHypothesis::AddCedentPart(CQZFTCedentPart* part) {
  (void)m_allParts.InsertElement(part); // listed already: nothing to add
}

void CQZHypothesis::RemoveCedentPart(const CQZFTCedentPart* part) { m_allParts.RemoveElement(part); }

// The hypothesis row goes first because the literal rows below the cedents refer to it. all_of
// stops at the first cedent that fails, so later cedents are then not tried.
bool CQZHypothesis::Add() {
  if (!CDBWrap::Add())
    return false;
  return std::all_of(m_cedents.begin(), m_cedents.end(), [](CQZFTCedent& cedent) { return cedent.Add(); });
}

// The reverse order of Add: the row may go only when no literal row refers to it any more. If a
// cedent fails, the hypothesis row is left in place.
bool CQZHypothesis::Remove() {
  if (!std::all_of(m_cedents.begin(), m_cedents.end(), [](CQZFTCedent& cedent) { return cedent.Remove(); }))
    return false;
  return CDBWrap::Remove();
}

bool CQZHypothesis::IsRegistered() const {
  return m_task != nullptr && m_task->GetHypotheses().IndexOfElement(this) != -1;
}

void CQZHypothesis::Register() {
  if (m_task != nullptr)
    ListIn(m_task->GetHypotheses());
  CDBWrap::Register();
}

void CQZHypothesis::Unregister() {
  if (m_task != nullptr) {
    UnlistFrom(m_task->GetHypotheses());
    // Every group of the task is asked, whether or not it has this hypothesis as a member.
    // Skipping this would leave groups pointing to an object that may be destroyed after leaving
    // the task's list.
    for (CDBWrap* group : m_task->GetHypothesisGroups())
      static_cast<CQZHypothesisGroup*>(group)->DropMember(this);
  }
  CDBWrap::Unregister();
}

// The base step comes first because it registers the object with its task. Any later failure
// returns at once without taking it out of the list again.
bool CQZHypothesis::LinkAfterLoad() {
  if (!CDBWrap::LinkAfterLoad())
    return false;
  for (const CedentPositionInfo& info : kCedentPositions) {
    // Positions without an action state are loaded with a null state, the same convention that
    // GetCedentPartList by rows turns back into NotSet.
    const CDBObject* state =
        info.actionState == ActionStateType::NotSet ? nullptr : FindDBActionStateType(CodeID(info.actionState));
    if (!GetCedentParts(info.position).Load(*this, FindDBCedentType(CodeID(info.cedentType)), state))
      return false;
  }
  // Literals are loaded only after the parts of all positions exist, since a literal finds its
  // partial cedent while it registers.
  return std::all_of(m_cedents.begin(), m_cedents.end(), [](CQZFTCedent& cedent) { return cedent.LoadLiterals(); });
}

// The position tags are tried before the row, so a row field of the same name as a tag would be
// hidden by it. Comparison ignores case.
bool CQZHypothesis::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  for (const CedentPositionInfo& info : kCedentPositions)
    if (EqualsNoCase(name, info.textTag)) {
      text = GetCedentParts(info.position).GetText();
      return true;
    }
  return CDBWrap::GetTagValue(text, name);
}

// Literal loops win over "FTCedentBagI", and that over the partial-cedent loops, should names
// coincide. The pointer handed out is to a member list, valid only while this hypothesis lives;
// for an unknown name it is left unchanged.
bool CQZHypothesis::GetTagArray(TagArray*& array, std::string_view name) {
  for (const CedentPositionInfo& info : kCedentPositions)
    if (EqualsNoCase(name, info.literalLoop)) {
      array = &GetCedent(info.position).Literals();
      return true;
    }
  if (EqualsNoCase(name, "FTCedentBagI")) {
    array = &m_allParts;
    return true;
  }
  for (const CedentPositionInfo& info : kCedentPositions)
    if (EqualsNoCase(name, info.partLoop)) {
      array = &GetCedentParts(info.position);
      return true;
    }
  return false;
}

// Counts literals, not their categories: two literals in the antecedent and one in the succedent
// give 3, however many categories each has.
int32_t CQZHypothesis::GetLength() const {
  int32_t length = 0;
  for (const CQZFTCedent& cedent : m_cedents)
    length += cedent.Literals().GetSize();
  return length;
}

std::string CQZHypothesis::GetText() const { return HypothesisTexts::BaseText(*this); }

std::string CQZHypothesis::GetJson() const { return HypothesisTexts::BaseJson(*this); }

void CQZHypothesis::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  HypothesisTexts::AddBaseParts(*this, list, key);
}

std::string CQZHypothesis::ListText(HypothesisPosition position) const { return GetCedentParts(position).GetText(); }

std::string CQZHypothesis::ListJson(HypothesisPosition position) const { return GetCedentParts(position).GetJson(); }

void CQZHypothesis::AddListParts(HypothesisPosition position, CSExtListBoxHiliteArray& list, intptr_t key) const {
  GetCedentParts(position).GetHighlightParts(list, key);
}

bool CQZHypothesis::HoldsLiterals(HypothesisPosition position) const {
  return !GetCedent(position).Literals().IsEmpty();
}

bool CQZHypothesis::HasParts(HypothesisPosition position) const { return !GetCedentParts(position).IsEmpty(); }

int32_t CQZHypothesis::SetConstructionType() const {
  const CDBObjectList* type = m_task == nullptr ? nullptr : m_task->GetSDConstructionType();
  return type == nullptr ? kSimpleSetConstruction : type->GetID();
}

// The styles are set on the list before the parts are added, so that the parts can carry them.
// GetHighlightParts is virtual, so a procedure class's own form appears here too.
std::string CQZHypothesis::GetHtml() const {
  CSExtListBoxHiliteArray parts;
  parts.m_attributeStyle = kBoldStyle;
  parts.m_categoryStyle = kItalicStyle;
  GetHighlightParts(parts, kNoKey);
  std::string html;
  for (const EXTLISTBOXHILITESTRUCT& part : parts) {
    // Encoding must come before the tags are put around the text, otherwise the tags themselves
    // would be escaped.
    std::string text = HtmlEncode(part.text);
    if (part.style == kBoldStyle)
      text = "<b>" + text + "</b>";
    else if (part.style == kItalicStyle)
      text = "<i>" + text + "</i>";
    html += "<font color=\"" + ColorToHtml(part.textColor) + "\">" + text + "</font>";
  }
  return html;
}

// Without a task on either side the answer is false, so a hypothesis without a task does not even
// equal itself.
bool CQZHypothesis::SameDataMatrix(const CQZHypothesis& other) const {
  return m_task != nullptr && other.m_task != nullptr && m_task->GetDataMatrix() == other.m_task->GetDataMatrix();
}

bool CQZHypothesis::IsEqual(const CQZHypothesis& other) const {
  if (!SameDataMatrix(other))
    return false;
  for (size_t i = 0; i < kHypothesisPositionCount; ++i)
    if (!m_parts[i].IsEqual(other.m_parts[i]))
      return false;
  return true;
}

// The test is passed in, so both kinds of extension share one rule. If the antecedent extends and
// the other eight positions are equal, the result is true; if all nine are equal it is false. One
// position that neither extends nor equals ends it with false, even after an earlier one extended.
template <class Test>
bool CQZHypothesis::ExtendsAtEveryPosition(const CQZHypothesis& other, Test extends) const {
  if (!SameDataMatrix(other))
    return false;
  bool extended = false;
  for (size_t i = 0; i < kHypothesisPositionCount; ++i) {
    if (extends(m_parts[i], other.m_parts[i]))
      extended = true;
    else if (!m_parts[i].IsEqual(other.m_parts[i]))
      return false;
  }
  return extended;
}

bool CQZHypothesis::IsExtensionByLiterals(const CQZHypothesis& other) const {
  return ExtendsAtEveryPosition(other, [](const auto& mine, const auto& theirs) {
    return mine.IsExtensionByLiterals(theirs);
  });
}

bool CQZHypothesis::IsExtensionByCategories(const CQZHypothesis& other) const {
  return ExtendsAtEveryPosition(other, [](const auto& mine, const auto& theirs) {
    return mine.IsExtensionByCategories(theirs);
  });
}

// The code is set even though nothing is matched, so the caller does not read a value left from an
// earlier call.
bool CQZHypothesis::MatchKnowledge(const CSortDBWrapArray&, int32_t& code, const SBKMatchSettings&) const {
  code = 0;
  return false;
}

// Asks the same question from the other side; the call is virtual, so the class of `other` decides
// what counts as an extension.
bool CQZHypothesis::IsExtendedByCategories(const CQZHypothesis& other) const {
  return other.IsExtensionByCategories(*this);
}

void CQZHypothesis::CollectColumnOf(const CQZAttribute* attribute, Borrowing<CSortQZDataColumnNameArray>& columns) {
  CQZDataColumn* column = attribute == nullptr ? nullptr : attribute->GetDataColumn();
  if (column != nullptr)
    (void)columns.InsertElement(column); // refused when present
}

// Several literals may share a data column, which is then entered once. The array is not cleared,
// so columns from several hypotheses can be gathered in it.
bool CQZHypothesis::CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const {
  for (const CQZFTCedent& cedent : m_cedents)
    for (int32_t i = 0; i < cedent.Literals().GetSize(); ++i)
      CollectColumnOf(cedent.Literals().GetLiteral(i)->GetAttribute(), columns);
  return true;
}

// The array borrows the literals while the cedents keep owning them, so it must not be used after
// this hypothesis is destroyed.
bool CQZHypothesis::CollectLiterals(Borrowing<CSortDBWrapArray>& literals) const {
  for (const CQZFTCedent& cedent : m_cedents)
    for (CDBWrap* literal : cedent.Literals())
      (void)literals.InsertElement(literal);
  return true;
}

// Reads the owning position lists, not m_allParts. As with the literals, the collected pointers
// stay valid only while the hypothesis keeps its parts.
bool CQZHypothesis::CollectCedentParts(Borrowing<CSortDBWrapArray>& parts) const {
  for (const CSortQZFTCedentPartOrderArray& list : m_parts)
    for (CDBWrap* part : list)
      (void)parts.InsertElement(part);
  return true;
}

// Task ID and Ord are compared in turn and the first difference decides. Ord 2 with ID 41 comes
// before Ord 3 with ID 40 in one task; with equal Ord the base comparison puts them in order. Both
// keys are read from the rows at each call, so changing Ord or the task of a listed hypothesis can
// leave the list out of order.
int CSortQZHypothesisOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  for (auto key : {&TaskIDOf, &OrdOfHypothesis}) {
    const int32_t left = key(a);
    const int32_t right = key(b);
    if (left != right)
      return left < right ? -1 : 1;
  }
  return CSortDBWrapArray::Compare(a, b);
}

CQZHypothesis* CSortQZHypothesisOrderArray::FindByHypothesisRecord(const CDBHypothesis* row) const {
  return static_cast<CQZHypothesis*>(FindByRecord(row));
}

// A hypothesis without a row adds 0, and an empty list gives 0.
double CSortQZHypothesisOrderArray::SumWeights() const {
  double sum = 0;
  for (const CDBWrap* hypothesis : *this)
    sum += static_cast<const CQZHypothesis*>(hypothesis)->GetWeight();
  return sum;
}

} // namespace zelkor
