/*
 * Computes a column whose row value is the answer of a user's SQL query, run with that row's
 * column values bound in. BeginRead turns the "@" names into "?" marks, opens an outer statement
 * that walks the matrix rows and prepares the inner query. GetValue then steps the outer
 * recordset, gathers the parameters and answers from a small cache or by running the inner query.
 * EndRead drops this state again. The calls must come in that order, with rows asked for as 0, 1,
 * 2 and so on, because the recordset moves forward one record at a time.
 */
#include "model/description/CQZDataColumnQuery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DBRecordset.h"
#include "db/FetchedNumbers.h"
#include "model/CQZValidator.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZDataColumnNameArray.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

bool StartsName(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool ContinuesName(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

CDBDataMiningDatabase* ConnectedData() {
  ProcessContext* context = ProcessContext::Current();
  CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  return database != nullptr && database->IsConnected() ? database : nullptr;
}

DBParameterKind ParameterKindOf(int32_t valueSubType) {
  switch (static_cast<ValueSubType>(valueSubType)) {
    case ValueSubType::Integer: return DBParameterKind::Integer;
    case ValueSubType::Float: return DBParameterKind::Float;
    case ValueSubType::Boolean: return DBParameterKind::Boolean;
    case ValueSubType::DateTime: return DBParameterKind::Timestamp;
    default: return DBParameterKind::Text;
  }
}

// The bound values as one text: each value's kind, NULL flag and exact
// value, its length first, so that different tuples never meet.
std::string CacheKey(const std::vector<DBParameter>& parameters) {
  // An entry is the kind's number, N or V, the length, a colon and the value, so a Long 12 ends in
  // "V2:12". Without the length, a text that contains these marks could read as two values.
  std::string key;
  for (const DBParameter& parameter : parameters) {
    const DBVariant& v = parameter.value;
    std::string value;
    char buffer[64];
    switch (v.kind) {
      case DBVariantKind::Null: break;
      case DBVariantKind::Bool: value = v.boolValue ? "1" : "0"; break;
      case DBVariantKind::UChar: value = std::to_string(v.ucharValue); break;
      case DBVariantKind::Short: value = std::to_string(v.shortValue); break;
      case DBVariantKind::Long: value = std::to_string(v.longValue); break;
      case DBVariantKind::Single:
      case DBVariantKind::Double:
        // %a writes the double exactly, in hexadecimal, so two values that differ in the last bit
        // get different keys; a short decimal form would merge them.
        std::snprintf(buffer, sizeof buffer, "%a", v.kind == DBVariantKind::Single ? v.singleValue : v.doubleValue);
        value = buffer;
        break;
      case DBVariantKind::Timestamp:
        std::snprintf(buffer, sizeof buffer, "%d-%u-%u %u:%u:%u", v.timestamp.year, v.timestamp.month, v.timestamp.day,
                      v.timestamp.hour, v.timestamp.minute, v.timestamp.second);
        value = buffer;
        break;
      default: value = v.text; break;
    }
    key += std::to_string(static_cast<int>(parameter.kind)) + (v.IsNull() ? "N" : "V") + std::to_string(value.size()) +
           ":" + value;
  }
  return key;
}

std::string Filled(std::string text, const std::string& name) {
  text.replace(text.find("%s"), 2, name);
  return text;
}

} // namespace

CQZDataColumnQuery::CQZDataColumnQuery(CQZDataTable& matrix, CDBDataColumn* record) : CQZDataColumn(matrix, record) {}

CQZDataColumnQuery::CQZDataColumnQuery(CQZDataTable& matrix, const std::string& name)
    : CQZDataColumn(matrix, name, static_cast<int32_t>(AttributeSubType::SQLQuery),
                    static_cast<int32_t>(ValueSubType::Integer)) {
  const CQZDataTable* table =
      matrix.IsView() && matrix.GetParentMatrix() != nullptr ? matrix.GetParentMatrix() : &matrix;
  GetColumnRecord()->SetFormula("SELECT Count(*) FROM " + table->GetName());
}

CQZDataColumnQuery::~CQZDataColumnQuery() { (void)EndRead(); } // always true

CQZDataColumn* CQZDataColumnQuery::Clone() const {
  return CloneAs([](CQZDataTable& matrix, CDBDataColumn* row) -> std::unique_ptr<CQZDataColumn> {
    return std::make_unique<CQZDataColumnQuery>(matrix, row);
  });
}

std::string CQZDataColumnQuery::GetSQLExpression() const { return GetColumnRecord()->GetFormula(); }

bool CQZDataColumnQuery::SetQuery(const std::string& query, CDBObjectList* valueSubType, bool autoHandleNULL,
                                  bool loadStatistics) {
  CDBDataColumn* row = GetColumnRecord();
  if (EqualsNoCase(row->GetFormula(), query) && row->GetValueSubType() == valueSubType &&
      row->GetAutoHandleNULL() == autoHandleNULL)
    return true;
  row->SetFormula(query);
  row->SetValueSubType(valueSubType);
  row->SetAutoHandleNULL(autoHandleNULL);
  SetReady(false);
  ReleaseValues();
  (void)DeleteAttributesLocalCache(); // a cache that stays is reported where it is deleted
  const bool loaded = !loadStatistics || LoadStatInfo();
  AddChangeText("SQLQuery", query);
  AddChangeLong("Ready", Ready() ? 1 : 0);
  return loaded;
}

// For "a = @Age OR b > @Age" the prepared text is "a = ? OR b > ?", with one parameter column and
// the indexes 0, 0. The two lists are appended to and not cleared here, so BeginRead calls EndRead
// first.
bool CQZDataColumnQuery::ParseQuery() {
  const std::string query = GetColumnRecord()->GetFormula();
  m_preparedQuery.clear();
  for (size_t i = 0; i < query.size(); ++i) {
    if (query[i] != '@') {
      m_preparedQuery += query[i];
      continue;
    }
    if (i + 1 >= query.size() || !StartsName(query[i + 1]))
      continue; // a lone "@" is dropped
    size_t end = i + 1;
    while (end < query.size() && ContinuesName(query[end]))
      ++end;
    const std::string name = query.substr(i + 1, end - i - 1);
    auto* column = static_cast<CQZDataColumn*>(GetMatrix()->Columns().FindByName(name));
    if (column == nullptr) {
      ReportUnlessQuiet(Filled("Unknown database column name '%s' in parameters of query!", name));
      return false;
    }
    auto found = std::find(m_parameterColumns.begin(), m_parameterColumns.end(), column);
    if (found == m_parameterColumns.end())
      found = m_parameterColumns.insert(m_parameterColumns.end(), column);
    m_parameterIndex.push_back(static_cast<int32_t>(found - m_parameterColumns.begin()));
    m_preparedQuery += '?';
    i = end - 1;
  }
  return true;
}

// After a failed step from the parse on, EndRead clears what was set up, so GetValue finds no open
// recordset and returns false instead of reading half-prepared state.
bool CQZDataColumnQuery::BeginRead() {
  CDBDataMiningDatabase* database = ConnectedData();
  CQZValidator validator;
  validator.SetSilent(true);
  if (database == nullptr || !GetMatrix()->CheckUsable(validator))
    return false;
  (void)EndRead(); // always true
  if (!ParseQuery()) {
    (void)EndRead(); // always true
    return false;
  }
  const CQZDataTable& matrix = *GetMatrix();
  std::string select;
  // Field i of the outer statement belongs to parameter column i; ReadParameters relies on this
  // order.
  for (const CQZDataColumn* column : m_parameterColumns)
    select += (select.empty() ? "" : ", ") + column->GetSQLExpression();
  const std::string key = matrix.GetPrimaryKeyList();
  // A query without parameters still needs one record per matrix row to count the rows off; the
  // key, or the constant 1, serves for that.
  if (select.empty())
    select = key.empty() ? "1" : key;
  // A matrix without key columns has no row order to ask for.
  m_outerStatement = "SELECT " + select + " FROM " + matrix.GetFromList() + " " + matrix.GetWhereText() +
                     (key.empty() ? "" : "ORDER BY " + key);
  DBRecordset* recordset = database->GetRecordset(true);
  if (recordset == nullptr) {
    (void)EndRead(); // always true
    return false;
  }
  OdbcError error;
  if (!recordset->Open(m_outerStatement, error)) {
    ReportUnlessQuiet(error.message);
    (void)EndRead(); // always true
    return false;
  }
  // Set after the open has succeeded: until then OuterOpen is false and EndRead leaves the shared
  // recordset alone.
  m_outerRecordset = recordset;
  m_innerStatement = std::make_unique<DBPreparedStatement>(database->Connection());
  if (!m_innerStatement->Prepare(m_preparedQuery, error)) {
    ReportUnlessQuiet(error.message);
    (void)EndRead(); // always true
    return false;
  }
  m_lastRow = -1;
  return true;
}

// May be called with no read open: the pointers are then null and the lists empty, so nothing is
// closed.
bool CQZDataColumnQuery::EndRead() {
  m_cache.clear();
  m_parameterColumns.clear();
  m_parameterIndex.clear();
  m_lastRow = -1;
  m_innerStatement.reset();
  if (OuterOpen())
    m_outerRecordset->Close();
  m_outerRecordset = nullptr;
  return true;
}

bool CQZDataColumnQuery::OuterOpen() const {
  // The shared recordset may have been taken by another statement since.
  return m_outerRecordset != nullptr && m_outerRecordset->IsOpen() && m_outerRecordset->GetSQL() == m_outerStatement;
}

// Row 0 takes the record that the open left current; later rows move on by one. After row 4, row 5
// is accepted, while 4 again or 6 is reported as out of sequence.
bool CQZDataColumnQuery::MoveToRow(int32_t row) {
  const bool first = row == 0 && m_lastRow == -1;
  const bool next = row > 0 && row == m_lastRow + 1 && !m_outerRecordset->IsEOF();
  if (!first && !next) {
    ReportUnlessQuiet("Read value item sequence mismatch for derived column '" + GetName() + "' (" +
                      std::to_string(row) + ")!");
    return false;
  }
  if (next) {
    OdbcError error;
    if (!m_outerRecordset->MoveNext(error)) {
      ReportUnlessQuiet(error.message);
      return false;
    }
  }
  // Past the last row there is nothing to read.
  if (m_outerRecordset->IsEOF())
    return false;
  m_lastRow = row;
  return true;
}

// Fields are read once per parameter column and then copied out in "?" order: with the indexes 0,
// 1, 0 the values x, y are bound as x, y, x. A failed read leaves `parameters` as it was.
bool CQZDataColumnQuery::ReadParameters(std::vector<DBParameter>& parameters, bool& anyNull) {
  anyNull = false;
  std::vector<DBParameter> columns(m_parameterColumns.size());
  for (size_t i = 0; i < m_parameterColumns.size(); ++i) {
    const int32_t readType = m_parameterColumns[i]->GetReadValueSubType();
    const int cType = GetValueSubTypeSQLCType(readType);
    OdbcError error;
    columns[i].kind = ParameterKindOf(readType);
    if (!m_outerRecordset->GetFieldValueAs(static_cast<int>(i), FetchedCType(cType), columns[i].value, error) ||
        !NumberFromFetchedText(cType, columns[i].value, error)) {
      ReportUnlessQuiet(IsRefusedValue(error) ? RefusedValueText(m_parameterColumns[i]->GetName(), m_lastRow + 1, error)
                                           : error.message);
      return false;
    }
    // An empty text is bound as NULL, as it is stored as NULL.
    if (columns[i].kind == DBParameterKind::Text && !columns[i].value.IsNull() && columns[i].value.text.empty())
      columns[i].value = DBVariant::MakeNull();
    anyNull = anyNull || columns[i].value.IsNull();
  }
  parameters.clear();
  for (int32_t index : m_parameterIndex)
    parameters.push_back(columns[static_cast<size_t>(index)]);
  return true;
}

const CQZValue* CQZDataColumnQuery::FindCached(const std::string& key) {
  // The search starts at the newest end. A hit is rotated there: with A, B, C a hit on A leaves B,
  // C, A. The returned pointer holds until AddCached or EndRead drops the entry.
  for (size_t i = m_cache.size(); i-- > 0;) {
    if (m_cache[i].first != key)
      continue;
    if (i + 1 != m_cache.size())
      std::rotate(m_cache.begin() + static_cast<std::ptrdiff_t>(i),
                  m_cache.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_cache.end());
    return m_cache.back().second.get();
  }
  return nullptr;
}

void CQZDataColumnQuery::AddCached(std::string key, const CQZValue& value) {
  // When the cache is full the front entry goes, which the rotation in FindCached has made the one
  // unused for longest. GetValue adds a key only after a miss, so no key is held twice.
  if (m_cache.size() >= kCachedStatementsMax)
    m_cache.erase(m_cache.begin());
  m_cache.emplace_back(std::move(key), CloneValue(value));
}

// The row is moved to and its parameters are read even when the answer comes from the cache, since
// the key is made of them and the sequence must not skip a record.
bool CQZDataColumnQuery::GetValue(CQZValue& value, int32_t row) {
  if (!OuterOpen() || m_innerStatement == nullptr || !MoveToRow(row))
    return false;
  std::vector<DBParameter> parameters;
  bool anyNull = false;
  if (!ReadParameters(parameters, anyNull))
    return false;
  // With AutoHandleNULL one NULL parameter makes the value null without running the query;
  // otherwise NULL is bound and the query decides.
  if (anyNull && GetColumnRecord()->GetAutoHandleNULL()) {
    value.SetNull(true);
    return true;
  }
  // A "?" of the user's own text has no value to take.
  if (std::count(m_preparedQuery.begin(), m_preparedQuery.end(), '?') > static_cast<std::ptrdiff_t>(parameters.size()))
    return false;
  // The query text need not be part of the key, because EndRead empties the cache before another
  // text is prepared.
  std::string key = CacheKey(parameters);
  if (const CQZValue* cached = FindCached(key)) {
    value.Assign(*cached);
    return true;
  }
  DBVariant answer;
  bool hasRow = false;
  OdbcError error;
  const int cType = GetValueSubTypeSQLCType(GetValueSubTypeID());
  if (!m_innerStatement->ExecuteFirstValue(parameters, FetchedCType(cType), answer, hasRow, error) ||
      !NumberFromFetchedText(cType, answer, error)) {
    ReportUnlessQuiet(IsRefusedValue(error) ? RefusedValueText(GetName(), m_lastRow + 1, error) : error.message);
    return false;
  }
  if (hasRow)
    value.SetFromVariant(answer);
  else
    value.SetNull(true);
  // A query that gave no row is kept as null like other answers; a failed one has returned above
  // and is tried again when its values recur.
  AddCached(std::move(key), value);
  return true;
}

} // namespace zelkor
