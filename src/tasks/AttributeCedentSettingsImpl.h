// The member functions of the attribute cedents and literals; included only
// by the source file that instantiates a definition (after its task class).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/process/CAutoOnOff.h"
#include "core/texts/Texts.h"
#include "db/CDBObjectOrder.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBAttribute.h"
#include "tasks/AttributeCedentSettings.h"
#include "tasks/AttributeLookup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTask.h"

namespace zelkor {

namespace attribute_settings {

// Relies on the list being sorted by Ord, so that the last row holds the highest one. Ords 1, 2, 5
// give 6; a list renumbered to 0, 1, 2 gives 3.
template <class List>
int32_t NextOrd(const List& list) {
  if (list.IsEmpty())
    return 1;
  return static_cast<const CDBObjectOrder*>(list.GetAt(list.GetSize() - 1)->GetRecord())->GetOrd() + 1;
}

// The row of a new literal from the key, the cedent's row, the attribute's
// row and the Ord. The constructor that calls it is constrained to rows
// made that way; the other branch only lets a compiler that instantiates
// every member of an explicit instantiation (clang does) build it.
template <class Row, class CedentRow>
std::unique_ptr<Row> NewLiteralRow(CedentRow* cedent, CDBAttribute* attribute, int32_t ord) {
  if constexpr (std::is_constructible_v<Row, int32_t, CedentRow*, CDBAttribute*, int32_t>)
    return std::make_unique<Row>(Row::NewID(), cedent, attribute, ord);
  else
    return nullptr;
}

// Ord = position for every wrapper of the list whose row is ordered; the
// moved ones saved after the walk, without activity rows for it.
template <class Wrap, class List>
[[nodiscard]] bool RenumberByPosition(List& list) {
  std::vector<Wrap*> moved;
  {
    CAutoOnOff quiet(CDBWrap::ActivityLogSuppressed);
    // The walk needs its own copy of the pointers, because Unregister and Register below take
    // items out of the list and put them back.
    std::vector<Wrap*> items;
    for (CDBWrap* wrap : list)
      items.push_back(static_cast<Wrap*>(wrap));
    for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
      Wrap* item = items[static_cast<size_t>(i)];
      auto* row = static_cast<CDBObjectOrder*>(item->GetRecord());
      // Rows already in place are neither relisted nor saved: Ords 0, 1, 5 change only the last
      // row, to 2, while 1, 2, 5 change all three.
      if (row->GetOrd() == i)
        continue;
      // The list is sorted by Ord, so the item leaves it before its Ord changes and is placed
      // afresh afterwards. For a literal this also takes its attribute out of the task's count and
      // adds it again.
      item->Unregister();
      row->SetOrd(i);
      item->Register();
      moved.push_back(item);
    }
  }
  bool saved = true;
  // Save stands before the && so that every moved row is tried even after one has failed.
  for (Wrap* item : moved)
    saved = item->Save() && saved;
  return saved;
}

} // namespace attribute_settings

// ---- literal --------------------------------------------------------------

template <class D>
AttributeLiteralSettings<D>::AttributeLiteralSettings(Cedent* cedent, CQZAttribute* attribute, int32_t ord)
  requires std::is_constructible_v<typename D::LiteralRow, int32_t, typename D::CedentRow*, CDBAttribute*, int32_t>
    : CDBWrap(attribute_settings::NewLiteralRow<Row>(
          cedent->GetCedentRecord(), attribute == nullptr ? nullptr : attribute->GetAttributeRecord(),
          ord == -1 ? attribute_settings::NextOrd(cedent->GetLiterals()) : ord)),
      m_cedent(cedent), m_attribute(attribute) {}

template <class D>
AttributeLiteralSettings<D>::AttributeLiteralSettings(Cedent* cedent, CQZAttribute* attribute,
                                                      std::unique_ptr<Row> record)
    : CDBWrap(std::move(record)), m_cedent(cedent), m_attribute(attribute) {}

// The record is read for its attribute during construction, so it must not be null. It is passed
// on as a plain pointer, where the constructors for new literals hand over a unique_ptr.
template <class D>
AttributeLiteralSettings<D>::AttributeLiteralSettings(Cedent* cedent, Row* record)
    : CDBWrap(record), m_cedent(cedent), m_attribute(FindAttributeOfRow(record->GetQuantity())) {}

// Creates the definition's own literal class where it names one, so that the overrides of that
// class are already active while the literal is linked. Literals linked before a failure are not
// undone here.
template <class D>
bool AttributeLiteralSettings<D>::LoadForCedent(Cedent& cedent) {
  using Made = typename attribute_settings::LiteralClassOf<D>::type;
  for (Row* row : cedent.GetCedentRecord()->Literals().Snapshot()) {
    if (!LinkAndHandOver(std::make_unique<Made>(&cedent, row)))
      return false;
  }
  return true;
}

