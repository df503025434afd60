// Wrappers kept in the order of their rows' IDs, searched by binary search;
// the base of the model's sorted object arrays. Answers the templates as an
// array. Owning by default.
#pragma once

#include <cstdint>
#include <string>

#include "core/dialogs/CBaseDialog.h"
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
  // The index of this very element, or -1.
  int32_t IndexOfElement(const CDBWrap* element) const;
  // Inserts at the sorted place; false when an equal element stands there
  // (it is not replaced).
  bool InsertElement(CDBWrap* element);
  // Takes this very element out when it stands here; nothing is deleted.
  void RemoveElement(const CDBWrap* element);
  // The element that wraps this very row, by a linear scan; null when none.
  CDBWrap* FindByRecord(const CDBObject* row) const;
  // True when every element may be deleted; stops at the first refusal.
  bool CanDeleteAll(const WindowContext* context);
  // Frees every element and its temporary row in memory, nothing written.
  // Only for wrappers over rows that no table holds.
  void ReleaseAll();
  // The same, keeping the storage for the next fill.
  void ReleaseAndDeleteAll();
  // Removes every element from the metabase and from memory, last first,
  // behind a wait dialog with the caption when `show` is set (and progress
  // is not off). After Cancel the remaining elements are freed from memory
  // while their rows stay in the metabase; the array is empty and the
  // result true. False when an element's Remove failed: it and the elements
  // before it stay listed and alive.
  [[nodiscard]] bool RemoveAllWithProgress(bool show, const std::string& caption, HeadlessDialogHooks hooks = {});

protected:
  static int32_t IDOf(const CDBWrap* wrap);
  // FindIndexByID for arrays not ordered by ID: a linear scan, true with
  // the first match or false with index -1.
  bool ScanForID(int32_t id, int32_t& index) const;

private:
  // Frees the remaining elements after a cancel: out of every registry,
  // rows left alone.
  void DropRemaining();
};

} // namespace zelkor
