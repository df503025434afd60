/*
 * Keeps each rule as a tree of cedents, literals and coefficients. One loader step builds cedents
 * from the rule table and another builds literals from the cedent table, so the cedent step has to
 * run first. Linking also fills gaps from below: a coefficient finds or makes its literal, and a
 * literal finds or makes its cedent. Removal goes down the same tree, children before parents, and
 * stops at the first child that cannot be removed.
 */
#include "schema/knowledge/CDBBKFTAARule.h"

#include "core/files/AppLog.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

CDBObjectList* CedentTypeRow(const CDBObjectDatabase* database, int32_t id) {
  const CSortDBObjectArray* table = database == nullptr ? nullptr : FindTableOf<CDBCedentType>(database);
  return table == nullptr ? nullptr : static_cast<CDBObjectList*>(table->FindByID(id));
}

// Removes the children of a list one by one; each leaves the list through
// its unlink. A child whose Remove fails stays listed and alive, and the
// cascade stops there.
template <class Row>
bool RemoveEach(DBChildList<Row>& children) {
  while (!children.IsEmpty()) {
    Row* child = children.GetAt(0);
    // The Contains test keeps the loop finite: a child that reported success but stayed listed
    // would be fetched at index 0 again and again.
    if (!child->Remove() || children.Contains(child)) {
      LogError("A part of a background-knowledge rule could not be removed.");
      return false;
    }
  }
  return true;
}

// Gives an in-memory row the next key of its table, links it and puts it
// into the table without writing it; null when the table is missing.
template <class Row>
Row* AdoptInMemory(std::unique_ptr<Row> row, CDBObjectDatabase* database) {
  CSortDBObjectArray* table = database == nullptr ? nullptr : database->FindTable(Row::kTable.typeCode);
  if (table == nullptr)
    return nullptr;
  // The raw pointer is still needed after AdoptSorted has taken the row over. When the table
  // refuses the row, the links are undone before the unique_ptr destroys it on return, so that its
  // parents' lists do not keep a dangling pointer.
  Row* made = row.get();
  made->SetID(table->NewID());
  made->LinkToParent();
  if (!table->AdoptSorted(row)) {
    made->UnlinkFromParent();
    return nullptr;
  }
  return made;
}

// The next key of the row's own table; the row keeps its key without one.
template <class Row>
void TakeNewID(Row& row) {
  if (const CSortDBObjectArray* table = row.GetTable())
    row.SetID(table->NewID());
}

} // namespace

// ---- rules ---------------------------------------------------------------

std::span<const ColumnSpec> CDBBKFTAARule::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKFTAARule::m_mutualDep>("QuantityMutualDepID", &TableOf<CDBMutualDep>),
      Col<&CDBBKFTAARule::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBBKFTAARule::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBBKFTAARule::m_mutualDep, &CDBMutualDep::Rules>()};
  return kLinks;
}

bool CDBBKFTAARule::Add() {
  TakeNewID(*this);
  return DBTableRow::Add();
}

// The rule row goes only once both lists are empty, since RemoveEach gives true only then and the
// chain stops at the first false.
bool CDBBKFTAARule::Remove() {
  // Coefficients whose category did not resolve hang under no literal.
  return RemoveEach(m_cedents) && RemoveEach(m_coefficients) && DBTableRow::Remove();
}

DBChildList<CDBBKFTAACedent>& CDBBKFTAARule::GetCedentArray(int32_t cedentType) {
  if (cedentType == kSuccedentType)
    return m_succedents;
  if (cedentType == kConditionType)
    return m_conditions;
  return m_antecedents;
}

void CDBBKFTAARule::AddCedent(CDBBKFTAACedent* cedent) {
  m_cedents.Add(cedent);
  GetCedentArray(cedent->GetCedentTypeID()).Add(cedent);
}

void CDBBKFTAARule::RemoveCedent(CDBBKFTAACedent* cedent) {
  m_cedents.Remove(cedent);
  // The second list is picked by type again, so a cedent must still have the type it had when
  // AddCedent filed it.
  GetCedentArray(cedent->GetCedentTypeID()).Remove(cedent);
}

// ---- cedents -------------------------------------------------------------

std::span<const ColumnSpec> CDBBKFTAACedent::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKFTAACedent::m_rule>("BKFTAARuleID", &TableOf<CDBBKFTAARule>),
      RefCol<&CDBBKFTAACedent::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
  };
  return kColumns;
}

