/*
 * Reads a database column's statistics and values from the analysed data by SQL. LoadStatInfo runs
 * aggregate statements chosen by value type, stores the results in the column's row and makes it
 * Ready, which the list reads then require. ReadAllValues, ReadValueLists and ReadValueCounts pass
 * a callback to WalkSQLRecords, directly or through WalkSQLRows, and its answer says whether the
 * walk goes on, stops or fails. ReadIntoAttributes fills several attributes from one statement
 * with a reader of its own. The other statements use the database's shared recordset, so one must
 * be finished before the next opens.
 */
#include "model/description/CQZDataColumnSQLBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/dialogs/CWaitDlg.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ColumnValues.h"
#include "db/DBRecordset.h"
#include "db/DataRowReader.h"
#include "db/FetchedNumbers.h"
#include "db/DayNumbers.h"
#include "model/CQZValidator.h"
#include "model/LevelOrWaitProgress.h"
#include "model/description/AttributeReadTarget.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "model/description/FieldCategoryMemo.h"
#include "model/description/ColumnReadRules.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// Stored for a statistic that the value type does not have or that could not be measured.
constexpr double kNoStatistic = -1;
// Marks a missing aggregate inside the calculations; StoredAggregateOf turns it into 0 for the
// values stored directly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Logged, and shown unless Quiet.
void ReportColumnReadError(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// An aggregate as a double: NULL (no rows, or no value) as NaN.
double AggregateOf(const DBVariant& field, std::string_view label) {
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

// The wait dialog of a read comes up above this many rows; of a GROUP BY
// read, above this many groups.
constexpr int32_t kSQLReadWaitRows = 5000;
constexpr int32_t kGroupReadWaitRows = 100;
// A read into an attribute's cards moves its progress and looks for a user
// break once per this many rows: per row, the dialog cost more than the
// read.
constexpr int64_t kReadBreakRows = 4096;

int32_t ProgressPosition(int64_t rowsRead) {
  return static_cast<int32_t>(std::min<int64_t>(rowsRead, std::numeric_limits<int32_t>::max()));
}

// The progress moved to the rows read; true when the user broke off.
bool StepAndCheckInterrupt(CGenerovaniInfoDlg& progress, int64_t rowsRead) {
  progress.SetStepPos(ProgressPosition(rowsRead));
  return progress.CheckInterrupt();
}

// Fills the first "%s"; the format must contain one, since replace throws when find gives npos.
std::string Quoted(std::string_view format, const std::string& name) {
  std::string text(format);
  text.replace(text.find("%s"), 2, name);
  return text;
}

// Each text row's entry replaced by its final index in the sorted list, -1
// when the entry is gone.
void NumberTextRows(const CSortQZValueArray& values, const std::vector<const CQZValue*>& rowEntries,
                    std::vector<double>& rowValues) {
  // Rows hold pointers to entries, not indexes, because a later insertion shifts the indexes. For
  // rows b, a, b the final list is a, b, and the rows become 1, 0, 1. The map keeps this to one
  // pass over the list and one over the rows.
  std::unordered_map<const CQZValue*, int32_t> indexes;
  for (int32_t i = 0; i < values.GetSize(); ++i)
    indexes.emplace(values.GetValue(i), i);
  std::fill(rowValues.begin(), rowValues.end(), -1);
  for (size_t k = 0; k < rowEntries.size() && k < rowValues.size(); ++k) {
    const auto found = indexes.find(rowEntries[k]);
    if (found != indexes.end())
      rowValues[k] = found->second;
  }
}

// The statement's first row, its fields in the ODBC C type `cType`; false
// with the driver's diagnostics, or when it gives no row.
bool FirstRowOf(CDBDataMiningDatabase& database, const std::string& sql, int cType, std::vector<DBVariant>& fields,
                OdbcError& error) {
  DBRecordset* recordset = database.GetRecordset(true);
  if (recordset == nullptr) {
    error.Clear();
    error.message = "The data source is not connected";
    return false;
  }
  // `fields` must come in empty: values are appended, and an empty list after the read is how a
  // statement without a row is recognised. A field that fails ends the loop and leaves the earlier
  // ones in place.
  bool read = recordset->Open(sql, error);
  for (int i = 0; read && !recordset->IsEOF() && i < recordset->GetFieldCount(); ++i) {
    fields.emplace_back();
    read = recordset->GetFieldValueAs(i, cType, fields.back(), error);
  }
  recordset->Close();
  if (read && fields.empty()) {
    error.Clear();
    error.message = "The statement gave no row";
    return false;
  }
  return read;
}

// SQLSTATE of a number beyond the range of its type.
bool IsOutOfRange(const OdbcError& error) { return error.state == "22003"; }

} // namespace

// Opens the statement and calls `handle` per record until the end, a Stop, a Fail, an error or a
// user break. True covers the end, a Stop and a break, so a caller has to look at `interrupted` as
// well. That flag is set here but not cleared, so it must be false on entry.
bool CQZDataColumnSQLBase::WalkSQLRecords(CDBDataMiningDatabase& database, const std::string& sql,
                                          const std::vector<int>& cTypes, const std::string& stepText, int32_t rows,
                                          int32_t waitAbove, bool rowsOfMatrix, bool& interrupted,
                                          const RecordHandler& handle) const {
  DBRecordset* recordset = database.GetRecordset(true);
  if (recordset == nullptr)
    return false;
  OdbcError error;
  if (!recordset->Open(sql, error)) {
    ReportColumnReadError(error.message + " (" + sql + ")");
    return false;
  }
  LevelOrWaitProgress progress(stepText, rows, {rows > waitAbove, kColumnReadRedrawPercent});
  bool read = true;
  std::vector<DBVariant> fields(cTypes.size());
  int64_t rowsRead = 0;
  while (!recordset->IsEOF()) {
    for (size_t i = 0; read && i < cTypes.size(); ++i)
      read = recordset->GetFieldValueAs(static_cast<int>(i), FetchedCType(cTypes[i]), fields[i], error) &&
             NumberFromFetchedText(cTypes[i], fields[i], error);
    if (!read) {
      // Row numbers in the message count from 1; 0 is passed for grouped records, whose position
      // is not a row of the matrix.
      ReportColumnReadError(IsRefusedValue(error) ? RefusedValueText(GetName(), rowsOfMatrix ? rowsRead + 1 : 0, error)
                                               : error.message + " (" + sql + ")");
      break;
    }
    ++rowsRead;
    const RowStep step = handle(fields);
    if (step != RowStep::Go) {
      // Stop is a wanted early end and returns true; Fail returns false, its message left to the
      // handler's side.
      read = step == RowStep::Stop;
      break;
    }
    if (progress.Interrupted()) {
      interrupted = true;
      break;
    }
    progress.Step();
    if (!recordset->MoveNext(error)) {
      ReportColumnReadError(error.message + " (" + sql + ")");
      read = false;
      break;
    }
  }
  recordset->Close();
  return read;
}

bool CQZDataColumnSQLBase::WalkSQLRows(CDBDataMiningDatabase& database, const std::string& sql, int cType,
                                       const std::string& stepText, int32_t rows, bool& interrupted,
                                       const RowHandler& handle) const {
  return WalkSQLRecords(database, sql, {cType}, stepText, rows, kSQLReadWaitRows, true, interrupted,
                        [&handle](const std::vector<DBVariant>& fields) { return handle(fields[0]); });
}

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
  // From here on the old values are gone even if the load fails; without a connection the method
  // has returned above and left the column as it was.
  SetSourcePrepared(false);
  ReleaseValues();
  if (!CheckSQLNames()) {
    SetReady(false);
    return false;
  }
  CDBDataColumn* row = GetColumnRecord();
  bool loaded = true;
  // The type decides what min, max and average mean: numbers and dates store values, texts store
  // lengths, Booleans store row counts.
  switch (static_cast<ValueSubType>(GetValueSubTypeID())) {
    case ValueSubType::Integer:
    case ValueSubType::Float: loaded = LoadNumberStatistics(*database); break;
    case ValueSubType::String: loaded = LoadTextStatistics(*database); break;
    case ValueSubType::Boolean: loaded = LoadBooleanStatistics(*database); break;
    case ValueSubType::DateTime: loaded = LoadDateTimeStatistics(*database); break;
    default: row->SetValueVariability(kNoStatistic); break;
  }
  // Ready is not cleared here: ReadAggregates has done so when its statement failed.
  if (!loaded)
    return false;
  SetReady(true);
  return Save();
}