// SetAttribute and RebindToMatrix both change the attribute through here, which keeps the row, the
// cedent's list and the task's counts in step.
template <class D>
bool AttributeLiteralSettings<D>::TakeAttribute(CQZAttribute* attribute, bool rebinding) {
  if (attribute == m_attribute)
    return false;
  CQZAttribute* previous = m_attribute;
  // Must come before m_attribute changes, because the count is taken back from whatever attribute
  // is current. Going from A to B takes one off A here, and Register then adds one to B.
  Unregister();
  m_attribute = attribute;
  GetLiteralRecord()->SetQuantity(attribute == nullptr ? nullptr : attribute->GetAttributeRecord());
  Register();
  if constexpr (attribute_settings::AttributeChangeText<D>())
    AddChangeText("Attribute", attribute == nullptr ? "-" : attribute->GetName());
  // Called last, so an override already sees the new attribute in the row, the list and the
  // counts.
  AttributeChanged(previous, rebinding);
  return true;
}

// Passes rebinding as false, which lets AttributeChanged tell an ordinary change from a move to
// another matrix.
template <class D>
void AttributeLiteralSettings<D>::SetAttribute(CQZAttribute* attribute) {
  (void)TakeAttribute(attribute, false);
}

template <class D>
std::string AttributeLiteralSettings<D>::GetText() const {
  if (m_attribute == nullptr)
    return "?";
  return m_attribute->GetName() + "( " + std::to_string(m_attribute->GetCategoryCount()) + " categories)";
}

template <class D>
void AttributeLiteralSettings<D>::WriteSurveyLine(COutputASCII& report) const {
  const std::string& group = m_cedent->GetCedentRecord()->GetName();
  const std::string& notice = GetLiteralRecord()->GetNotice();
  if constexpr (attribute_settings::SurveyCategoryColumn<D>())
    report.AddLine4(group, GetText(), std::to_string(m_attribute == nullptr ? 0 : m_attribute->GetCategoryCount()),
                    notice, 1);
  else
    report.AddLine3(group, GetText(), notice, 1);
}

template <class D>
bool AttributeLiteralSettings<D>::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) {
  const std::string name = m_attribute == nullptr ? std::string() : m_attribute->GetName();
  CQZAttribute* attribute = FindAttributeInMatrix(name, matrix);
  if (attribute == nullptr) {
    report.AddIndentedLine("Attribute '" + name + "' not found in matrix '" + matrix.GetName() + "'!", 2);
    return false;
  }
  (void)TakeAttribute(attribute, true);
  // Saves even if the attribute was the same. False without a report line means that this save
  // failed, and by then the literal already holds the new attribute.
  return Save();
}

template <class D>
bool AttributeLiteralSettings<D>::GetTagValue(std::string& text, std::string_view name) {
  // An empty name and "Name" in any letter case are answered here, but only if the definition sets
  // kLiteralTextTag; everything else goes to the wrapper.
  if (D::kLiteralTextTag && (name.empty() || EqualsNoCase(name, "Name"))) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

template <class D>
bool AttributeLiteralSettings<D>::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrap::GetReferencedObjects(list);
  if (m_attribute != nullptr)
    (void)list.Append(m_attribute);
  return true;
}

template <class D>
bool AttributeLiteralSettings<D>::IsRegistered() const {
  return m_cedent != nullptr && m_cedent->GetLiterals().IndexOfElement(this) != -1;
}

// Register asks after listing and Unregister after unlisting; both work because the answer depends
// on the cedent and attribute, not on the list.
template <class D>
CQZTask* AttributeLiteralSettings<D>::CountingTask() const {
  return m_cedent == nullptr || m_attribute == nullptr ? nullptr : m_cedent->GetTask();
}

// The task counts the attribute once per listed literal: a second Register
// of a listed literal, or an Unregister of one not listed, counts nothing.
template <class D>
void AttributeLiteralSettings<D>::Register() {
  if (m_cedent != nullptr && !IsRegistered()) {
    this->ListIn(m_cedent->GetLiterals());
    // Being listed is tested again so that the attribute is counted only if the list really took
    // the literal. Two literals naming one attribute count it twice, so dropping one still leaves
    // it in use.
    if (CQZTask* task = CountingTask(); task != nullptr && IsRegistered())
      task->AddUsedAttribute(m_attribute);
  }
  CDBWrap::Register();
}

