// SD4ft procedure rows (taTaskDF): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBDFQuantifierSettings;

inline constexpr DBTableInfo kTaTaskDF{"taTaskDF", 208, 2};

class CDBTaskDF : public DBTaskProcedureRow<CDBTaskDF, TaskProcedure::DF> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskDF;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskDF() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskDF(int32_t id, CDBTask* task);

  // Copies the quantifiers of `source`'s SD4ft row into this row's task.
  // False at the first copy that fails (quantifiers copied before stay), and
  // when this row has no task or `source` no SD4ft row.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  CDBObjectList* GetSdConstructionType() const { return m_sdConstructionType; }
  void SetSdConstructionType(CDBObjectList* type) { m_sdConstructionType = type; }
  bool GetJoinedSet() const { return m_joinedSet; }
  bool GetStrictDisjunction() const { return m_strictDisjunction; }
  void SetStrictDisjunction(bool strict) { m_strictDisjunction = strict; }
  CDBObjectList* GetMissingsType() const { return m_missingsType; }

  // The quantifiers (tdDFQuantifier).
  DBChildList<CDBDFQuantifierSettings>& Quantifiers() { return m_quantifiers; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  CDBObjectList* m_sdConstructionType = nullptr;
  bool m_joinedSet = false;
  bool m_strictDisjunction = true;
  CDBObjectList* m_missingsType = nullptr;
  DBChildList<CDBDFQuantifierSettings> m_quantifiers;
};

class CSortDBTaskDFArray : public DBTableArray<CDBTaskDF> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
