/*
 * Names the workspace tabs, decides which of them may be closed and restores the attributes tab
 * when the defaults are set. A tab's name is derived data: GetCaption builds it from the kind and
 * the object ID, and SetDefaultRow stores the result as the row's name. CanDelete asks the base
 * class, then tests the kind and last the number of tabs, and sends its own refusals through
 * RefuseClosing.
 */
#include "schema/system/CDBWintab.h"

#include <string_view>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"

namespace zelkor {

namespace {

struct WinTypeText {
  int32_t winType;
  std::string_view name;
};

// Searched from the front, so the order is free but a repeated kind would never be reached. The
// entry for -1 gives an empty name instead of "Wintab:-1".
constexpr WinTypeText kWinTypeNames[] = {
    {1, "Activity log"},
    {101, "Users"},
    {10002, "Tables"},
    {10101, "Table"},
    {10102, "Table Column"},
    {10201, "Table Column"},
    {20001, "Attributes"},
    {20002, "Attribute list"},
    {20101, "Attribute"},
    {20201, "Discretized Data Matrix"},
    {30001, "Tasks Overview"},
    {30010, "Results (aggregated)"},
    {30100, "Task Settings"},
    {30150, "Task Checklist"},
    {30160, "Task Processing Protocol"},
    {-1, ""},
    {40001, "Task Results"},
    {40100, "Hypothesis"},
    {41001, "ET Decision rules"},
    {70101, "Mutual Influence Grid"},
    {70111, "Mutual Influence Multiple Opinion List"},
    {70201, "Mutual Influence"},
    {80201, "Frequency analysis"},
    {80301, "4ft analysis"},
    {80302, "CF analysis"},
    {80303, "KL analysis"},
    {80401, "Scatter Plot"},
    {80402, "PCA"},
    {80501, "KL Attributes correlations"},
    {80502, "ET analysis"},
    {80601, "Geodata XY analysis"},
    {80602, "Geodata CF analysis"},
    {81001, "Stored Patterns Gallery"},
};

// Without a context the caller is only asking, so nothing is logged or shown.
void RefuseClosing(const std::string& message, const WindowContext* context) {
  if (context == nullptr)
    return;
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

} // namespace

std::string WinTypeName(int32_t winType) {
  for (const WinTypeText& text : kWinTypeNames)
    if (text.winType == winType)
      return std::string(text.name);
  // An unlisted kind such as 999 becomes "Wintab:999", so the name still tells which kind it was.
  return "Wintab:" + std::to_string(winType);
}

std::span<const ColumnSpec> CDBWintab::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBWintab::winType>("WinType", DBColumnType::Long),
      Col<&CDBWintab::dbObjectID>("DBObjectID", DBColumnType::Long),
      Col<&CDBWintab::listBoxDBObjectID>("ListBoxDBObjectID", DBColumnType::Long),
      Col<&CDBWintab::treeCtrlDBObjectID>("TreeCtrlDBObjectID", DBColumnType::Long),
      Col<&CDBWintab::comboBoxDBObjectID>("ComboBoxDBObjectID", DBColumnType::Long),
      Col<&CDBWintab::filtrFlag>("FiltrFlag", DBColumnType::Boolean),
      Col<&CDBWintab::filtrText>("FiltrText", DBColumnType::Text),
      Col<&CDBWintab::tabOrder>("TabOrder", DBColumnType::Long),
      Col<&CDBWintab::tabIndex>("TabIndex", DBColumnType::Long),
  };
  return kColumns;
}

std::string CDBWintab::GetCaption() const {
  std::string caption = WinTypeName(winType);
  // -1 means that the tab shows no object. Kind 20101 with object 7 gives "Attribute (7)", kind
  // 20001 with -1 gives just "Attributes".
  if (dbObjectID != -1)
    caption += " (" + std::to_string(dbObjectID) + ")";
  return caption;
}

bool CDBWintab::CanDelete(const WindowContext* context) {
  if (!DBTableRow::CanDelete(context))
    return false;
  // The kind decides and not ID 2, so any tab of this kind is refused.
  if (winType == kAttributesWinType) {
    RefuseClosing("Workspace tab '" + m_name + "' cannot be closed!", context);
    return false;
  }
  const CSortDBObjectArray* tabs = GetTable();
  // Without a table there is nothing to count and the tab is not refused here.
  if (tabs != nullptr && tabs->GetSize() == 1) {
    RefuseClosing("At least one tab has to stay open. Workspace tab '" + m_name + "' cannot be closed!", context);
    return false;
  }
  return true;
}

bool CDBWintab::IsAttached() const {
  const CSortDBObjectArray* table = GetTable();
  return table != nullptr && table->FindByID(GetID()) == this;
}

bool CSortDBWintabArray::SetDefaultRows() {
  (void)CSortDBObjectArray::SetDefaultRows();                // the base has no rows: always true
  (void)SetDefaultRow(2, CDBWintab::kAttributesWinType, -1); // a window layout row: the load goes on without it
  return true;
}

CDBWintab* CSortDBWintabArray::SetDefaultRow(int32_t id, int32_t winType, int32_t dbObjectID) {
  if (CDBWintab* tab = FindRow(id)) {
    // Has to be worked out before the two assignments below, which would hide the difference.
    const bool changed = tab->winType != winType || tab->dbObjectID != dbObjectID;
    tab->winType = winType;
    tab->dbObjectID = dbObjectID;
    // Built after kind and object are set, since it depends on both.
    const std::string caption = tab->GetCaption();
    const bool renamed = caption != tab->GetName();
    if (renamed)
      tab->SetName(caption);
    // One UPDATE covers all the changes, and a tab that already matches causes none.
    if (renamed || changed)
      (void)tab->Save(); // a failed UPDATE is reported by the row
    return tab;
  }
  auto tab = std::make_unique<CDBWintab>();
  tab->SetID(id);
  tab->winType = winType;
  tab->dbObjectID = dbObjectID;
  // The size is read before the tab is added, so positions count from 1: with four tabs stored,
  // the new one gets 5.
  tab->tabOrder = GetSize() + 1;
  tab->tabIndex = tab->tabOrder;
  // Needs winType and dbObjectID from above; set earlier, the name would be that of the default
  // kind 0.
  tab->SetName(tab->GetCaption());
  tab->SetNotice("-");
  return AddNewRow(std::move(tab));
}

} // namespace zelkor