bool CDBBKFTAACedent::Add() {
  TakeNewID(*this);
  return DBMemoryRow::Add();
}

// The cedent itself writes nothing, but removing its literals removes their coefficients too, and
// those are stored rows.
bool CDBBKFTAACedent::Remove() { return RemoveEach(m_literals) && DBMemoryRow::Remove(); }

void CDBBKFTAACedent::LinkToParent() {
  DBMemoryRow::LinkToParent();
  if (m_rule != nullptr)
    m_rule->AddCedent(this);
}

void CDBBKFTAACedent::UnlinkFromParent() {
  // Mirrors LinkToParent in reverse: the rule's lists are left before the base undoes its own
  // links.
  if (m_rule != nullptr)
    m_rule->RemoveCedent(this);
  DBMemoryRow::UnlinkFromParent();
}

bool CSortDBBKFTAACedentArray::RunLoaderStep() {
  const CSortDBObjectArray* rules =
      GetDatabase() == nullptr ? nullptr : GetDatabase()->FindTable(kTbFTAtomicAssociationRule.typeCode);
  return rules == nullptr || CreateForRules(static_cast<const CSortDBBKFTAARuleArray&>(*rules));
}

bool CSortDBBKFTAACedentArray::CreateForRules(const CSortDBBKFTAARuleArray& rules) {
  for (int32_t i = 0; i < static_cast<int32_t>(rules.GetSize()); ++i) {
    CDBBKFTAARule* rule = rules.GetRow(i);
    // Each rule gets three cedents, so 2 rules give 6; an adoption that fails is passed over.
    // Existing cedents are not looked for, so a second run over the same rules would add three
    // more to each.
    for (int32_t type : {kAntecedentType, kSuccedentType, kConditionType})
      (void)AdoptInMemory(std::make_unique<CDBBKFTAACedent>(0, rule, CedentTypeRow(GetDatabase(), type)),
                          GetDatabase());
  }
  return true;
}

CDBBKFTAACedent* CSortDBBKFTAACedentArray::FindOrCreateCedent(const DBChildList<CDBBKFTAACedent>& cedents,
                                                              const CDBBKFTAALiteral& literal) {
  // The type is compared although the list was chosen by type, because the antecedents also hold
  // every other type: a literal of type 7 does not match a cedent of type 2 and gets a cedent of
  // type 7.
  for (CDBBKFTAACedent* cedent : cedents)
    if (cedent->GetCedentTypeID() == literal.GetCedentTypeID())
      return cedent;
  return AdoptInMemory(std::make_unique<CDBBKFTAACedent>(0, literal.GetRule(), literal.GetCedentType()),
                       literal.GetDatabase());
}

// ---- literals ------------------------------------------------------------

std::span<const ColumnSpec> CDBBKFTAALiteral::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKFTAALiteral::m_rule>("BKFTAARuleID", &TableOf<CDBBKFTAARule>),
      RefCol<&CDBBKFTAALiteral::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
  };
  return kColumns;
}

void CDBBKFTAALiteral::AppendColumns(CDBColumnArray& columns) {
  DBMemoryRow::AppendColumns(columns);
  // The key is renamed after the base has appended its columns, so that the declared column and
  // ColumnIDNameSQL agree on the name.
  if (CDBColumn* key = columns.GetIDColumn())
    key->SetName(ColumnIDName());
}

bool CDBBKFTAALiteral::Add() {
  TakeNewID(*this);
  return DBMemoryRow::Add();
}

bool CDBBKFTAALiteral::Remove() { return RemoveEach(m_coefficients) && DBMemoryRow::Remove(); }

void CDBBKFTAALiteral::LinkToParent() {
  DBMemoryRow::LinkToParent();
  if (m_rule == nullptr)
    return;
  m_rule->Literals().Add(this);
  // The cedent is remembered so that unlinking leaves the same list. It is null when none could be
  // made, and the literal then hangs under the rule alone.
  m_cedent = CSortDBBKFTAACedentArray::FindOrCreateCedent(m_rule->GetCedentArray(GetCedentTypeID()), *this);
  if (m_cedent != nullptr)
    m_cedent->Literals().Add(this);
}

void CDBBKFTAALiteral::UnlinkFromParent() {
  if (m_rule != nullptr)
    m_rule->Literals().Remove(this);
  if (m_cedent != nullptr)
    m_cedent->Literals().Remove(this);
  DBMemoryRow::UnlinkFromParent();
}

