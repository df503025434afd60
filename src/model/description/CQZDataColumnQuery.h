// A query column: for every row of its matrix an inner SQL query of the
// user runs against the analysed data, and the first field of its first row
// is the row's value. The query may name columns of the matrix as
// parameters ("@" and the column name); their row values are bound to the
// prepared query, never written into its text. Recent answers are kept by
// the exact values bound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/DBPreparedStatement.h"
#include "model/description/CQZDataColumn.h"

namespace zelkor {

class DBRecordset;

class CQZDataColumnQuery : public CQZDataColumn {
public:
  // Inner statements answered from the cache at most.
  static constexpr size_t kCachedStatementsMax = 50;

  CQZDataColumnQuery(CQZDataTable& matrix, CDBDataColumn* record);
  // A new query column over a new row, not yet added: kind SQLQuery,
  // Integer values, the query counting the rows of the matrix's table (a
  // view's base matrix).
  CQZDataColumnQuery(CQZDataTable& matrix, const std::string& name);
  ~CQZDataColumnQuery() override;

  bool IsDerived() const override { return true; }
  bool IsQuery() const override { return true; }
  CQZDataColumn* Clone() const override;
  // The query text (its Formula).
  std::string GetSQLExpression() const override;
  std::string GetQueryText() const { return GetSQLExpression(); }

  // Opens a read: the parameters found in the query text, the outer
  // statement reading their values for every row in key order on the shared
  // recordset, the inner query prepared once. False (reported) when a
  // parameter names no column or a statement fails.
  [[nodiscard]] bool BeginRead() override;
  // The value of row `row`; rows come in order from 0. False (reported) out
  // of sequence or when the inner query fails.
  [[nodiscard]] bool GetValue(CQZValue& value, int32_t row) override;
  // Closes the read and empties the cache.
  [[nodiscard]] bool EndRead() override;

  // A new query, value type and NULL handling: nothing happens when all are
  // unchanged (the text compared case-insensitively). Otherwise the column
  // is no longer Ready, its values and its attributes' local caches go, and
  // with `loadStatistics` the statistics are loaded, which makes it Ready
  // again when the query runs. False when that load failed.
  [[nodiscard]] bool SetQuery(const std::string& query, CDBObjectList* valueSubType, bool autoHandleNULL,
                              bool loadStatistics = false);

  // The query with "?" for every parameter, and for each "?" the index of
  // its column among the parameter columns (valid after BeginRead).
  const std::string& GetPreparedQuery() const { return m_preparedQuery; }
  const std::vector<CQZDataColumn*>& GetParameterColumns() const { return m_parameterColumns; }
  const std::vector<int32_t>& GetParameterIndex() const { return m_parameterIndex; }

private:
  // The query text into PreparedQuery and the parameter lists; false
  // (reported) for a name that is no column of the matrix.
  [[nodiscard]] bool ParseQuery();
  [[nodiscard]] bool ReadParameters(std::vector<DBParameter>& parameters, bool& anyNull);
  // The cached answer for the bound values, moved to the newest place.
  const CQZValue* FindCached(const std::string& key);
  void AddCached(std::string key, const CQZValue& value);
  [[nodiscard]] bool MoveToRow(int32_t row);
  // The outer statement still holds the shared recordset.
  bool OuterOpen() const;

  std::string m_outerStatement;
  std::string m_preparedQuery;
  DBRecordset* m_outerRecordset = nullptr;
  std::unique_ptr<DBPreparedStatement> m_innerStatement;
  std::vector<CQZDataColumn*> m_parameterColumns;
  std::vector<int32_t> m_parameterIndex;
  int32_t m_lastRow = -1;
  // Oldest first.
  std::vector<std::pair<std::string, std::unique_ptr<CQZValue>>> m_cache;
};

} // namespace zelkor
