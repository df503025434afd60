// The base of the column kinds whose values are one SQL expression over the
// matrix's tables (database fields, date parts): their statistics and reads
// are single statements on the analysed data's shared recordset.
#pragma once

#include <string>
#include <vector>

#include "db/DBVariant.h"
#include "model/CQZDataColumn.h"

namespace zelkor {

class CDBDataMiningDatabase;

class CQZDataColumnSQLBase : public CQZDataColumn {
public:
  using CQZDataColumn::CQZDataColumn;

  // One aggregate statement by the value sub-type: minimum, maximum and
  // means of numbers, lengths of texts (in the connection's length
  // function), the true rows of a Boolean, the first and last day of a
  // DateTime. Then Ready and Save. False without a connection (nothing
  // changed), or when a name is no valid SQL name or the statement fails
  // (Ready cleared, the driver's text and the statement reported).
  [[nodiscard]] bool LoadStatInfo() override;

protected:
  // The analysed data's connection while it is connected, else null.
  static CDBDataMiningDatabase* ConnectedDatabase();

private:
  // Runs `sql` and reads the first row's fields in the ODBC C type of
  // `valueSubType`; false, with Ready cleared and the failure reported.
  [[nodiscard]] bool ReadAggregates(CDBDataMiningDatabase& database, const std::string& sql, int32_t valueSubType,
                                    std::vector<DBVariant>& fields);
  [[nodiscard]] bool LoadNumberStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadTextStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadBooleanStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadDateTimeStatistics(CDBDataMiningDatabase& database);
};

} // namespace zelkor
