/*
 * Computes a column's statistics inside the analysed database and stores them in the column's row.
 * LoadStatInfo finds the connection, checks the names, picks one loader by value sub-type, and
 * finally marks the column ready and saves it. Each loader builds one aggregate statement, lets
 * ReadAggregates fetch its fields in the order of the SELECT list, and writes them to the row. The
 * same row fields mean different things by sub-type: values for numbers, lengths for texts, row
 * counts for Booleans.
 */
#include "model/CQZDataColumnSQLBase.h"

#include <cmath>
#include <limits>

#include "core/AppLog.h"
#include "core/CTraceScope.h"
#include "core/LoadOptions.h"
#include "core/ModuleEnvironment.h"
#include "core/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/ColumnValues.h"
#include "db/DBRecordset.h"
#include "db/DayNumbers.h"
#include "model/CQZDataTable.h"
#include "model/ColumnReadRules.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// Marks a statistic that was not computed. It cannot be mistaken for a text length or a row count,
// but a number column may well have -1 as its true minimum, so number loading uses it for the
// modus only.
constexpr double kNoStatistic = -1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Logged, and shown unless Quiet.
void Report(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Quiet)
    ShowErrorMessage(text);
}

// An aggregate as a double: NULL (no rows, or no value) as NaN.
double AggregateOf(const DBVariant& field, std::string_view label) {
  // NaN keeps "no value" apart from a computed 0; StoredAggregateOf gives up that difference for
  // values that go into the row.
  if (field.IsNull())
    return kNaN;
  double value = 0;
  ConvertDBVariant(&value, field, label, 6);
  return value;
}

// An aggregate stored in the row: NULL as 0, as every NULL double reads.
double StoredAggregateOf(const DBVariant& field, std::string_view label) {
  const double value = AggregateOf(field, label);
  return std::isnan(value) ? 0 : value;
}

} // namespace

CDBDataMiningDatabase* CQZDataColumnSQLBase::ConnectedDatabase() {
  ProcessContext* context = ProcessContext::Current();
  CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  return database != nullptr && database->IsConnected() ? database : nullptr;
}

bool CQZDataColumnSQLBase::LoadStatInfo() {
  CTraceScope trace("CQZDataColumnSQLBase::LoadStatInfo " + GetName(), IsMainThread());
  CDBDataMiningDatabase* database = ConnectedDatabase();
  if (database == nullptr)
    return false;
  // The names are pasted into the statements as plain text, so they are checked before any
  // statement is built.
  if (!CheckSQLNames()) {
    SetReady(false);
    return false;
  }
  CDBDataColumn* row = GetColumnRecord();
  bool loaded = true;
  // The loaders write their results only after a successful read, so a failed statement leaves the
  // earlier minimum, maximum and average in the row.
  switch (static_cast<ValueSubType>(GetValueSubTypeID())) {
    case ValueSubType::Integer:
    case ValueSubType::Float: loaded = LoadNumberStatistics(*database); break;
    case ValueSubType::String: loaded = LoadTextStatistics(*database); break;
    case ValueSubType::Boolean: loaded = LoadBooleanStatistics(*database); break;
    case ValueSubType::DateTime: loaded = LoadDateTimeStatistics(*database); break;
    default: row->SetValueVariability(kNoStatistic); break;
  }
  if (!loaded)
    return false;
  // Ready is set before Save, so that the flag and the new statistics are stored together.
  SetReady(true);
  return Save();
}

bool CQZDataColumnSQLBase::ReadAggregates(CDBDataMiningDatabase& database, const std::string& sql, int32_t valueSubType,
                                          std::vector<DBVariant>& fields) {
  DBRecordset* recordset = database.GetRecordset(true);
  if (recordset == nullptr) {
    SetReady(false);
    return false;
  }
  OdbcError error;
  bool read = recordset->Open(sql, error);
  const int cType = GetValueSubTypeSQLCType(valueSubType);
  // Only the first row is read, as nothing moves the recordset on. The fields are fetched from
  // left to right, and the first failure ends the loop with its message still in the error. The
  // caller must then ignore the fields, since the last one was added before its read failed.
  for (int i = 0; read && !recordset->IsEOF() && i < recordset->GetFieldCount(); ++i) {
    fields.emplace_back();
    read = recordset->GetFieldValueAs(i, cType, fields.back(), error);
  }
  // The recordset is shared, so it is closed after a failure as well, before the next statement
  // needs it.
  recordset->Close();
  // An aggregate without GROUP BY gives one row even for an empty table. No fields therefore
  // counts as a failure, and callers may use the first field without a test.
  if (read && fields.empty()) {
    read = false;
    error.message = "The statement gave no row";
  }
  if (!read) {
    SetReady(false);
    Report(error.message + " (" + sql + ")");
  }
  return read;
}

