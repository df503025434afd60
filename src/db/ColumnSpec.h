// One column of a row class as constant data: its name, type code, kind and
// the member it reads and writes. A row class lists its own columns once in
// such a table; the column list of every statement, load, dump and CREATE
// TABLE is built from it, so declaration and binding cannot drift apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "db/ColumnMember.h"

namespace zelkor {

class CDBColumnArray;
class CDBObject;
class CDBObjectDatabase;
class RowKeyLookup;

enum class ColumnKind { Plain, Ref, RefIndirect };

struct ColumnSpec {
  std::string_view name;
  DBColumnType type;
  ColumnKind kind;
  // The member of a row of the listing class (the row is given as its base).
  ColumnMember (*bind)(CDBObject& row);
  // Ref: the referenced in-memory table of the row's database.
  const RowKeyLookup* (*referencedTable)(CDBObjectDatabase* database);
  // RefIndirect: the key column name of the referenced table.
  std::string_view referencedKeyName;
};

namespace column_spec_detail {

template <class Member>
struct MemberTraits;
template <class T, class Owner>
struct MemberTraits<T Owner::*> {
  using Type = T;
  using Class = Owner;
};

template <auto Member>
ColumnMember BindMember(CDBObject& row) {
  using Traits = MemberTraits<decltype(Member)>;
  auto& owner = static_cast<typename Traits::Class&>(row);
  if constexpr (std::is_pointer_v<typename Traits::Type>)
    return BindRowRef(owner.*Member);
  else
    return &(owner.*Member);
}

} // namespace column_spec_detail

// A column stored in `Member`, converted by its type code.
template <auto Member>
constexpr ColumnSpec Col(std::string_view name, DBColumnType type) {
  return {name, type, ColumnKind::Plain, &column_spec_detail::BindMember<Member>, nullptr, {}};
}

// A foreign key resolved while loading into the row pointer `Member`; the
// referenced table must be loaded first.
template <auto Member>
constexpr ColumnSpec RefCol(std::string_view name, const RowKeyLookup* (*table)(CDBObjectDatabase*)) {
  return {name, DBColumnType::Long, ColumnKind::Ref, &column_spec_detail::BindMember<Member>, table, {}};
}

// A foreign key kept as a number in `Member` and resolved after the load.
template <auto Member>
constexpr ColumnSpec RefIndirectCol(std::string_view name, std::string_view referencedKeyName) {
  return {name,    DBColumnType::Long, ColumnKind::RefIndirect, &column_spec_detail::BindMember<Member>,
          nullptr, referencedKeyName};
}

// One column table from groups of columns, in order: a group that several
// row classes list alike is written once, as a function of their common
// base, and joined into each class's table.
template <std::size_t... N>
constexpr auto JoinColumns(const std::array<ColumnSpec, N>&... groups) {
  std::array<ColumnSpec, (N + ...)> all{};
  std::size_t at = 0;
  ((std::copy(groups.begin(), groups.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}

// Appends one descriptor per column, in order; reference columns look their
// table up in the list's database.
void AppendColumnSpecs(CDBColumnArray& columns, std::span<const ColumnSpec> specs);
// Binds the descriptors from `index` on to the members of `row`, one per
// column, advancing `index`.
void BindColumnSpecs(CDBColumnArray& columns, size_t& index, CDBObject& row, std::span<const ColumnSpec> specs);

} // namespace zelkor