bool CQZDataColumnSQLBase::ReadFirstRow(CDBDataMiningDatabase& database, const std::string& sql, int cType,
                                        std::vector<DBVariant>& fields) {
  OdbcError error;
  const bool read = FirstRowOf(database, sql, cType, fields, error);
  if (!read)
    ReportColumnReadError(error.message + " (" + sql + ")");
  return read;
}

bool CQZDataColumnSQLBase::ReadAggregates(CDBDataMiningDatabase& database, const std::string& sql, int32_t valueSubType,
                                          std::vector<DBVariant>& fields, const std::string& widerSQL) {
  const int cType = GetValueSubTypeSQLCType(valueSubType);
  OdbcError error;
  const std::string* ran = &sql;
  bool read = FirstRowOf(database, sql, cType, fields, error);
  // A second try is made for an out-of-range error alone, and only where the caller gave a wider
  // statement.
  if (!read && !widerSQL.empty() && IsOutOfRange(error)) {
    ran = &widerSQL;
    // The first try may have left fields behind, and FirstRowOf appends.
    fields.clear();
    read = FirstRowOf(database, widerSQL, cType, fields, error);
  }
  if (!read) {
    ReportColumnReadError(error.message + " (" + *ran + ")");
    SetReady(false);
  }
  return read;
}

