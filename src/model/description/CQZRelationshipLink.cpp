/*
 * Turns the link rows of a relationship into objects and each object into one equation of a join
 * condition. Loading walks the relationship's rows, finds the wrapped column of each side in the
 * parent or the son matrix, and hands the new link over. The links are listed in the
 * relationship's own array, so registering, unregistering and the test for it all go through
 * m_relationship. The columns of both matrices must be listed before the links load, because they
 * are looked up there by row.
 */
#include "model/description/CQZRelationshipLink.h"

#include <memory>

#include "model/ObjectOwnership.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZRelationship.h"
#include "schema/description/CDBRelationship.h"
#include "schema/description/CDBRelationshipLink.h"

namespace zelkor {

namespace {

std::string NameOf(const CDBWrapName* object) { return object == nullptr ? std::string() : object->GetName(); }

// The column of the matrix that wraps the row; null without either.
CQZDataColumn* ColumnOf(CQZDataTable* matrix, const CDBDataColumn* row) {
  // A side may be given by an expression alone, so a missing column row is a normal case here.
  if (matrix == nullptr || row == nullptr)
    return nullptr;
  return static_cast<CQZDataColumn*>(matrix->Columns().FindByRecord(row));
}

// A side of a link: its expression when set, else its column's.
std::string SideText(const std::string& expression, const CQZDataColumn* column) {
  // The expression wins even when a column is set as well.
  if (!expression.empty())
    return expression;
  return column == nullptr ? std::string() : column->GetSQLExpression();
}

} // namespace

CQZRelationshipLink::CQZRelationshipLink(CDBRelationshipLink* record, CQZRelationship* relationship,
                                         CQZDataColumn* parentColumn, CQZDataColumn* sonColumn)
    : CDBWrap(record), m_relationship(relationship), m_parentColumn(parentColumn), m_sonColumn(sonColumn) {}

CDBRelationshipLink* CQZRelationshipLink::GetLinkRecord() const {
  return static_cast<CDBRelationshipLink*>(GetRecord());
}

bool CQZRelationshipLink::IsRegistered() const {
  // IndexOfElement gives -1 for an element that is not listed; a link without a relationship has
  // no list to be in.
  return m_relationship != nullptr && m_relationship->Links().IndexOfElement(this) != -1;
}

void CQZRelationshipLink::Register() {
  if (m_relationship != nullptr)
    ListIn(m_relationship->Links());
}

void CQZRelationshipLink::Unregister() {
  if (m_relationship != nullptr)
    UnlistFrom(m_relationship->Links());
}

std::string CQZRelationshipLink::GetName() const {
  // Built anew on each call, so the name follows changes of the relationship's text and of either
  // side.
  const std::string display = m_relationship == nullptr ? std::string() : m_relationship->GetDisplayText();
  return display + "." + GetJoinText();
}

int32_t CQZRelationshipLink::GetParentID() const {
  const CDBObject* row = m_relationship == nullptr ? nullptr : m_relationship->GetRecord();
  // -1 stands for no parent: either no relationship or one without a row.
  return row == nullptr ? -1 : row->GetID();
}

// With no parent expression, a parent column whose SQL is a.id and the son expression
// UPPER(b.code), the text is "(a.id=UPPER(b.code))".
std::string CQZRelationshipLink::GetJoinText() const {
  const CDBRelationshipLink* row = GetLinkRecord();
  const std::string left = SideText(row == nullptr ? std::string() : row->GetParentExpression(), m_parentColumn);
  const std::string right = SideText(row == nullptr ? std::string() : row->GetSonExpression(), m_sonColumn);
  return "(" + left + "=" + right + ")";
}

std::array<std::string, 4> CSortQZRelationshipLinkNameArray::SortNames(const CDBWrap* element) {
  // The cast is unchecked, so the array must hold nothing but links. A missing matrix or column
  // sorts as an empty name.
  const auto* link = static_cast<const CQZRelationshipLink*>(element);
  const CQZRelationship* relationship = link->GetRelationship();
  return {NameOf(relationship == nullptr ? nullptr : relationship->GetParentMatrix()), NameOf(link->GetParentColumn()),
          NameOf(relationship == nullptr ? nullptr : relationship->GetSonMatrix()), NameOf(link->GetSonColumn())};
}

bool CSortQZRelationshipLinkNameArray::LoadFromDB(CQZRelationship& relationship) {
  // The relationship must have its row: it is used below without a null test.
  CDBRelationship* row = relationship.GetRelationshipRecord();
  for (CDBRelationshipLink* linkRow : row->Links().Snapshot()) {
    auto link = std::make_unique<CQZRelationshipLink>(
        linkRow, &relationship, ColumnOf(relationship.GetParentMatrix(), linkRow->GetParentColumn()),
        ColumnOf(relationship.GetSonMatrix(), linkRow->GetSonColumn()));
    // Links handed over before a failing one are not taken back here.
    if (!LinkAndHandOver(std::move(link)))
      return false;
  }
  return true;
}

} // namespace zelkor
