// The open tabs of the workspace window (tpWintab), kept in the metabase.
// The tab of the attributes (built-in tab 2) always stays, and so does the
// last tab.
#pragma once

#include <span>
#include <string>

#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpWintab{"tpWintab", 3000, -1, TableKind::SystemUserData};

// The fixed name of a kind of tab; "Wintab:<kind>" for an unknown kind.
std::string WinTypeName(int32_t winType);

class CDBWintab : public DBTableRow<CDBWintab, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpWintab;
  static constexpr int32_t kAttributesWinType = 20001;
  static std::span<const ColumnSpec> OwnColumns();

  // The kind's name, then " (<DBObjectID>)" when the tab shows an object.
  std::string GetCaption() const;
  // The attributes tab and the only remaining tab are refused; with a
  // context the refusal is logged and, unless Quiet, shown.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsAttached() const override;

  // Stored in the columns of the same names.
  int32_t winType = 0;
  int32_t dbObjectID = -1;
  int32_t listBoxDBObjectID = -1;
  int32_t treeCtrlDBObjectID = -1;
  int32_t comboBoxDBObjectID = -1;
  bool filtrFlag = false;
  std::string filtrText;
  int32_t tabOrder = 0;
  int32_t tabIndex = 0;
};

class CSortDBWintabArray : public DBTableArray<CDBWintab> {
public:
  using DBTableArray::DBTableArray;
  // Tab 2 (attributes); true whatever the table then holds.
  [[nodiscard]] bool SetDefaultRows() override;
  // An existing tab gets kind, object and caption back (saved once when any
  // differed); a missing one is made at the end of the tab order. Null when
  // its INSERT failed.
  CDBWintab* SetDefaultRow(int32_t id, int32_t winType, int32_t dbObjectID);
};

} // namespace zelkor
