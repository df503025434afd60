// Cedents of a hypothesis (tiCedentI): the literals of one hypothesis that
// come from one partial-cedent definition, at one position. The rows live
// in memory only: they are made and dropped as literals link and unlink,
// and never written to, changed in or deleted from the database.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBFTCedentSettings;
class CDBFTLiteral;
class CDBHypothesis;
class CDBTask;

inline constexpr DBTableInfo kTiCedentI{"tiCedentI", 501, 3};

class CDBFTCedent : public DBTableRow<CDBFTCedent, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiCedentI;
  static std::span<const ColumnSpec> OwnColumns();
  // The columns, and the task's "TaskID" when `columns` is in insert mode.
  static void AppendColumns(CDBColumnArray& columns);

  CDBFTCedent() = default;
  CDBFTCedent(int32_t id, CDBHypothesis* hypothesis, CDBFTCedentSettings* definition, CDBObjectList* actionState);

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  // No statement ever runs for a cedent.
  [[nodiscard]] bool Insert() override { return true; }
  [[nodiscard]] bool Update() override { return true; }
  [[nodiscard]] bool Delete() override { return true; }
  // Into (out of) its hypothesis's cedents.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;

  // Re-points the cedent to the partial cedent of `target` at the position
  // its own has in `source`'s list of that cedent type, gives it the next
  // free key (no statement: cedents are never stored) and moves its valid
  // literals along. False when either position has no partial cedent or a
  // literal cannot be moved.
  [[nodiscard]] bool TransferToTask(CDBTask& target, CDBTask& source);

  // How the literals of its partial cedent are joined.
  CDBBoolOpType* GetBoolOpType() const;

  DBChildList<CDBFTLiteral>& Literals() { return m_literals; }
  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  CDBObjectList* GetActionState() const { return m_actionState; }
  CDBFTCedentSettings* GetDefinition() const { return m_definition; }

private:
  friend DBTableRow;

  CDBHypothesis* m_hypothesis = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  CDBObjectList* m_actionState = nullptr;
  CDBFTCedentSettings* m_definition = nullptr;
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
  DBChildList<CDBFTLiteral> m_literals;
};

class CSortDBFTCedentArray : public DBTableArray<CDBFTCedent> {
public:
  using DBTableArray::DBTableArray;
};

// The cedent of `definition` in `cedents`; when there is none, a new one
// with the next free key of tiCedentI, linked into `hypothesis` and kept by
// that table (never inserted). Null without a definition or that table.
CDBFTCedent* FindOrCreateCedent(DBChildList<CDBFTCedent>& cedents, CDBHypothesis& hypothesis,
                                CDBFTCedentSettings* definition, CDBObjectList* actionState);
// When `cedent` has no literal left: unlinks it, drops it from its table
// and clears the pointer.
void DropCedentIfEmpty(CDBFTCedent*& cedent);

} // namespace zelkor