template <class D>
void AttributeLiteralSettings<D>::Unregister() {
  if (m_cedent != nullptr && IsRegistered()) {
    this->UnlistFrom(m_cedent->GetLiterals());
    if (CQZTask* task = CountingTask())
      task->RemoveUsedAttribute(m_attribute);
  }
  CDBWrap::Unregister();
}

template <class D>
std::string AttributeLiteralSettings<D>::GetName() const {
  return m_attribute == nullptr ? "?" : m_attribute->GetName();
}

// Skips a level: a literal reports its cedent's parent, which is the ID of the task row, not the
// ID of the cedent.
template <class D>
int32_t AttributeLiteralSettings<D>::GetParentID() const {
  return m_cedent == nullptr ? -1 : m_cedent->GetParentID();
}

template <class D>
bool AttributeLiteralList<D>::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) const {
  // Rebinding takes a literal out of this very list and puts it back, so the walk uses a separate
  // copy of the pointers.
  std::vector<Literal*> literals;
  for (CDBWrap* wrap : *this)
    literals.push_back(static_cast<Literal*>(wrap));
  // Literals handled before a failure keep their new attribute; nothing is rolled back.
  for (Literal* literal : literals)
    if (!literal->RebindToMatrix(matrix, report))
      return false;
  return true;
}

template <class D>
bool AttributeLiteralList<D>::RenumberOrder() {
  return attribute_settings::RenumberByPosition<Literal>(*this);
}

// ---- cedent ---------------------------------------------------------------

template <class D>
AttributeCedentSettings<D>::AttributeCedentSettings(Task* task, CDBCedentType* cedentType, int32_t keyOffset,
                                                    const std::string& name, int32_t ord)
    : CDBWrap(std::make_unique<Row>(
          keyOffset + Row::NewID(), task->GetTaskRecord(), cedentType, name,
          ord == -1 ? attribute_settings::NextOrd(task->GetCedentList(cedentType == nullptr ? -1 : cedentType->GetID()))
                    : ord)),
      m_task(task) {}

template <class D>
AttributeCedentSettings<D>::AttributeCedentSettings(Task* task, Row* record) : CDBWrap(record), m_task(task) {}

// The constructor leaves the literals out; they arrive when the cedent is linked, through
// LinkAfterLoad.
template <class D>
bool AttributeCedentSettings<D>::LoadForTask(Task& task, const DBChildList<Row>& rows) {
  for (Row* row : rows.Snapshot()) {
    if (!LinkAndHandOver(std::make_unique<AttributeCedentSettings>(&task, row)))
      return false;
  }
  return true;
}

// The result also selects the task's list in IsRegistered, Register and Unregister, with -1
// standing for a cedent without a row.
template <class D>
int32_t AttributeCedentSettings<D>::GetCedentTypeID() const {
  const Row* row = GetCedentRecord();
  return row == nullptr ? -1 : row->GetCedentTypeID();
}

// A MaxLen of 4 with 3 literals gives 3, and a MaxLen of 2 gives 2. Without a row the number of
// literals is the limit.
template <class D>
int32_t AttributeCedentSettings<D>::GetMaxLengthEffective() const {
  const Row* row = GetCedentRecord();
  const int32_t literals = m_literals.GetSize();
  return row == nullptr ? literals : std::min(row->GetMaxLen(), literals);
}

template <class D>
void AttributeCedentSettings<D>::WriteSurveyLines(COutputASCII& report) const {
  for (const CDBWrap* wrap : m_literals)
    static_cast<const Literal*>(wrap)->WriteSurveyLine(report);
}

template <class D>
bool AttributeCedentSettings<D>::Remove() {
  // The cedent itself is removed only after all its literals went, so a failure among them leaves
  // the cedent in place as their parent.
  return RemoveAndDestroyAll(m_literals) && CDBWrap::Remove();
}

template <class D>
bool AttributeCedentSettings<D>::GetTagArray(TagArray*& array, std::string_view name) {
  // With a null kLiteralArrayMap this block is not compiled and every name goes to the wrapper, as
  // does a name the map does not know.
  if constexpr (D::kLiteralArrayMap != nullptr) {
    CTagQZObjectArrayMap map(D::kLiteralArrayMap);
    (void)map.Add(D::kLiteralArrayTag, &m_literals);
    if (map.Lookup(name, array))
      return true;
  }
  return CDBWrap::GetTagArray(array, name);
}

template <class D>
bool AttributeCedentSettings<D>::IsRegistered() const {
  return m_task != nullptr && m_task->GetCedentList(GetCedentTypeID()).IndexOfElement(this) != -1;
}

