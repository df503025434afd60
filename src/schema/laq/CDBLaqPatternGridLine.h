// The rows (tqLaqPatternGridRow) and columns (tqLaqPatternGridCol) of a
// pattern's grid: each names an attribute group, counted as used, and its
// position. The column table shares its type code with the grid items.
#pragma once

#include <cstdint>
#include <span>

#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaqPattern.h"

namespace zelkor {

// Shared form of a grid's rows and columns, which have the same fields and columns but live in
// different tables. Self is the concrete class; it supplies kTable and its own ParentLinks,
// because each kind goes into a different list of the pattern. Every instantiation has its own
// static column and reference arrays.
template <class Self>
class LaqPatternGridLine : public DBTableRow<Self, CDBObject> {
  using Row = DBTableRow<Self, CDBObject>;

public:
  LaqPatternGridLine() = default;
  // Stores the position as given, with no check that it is free in the pattern, and does not
  // itself enter the line in the pattern's list.
  LaqPatternGridLine(int32_t id, CDBLaqPattern* pattern, CDBAttributeGroup* group, int32_t ord)
      : Row(id), m_pattern(pattern), m_group(group), m_ord(ord) {}

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&LaqPatternGridLine::m_pattern>("LaqPatternID", &TableOf<CDBLaqPattern>),
        RefCol<&LaqPatternGridLine::m_group>("QuantityGroupID", &TableOf<CDBAttributeGroup>),
        Col<&LaqPatternGridLine::m_ord>("Ord", DBColumnType::Long),
    };
    return kColumns;
  }
  static std::span<const CountedRef> CountedRefs() {
    // Just the attribute group is counted; the pattern is a parent and tracks its lines through a
    // list instead.
    static constexpr CountedRef kRefs[] = {Counts<&LaqPatternGridLine::m_group>()};
    return kRefs;
  }

  CDBLaqPattern* GetPattern() const { return m_pattern; }
  CDBAttributeGroup* GetAttributeGroup() const { return m_group; }
  int32_t GetOrd() const { return m_ord; }

protected:
  // Protected rather than private, because the derived classes form member pointers to m_pattern
  // in their ParentLinks.
  CDBLaqPattern* m_pattern = nullptr;
  CDBAttributeGroup* m_group = nullptr;
  int32_t m_ord = 0;
};

inline constexpr DBTableInfo kTqLaqPatternGridRow{"tqLaqPatternGridRow", 256, -1};

class CDBLaqPatternGridRow : public LaqPatternGridLine<CDBLaqPatternGridRow> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPatternGridRow;
  // Listed by its pattern.
  static std::span<const ParentLink> ParentLinks();
  using LaqPatternGridLine::LaqPatternGridLine;
};

class CSortDBLaqPatternGridRowArray : public DBTableArray<CDBLaqPatternGridRow> {
public:
  using DBTableArray::DBTableArray;
};

// Type code 257 is also that of tqLaqPatternGridItem, and both descriptors set the last flag to
// true. The code alone therefore does not tell the two tables apart; tqLaqPatternGridRow has 256
// to itself and leaves the flag out.
inline constexpr DBTableInfo kTqLaqPatternGridCol{"tqLaqPatternGridCol", 257, -1, TableKind::UserData, true};

class CDBLaqPatternGridCol : public LaqPatternGridLine<CDBLaqPatternGridCol> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPatternGridCol;
  static std::span<const ParentLink> ParentLinks();
  using LaqPatternGridLine::LaqPatternGridLine;
};

class CSortDBLaqPatternGridColArray : public DBTableArray<CDBLaqPatternGridCol> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
