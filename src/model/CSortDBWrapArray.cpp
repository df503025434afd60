#include "model/CSortDBWrapArray.h"

#include <memory>
#include <vector>

#include "core/dialogs/CWaitDlg.h"
#include "core/process/LoadOptions.h"
#include "db/CDBObject.h"
#include "model/WrapArrayRemoval.h"

namespace zelkor {

int32_t CSortDBWrapArray::IDOf(const CDBWrap* wrap) {
  const CDBObject* row = wrap == nullptr ? nullptr : wrap->GetRecord();
  return row == nullptr ? 0 : row->GetID();
}

int CSortDBWrapArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = IDOf(a);
  const int32_t right = IDOf(b);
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

CDBWrap* CSortDBWrapArray::FindByID(int32_t id) const {
  int32_t index = 0;
  return FindIndexByID(id, index) ? GetAt(index) : nullptr;
}

CDBWrap* CSortDBWrapArray::FindByIDLinear(int32_t id) const {
  int32_t index = 0;
  return ScanForID(id, index) ? GetAt(index) : nullptr;
}

int32_t CSortDBWrapArray::IndexOfElement(const CDBWrap* element) const {
  const int32_t index = Find(element);
  if (index >= 0 && GetAt(index) == element)
    return index;
  // A key changed behind the array's back (a rename in progress) is found
  // by a scan.
  return CExtObArray<CDBWrap>::Find(element);
}

bool CSortDBWrapArray::InsertElement(CDBWrap* element) { return Add(element) >= 0; }

void CSortDBWrapArray::RemoveElement(const CDBWrap* element) {
  const int32_t index = IndexOfElement(element);
  if (index >= 0)
    (void)RemoveAt(index);
}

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

void CSortDBWrapArray::ReleaseAll() {
  while (!IsEmpty()) {
    std::unique_ptr<CDBWrap> element(RemoveAt(0));
    element->ReleaseRecord();
  }
}

void CSortDBWrapArray::ReleaseAndDeleteAll() {
  // Taken out first, as in ReleaseAll: an element may look for itself here
  // while it goes.
  std::vector<CDBWrap*> elements(m_items);
  m_items.clear();
  for (CDBWrap* element : elements) {
    std::unique_ptr<CDBWrap> doomed(element);
    doomed->ReleaseRecord();
  }
}

bool CSortDBWrapArray::ScanForID(int32_t id, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (IDOf(GetAt(index)) == id)
      return true;
  index = -1;
  return false;
}

bool CSortDBWrapArray::RemoveAllWithProgress(bool show, const std::string& caption, HeadlessDialogHooks hooks) {
  CWaitDlg wait(kWaitDlgTemplate, 0, std::move(hooks));
  const bool shown = show && !LoadOptions::Current().NoProgress && wait.CreateModeless(nullptr);
  if (shown) {
    wait.AllowCancel(true);
    wait.SetMessageText(caption);
    wait.SetRange(0, GetSize());
  }
  while (!IsEmpty()) {
    if (shown && wait.CheckCancel()) {
      DropRemaining();
      return true;
    }
    if (shown)
      wait.StepIt();
    if (!RemoveLastArrayObject<CDBWrap>(*this))
      return false;
  }
  return true;
}

void CSortDBWrapArray::DropRemaining() {
  while (!IsEmpty()) {
    std::unique_ptr<CDBWrap> element(RemoveAt(GetSize() - 1));
    element->Unregister();
    element->ReleaseRecord();
  }
}

} // namespace zelkor
