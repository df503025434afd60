// Ac4ft procedure rows (taTaskAF): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBAFQuantifierSettings;

inline constexpr DBTableInfo kTaTaskAF{"taTaskAF", 210, 2};

class CDBTaskAF : public DBTaskProcedureRow<CDBTaskAF, TaskProcedure::AF> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskAF;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskAF() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskAF(int32_t id, CDBTask* task);

  // Copies the quantifiers of `source`'s Ac4ft row into this row's task.
  // False at the first copy that fails (quantifiers copied before stay), and
  // when this row has no task or `source` no Ac4ft row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  bool GetJoinedSet() const { return m_joinedSet; }
  bool GetStrictDisjunction() const { return m_strictDisjunction; }
  bool GetStrictAction() const { return m_strictAction; }
  CDBObjectList* GetMissingsType() const { return m_missingsType; }

  // The quantifiers (tdAFQuantifier).
  DBChildList<CDBAFQuantifierSettings>& Quantifiers() { return m_quantifiers; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  bool m_joinedSet = false;
  bool m_strictDisjunction = true;
  bool m_strictAction = true;
  CDBObjectList* m_missingsType = nullptr;
  DBChildList<CDBAFQuantifierSettings> m_quantifiers;
};

class CSortDBTaskAFArray : public DBTableArray<CDBTaskAF> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