bool CQZDataColumnSQLBase::LoadNumberStatistics(CDBDataMiningDatabase& database) {
  const std::string e = GetSQLExpression();
  const std::string from = " FROM " + GetMatrix()->GetFromList() + " " + GetMatrix()->GetWhereText();
  const std::string sql = "SELECT MIN(" + e + "), MAX(" + e + "), AVG(" + e + "), AVG(0.1*" + e + "*" + e + ")" + from;
  // PostgreSQL refuses a sum or a product of doubles that leaves their
  // range (1e308 squared, 5e-324 times 0.1, a running sum of squares past
  // the range), where SQLite goes on with an infinity or 0. Only then are
  // the means taken in NUMERIC, whose range holds them, and read as doubles
  // as SQLite gives them: an infinity beyond the range (a statistic then
  // stored as NULL), 0 below it.
  const std::string wide = "CAST(" + e + " AS NUMERIC)";
  const std::string widerSQL =
      "SELECT MIN(" + e + "), MAX(" + e + "), AVG(" + wide + "), AVG(0.1*" + wide + "*" + wide + ")" + from;
  std::vector<DBVariant> fields;
  if (!ReadAggregates(database, sql, static_cast<int32_t>(ValueSubType::Float), fields, widerSQL) || fields.size() < 4)
    return false;
  CDBDataColumn* row = GetColumnRecord();
  // These three are stored first because the variability below reads them back from the row.
  row->SetValueMin(StoredAggregateOf(fields[0], "Min(*)"));
  row->SetValueMax(StoredAggregateOf(fields[1], "Max(*)"));
  row->SetValueAvg(StoredAggregateOf(fields[2], "Avg(*)"));
  // AVG(0.1*x*x) keeps the squares of large integers within the engines'
  // number ranges; times 10 it is the mean of squares.
  const double meanOfSquares = AggregateOf(fields[3], "Avg(*^2)") * 10;
  // For the values 1, 2, 3 the statement gives 0.4667, so a mean of squares of 4.667 goes in with
  // average 2, min 1 and max 3. It was taken with AggregateOf, not StoredAggregateOf, so a missing
  // mean arrives as NaN and is not mistaken for 0.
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
    row->SetValueMin(kNoStatistic);
    row->SetValueMax(kNoStatistic);
    row->SetValueAvg(kNoStatistic);
    return true;
  }
  // The database measures the column's expression, so the texts themselves are not fetched. For
  // the texts "ab" and "abcd" the row gets min 2, max 4 and average 3.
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
  // The Boolean expression itself is the condition, so rows where it is false or NULL are not
  // counted.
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
  // With 10 records of which 4 are true, Max becomes 4 and Min 6. The 6 are simply the remaining
  // records, so NULLs are counted with the false ones.
  row->SetValueMax(trueRows);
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