bool CSortDBBKFTAALiteralArray::RunLoaderStep() {
  const CSortDBObjectArray* cedents =
      GetDatabase() == nullptr ? nullptr : GetDatabase()->FindTable(kTiBKFTAACedent.typeCode);
  return cedents == nullptr || CreateForCedents(static_cast<const CSortDBBKFTAACedentArray&>(*cedents));
}

bool CSortDBBKFTAALiteralArray::CreateForCedents(const CSortDBBKFTAACedentArray& cedents) {
  // A copy: making literals may add cedents to the table walked.
  std::vector<CDBBKFTAACedent*> walk;
  for (int32_t i = 0; i < static_cast<int32_t>(cedents.GetSize()); ++i)
    walk.push_back(cedents.GetRow(i));
  for (CDBBKFTAACedent* cedent : walk) {
    const int32_t type = cedent->GetCedentTypeID();
    CDBBKFTAARule* rule = cedent->GetRule();
    if ((type != kAntecedentType && type != kSuccedentType) || rule == nullptr || rule->GetMutualDep() == nullptr)
      continue;
    CDBMutualDep* dep = rule->GetMutualDep();
    // Type 2 takes the row attribute and type 3 the column attribute, so a rule whose dependency
    // has both gets two literals from its three cedents; the condition cedent gets none.
    CDBAttribute* attribute = type == kAntecedentType ? dep->GetRowAttribute() : dep->GetColAttribute();
    if (attribute == nullptr)
      continue;
    auto* typeRow = static_cast<CDBObjectList*>(CedentTypeRow(GetDatabase(), type));
    (void)AdoptInMemory(std::make_unique<CDBBKFTAALiteral>(0, rule, typeRow, attribute), GetDatabase());
  }
  return true;
}

CDBBKFTAALiteral* CSortDBBKFTAALiteralArray::FindOrCreateLiteral(const DBChildList<CDBBKFTAALiteral>& literals,
                                                                 const CDBBKFTAACoefficient& coefficient) {
  CDBAttribute* attribute = coefficient.GetCategory() == nullptr ? nullptr : coefficient.GetCategory()->GetAttribute();
  if (attribute == nullptr)
    return nullptr;
  // Both type and attribute are compared since the rule's list mixes the types: an attribute used
  // as antecedent and as succedent has one literal for each.
  for (CDBBKFTAALiteral* literal : literals)
    if (literal->GetCedentTypeID() == coefficient.GetCedentTypeID() && literal->GetAttribute() == attribute)
      return literal;
  // Adoption links the new literal into its rule's list, so later coefficients find it: three of
  // one type, two with categories of attribute A and one of attribute B, share two literals.
  return AdoptInMemory(
      std::make_unique<CDBBKFTAALiteral>(0, coefficient.GetRule(), coefficient.GetCedentType(), attribute),
      coefficient.GetDatabase());
}

// ---- coefficients --------------------------------------------------------

std::span<const ColumnSpec> CDBBKFTAACoefficient::OwnColumns() {
  using Row = CDBBKFTAACoefficient;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_rule>("FTAtomicAssociationRuleID", &TableOf<CDBBKFTAARule>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
  };
  return kColumns;
}

std::span<const CountedRef> CDBBKFTAACoefficient::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBBKFTAACoefficient::m_category>()};
  return kRefs;
}

void CDBBKFTAACoefficient::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_rule == nullptr)
    return;
  m_rule->Coefficients().Add(this);
  m_literal = CSortDBBKFTAALiteralArray::FindOrCreateLiteral(m_rule->Literals(), *this);
  // Without a literal the coefficient stays in the rule's list alone, where the second pass of
  // CDBBKFTAARule::Remove picks it up.
  if (m_literal != nullptr)
    m_literal->Coefficients().Add(this);
}

void CDBBKFTAACoefficient::UnlinkFromParent() {
  if (m_rule != nullptr)
    m_rule->Coefficients().Remove(this);
  if (m_literal != nullptr)
    m_literal->Coefficients().Remove(this);
  DBTableRow::UnlinkFromParent();
}

CDBBKFTAACoefficient*
CSortDBBKFTAACoefficientArray::FindByCategory(const DBChildList<CDBBKFTAACoefficient>& coefficients,
                                              const CDBCategory* category) {
  // Categories are matched by pointer, so a null category finds the first coefficient that has
  // none.
  for (CDBBKFTAACoefficient* coefficient : coefficients)
    if (coefficient->GetCategory() == category)
      return coefficient;
  return nullptr;
}

} // namespace zelkor
