// One link of a relationship (tmRelationshipAttribute): a column or SQL
// expression of the parent matrix equated with one of the son matrix. The
// expressions are the user's own SQL and pass into statements as written.
#pragma once

#include <array>
#include <string>

#include "model/CDBWrap.h"
#include "model/NameKeyedWrapArray.h"

namespace zelkor {

class CDBRelationshipLink;
class CQZDataColumn;
class CQZRelationship;

class CQZRelationshipLink : public CDBWrap {
public:
  CQZRelationshipLink(CDBRelationshipLink* record, CQZRelationship* relationship, CQZDataColumn* parentColumn,
                      CQZDataColumn* sonColumn);

  CDBRelationshipLink* GetLinkRecord() const;
  CQZRelationship* GetRelationship() const { return m_relationship; }
  CQZDataColumn* GetParentColumn() const { return m_parentColumn; }
  CQZDataColumn* GetSonColumn() const { return m_sonColumn; }

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 100; }
  int32_t GetLogLevel() const override { return 2; }
  // "<relationship display text>.<join text>".
  std::string GetName() const override;
  int32_t GetParentID() const override;

  // "(<left>=<right>)": each side its expression when set, else its
  // column's SQL expression (empty without a column).
  std::string GetJoinText() const;

private:
  CQZRelationship* m_relationship;
  CQZDataColumn* m_parentColumn;
  CQZDataColumn* m_sonColumn;
};

// Links by the relationship's parent matrix Name, the parent column's Name,
// the son matrix Name, the son column's Name, then ID.
class CSortQZRelationshipLinkNameArray : public NameKeyedWrapArray<CSortQZRelationshipLinkNameArray> {
public:
  static std::array<std::string, 4> SortNames(const CDBWrap* element);
  CQZRelationshipLink* GetLink(int32_t index) const { return static_cast<CQZRelationshipLink*>(GetAt(index)); }
  // One link per tmRelationshipAttribute row of the relationship's row, in
  // row-list order, each linked; false at the first that fails.
  [[nodiscard]] bool LoadFromDB(CQZRelationship& relationship);
};

} // namespace zelkor