// The list is chosen by the cedent type in the row, so the type must stay the same between
// Register and Unregister; otherwise the cedent would be looked for in the wrong list.
template <class D>
void AttributeCedentSettings<D>::Register() {
  if (m_task != nullptr)
    this->ListIn(m_task->GetCedentList(GetCedentTypeID()));
  CDBWrap::Register();
}

template <class D>
void AttributeCedentSettings<D>::Unregister() {
  if (m_task != nullptr)
    this->UnlistFrom(m_task->GetCedentList(GetCedentTypeID()));
  CDBWrap::Unregister();
}

// The cedent joins the task's list before its literals are made. If a literal then fails, the
// answer is false although the cedent is already registered.
template <class D>
bool AttributeCedentSettings<D>::LinkAfterLoad() {
  Register();
  return Literal::LoadForCedent(*this);
}

template <class D>
std::string AttributeCedentSettings<D>::GetName() const {
  const Row* row = GetCedentRecord();
  const CDBCedentType* type = row == nullptr ? nullptr : row->GetCedentType();
  // The dot stays even when a part is missing: a cedent named "Y" without a type gives ".Y", and
  // one without a row gives ".".
  return (type == nullptr ? std::string() : type->GetName()) + "." + (row == nullptr ? std::string() : row->GetName());
}

template <class D>
int32_t AttributeCedentSettings<D>::GetParentID() const {
  return m_task == nullptr || m_task->GetTaskRecord() == nullptr ? -1 : m_task->GetTaskRecord()->GetID();
}

// ---- cedent list ----------------------------------------------------------

template <class D>
bool AttributeCedentList<D>::RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) const {
  // This list can be walked directly, since rebinding relists literals in their cedent's list and
  // leaves the cedents where they are.
  for (CDBWrap* wrap : *this)
    if (!static_cast<Cedent*>(wrap)->GetLiterals().RebindToMatrix(matrix, report))
      return false;
  return true;
}

template <class D>
bool AttributeCedentList<D>::RenumberOrder() {
  bool saved = attribute_settings::RenumberByPosition<Cedent>(*this);
  // Runs after the cedents have settled into their new order. The literals of each cedent start
  // again at 0, and they are renumbered even if saving a cedent failed.
  for (CDBWrap* wrap : *this)
    saved = static_cast<Cedent*>(wrap)->GetLiterals().RenumberOrder() && saved;
  return saved;
}

template <class D>
typename AttributeCedentList<D>::Literal* AttributeCedentList<D>::FindLiteralSettings(
    const typename D::LiteralRow* row) const {
  if (row == nullptr)
    return nullptr;
  for (CDBWrap* wrap : *this) {
    auto* cedent = static_cast<Cedent*>(wrap);
    // Rows are compared by address, not by key, so the argument must be the very row object that
    // the wrappers hold.
    if (cedent->GetCedentRecord() != row->GetCedent())
      continue;
    for (CDBWrap* literal : cedent->GetLiterals())
      if (literal->GetRecord() == row)
        return static_cast<Literal*>(literal);
  }
  return nullptr;
}

// Cedents without literals are passed over, so the result may belong to a later cedent than the
// first.
template <class D>
typename AttributeCedentList<D>::Literal* AttributeCedentList<D>::GetFirstLiteral() const {
  for (CDBWrap* wrap : *this) {
    const auto& literals = static_cast<Cedent*>(wrap)->GetLiterals();
    if (!literals.IsEmpty())
      return literals.GetLiteral(0);
  }
  return nullptr;
}

template <class D>
void AttributeCedentList<D>::WriteSurvey(COutputASCII& report, std::string_view caption) const {
  report.AddLine(caption);
  report.AddEmptyLine();
  // The same switch decides the columns in WriteSurveyLine, which keeps the header and the rows at
  // the same width.
  if constexpr (attribute_settings::SurveyCategoryColumn<D>())
    report.AddLine4("Group", "Name", "Categories", "Description", 1);
  else
    report.AddLine3("Group", "Name", "Description", 1);
  for (const CDBWrap* wrap : *this)
    static_cast<const Cedent*>(wrap)->WriteSurveyLines(report);
}

template <class D>
int32_t AttributeCedentList<D>::CountAttribute(const CQZAttribute* attribute) const {
  int32_t count = 0;
  // A null attribute counts as 0, even where literals have no attribute. One named once in each of
  // two cedents gives 2.
  for (CDBWrap* wrap : *this)
    for (CDBWrap* literal : static_cast<Cedent*>(wrap)->GetLiterals())
      count += attribute != nullptr && static_cast<Literal*>(literal)->GetAttribute() == attribute ? 1 : 0;
  return count;
}

} // namespace zelkor
