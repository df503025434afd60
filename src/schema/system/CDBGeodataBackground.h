// The map backgrounds of geodata (tpGeodataBackground), kept in the
// metabase. Backgrounds below ID 100000 are predefined: their name, kind and
// notice are set back at every load and they are never deleted.
#pragma once

#include <span>
#include <string>

#include "core/values/SPointD.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpGeodataBackground{"tpGeodataBackground", 3101, -1, TableKind::UserData};

class CDBGeodataBackground : public DBTableRow<CDBGeodataBackground, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpGeodataBackground;
  static std::span<const ColumnSpec> OwnColumns();

  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsAttached() const override;
  // Backgrounds 1 and 2 are loaded but get no object in the object model.
  bool IsHiddenBackground() const { return GetID() == 1 || GetID() == 2; }

  // Stored in the columns of the same names, a corner as its x and y.
  int32_t backgroundType = 0;
  std::string pathName;
  SPointD cornerTL{0, 0};
  SPointD cornerBL{0, 0};
  SPointD cornerBR{0, 0};
  SPointD cornerTR{0, 0};
};

class CSortDBGeodataBackgroundArray : public DBTableArray<CDBGeodataBackground> {
public:
  using DBTableArray::DBTableArray;
  // The predefined backgrounds; true when the table then holds at least as
  // many rows.
  [[nodiscard]] bool SetDefaultRows() override;
  // An existing background gets name, kind and notice back (saved once when
  // any differed); a missing one is added. Null when its INSERT failed.
  CDBGeodataBackground* SetDefaultRow(int32_t id, const std::string& name, int32_t backgroundType,
                                      const std::string& notice);
};

} // namespace zelkor
