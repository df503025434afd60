// The member of a row that a column descriptor reads and writes: a typed
// pointer for each column type code, or a row-pointer slot for references.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/values/DateTime.h"

namespace zelkor {

class CDBObject;

// Column type codes.
enum class DBColumnType : int {
  Boolean = 1,
  Long = 4,
  Double = 6,
  Date = 7,
  Text = 8,
  Memo = 997,
  DateTime = 998,
};

constexpr int ToCode(DBColumnType type) { return static_cast<int>(type); }

// A row pointer member of any row class, reached as CDBObject*.
struct RowRefSlot {
  void* member = nullptr;
  CDBObject* (*get)(const void* member) = nullptr;
  void (*set)(void* member, CDBObject* row) = nullptr;

  CDBObject* Get() const { return get(member); }
  void Set(CDBObject* row) const { set(member, row); }
};

// Binds a `T*` member of a row; the referenced table holds rows of type T.
template <class T>
RowRefSlot BindRowRef(T*& member) {
  return RowRefSlot{
      &member,
      [](const void* m) -> CDBObject* { return *static_cast<T* const*>(m); },
      [](void* m, CDBObject* row) { *static_cast<T**>(m) = static_cast<T*>(row); },
  };
}

// bool for 1, int32_t for 4, double for 6, SDate for 7, std::string for 8
// and 997, SDateTime for 998; a reference column binds a RowRefSlot.
using ColumnMember =
    std::variant<std::monostate, bool*, int32_t*, double*, SDate*, std::string*, SDateTime*, RowRefSlot>;

} // namespace zelkor
