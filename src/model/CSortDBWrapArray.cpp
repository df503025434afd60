/*
 * Orders wrappers by their record's ID and finds them by ID or by record. The binary search relies
 * on the ID order; the linear ones work in whatever order a derived array keeps.
 */
#include "model/CSortDBWrapArray.h"

#include "db/CDBObject.h"

namespace zelkor {

// A null wrapper, or one without a record, counts as ID 0.
int32_t CSortDBWrapArray::IDOf(const CDBWrap* wrap) {
  const CDBObject* row = wrap == nullptr ? nullptr : wrap->GetRecord();
  return row == nullptr ? 0 : row->GetID();
}

int CSortDBWrapArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = IDOf(a);
  const int32_t right = IDOf(b);
  // Compared rather than subtracted, since the difference of two int32_t values can overflow.
  return left < right ? -1 : (left > right ? 1 : 0);
}

bool CSortDBWrapArray::FindIndexByID(int32_t id, int32_t& index) const {
  return FindInsertPosBy(
      [id](const CDBWrap* element) {
        const int32_t key = IDOf(element);
        return key < id ? -1 : (key > id ? 1 : 0);
      },
      index);
}

// Goes through the virtual FindIndexByID, so an array in another order answers with its own
// search.
CDBWrap* CSortDBWrapArray::FindByID(int32_t id) const {
  int32_t index = 0;
  return FindIndexByID(id, index) ? GetAt(index) : nullptr;
}

CDBWrap* CSortDBWrapArray::FindByIDLinear(int32_t id) const {
  int32_t index = 0;
  return ScanForID(id, index) ? GetAt(index) : nullptr;
}

// Compares pointers, not IDs: another record object with the same ID does not match.
CDBWrap* CSortDBWrapArray::FindByRecord(const CDBObject* row) const {
  for (CDBWrap* element : *this)
    if (element->GetRecord() == row)
      return element;
  return nullptr;
}

bool CSortDBWrapArray::CanDeleteAll(const WindowContext* context) {
  for (CDBWrap* element : *this)
    if (!element->CanDelete(context))
      return false;
  return true;
}

bool CSortDBWrapArray::ScanForID(int32_t id, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (IDOf(GetAt(index)) == id)
      return true;
  index = -1;
  return false;
}

} // namespace zelkor