bool CQZDataColumnSQLBase::LoadNumberStatistics(CDBDataMiningDatabase& database) {
  const std::string e = GetSQLExpression();
  // GetWhereText follows the table list directly, so it has to bring its own WHERE keyword. The
  // order of the four aggregates is the order of the field indexes below.
  const std::string sql = "SELECT MIN(" + e + "), MAX(" + e + "), AVG(" + e + "), AVG(0.1*" + e + "*" + e + ") FROM " +
                          GetMatrix()->GetFromList() + " " + GetMatrix()->GetWhereText();
  std::vector<DBVariant> fields;
  if (!ReadAggregates(database, sql, static_cast<int32_t>(ValueSubType::Float), fields) || fields.size() < 4)
    return false;
  CDBDataColumn* row = GetColumnRecord();
  row->SetValueMin(StoredAggregateOf(fields[0], "Min(*)"));
  row->SetValueMax(StoredAggregateOf(fields[1], "Max(*)"));
  row->SetValueAvg(StoredAggregateOf(fields[2], "Avg(*)"));
  // AVG(0.1*x*x) keeps the squares of large integers within the engines'
  // number ranges; times 10 it is the mean of squares.
  const double meanOfSquares = AggregateOf(fields[3], "Avg(*^2)") * 10;
  row->SetValueVariability(
      VariabilityFromMeans(meanOfSquares, row->GetValueAvg(), row->GetValueMin(), row->GetValueMax()));
  row->SetValueModus(kNoStatistic);
  return true;
}

bool CQZDataColumnSQLBase::LoadTextStatistics(CDBDataMiningDatabase& database) {
  CDBDataColumn* row = GetColumnRecord();
  row->SetValueModus(kNoStatistic);
  row->SetValueVariability(kNoStatistic);
  const std::string& lengthFunction = database.GetLengthFunctionName();
  if (lengthFunction == kNoLengthFunction) {
    // No statement can measure the texts: the lengths stay unknown, and the
    // column is still read as usual.
    LogError("No string-length function of the data source: no text lengths for the column '" + GetName() + "'");
    // Unknown lengths are stored as -1, while a measured column without any text gets 0 from
    // StoredAggregateOf.
    row->SetValueMin(kNoStatistic);
    row->SetValueMax(kNoStatistic);
    row->SetValueAvg(kNoStatistic);
    return true;
  }
  const std::string l = lengthFunction + "(" + GetSQLExpression() + ")";
  const std::string sql = "SELECT MIN(" + l + "), MAX(" + l + "), AVG(" + l + ") FROM " + GetMatrix()->GetFromList() +
                          " " + GetMatrix()->GetWhereText();
  std::vector<DBVariant> fields;
  if (!ReadAggregates(database, sql, static_cast<int32_t>(ValueSubType::Float), fields) || fields.size() < 3)
    return false;
  row->SetValueMin(StoredAggregateOf(fields[0], "Min(*)"));
  row->SetValueMax(StoredAggregateOf(fields[1], "Max(*)"));
  row->SetValueAvg(StoredAggregateOf(fields[2], "Avg(*)"));
  return true;
}

bool CQZDataColumnSQLBase::LoadBooleanStatistics(CDBDataMiningDatabase& database) {
  const CQZDataTable& matrix = *GetMatrix();
  // The Boolean expression is itself the condition, so rows where it is NULL are not counted as
  // true. The matrix's own condition is appended without a WHERE, because the statement below
  // supplies that word.
  std::string condition = GetSQLExpression();
  if (matrix.HasRestrictionOrJoins())
    condition += " AND " + matrix.GetWhereCondition();
  const std::string sql = "SELECT COUNT(*) FROM " + matrix.GetFromList() + " WHERE " + condition;
  std::vector<DBVariant> fields;
  if (!ReadAggregates(database, sql, static_cast<int32_t>(ValueSubType::Float), fields))
    return false;
  // COUNT(*) is 64-bit on PostgreSQL: read as a double, it stays exact far
  // past any row count and is never wrapped.
  const double trueRows = StoredAggregateOf(fields[0], "Count(*)");
  const int32_t recordCount = matrix.GetDataTableRecord()->GetRecordCount();
  CDBDataColumn* row = GetColumnRecord();
  row->SetValueMax(trueRows);
  // For a Boolean these two fields are counts and not bounds: with 100 records and 30 true rows
  // the maximum is 30 and the minimum 70. The minimum is what remains after the true rows, so NULL
  // rows are part of it.
  row->SetValueMin(recordCount - trueRows);
  row->SetValueAvg(BooleanAverage(static_cast<int64_t>(trueRows), recordCount));
  row->SetValueModus(kNoStatistic);
  row->SetValueVariability(kNoStatistic);
  return true;
}

bool CQZDataColumnSQLBase::LoadDateTimeStatistics(CDBDataMiningDatabase& database) {
  const std::string e = GetSQLExpression();
  const std::string sql =
      "SELECT MIN(" + e + "), MAX(" + e + ") FROM " + GetMatrix()->GetFromList() + " " + GetMatrix()->GetWhereText();
  std::vector<DBVariant> fields;
  // The fields are fetched as date values and turned into doubles afterwards by the conversion in
  // AggregateOf. A column without dates stores 0 for both ends.
  if (!ReadAggregates(database, sql, static_cast<int32_t>(ValueSubType::DateTime), fields) || fields.size() < 2)
    return false;
  CDBDataColumn* row = GetColumnRecord();
  row->SetValueMin(StoredAggregateOf(fields[0], "Min(*)"));
  row->SetValueMax(StoredAggregateOf(fields[1], "Max(*)"));
  row->SetValueAvg(kNoStatistic);
  row->SetValueModus(kNoStatistic);
  row->SetValueVariability(kNoStatistic);
  return true;
}

} // namespace zelkor
