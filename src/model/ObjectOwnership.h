// How a model object passes between the code that makes it and the owning
// list that lists it (a child list, the root's lists, a task's results):
// what the types of the lists cannot say. A model object lists itself: it
// joins its owning list by its Add, Register or LinkAfterLoad and leaves it
// by its Remove or Unregister (CDBWrap::ListIn, UnlistFrom). So the
// maker's std::unique_ptr lets go exactly when the object has listed
// itself, and the remover destroys it once it has unlisted itself; the
// helpers below are where that happens (core/arrays/SelfListing.h). Rows
// of metabase tables follow the same moves through AddNewRow
// (db/CDBObject.h). Everything else goes into an owning list by move.
#pragma once

#include <memory>
#include <utility>

#include "core/arrays/SelfListing.h"

namespace zelkor {

// Handed to the list it registered in (its Register, or a Clone that
// registered the copy, ran already); destroyed when it registered nowhere
// (null then). It is returned borrowed.
template <class T>
T* HandOverIfRegistered(std::unique_ptr<T> object) {
  return object != nullptr && object->IsRegistered() ? LetGoListed(std::move(object)) : nullptr;
}

// Handed to `list` when the object listed itself there (its Register);
// destroyed (null) otherwise.
template <class T, class List>
T* HandOverIfListedIn(std::unique_ptr<T> object, const List& list) {
  return list.IndexOfElement(object.get()) != -1 ? LetGoListed(std::move(object)) : nullptr;
}

// Removes a listed object from the metabase and from its arrays, then
// destroys it. False when its Remove failed: the object is then as that
// Remove left it (listed, registered, alive) for its array to delete.
template <class T>
[[nodiscard]] bool RemoveAndDestroy(T* object) {
  if (!object->Remove())
    return false;
  TakeBackUnlisted(object).reset();
  return true;
}

// Every object an array lists removed and destroyed, the last first (each
// one's Remove takes it out of every array that lists it, so a borrowing
// array works too). False at the first whose Remove failed: it stays
// listed, and so do the ones before it.
template <class Array>
[[nodiscard]] bool RemoveAndDestroyAll(Array& array) {
  while (!array.IsEmpty())
    if (!RemoveAndDestroy(array.GetAt(array.GetSize() - 1)))
      return false;
  return true;
}

// Adds a new object and hands it to the array its Add listed it in; it is
// returned borrowed. An object whose Add failed has undone what it did (it
// registered nowhere, its rows are unlinked) and is destroyed; null. The
// same move as AddNewRow, for wrappers.
template <class T>
T* AddAndHandOver(std::unique_ptr<T> object) {
  if (!object->Add())
    return nullptr;
  return LetGoListed(std::move(object));
}

// The same for an object whose Add stores several rows and may fail after
// it registered (a hypothesis with its details): such an object is removed
// again, and stays listed only when that fails too.
template <class T>
T* AddAndHandOverOrUndo(std::unique_ptr<T> object) {
  if (object->Add())
    return LetGoListed(std::move(object));
  if (T* listed = HandOverIfRegistered(std::move(object)))
    (void)RemoveAndDestroy(listed);
  return nullptr;
}

// A loaded object's LinkAfterLoad; then it is handed to the array it
// registered in, or destroyed when it registered nowhere. The link's answer.
template <class T>
[[nodiscard]] bool LinkAndHandOver(std::unique_ptr<T> object) {
  const bool linked = object->LinkAfterLoad();
  (void)HandOverIfRegistered(std::move(object));
  return linked;
}

// Undoes a store of several rows at the end of the scope unless Commit was
// called, so a store that stops at any step leaves nothing half done:
//   CQZThing* added = AddAndHandOverOrUndo(std::move(thing));
//   if (added == nullptr) return false;
//   UndoUnlessCommitted drop([added] { (void)RemoveAndDestroy(added); });
//   if (!added->AddParts()) return false;  // removed again here
//   drop.Commit();
template <class Undo>
class UndoUnlessCommitted {
public:
  explicit UndoUnlessCommitted(Undo undo) : m_undo(std::move(undo)) {}
  ~UndoUnlessCommitted() {
    if (!m_committed)
      m_undo();
  }
  UndoUnlessCommitted(const UndoUnlessCommitted&) = delete;
  UndoUnlessCommitted& operator=(const UndoUnlessCommitted&) = delete;

  void Commit() { m_committed = true; }

private:
  Undo m_undo;
  bool m_committed = false;
};

} // namespace zelkor
