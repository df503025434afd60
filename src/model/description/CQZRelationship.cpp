/*
 * Wraps a relationship row between two data tables and keeps its links in m_links. The name
 * array's LoadFromDB makes the wrappers, finding both tables through the metabase root;
 * LinkAfterLoad then lists a wrapper and loads its links. The table names give the display text
 * and the sort keys, and the links give the join condition.
 */
#include "model/description/CQZRelationship.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/WrapLoading.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBRelationship.h"

namespace zelkor {

namespace {

std::string NameOf(const CQZDataTable* matrix) { return matrix == nullptr ? std::string() : matrix->GetName(); }

} // namespace

CQZRelationship::CQZRelationship(CDBRelationship* record, CQZDataTable* parentMatrix, CQZDataTable* sonMatrix)
    : RootWrap(record), m_parentMatrix(parentMatrix), m_sonMatrix(sonMatrix) {}

CSortDBWrapArray* CQZRelationship::RegistryArray() { return RootArray(&CQZMetabase::Relationships); }

CDBRelationship* CQZRelationship::GetRelationshipRecord() const { return static_cast<CDBRelationship*>(GetRecord()); }

bool CQZRelationship::Remove() {
  // Takes index 0 each time because a removed link leaves the list and the next one moves up; the
  // relationship's own row goes last.
  while (!m_links.IsEmpty()) {
    // A link that cannot go stays registered here, and so does its
    // relationship, so no link row is left without its relationship row.
    if (!RemoveAndDestroy(m_links.GetAt(0)))
      return false;
  }
  return RootWrap::Remove();
}

bool CQZRelationship::GetTagArray(TagArray*& array, std::string_view name) {
  if (RootWrap::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZRelationship.Array");
  (void)map.Add("RelaceLink", &m_links); // a fresh map: always stored
  return map.Lookup(name, array);
}

bool CQZRelationship::LinkAfterLoad() {
  // Listed first, so the relationship stays registered even when loading its links fails.
  Register();
  return m_links.LoadFromDB(*this);
}

std::string CQZRelationship::GetDisplayText() const { return NameOf(m_parentMatrix) + " -- " + NameOf(m_sonMatrix); }

std::string CQZRelationship::GetJoinText() const {
  std::string text = "(";
  // Two links with the texts a and b give "(a AND b)"; no links give "()".
  for (int32_t i = 0; i < m_links.GetSize(); ++i) {
    if (i > 0)
      text += " AND ";
    text += m_links.GetLink(i)->GetJoinText();
  }
  return text + ")";
}

std::array<std::string, 2> CSortQZRelationshipNameArray::SortNames(const CDBWrap* element) {
  const auto* relationship = static_cast<const CQZRelationship*>(element);
  return {NameOf(relationship->GetParentMatrix()), NameOf(relationship->GetSonMatrix())};
}

bool CSortQZRelationshipNameArray::LoadFromDB() {
  CQZMetabase* root = CQZMetabase::Current();
  return LoadWrappers<CDBRelationship>([root](CDBRelationship* row) {
    // Tables are looked up by record, so the root's data tables must be filled before
    // relationships are loaded. Without a root the pointer is null, and NameOf then gives an empty
    // name.
    const auto matrixOf = [root](const CDBDataTable* matrixRow) {
      return root == nullptr ? nullptr : static_cast<CQZDataTable*>(root->DataTables().FindByRecord(matrixRow));
    };
    return std::make_unique<CQZRelationship>(row, matrixOf(row->GetParentMatrix()), matrixOf(row->GetSonMatrix()));
  });
}

} // namespace zelkor
