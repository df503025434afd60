// Wrappers kept in the order of their rows' IDs, searched by binary search;
// the base of the model's sorted object lists. Answers the templates as an
// array. Owning<...> or Borrowing<...> (core/arrays) chooses the holding.
#pragma once

#include <cstdint>
#include <string>

#include "core/arrays/CSortObArray.h"
#include "model/CDBWrap.h"
#include "model/TagArray.h"

namespace zelkor {

class CDBObject;

class CSortDBWrapArray : public CSortObArray<CDBWrap>, public TagArray {
public:
  // By the rows' IDs.
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  // True with the element's index, or false with the insertion index.
  virtual bool FindIndexByID(int32_t id, int32_t& index) const;

  int32_t GetTagSize() const override { return GetSize(); }
  CQZObject* GetTagElement(int32_t index) const override { return GetAt(index); }

  CDBWrap* FindByID(int32_t id) const;
  // The first element whose row has the ID, by a linear scan, for arrays
  // kept in another order (a task array sorted by name); null when none.
  CDBWrap* FindByIDLinear(int32_t id) const;
  // The element that wraps this very row, by a linear scan; null when none.
  CDBWrap* FindByRecord(const CDBObject* row) const;
  // True when every element may be deleted; stops at the first refusal.
  bool CanDeleteAll(const WindowContext* context);

protected:
  static int32_t IDOf(const CDBWrap* wrap);
  // FindIndexByID for arrays not ordered by ID: a linear scan, true with
  // the first match or false with index -1.
  bool ScanForID(int32_t id, int32_t& index) const;
};

} // namespace zelkor
