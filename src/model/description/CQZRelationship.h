// A relationship of two data matrices (tmRelationship): a parent and a son
// matrix and the links that equate their columns or expressions. Views join
// matrices through relationships; the relationship gives the join text.
#pragma once

#include <array>
#include <string>

#include "core/arrays/Owning.h"
#include "model/CDBWrap.h"
#include "model/NameKeyedWrapArray.h"
#include "model/RootWrap.h"
#include "model/description/CQZRelationshipLink.h"

namespace zelkor {

class CDBRelationship;
class CQZDataTable;

class CQZRelationship : public RootWrap<CQZRelationship, CDBWrap> {
public:
  CQZRelationship(CDBRelationship* record, CQZDataTable* parentMatrix, CQZDataTable* sonMatrix);

  static CSortDBWrapArray* RegistryArray();
  CDBRelationship* GetRelationshipRecord() const;
  CQZDataTable* GetParentMatrix() const { return m_parentMatrix; }
  CQZDataTable* GetSonMatrix() const { return m_sonMatrix; }
  // Owned; each link lists itself here (its Register).
  Owning<CSortQZRelationshipLinkNameArray>& Links() { return m_links; }
  const CSortQZRelationshipLinkNameArray& Links() const { return m_links; }

  // Every link is removed and freed, first to last, then the row. False at
  // the first link that fails: it and the later ones stay, and so does
  // the relationship's row.
  [[nodiscard]] bool Remove() override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 100; }
  int32_t GetLogLevel() const override { return 2; }
  // Registers, then loads the links.
  [[nodiscard]] bool LinkAfterLoad() override;

  // "<parent> -- <son>".
  std::string GetDisplayText() const;
  // "(" the links' join texts joined by " AND " ")".
  std::string GetJoinText() const;

private:
  CQZDataTable* m_parentMatrix;
  CQZDataTable* m_sonMatrix;
  Owning<CSortQZRelationshipLinkNameArray> m_links;
};

// Relationships by parent matrix Name, son matrix Name, then ID.
class CSortQZRelationshipNameArray : public NameKeyedWrapArray<CSortQZRelationshipNameArray> {
public:
  static std::array<std::string, 2> SortNames(const CDBWrap* element);
  CQZRelationship* GetRelationship(int32_t index) const { return static_cast<CQZRelationship*>(GetAt(index)); }
  // The root's loader: one relationship per tmRelationship row.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