// A non-empty `where` must end in a space, because ORDER BY follows it directly.
std::string CQZDataColumnSQLBase::RowsInOrderSQL(const std::string& from, const std::string& where,
                                                 const std::string& order) const {
  // A matrix without a key column has no row order to ask for; an empty
  // ORDER BY would only break the statement.
  return "SELECT " + GetSQLExpression() + " FROM " + from + " " + where + (order.empty() ? "" : "ORDER BY " + order);
}

// Key order gives record k the same matrix row in repeated reads, which is what lets
// ReadValueLists use a record's position as the index in rowValues.
std::string CQZDataColumnSQLBase::RowsInKeyOrderSQL() const {
  const CQZDataTable& matrix = *GetMatrix();
  return RowsInOrderSQL(matrix.GetFromList(), matrix.GetWhereText(), matrix.GetPrimaryKeyList());
}

// Keeps one value per record, duplicates included and in row order. The list is emptied first, so
// a failed precondition leaves it empty rather than stale.
bool CQZDataColumnSQLBase::ReadAllValues(Owning<CExtObArray<CQZValue>>& values, bool limited, int32_t maximum,
                                         bool& tooMany, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  CDBDataMiningDatabase* database = ReadableDatabase();
  CDBValueSubType* subType = FindMetabaseValueSubType(GetValueSubTypeID());
  if (database == nullptr || subType == nullptr)
    return false;
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  values.Reserve(limited ? cut : GetMatrix()->GetDataTableRecord()->GetRecordCount());
  const auto handle = [&](const DBVariant& field) {
    std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
    SetValueFromVariant(*value, field);
    values.Append(std::move(value));
    const ListLimit limit = CheckListLimit(limited, values.GetSize(), cut, kColumnListValuesMax);
    if (limit == ListLimit::Go)
      return RowStep::Go;
    // StopTooMany keeps the values read so far and succeeds; the remaining outcome is reported and
    // fails the read.
    tooMany = true;
    if (limit == ListLimit::StopTooMany)
      return RowStep::Stop;
    ReportTooManyValues(GetName());
    return RowStep::Fail;
  };
  return WalkSQLRows(*database, RowsInKeyOrderSQL(), GetValueSubTypeSQLCType(GetReadValueSubType()),
                     Quoted("Retrieving '%s' data", GetName()), GetMatrix()->GetDataTableRecord()->GetRecordCount(),
                     interrupted, handle);
}

