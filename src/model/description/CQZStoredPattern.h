// A stored pattern (tbStoredPattern) in the object model: a named K x L table
// of frequencies that the quantifiers of the 4ft, K x L and CF procedures
// compare a frequency table with. The object holds the table in memory and
// writes it back cell by cell (tbStoredPatternFrequency); registered in the
// root's array, owned by the account of its row's owner.
#pragma once

#include <memory>

#include "model/CDBWrapName.h"
#include "counting/CKLCetnost.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBStoredPattern;
class CQZUser;

class CQZStoredPattern : public RootWrap<CQZStoredPattern, CDBWrapName> {
public:
  // Over a loaded row; the owner is the root's account over the row's owner.
  explicit CQZStoredPattern(CDBStoredPattern* record);
  // Over a new row, owned until Add.
  explicit CQZStoredPattern(std::unique_ptr<CDBStoredPattern> record);

  static CSortDBWrapArray* RegistryArray();
  CDBStoredPattern* GetPatternRecord() const;
  // The account that owns the pattern, or null.
  CQZUser* GetOwner() const { return m_owner; }
  CKLCetnost& GetTable() { return m_table; }
  const CKLCetnost& GetTable() const { return m_table; }

  // The named wrapper's Add, then every cell of the table. False when the
  // row or a cell could not be written: the cells written are removed again
  // and the row with them, so nothing half-written stays; only when that
  // undo fails too does the object stay registered with what was written.
  [[nodiscard]] bool Add() override;
  // Every cell row first, then the named wrapper's Remove. False at the
  // first cell whose DELETE fails: the pattern stays, with the cells not
  // yet removed.
  [[nodiscard]] bool Remove() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 200; }
  int32_t GetLogLevel() const override { return 2; }
  // Registers, then fills the table from the cell rows: Rows x Cols zeros
  // and each row's Frequency at (Row, Col). A negative size leaves the
  // table empty and a cell row outside the table is skipped, each pattern
  // logging one line for what it skipped; never false.
  [[nodiscard]] bool LinkAfterLoad() override;

  // One cell row per cell, row by row, each value rounded half away from
  // zero. False at the first INSERT that fails; the rows inserted before
  // stay (Add undoes them).
  [[nodiscard]] bool SaveFrequencies();
  // A new pattern (new row, same name, size and labels, the current user as
  // owner) with copies of every cell, linked and registered: the root's list
  // owns it and it is returned borrowed. Null when a row could not be
  // written (what was written of the copy is removed again) or the copy
  // did not link (a copy that registered stays listed).
  CQZStoredPattern* Clone() const;

private:
  // Removes the cell rows, first listed first; false at the first that
  // fails.
  [[nodiscard]] bool RemoveFrequencies();

  CQZUser* m_owner = nullptr;
  CKLCetnost m_table;
};

// The root's stored patterns by Name (case ignored), then ID.
class CSortQZStoredPatternNameArray : public CSortDBWrapNameArray {
public:
  // One object per valid tbStoredPattern row, linked; rows that are not
  // valid get none. False when a link fails.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
