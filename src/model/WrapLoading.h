// The loop of every loader of the object model: one wrapper per row of a
// metabase table, in ID order, each linked by its LinkAfterLoad. A linked
// object belongs to the array it registered in; one that did not register
// is freed.
#pragma once

#include <cstdint>
#include <memory>

#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBUnitRules.h"
#include "model/ObjectOwnership.h"

namespace zelkor {

// `make` builds the wrapper of a row, or null for a row that gets none.
// False at the first LinkAfterLoad that fails; the objects linked before
// stay in their arrays. A table the metabase does not have gives none.
template <class Row, class Make>
[[nodiscard]] bool LoadWrappers(Make make) {
  const CSortDBObjectArray* table = FindTableOf<Row>(GetGlobalMetabase());
  if (table == nullptr)
    return true;
  for (int32_t index = 0; index < table->GetSize(); ++index) {
    auto object = make(static_cast<Row*>(table->GetAt(index)));
    if (object != nullptr && !LinkAndHandOver(std::move(object)))
      return false;
  }
  return true;
}

// The same for the rows a parent row lists: one wrapper per listed row
// (none for a row `make` gives null).
template <class Rows, class Make>
[[nodiscard]] bool LoadChildWrappers(const Rows& rows, Make make) {
  for (auto* row : rows) {
    auto object = make(row);
    if (object != nullptr && !LinkAndHandOver(std::move(object)))
      return false;
  }
  return true;
}

// The same for the rows of a group tree, parents before their children
// (the order of `LevelArray`): `make` builds a group that finds its parent
// among the groups already registered.
template <class Row, class LevelArray, class Make>
[[nodiscard]] bool LoadTreeWrappers(Make make) {
  const CSortDBObjectArray* table = FindTableOf<Row>(GetGlobalMetabase());
  if (table == nullptr)
    return true;
  LevelArray inTreeOrder;
  for (int32_t index = 0; index < table->GetSize(); ++index)
    (void)inTreeOrder.Add(static_cast<Row*>(table->GetAt(index))); // each row once: never refused
  return LoadChildWrappers(inTreeOrder, make);
}

} // namespace zelkor
