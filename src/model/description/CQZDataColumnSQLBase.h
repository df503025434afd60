// The base of the column kinds whose values are one SQL expression over the
// matrix's tables (database fields, date parts): their statistics and reads
// are single statements on the analysed data's shared recordset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DBVariant.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/ColumnReadRules.h"

namespace zelkor {

class AttributeReadTarget;
class CDBDataMiningDatabase;
class CGenerovaniInfoDlg;
class CQZValue;
class CSortQZValueArray;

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

  // "SELECT <expression> FROM ... ORDER BY <key>" read into the lists.
  [[nodiscard]] bool ReadAllValues(Owning<CExtObArray<CQZValue>>& values, bool limited, int32_t maximum, bool& tooMany,
                                   bool& interrupted) override;
  [[nodiscard]] bool ReadValueLists(bool distinctWanted, CSortQZValueArray& values, std::vector<uint32_t>& counts,
                                    bool limited, int32_t maximum, bool& tooMany, bool rowValuesWanted,
                                    std::vector<double>& rowValues, bool histogramWanted,
                                    std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) override;

  // The distinct values of the column, sorted, with their rows, as the
  // database groups and counts them (GROUP BY); groups whose values compare
  // equal ('Praha' and 'PRAHA') become one entry with the summed count.
  // The database counts the groups first; no group past the limit is read.
  // With `limited` the list stops at `maximum` (cut to 20000): below 20000
  // with tooMany set and true, at 20000 with message 30222, tooMany set and
  // false. Cancel sets `interrupted` and stops. False when the column or
  // its matrix is not ready, a name is invalid or the statement fails.
  [[nodiscard]] virtual bool ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                             int32_t maximum, bool& tooMany, bool& interrupted) override;
  // Walks the rows in key order and hands attribute row i the value of
  // table row i + ItemShift. The task's generation lock is refreshed first
  // (taskID -1: none). False, reported through the attribute, when the
  // statement fails; false when `progress` asks to stop.
  [[nodiscard]] bool ReadIntoAttribute(AttributeReadTarget& attribute, int32_t taskID,
                                       CGenerovaniInfoDlg* progress) override;
  // An attribute and the column its rows are read from.
  struct AttributeRead {
    AttributeReadTarget* attribute;
    const CQZDataColumnSQLBase* column;
  };
  // The same for attributes over columns of one matrix, in one statement
  // that selects each column once: each attribute's rows get the values
  // the read of its column alone gives. The first attribute's matrix gives
  // the statement's tables, filter and order. False when a name is invalid
  // or the statement fails, nothing reported (`error` holds the driver's
  // text; `dataChanged` set when the rows changed while they were read),
  // when a value is no number of its column's C type (`error` names the
  // column, the row and the value), or when `progress` asks to stop
  // (`interrupted` set).
  [[nodiscard]] static bool ReadIntoAttributes(const std::vector<AttributeRead>& reads, int32_t taskID,
                                               CGenerovaniInfoDlg* progress, bool& interrupted, bool& dataChanged,
                                               std::string& error);
  // Fills the value from the ODBC value read in GetReadValueSubType's C
  // type: as it is for a field; a date part computes its part.
  virtual void SetValueFromVariant(CQZValue& value, const DBVariant& variant) const;

protected:
  using RowHandler = std::function<RowStep(const DBVariant& field)>;
  using RecordHandler = std::function<RowStep(const std::vector<DBVariant>& fields)>;
  // Runs `sql` on the shared recordset and hands field 0 of every row, read
  // in `cType`, to `handle`, with the progress shown above 5000 rows of
  // `rows`. False when the statement or a read fails (reported; a value
  // that is no number of its C type by the column's name, the row and the
  // value) or a row fails; Cancel sets `interrupted` and ends the walk as a
  // success.
  [[nodiscard]] bool WalkSQLRows(CDBDataMiningDatabase& database, const std::string& sql, int cType,
                                 const std::string& stepText, int32_t rows, bool& interrupted,
                                 const RowHandler& handle) const;
  // The same for every field of a row, field i read in `cTypes[i]`, with
  // the progress shown above `waitAbove` of `rows`; the rows of a grouped
  // statement (not `rowsOfMatrix`) are not named.
  [[nodiscard]] bool WalkSQLRecords(CDBDataMiningDatabase& database, const std::string& sql,
                                    const std::vector<int>& cTypes, const std::string& stepText, int32_t rows,
                                    int32_t waitAbove, bool rowsOfMatrix, bool& interrupted,
                                    const RecordHandler& handle) const;
  // The connection while the column can be read: connected, names valid,
  // the matrix usable and the column Ready (else message); null otherwise.
  CDBDataMiningDatabase* ReadableDatabase() const;
  // The analysed data's connection while it is connected, else null.
  static CDBDataMiningDatabase* ConnectedDatabase();
  // "SELECT <expression> FROM <from> <where>ORDER BY <order>", the ORDER BY
  // left out when `order` is empty (a matrix without key columns).
  std::string RowsInOrderSQL(const std::string& from, const std::string& where, const std::string& order) const;
  // The same over the column's matrix, in the order of its key columns.
  std::string RowsInKeyOrderSQL() const;

private:
  // Runs `sql` and reads the first row's fields in the ODBC C type
  // `cType`; false, with the failure reported, when it fails or gives no row.
  [[nodiscard]] static bool ReadFirstRow(CDBDataMiningDatabase& database, const std::string& sql, int cType,
                                         std::vector<DBVariant>& fields);
  // The same in the C type of `valueSubType`, Ready cleared on a failure.
  // Where `sql` fails on a number beyond its type's range, `widerSQL`, when
  // given, is run in its place.
  [[nodiscard]] bool ReadAggregates(CDBDataMiningDatabase& database, const std::string& sql, int32_t valueSubType,
                                    std::vector<DBVariant>& fields, const std::string& widerSQL = "");
  // The rows of `groupedSQL` (a SELECT ... GROUP BY), counted by the
  // database; false as ReadAggregates.
  [[nodiscard]] static bool CountGroups(CDBDataMiningDatabase& database, const std::string& groupedSQL,
                                        int32_t& groups);
  [[nodiscard]] bool LoadNumberStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadTextStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadBooleanStatistics(CDBDataMiningDatabase& database);
  [[nodiscard]] bool LoadDateTimeStatistics(CDBDataMiningDatabase& database);
};

} // namespace zelkor