// One pass over the rows fills up to three results: distinct values with their counts, a number
// per row, and a histogram. Row values of a text column are indexes into the distinct list, so
// they need `distinctWanted`; without it the first row is not found in the list and the read
// fails.
bool CQZDataColumnSQLBase::ReadValueLists(bool distinctWanted, CSortQZValueArray& values, std::vector<uint32_t>& counts,
                                          bool limited, int32_t maximum, bool& tooMany, bool rowValuesWanted,
                                          std::vector<double>& rowValues, bool histogramWanted,
                                          std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  counts.clear();
  rowValues.clear();
  histogram.clear();
  CDBDataMiningDatabase* database = ReadableDatabase();
  CDBValueSubType* subType = FindMetabaseValueSubType(GetValueSubTypeID());
  if (database == nullptr || subType == nullptr)
    return false;
  const CDBDataColumn& row = *GetColumnRecord();
  const int32_t recordCount = GetMatrix()->GetDataTableRecord()->GetRecordCount();
  // Above kColumnRowValuesRecordsMax records the row values are left out without a message;
  // rowValues then comes back empty, and the caller has to test for that.
  const bool perRow = rowValuesWanted && recordCount <= kColumnRowValuesRecordsMax;
  const bool textMode = perRow && GetValueSubTypeID() == static_cast<int32_t>(ValueSubType::String);
  // The range comes from the statistics stored in the row. Where min and max are nearly equal it
  // cannot be split into buckets, and the histogram stays empty.
  const bool withHistogram = histogramWanted && buckets > 0 && !IsNearlyZero(row.GetValueMax() - row.GetValueMin());
  if (perRow)
    rowValues.assign(static_cast<size_t>(std::max(recordCount, 0)), 0);
  if (withHistogram)
    histogram.assign(static_cast<size_t>(buckets), 0);
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  values.Reserve(std::min(cut, kColumnDistinctValuesMax));
  // Text rows remember the entry that holds their value; its index is known
  // only once the list stops moving.
  std::vector<const CQZValue*> rowEntries;
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  bool textMissing = false;
  size_t rowsRead = 0;
  const auto handle = [&](const DBVariant& field) {
    SetValueFromVariant(*value, field);
    DistinctLimit limit = DistinctLimit::Go;
    if (distinctWanted && !tooMany) {
      int32_t index = 0;
      // counts[i] belongs to entry i of values, so both are inserted at the same index. Reading b,
      // a, b gives b:1, then a:1 b:1, then a:1 b:2.
      if (values.FindInsertPos(value.get(), index)) {
        AddToCount(counts[static_cast<size_t>(index)], 1);
      } else {
        std::unique_ptr<CDBWrap> entry = CloneValue(*value);
        index = values.Add(entry);
        counts.insert(counts.begin() + index, 1);
        limit = CheckDistinctLimit(limited, values.GetSize(), maximum, withHistogram);
        tooMany = limit != DistinctLimit::Go;
      }
    }
    // rowEntries points into the list, so it has to be emptied with it. Stop still makes the walk
    // return true: the caller sees an empty list and tooMany.
    if (limit == DistinctLimit::DropListTooMany) {
      ReportTooManyValues(GetName());
      values.DeleteAll();
      counts.clear();
      rowEntries.clear();
      return RowStep::Stop;
    }
    if (textMode) {
      int32_t index = 0;
      // The step above normally added or found this value; a miss means that the list does not
      // hold the row's text, so no index could be given for it.
      if (!values.FindInsertPos(value.get(), index)) {
        textMissing = true;
        return RowStep::Fail;
      }
      rowEntries.push_back(values.GetValue(index));
    } else if (perRow && rowsRead < rowValues.size()) {
      // The statement may give more rows than the recorded count; the surplus gets no row value.
      rowValues[rowsRead] = value->GetDouble();
    }
    int32_t bucket = 0;
    if (withHistogram && !field.IsNull() &&
        HistogramBucket(value->GetDouble(), row.GetValueMin(), row.GetValueMax(), buckets, bucket))
      AddToBucket(histogram[static_cast<size_t>(bucket)], 1);
    ++rowsRead;
    // The record that reached the limit has been entered in the row values and the histogram
    // before the read stops.
    return limit == DistinctLimit::StopTooMany ? RowStep::Stop : RowStep::Go;
  };
  const bool read = WalkSQLRows(*database, RowsInKeyOrderSQL(), GetValueSubTypeSQLCType(GetReadValueSubType()),
                                Quoted("Creating '%s' value list", GetName()), recordCount, interrupted, handle);
  if (textMissing) {
    ReportColumnReadError(Quoted("Error reading text values in column '%s'", GetName()));
    return false;
  }
  if (textMode)
    NumberTextRows(values, rowEntries, rowValues);
  // The vector was sized by the recorded count; places for rows that were not read would otherwise
  // pass as real values.
  if (perRow && rowsRead < rowValues.size())
    rowValues.resize(rowsRead);
  return read;
}

CDBDataMiningDatabase* CQZDataColumnSQLBase::ReadableDatabase() const {
  CDBDataMiningDatabase* database = ConnectedDatabase();
  if (database == nullptr)
    return nullptr;
  CQZValidator validator;
  validator.SetSilent(true);
  if (!GetMatrix()->CheckUsable(validator))
    return nullptr;
  if (!Ready()) {
    std::string text = Quoted("Database column '%s' is not available in the table '%s'!", GetName());
    text.replace(text.find("%s"), 2, GetMatrix()->GetName());
    ReportColumnReadError(text);
    return nullptr;
  }
  return CheckSQLNames() ? database : nullptr;
}

// The list, count and attribute reads turn a field into a value through this one method, so a
// change here reaches them alike.
void CQZDataColumnSQLBase::SetValueFromVariant(CQZValue& value, const DBVariant& variant) const {
  value.SetFromVariant(variant);
}

