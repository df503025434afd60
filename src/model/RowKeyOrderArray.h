// Wrappers in the order of an integer key their rows give, then ID: a
// line's Ord, or the Ord of a code-list row the row names (a cedent type,
// a map type). `KeyOf` reads it: `int32_t operator()(const Row&)`.
#pragma once

#include <cstdint>

#include "db/CDBObjectList.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

template <class Row, class KeyOf>
class RowKeyOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override {
    const int32_t left = KeyOf{}(*static_cast<const Row*>(a->GetRecord()));
    const int32_t right = KeyOf{}(*static_cast<const Row*>(b->GetRecord()));
    if (left != right)
      return left < right ? -1 : 1;
    return CSortDBWrapArray::Compare(a, b);
  }
  // A linear scan, the order not being by ID.
  bool FindIndexByID(int32_t id, int32_t& index) const override { return ScanForID(id, index); }
};

// The row's own Ord.
struct RowOrdOf {
  template <class Row>
  int32_t operator()(const Row& row) const {
    return row.GetOrd();
  }
};

// The Ord of the code-list row `TypeOf` reads from the row; -1 without one.
template <class TypeOf>
struct TypeRowOrdOf {
  template <class Row>
  int32_t operator()(const Row& row) const {
    const CDBObjectList* type = TypeOf{}(row);
    return type == nullptr ? -1 : type->GetOrd();
  }
};

// The cedent type of a cedent row.
struct CedentTypeOf {
  template <class Row>
  CDBObjectList* operator()(const Row& row) const {
    return row.GetCedentType();
  }
};

} // namespace zelkor
