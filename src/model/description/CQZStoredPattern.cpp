/*
 * Keeps a stored pattern in two forms, a table in memory and one database row per cell, and moves
 * the numbers between them. Add writes the pattern's row and then its cells, while Remove takes
 * the cells first and the row last. LinkAfterLoad goes the other way and fills the table from the
 * cell rows. Clone copies rows, not the table, and lets LinkAfterLoad build the copy's table from
 * them.
 */
#include "model/description/CQZStoredPattern.h"

#include <memory>
#include <string>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapLoading.h"
#include "model/system/CQZUser.h"
#include "schema/description/CDBStoredPattern.h"

namespace zelkor {

namespace {

// The root's account over the row's owner, or null.
CQZUser* FindOwner(const CDBStoredPattern* row) {
  // The owner is looked up once, at construction, so the root's accounts must be listed before a
  // pattern is built or the owner stays null.
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr || row == nullptr || row->GetOwner() == nullptr)
    return nullptr;
  return static_cast<CQZUser*>(root->Users().FindByRecord(row->GetOwner()));
}

// A cell of the table, or false for one outside rows x cols.
bool IsInside(const CDBStoredPatternFrequency& cell, int32_t rows, int32_t cols) {
  // Indexes start at 0: in a 2 x 3 table the cell (1, 2) is the last one inside and (2, 0) is
  // outside.
  return cell.GetRow() >= 0 && cell.GetRow() < rows && cell.GetCol() >= 0 && cell.GetCol() < cols;
}

} // namespace

CQZStoredPattern::CQZStoredPattern(CDBStoredPattern* record) : RootWrap(record), m_owner(FindOwner(record)) {}

// The owner is found through GetPatternRecord because the parameter has already been moved into
// the base and is empty by then.
CQZStoredPattern::CQZStoredPattern(std::unique_ptr<CDBStoredPattern> record)
    : RootWrap(std::unique_ptr<CDBObjectName>(std::move(record))), m_owner(FindOwner(GetPatternRecord())) {}

CSortDBWrapArray* CQZStoredPattern::RegistryArray() { return RootArray(&CQZMetabase::StoredPatterns); }

CDBStoredPattern* CQZStoredPattern::GetPatternRecord() const { return static_cast<CDBStoredPattern*>(GetRecord()); }

bool CQZStoredPattern::Add() {
  // The pattern's row must exist first, since each cell row is built over it.
  if (!RootWrap::Add())
    return false;
  if (SaveFrequencies())
    return true;
  // The table is either stored whole or not at all: a pattern with cells
  // missing would compare with zeros where the user gave numbers.
  LogError("CQZStoredPattern::Add - the frequencies of StoredPattern '" + GetName() +
           "' could not be saved; the pattern is removed again.");
  (void)Remove();
  return false;
}

bool CQZStoredPattern::RemoveFrequencies() {
  CDBStoredPattern* row = GetPatternRecord();
  // Takes the first cell each time; the loop ends because a removed cell leaves the list.
  while (row != nullptr && !row->GetCells().IsEmpty()) {
    if (!row->GetCells().GetAt(0)->Remove())
      return false;
  }
  return true;
}

bool CQZStoredPattern::Remove() {
  if (!RemoveFrequencies())
    return false;
  return RootWrap::Remove();
}

bool CQZStoredPattern::LinkAfterLoad() {
  // Comes before the checks of the size, so a pattern with an unusable size is still listed and
  // can be found and removed.
  Register();
  const CDBStoredPattern* row = GetPatternRecord();
  if (row == nullptr)
    return true;
  const int32_t rows = row->GetRows();
  const int32_t cols = row->GetCols();
  if (rows < 0 || cols < 0) {
    LogError(FormatMessage("StoredPattern '%s' has a negative size %d x %d; its table stays empty.",
                           {GetName(), rows, cols}));
    return true;
  }
  if (rows == 0 || cols == 0)
    return true;
  // Cells that have no row must read as zero, hence the Clear before the fill.
  m_table.SetSize(rows, cols);
  m_table.Clear();
  int32_t skipped = 0;
  for (const CDBStoredPatternFrequency* cell : row->GetCells()) {
    if (IsInside(*cell, rows, cols))
      m_table.SetCellValue(cell->GetRow(), cell->GetCol(), cell->GetFrequency());
    else
      ++skipped;
  }
  if (skipped > 0)
    LogError(FormatMessage("StoredPattern '%s': %d frequency rows outside its %d x %d table are skipped.",
                           {GetName(), skipped, rows, cols}));
  return true;
}

bool CQZStoredPattern::SaveFrequencies() {
  CDBStoredPattern* row = GetPatternRecord();
  if (row == nullptr)
    return false;
  // The size comes from the row, not from the table, so the table must have been sized to match
  // before saving.
  for (int32_t i = 0; i < row->GetRows(); ++i) {
    for (int32_t j = 0; j < row->GetCols(); ++j) {
      // The table holds doubles but a row stores a whole number: 2.5 is saved as 3.
      const int32_t frequency = RoundToInt(m_table.GetCellValue(i, j));
      // A refused INSERT destroys its cell again (unlinked first).
      if (AddNewRow(std::make_unique<CDBStoredPatternFrequency>(row, i, j, frequency)) == nullptr)
        return false;
    }
  }
  return true;
}

CQZStoredPattern* CQZStoredPattern::Clone() const {
  const CDBStoredPattern* source = GetPatternRecord();
  if (source == nullptr)
    return nullptr;
  CDBStoredPattern* copy = AddNewRow(source->Clone());
  if (copy == nullptr)
    return nullptr;
  auto clone = std::make_unique<CQZStoredPattern>(copy);
  // The cell rows must be copied before LinkAfterLoad runs, as it fills the clone's table from
  // them.
  if (!copy->CopyFrequenciesFrom(*source)) {
    // Nothing of a failed copy stays: its cells and its row go again.
    if (clone->RemoveFrequencies())
      (void)copy->Remove();
    return nullptr;
  }
  // The result is kept and tested only after the hand-over: a clone that registered and then
  // failed must still pass to the list that names it, not be destroyed with this pointer.
  const bool linked = clone->LinkAfterLoad();
  CQZStoredPattern* listed = HandOverIfRegistered(std::move(clone));
  if (!linked || listed == nullptr)
    return nullptr;
  listed->LogCopy();
  return listed;
}

bool CSortQZStoredPatternNameArray::LoadFromDB() {
  // The factory answers null for a row that is not valid, and such a row gets no object.
  return LoadWrappers<CDBStoredPattern>(
      [](CDBStoredPattern* row) { return row->IsValid() ? std::make_unique<CQZStoredPattern>(row) : nullptr; });
}

} // namespace zelkor