bool CQZDataColumnSQLBase::CountGroups(CDBDataMiningDatabase& database, const std::string& groupedSQL,
                                       int32_t& groups) {
  groups = 0;
  // Some engines refuse a subquery in FROM without an alias, hence the name valuegroups.
  const std::string sql = "SELECT COUNT(*) FROM (" + groupedSQL + ") valuegroups";
  std::vector<DBVariant> fields;
  if (!ReadFirstRow(database, sql, GetValueSubTypeSQLCType(static_cast<int32_t>(ValueSubType::Float)), fields))
    return false;
  // The count arrives as a double and is clamped to the range of int32_t, as converting a larger
  // double would be undefined.
  groups = static_cast<int32_t>(std::clamp(StoredAggregateOf(fields[0], "Count(*)"), 0.0,
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
  return true;
}

bool CQZDataColumnSQLBase::ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                           int32_t maximum, bool& tooMany, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  counts.clear();
  CDBDataMiningDatabase* database = ReadableDatabase();
  CDBValueSubType* subType = FindMetabaseValueSubType(GetValueSubTypeID());
  if (database == nullptr || subType == nullptr)
    return false;
  const CQZDataTable& matrix = *GetMatrix();
  const std::string e = GetSQLExpression();
  const std::string grouped = " FROM " + matrix.GetFromList() + " " + matrix.GetWhereText() + "GROUP BY " + e;
  // The groups are counted by the database, not held here: only the entries
  // the list keeps are ever read, so a text column of millions of values
  // costs the limit, not its values.
  int32_t groups = 0;
  // Two statements are run: this one gives the number of groups for the progress and the end of
  // the walk, the second reads them in value order.
  if (!CountGroups(*database, "SELECT " + e + grouped, groups))
    return false;
  if (groups == 0)
    return true;
  const int32_t cut = CutListMaximum(maximum, kColumnDistinctValuesMax);
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  int32_t groupsRead = 0;
  const auto handle = [&](const std::vector<DBVariant>& fields) {
    SetValueFromVariant(*value, fields[0]);
    const auto rows = static_cast<int64_t>(StoredAggregateOf(fields[1], "Count(*)"));
    int32_t index = 0;
    // Groups the database keeps apart can be equal once converted to a value; their rows are then
    // added up in one entry instead of making a duplicate.
    if (values.FindInsertPos(value.get(), index)) {
      AddToCount(counts[static_cast<size_t>(index)], rows);
    } else {
      std::unique_ptr<CDBWrap> entry = CloneValue(*value);
      index = values.Add(entry);
      counts.insert(counts.begin() + index, SaturatedCount(rows));
    }
    const ListLimit limit = CheckListLimit(limited, values.GetSize(), cut, kColumnDistinctValuesMax);
    // With 3 groups the third call answers Stop, so the walk does not go past the groups counted,
    // even if some were added between the two statements.
    if (limit == ListLimit::Go)
      return ++groupsRead < groups ? RowStep::Go : RowStep::Stop;
    tooMany = true;
    if (limit == ListLimit::StopTooMany)
      return RowStep::Stop;
    ReportTooManyValues(GetName());
    return RowStep::Fail;
  };
  const std::vector<int> cTypes = {GetValueSubTypeSQLCType(GetReadValueSubType()),
                                   GetValueSubTypeSQLCType(static_cast<int32_t>(ValueSubType::Float))};
  return WalkSQLRecords(*database, "SELECT " + e + ", COUNT(*)" + grouped + " ORDER BY " + e, cTypes,
                        Quoted("Creating '%s' value list", GetName()), groups, kGroupReadWaitRows, false,
                        interrupted, handle);
}

bool CQZDataColumnSQLBase::ReadIntoAttribute(AttributeReadTarget& attribute, int32_t taskID,
                                             CGenerovaniInfoDlg* progress) {
  bool interrupted = false;
  bool dataChanged = false; // reported as any failure
  std::string error;
  // A single read is a joint read of one attribute. A user break returns false without a report;
  // so does a failure that left `error` empty, such as a missing connection.
  if (ReadIntoAttributes({{&attribute, this}}, taskID, progress, interrupted, dataChanged, error) || interrupted)
    return !interrupted;
  if (!error.empty())
    attribute.ReportError(error, taskID);
  return false;
}

namespace {

// The rows a read handed to an attribute that takes rows by category, kept
// by category for a while and then set category by category: each
// category's card is a block of its own, and cards of the same size lie at
// the same offsets of their pages, so setting rows in row order across many
// cards evicts the cache lines it is about to use again. A card holds the
// same rows whatever the order they were set in.
class RowsByCategory {
public:
  static constexpr int32_t kRowsKept = 16'384;

  // The slot of the category (null: none), made on first sight.
  int32_t SlotOf(CQZCategory* category) {
    if (category == nullptr)
      return kNoCategory;
    // A slot is the category's position in m_categories and in m_rows, which grow together.
    // Categories met in the order X, Y, X get the slots 0, 1, 0.
    const auto [known, added] = m_slots.try_emplace(category, static_cast<int32_t>(m_categories.size()));
    if (added) {
      m_categories.push_back(category);
      m_rows.emplace_back();
    }
    return known->second;
  }

  void Add(AttributeReadTarget& attribute, int32_t slot, int32_t row) {
    if (slot == kNoCategory)
      return;
    std::vector<int32_t>& rows = m_rows[static_cast<size_t>(slot)];
    // An empty list means that the slot has no row in this round yet, so it enters m_touched once.
    if (rows.empty())
      m_touched.push_back(slot);
    rows.push_back(row);
    if (++m_kept == kRowsKept)
      PutKeptRows(attribute);
  }

  void PutKeptRows(AttributeReadTarget& attribute) {
    // Going through the touched slots spares the others, which may be many. Clearing a vector
    // keeps its memory for the next round.
    for (const int32_t slot : m_touched) {
      std::vector<int32_t>& rows = m_rows[static_cast<size_t>(slot)];
      CQZCategory& category = *m_categories[static_cast<size_t>(slot)];
      for (const int32_t row : rows)
        attribute.PutRowIn(category, row);
      rows.clear();
    }
    m_touched.clear();
    m_kept = 0;
  }

  static constexpr int32_t kNoCategory = -1;

private:
  std::unordered_map<CQZCategory*, int32_t> m_slots;
  std::vector<CQZCategory*> m_categories;
  std::vector<std::vector<int32_t>> m_rows;
  // Slots with rows waiting; emptied by PutKeptRows together with m_kept, the number of those
  // rows.
  std::vector<int32_t> m_touched;
  int32_t m_kept = 0;
};

// One attribute of a joint read: its field, its value, its rows and, where
// it takes rows by category, the categories of the fields seen.
struct AttributeInRead {
  AttributeReadTarget* attribute;
  const CQZDataColumnSQLBase* column;
  size_t field;
  std::unique_ptr<CQZValue> value;
  // The statement row that becomes the attribute's row 0; earlier ones are skipped for it.
  int64_t shift;
  int64_t rows;
  bool byCategory;
  FieldCategoryMemo memo;
  RowsByCategory kept;

  void Take(int32_t row, const DBVariant& read) {
    if (!byCategory) {
      column->SetValueFromVariant(*value, read);
      attribute->PutRowInCategory(row, *value);
      return;
    }
    int32_t slot = RowsByCategory::kNoCategory;
    // A field found in the memo skips the conversion and the search for its category. One without
    // a category is remembered too, as kNoCategory, and Add then drops its rows.
    if (!memo.Find(read, slot)) {
      column->SetValueFromVariant(*value, read);
      slot = kept.SlotOf(attribute->CategoryOfValue(*value));
      memo.Remember(read, slot);
    }
    kept.Add(*attribute, slot, row);
  }
  // The rows still kept go to their cards.
  void Finish() {
    // Add writes out full rounds only, so the last partial round waits for this call.
    if (byCategory)
      kept.PutKeptRows(*attribute);
  }
};

} // namespace

// Runs one statement for all the reads and gives each target the rows that fall in its window. The
// first attribute supplies FROM, WHERE and order, so the reads must share one matrix. Failures are
// returned in `error`, not shown; it stays empty when there is no connection, a value type is not
// found or a column fails its name check. After a failure or a break the attributes may hold part
// of the rows.
bool CQZDataColumnSQLBase::ReadIntoAttributes(const std::vector<AttributeRead>& reads, int32_t taskID,
                                              CGenerovaniInfoDlg* progress, bool& interrupted, bool& dataChanged,
                                              std::string& error) {
  interrupted = false;
  dataChanged = false;
  error.clear();
  if (reads.empty())
    return true;
  if (CDBMetabase* metabase = GetGlobalMetabase(); metabase != nullptr && taskID != -1)
    (void)metabase->GetParams().RefreshTaskGenLock(taskID); // a keep-alive: the run stops where it finds the lock lost
  CDBDataMiningDatabase* database = ConnectedDatabase();
  if (database == nullptr)
    return false;
  // Each column once, in the order the attributes first name it.
  std::vector<const CQZDataColumnSQLBase*> columns;
  std::vector<int> cTypes;
  std::vector<AttributeInRead> targets;
  for (const AttributeRead& read : reads) {
    CDBValueSubType* subType = FindMetabaseValueSubType(read.attribute->GetValueSubTypeID());
    if (subType == nullptr || !read.column->CheckSQLNames())
      return false;
    // Reads over columns A, B, A select A and B once and give the fields 0, 1, 0. `field` is taken
    // before the push, when a new column's position equals the current size.
    const auto known = std::find(columns.begin(), columns.end(), read.column);
    const auto field = static_cast<size_t>(known - columns.begin());
    if (known == columns.end()) {
      columns.push_back(read.column);
      cTypes.push_back(GetValueSubTypeSQLCType(read.column->GetReadValueSubType()));
    }
    targets.push_back({read.attribute, read.column, field, NewValue(subType, nullptr), read.attribute->GetItemShift(),
                       read.attribute->GetRecordCount(), read.attribute->TakesRowsByCategory(), {}, {}});
  }
  const AttributeReadTarget& first = *reads.front().attribute;
  std::string expressions;
  for (const CQZDataColumnSQLBase* column : columns)
    expressions += (expressions.empty() ? "" : ", ") + column->GetSQLExpression();
  const std::string order = first.GetMatrixOrderText();
  const std::string sql = "SELECT " + expressions + " FROM " + first.GetMatrixFromText() + " " +
                          first.GetMatrixWhereText() + (order.empty() ? "" : "ORDER BY " + order);
  DataRowReader reader(*database);
  OdbcError failure;
  if (!reader.Open(sql, cTypes, failure)) {
    error = failure.message;
    return false;
  }
  std::vector<DBVariant> fields(columns.size());
  bool read = true;
  int64_t k = 0;
  for (; read && !reader.IsEOF(); ++k) {
    size_t j = 0;
    for (; read && j < fields.size(); ++j)
      read = reader.ReadField(static_cast<int>(j), fields[j], failure);
    // j was advanced past the failing field before the loop ended, hence j - 1 for its column.
    if (!read) {
      // The table row in the statement's order: the row of the matrix.
      error = IsRefusedValue(failure) ? RefusedValueText(columns[j - 1]->GetName(), k + 1, failure) : failure.message;
      return false;
    }
    for (AttributeInRead& target : targets) {
      // With a shift of 100 and 50 rows, statement rows 100 to 149 become rows 0 to 49; others are
      // skipped for this target but may serve another.
      const int64_t row = k - target.shift;
      if (row < 0 || row >= target.rows)
        continue;
      target.Take(static_cast<int32_t>(row), fields[target.field]);
    }
    // Moving comes before the break check, so an error in the move is not hidden by a break.
    read = reader.MoveNext(failure);
    // After the first row, then once per kReadBreakRows rows.
    if (read && progress != nullptr && k % kReadBreakRows == 0 && StepAndCheckInterrupt(*progress, k + 1)) {
      interrupted = true;
      return false;
    }
  }
  // Field errors have returned inside the loop, so a failure here is a failed move; the reader
  // then tells whether it found the data changed.
  if (!read) {
    error = failure.message;
    dataChanged = reader.FoundTheDataChanged();
    return false;
  }
  // Not reached after a failure or a break, when the rows still waiting are discarded with the
  // targets.
  for (AttributeInRead& target : targets)
    target.Finish();
  if (progress != nullptr)
    progress->SetStepPos(ProgressPosition(k));
  return true;
}

} // namespace zelkor
