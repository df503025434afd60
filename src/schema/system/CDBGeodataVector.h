// The vector map layers drawn over geodata (tpGeodataLayer), kept in the
// metabase. Layers below ID 100000 are predefined: they are created when
// missing, never deleted and never renamed back.
#pragma once

#include <span>
#include <string>

#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpGeodataLayer{"tpGeodataLayer", 3100, -1, TableKind::UserData};

// The guard of both geodata tables: a predefined row (ID below 100000) is
// refused; with a context, unless Quiet, the refusal is shown.
bool CanDeleteGeodataRow(const CDBObject& row, const WindowContext* context);

class CDBGeodataVector : public DBTableRow<CDBGeodataVector, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpGeodataLayer;
  static constexpr int32_t kFirstUserID = 100000;
  static std::span<const ColumnSpec> OwnColumns();

  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsAttached() const override;

  // Stored in the columns of the same names; colours as "#RRGGBB".
  std::string pathName;
  int32_t lineWidth = 0;
  std::string lineColorStr;
  std::string fillColorStr;
};

class CSortDBGeodataVectorArray : public DBTableArray<CDBGeodataVector> {
public:
  using DBTableArray::DBTableArray;
  // The predefined layers; true when the table then holds at least as many
  // rows.
  [[nodiscard]] bool SetDefaultRows() override;
  // Adds the layer when the table does not hold its ID; colours as Windows
  // colour values (red in the low byte). Null when it was there or its
  // INSERT failed.
  CDBGeodataVector* SetDefaultRow(int32_t id, const std::string& name, const std::string& pathName, uint32_t lineColor,
                                  int32_t lineWidth, uint32_t fillColor, const std::string& notice);
};

} // namespace zelkor
