// Removing the elements of a list of model objects from the metabase and
// from memory, from the last element to the first, and freeing the
// wrappers of a list. A list either owns its elements or borrows them from
// the lists they registered in; either way an element's Remove takes it out
// of the lists it listed itself in, and destroying it is then the
// remover's (ObjectOwnership.h). An element whose Remove fails stays
// listed, registered and alive with its row, so nothing is left pointing at
// a freed object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "core/dialogs/CBaseDialog.h"
#include "model/ObjectOwnership.h"

namespace zelkor {

// Removes the last element from the metabase and deletes it. False when its
// Remove failed; the element is then back in the list at its place.
template <class List>
[[nodiscard]] bool RemoveLastArrayObject(Borrowing<List>& list) {
  const int32_t last = list.GetSize() - 1;
  auto* element = list.RemoveAt(last);
  // Taken out first: its Unregister may take it out of this very list.
  if (RemoveAndDestroy(element))
    return true;
  if (list.IndexOfElement(element) == -1)
    list.InsertAt(last, element);
  return false;
}
template <class List>
[[nodiscard]] bool RemoveLastArrayObject(Owning<List>& list) {
  const int32_t last = list.GetSize() - 1;
  // Taken out first, as the list's own: its Unregister would take it out of
  // this very list.
  auto element = list.TakeAt(last);
  if (element->Remove())
    return true;
  if (list.IndexOfElement(element.get()) == -1)
    list.InsertAt(last, std::move(element));
  else
    static_cast<void>(LetGoListed(std::move(element))); // its failed Remove listed it here again
  return false;
}

// Every element's Remove and its deletion, from the last to the first; then
// the list is empty. False at the first element whose Remove failed: it
// and the elements before it stay in the list.
template <class HoldingList>
[[nodiscard]] bool DeleteArrayObjectsFromDB(HoldingList& list) {
  while (!list.IsEmpty())
    if (!RemoveLastArrayObject(list))
      return false;
  return true;
}

// The wait dialog of RemoveAllWithProgress.
class RemovalProgress {
public:
  // Shown with the caption when `show` is set and progress is not off.
  RemovalProgress(bool show, const std::string& caption, int32_t count, HeadlessDialogHooks hooks);
  ~RemovalProgress();
  RemovalProgress(const RemovalProgress&) = delete;
  RemovalProgress& operator=(const RemovalProgress&) = delete;

  // True once the operator cancelled; otherwise one step on.
  bool CancelledOrStep();

private:
  class Dialog;
  std::unique_ptr<Dialog> m_dialog;
};

// Frees the remaining elements after a cancel: out of every registry, rows
// left alone.
template <class List>
void DropRemaining(Borrowing<List>& list) {
  while (!list.IsEmpty()) {
    auto* element = list.RemoveAt(list.GetSize() - 1);
    element->Unregister();
    element->ReleaseRecord();
    TakeBackUnlisted(element).reset();
  }
}
template <class List>
void DropRemaining(Owning<List>& list) {
  while (!list.IsEmpty()) {
    auto element = list.TakeAt(list.GetSize() - 1);
    element->Unregister();
    element->ReleaseRecord();
  }
}

// Removes every element from the metabase and from memory, last first,
// behind a wait dialog with the caption when `show` is set (and progress
// is not off). After Cancel the remaining elements are freed from memory
// while their rows stay in the metabase; the list is empty and the result
// true. False when an element's Remove failed: it and the elements before
// it stay listed and alive.
template <class HoldingList>
[[nodiscard]] bool RemoveAllWithProgress(HoldingList& list, bool show, const std::string& caption,
                                         HeadlessDialogHooks hooks = {}) {
  RemovalProgress progress(show, caption, list.GetSize(), std::move(hooks));
  while (!list.IsEmpty()) {
    if (progress.CancelledOrStep()) {
      DropRemaining(list);
      return true;
    }
    if (!RemoveLastArrayObject(list))
      return false;
  }
  return true;
}

// Frees every element of an owning list and its temporary row in memory,
// nothing written: only for wrappers over rows that no table holds.
template <class List>
void ReleaseAll(Owning<List>& list) {
  while (!list.IsEmpty())
    list.TakeAt(0)->ReleaseRecord();
}

// The same, keeping the list's storage for the next fill. The elements are
// taken out first: an element may look for itself in the list while it
// goes.
template <class List>
void ReleaseAndDeleteAll(Owning<List>& list) {
  std::vector<std::unique_ptr<typename List::Element>> elements(static_cast<size_t>(list.GetSize()));
  for (int32_t i = list.GetSize() - 1; i >= 0; --i)
    elements[static_cast<size_t>(i)] = list.TakeAt(i);
  for (auto& element : elements) {
    element->ReleaseRecord();
    element.reset();
  }
}

} // namespace zelkor
