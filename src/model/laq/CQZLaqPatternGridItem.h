// One cell of a LAQ pattern's grid (a tqLaqPatternGridItem row): a row and
// a column attribute group, and the LAQs made from the cell. The pattern
// owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays/Borrowing.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/laq/CQZLaq.h"

namespace zelkor {

class CDBLaqPatternGridItem;
class CQZAttributeGroup;
class CQZLaqPattern;

class CQZLaqPatternGridItem : public CDBWrap {
public:
  CQZLaqPatternGridItem(CDBLaqPatternGridItem* record, CQZLaqPattern& pattern);
  // Over a new row, owned until Add.
  CQZLaqPatternGridItem(std::unique_ptr<CDBLaqPatternGridItem> record, CQZLaqPattern& pattern);
  ~CQZLaqPatternGridItem() override;

  CDBLaqPatternGridItem* GetItemRecord() const;
  CQZLaqPattern& GetPattern() const { return *m_pattern; }
  CQZAttributeGroup* GetRowGroup() const { return m_rowGroup; }
  CQZAttributeGroup* GetColGroup() const { return m_colGroup; }
  Borrowing<CSortQZLaqNameArray>& Laqs() { return m_laqs; }
  // A cell of the pattern for the row group with this cell's column group,
  // state and texts, over a new row (not yet added).
  std::unique_ptr<CQZLaqPatternGridItem> CopyTo(CQZLaqPattern& pattern, CQZAttributeGroup* rowGroup) const;

  // Every LAQ made from the cell lets go of it (saved), then the own row;
  // false at the first that cannot be saved or deleted.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  CQZLaqPattern* m_pattern;
  CQZAttributeGroup* m_rowGroup;
  CQZAttributeGroup* m_colGroup;
  Borrowing<CSortQZLaqNameArray> m_laqs;
};

// Cells by ID (a pattern owns its cells).
class CSortQZLaqPatternGridItemArray : public CSortDBWrapArray {};

} // namespace zelkor
