// A join of a view matrix (tmMatrixJoin): the view takes in the matrices of
// one relationship, whose join text becomes part of the view's WHERE text.
// Registered in its view's join list; not logged in the activity log.
#pragma once

#include <array>
#include <string>

#include "model/CDBWrap.h"
#include "model/NameKeyedWrapArray.h"

namespace zelkor {

class CDBDataJoin;
class CQZDataTable;
class CQZRelationship;

class CQZDataJoin : public CDBWrap {
public:
  CQZDataJoin(CDBDataJoin* record, CQZDataTable* matrix, CQZRelationship* relationship);

  CQZDataTable* GetMatrix() const { return m_matrix; }
  CQZRelationship* GetRelationship() const { return m_relationship; }

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  CQZDataTable* m_matrix;
  CQZRelationship* m_relationship;
};

// Joins by the view's Name, the relationship's parent and son matrix Names,
// then ID: a view's join list.
class CSortQZDataJoinNameArray : public NameKeyedWrapArray<CSortQZDataJoinNameArray> {
public:
  static std::array<std::string, 3> SortNames(const CDBWrap* element);
  CQZDataJoin* GetJoin(int32_t index) const { return static_cast<CQZDataJoin*>(GetAt(index)); }
  // The first join whose relationship has the matrix as parent or son.
  CQZDataJoin* FindJoinByMatrix(const CQZDataTable* matrix) const;
};

} // namespace zelkor
