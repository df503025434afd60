// The column pairs of a relationship (tmRelationshipAttribute): the parent
// side's and the son side's column or expression.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBRelationship.h"

namespace zelkor {

inline constexpr DBTableInfo kTmRelationshipAttribute{"tmRelationshipAttribute", 304, 0};

class CDBRelationshipLink : public DBTableRow<CDBRelationshipLink, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmRelationshipAttribute;
  static std::span<const ColumnSpec> OwnColumns();
  // Both columns count the pair.
  static std::span<const CountedRef> CountedRefs();
  // Listed by its relationship.
  static std::span<const ParentLink> ParentLinks();

  // Without an owner TRUE; with deep, as its relationship answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  CDBRelationshipLink() = default;
  CDBRelationshipLink(int32_t id, CDBRelationship* relationship, CDBDataColumn* parentColumn, CDBDataColumn* sonColumn)
      : DBTableRow(id), m_relationship(relationship), m_parentColumn(parentColumn), m_sonColumn(sonColumn) {}

  CDBRelationship* GetRelationship() const { return m_relationship; }
  CDBDataColumn* GetParentColumn() const { return m_parentColumn; }
  CDBDataColumn* GetSonColumn() const { return m_sonColumn; }
  const std::string& GetParentExpression() const { return m_parentExpression; }
  const std::string& GetSonExpression() const { return m_sonExpression; }

private:
  friend DBTableRow;

  CDBRelationship* m_relationship = nullptr;
  CDBDataColumn* m_parentColumn = nullptr;
  CDBDataColumn* m_sonColumn = nullptr;
  std::string m_parentExpression;
  std::string m_sonExpression;
};

class CSortDBRelationshipLinkArray : public DBTableArray<CDBRelationshipLink> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
