/*
 * Turns a matrix's parent, joins, restriction and key columns into SQL, counts rows and checks
 * keys with it, and keeps the matrix list in step with the analysed database. LoadFromDB makes the
 * matrices and sets their parents, LinkAfterLoad fills columns and key list, and LoadJoins adds
 * the joins; Init relies on all of these. The statements built here are opened only after
 * CheckStatementNames has passed. Init sets the initialised flag and the row count,
 * UpdateDataTableArray clears the exists mark, and CheckState reads all three.
 */
#include "model/description/CQZDataTable.h"

#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/CInfoDlg.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CDBParams.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBRecordset.h"
#include "db/DBTableUnit.h"
#include "db/SqlNames.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZRelationship.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBDataTable.h"
#include "schema/description/CDBRelationshipLink.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

constexpr int32_t kStaticSubType = 1;
constexpr int32_t kViewSubType = 2;
// A column sub-type, unlike the two matrix sub-types above; it shares the value 1 with
// kStaticSubType but is compared with column rows only.
constexpr int32_t kDatabaseFieldSubType = 1;
constexpr int32_t kInitialisedActivity = 10101;
constexpr int32_t kKeyPositionsActivity = 10102;
constexpr const char* kNoPrimaryKey = "There is no primary key defined in the matrix '%s'!";
constexpr const char* kDuplicateKey = "Duplicit values found in the primary key of the matrix '%s'!";
// Above this many rows a key check outside a run tells the operator why the
// program is busy.
constexpr int32_t kKeyCheckNoticeRows = 10000;

// Replaces the first "%s" only and does not scan the inserted value again, so a name that itself
// contains "%s" comes through unchanged. A format without a placeholder is returned as it is.
std::string Format1(std::string_view format, std::string_view value) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

// Logged, and shown unless Quiet.
void ReportError(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// Null when no process context is set up, so callers test the result before using it.
CDBDataMiningDatabase* DataMiningDatabase() {
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->DataMiningDatabase();
}

bool IsConnected(const CDBDataMiningDatabase* database) { return database != nullptr && database->IsConnected(); }

// A count as the 32-bit RecordCount keeps it: PostgreSQL counts in 64 bits
// (delivered as text), so a larger count saturates instead of wrapping.
int32_t SaturatedCount(const DBVariant& value) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t count = 0;
  switch (value.kind) {
    case DBVariantKind::Long: return value.longValue;
    case DBVariantKind::Short: return value.shortValue;
    // The bound is tested before the cast, because converting a double too large for int32_t is
    // undefined in C++.
    case DBVariantKind::Double:
      return value.doubleValue >= static_cast<double>(kMax) ? static_cast<int32_t>(kMax)
                                                            : static_cast<int32_t>(value.doubleValue);
    default: {
      // Text that does not start with a number leaves count at 0. "5000000000" becomes 2147483647
      // and "-3" becomes 0.
      const std::string& text = value.text;
      (void)std::from_chars(text.data(), text.data() + text.size(), count);
      return static_cast<int32_t>(count > kMax ? kMax : (count < 0 ? 0 : count));
    }
  }
}

// The column a statement reads for `column`: the end of its parent chain.
const CQZDataColumn* SourceOf(const CQZDataColumn& column) {
  // A column without a parent is its own source. The walk ends only at a null parent, so a parent
  // chain must never form a loop.
  const CQZDataColumn* source = &column;
  while (source->ParentColumn() != nullptr)
    source = source->ParentColumn();
  return source;
}

// A database field puts its matrix's and its own name into statements;
// other kinds give the user's own formulas, which pass as written.
bool CheckColumnName(const CQZDataTable& reader, const CQZDataColumn& column) {
  // The names checked are those of the source column and its matrix, not of the column passed in,
  // since a derived column reads its source. The reader only supplies the name for the log line.
  const CQZDataColumn* source = SourceOf(column);
  const CDBDataColumn* row = source->GetColumnRecord();
  if (row == nullptr || row->GetSubTypeID() != kDatabaseFieldSubType)
    return true;
  if (IsValidSQLName(source->GetName()) && IsValidSQLName(source->GetMatrix()->GetName()))
    return true;
  LogError("Data matrix '" + reader.GetName() + "' cannot be read: the column '" + source->GetName() +
           "' of the matrix '" + source->GetMatrix()->GetName() + "' has no valid SQL name!");
  return false;
}

// The statement's other texts are the matrix's own; this adds the activity
// row of a matrix event when the option is on.
void InsertMatrixActivity(CQZDataTable& matrix, int32_t code) {
  // The result is dropped on purpose: a failed activity row does not fail the operation it
  // describes.
  if (LoadOptions::Current().ActivityLog)
    (void)AddNewRow(matrix.NewActivityLog(matrix.GetLogGroup(), code, matrix.GetName(), matrix.GetLogLevel()));
}

// A borrowing copy in row-ID order, for walks that may add matrices.
void CopyByID(const CSortDBWrapArray& from, CSortQZDataTableArray& to) {
  for (CDBWrap* element : from)
    (void)to.InsertElement(element);
}

// A row without a sub-type gives -1, which equals neither matrix sub-type, so LoadFromDB makes no
// object for it.
int32_t SubTypeIDOf(const CDBDataTable* row) { return row->GetSubType() == nullptr ? -1 : row->GetSubType()->GetID(); }

} // namespace

CQZDataTable::CQZDataTable(CDBDataTable* record) : RootWrap(record) {}

CQZDataTable::CQZDataTable(std::unique_ptr<CDBDataTable> record) : RootWrap(std::move(record)) {}

CSortDBWrapArray* CQZDataTable::RegistryArray() { return RootArray(&CQZMetabase::DataTables); }

// The cast holds because both constructors accept nothing but a CDBDataTable.
CDBDataTable* CQZDataTable::GetDataTableRecord() const { return static_cast<CDBDataTable*>(GetRecord()); }

bool CQZDataTable::Remove() {
  // The result is kept instead of returned at once: even after a partial failure some columns are
  // already freed, and the key list must drop its pointers to them first.
  const bool childrenGone = DeleteArrayObjectsFromDB(m_columns);
  // The key list borrows columns: only those still listed stay in it.
  BuildKeyColumns();
  if (!childrenGone || !DeleteArrayObjectsFromDB(m_joins))
    return false;
  return RootWrap::Remove();
}

// The base class's names are tried first; only a name it does not know is looked up among the
// matrix's own two lists.
bool CQZDataTable::GetTagArray(TagArray*& array, std::string_view name) {
  if (RootWrap::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZDataTable.Array");
  (void)map.Add("Attribute", &m_columns);
  (void)map.Add("MatrixJoin", &m_joins);
  return map.Lookup(name, array);
}

// The key list is built last because it picks from the loaded columns by their stored positions.
// Joins are not loaded here, since they need the relationships; LoadJoins adds them in a separate
// step.
bool CQZDataTable::LinkAfterLoad() {
  Register();
  if (!m_columns.LoadColumns(*this))
    return false;
  BuildKeyColumns();
  return true;
}

// Collects the columns with a position of 0 or more, in position order. Gaps are skipped, and of
// several columns with the same position only the first in list order is taken: positions 0, 2, 2
// and -1 give two key columns. Without any such column, last stays -1 and the key list ends up
// empty.
void CQZDataTable::BuildKeyColumns() {
  m_keyColumns.RemoveAll();
  int32_t last = -1;
  for (CDBWrap* element : m_columns)
    last = std::max(last, static_cast<CQZDataColumn*>(element)->GetPrimaryKeyPosition());
  for (int32_t position = 0; position <= last; ++position)
    for (CDBWrap* element : m_columns) {
      auto* column = static_cast<CQZDataColumn*>(element);
      if (column->GetPrimaryKeyPosition() == position) {
        m_keyColumns.Append(column);
        break;
      }
    }
}

bool CQZDataTable::Init(bool force, bool showProgress) {
  CDBDataTable* row = GetDataTableRecord();
  // Clearing the flag first makes the early return below let a forced call through. It also means
  // that a failure before the flag is set again leaves the matrix uninitialised in memory.
  if (force)
    row->SetInitialised(false);
  if (row->IsInitialised())
    return true;
  if (!m_exists)
    return false;
  // The dialog exists only when progress is wanted, and the step lambda does nothing without it.
  // The count of 3 matches the three step() calls below.
  std::optional<CGenerovaniInfoDlgObal> progress;
  if (showProgress)
    progress.emplace(ProcessContext::Current()->Progress(), "DataTable: " + GetName(), 3);
  CTraceScope scope("CQZDataTable::Init " + GetName(), IsMainThread());
  if (IsView() && m_parent == nullptr) {
    ReportError(Format1("No parent matrix defined for the view %s!", GetName()));
    return false;
  }
  Borrowing<CSortQZDataTableNameArray> sources;
  GetSourceMatrices(sources);
  // Joining N matrices takes at least N - 1 joins. Three sources with one join give 1 + 1 < 3 and
  // are refused, as some rows would be paired without any condition. A table without parent and
  // joins has no sources, so 0 + 1 < 0 is false and it passes.
  if (m_joins.GetSize() + 1 < sources.GetSize()) {
    ReportError(Format1("There is too few relationships to join all the mentioned tables togegher! (%s)", GetName()));
    return false;
  }
  const auto step = [&progress] {
    if (progress)
      progress->StepIt();
  };
  // The count comes first: it proves that the matrix can be read before its columns are
  // synchronised, and it reports its own query errors.
  if (!CalcRecordCount())
    return false;
  step();
  CDBDataMiningDatabase* database = DataMiningDatabase();
  if (database == nullptr || !m_columns.UpdateAttributArray(*database, *this))
    return false;
  // Set before Save so that the stored row carries the flag. Only then are the statistics loaded.
  row->SetInitialised(true);
  if (!Save())
    return false;
  step();
  if (!m_columns.LoadStatInfo(*database, *this, showProgress))
    return false;
  step();
  InsertMatrixActivity(*this, kInitialisedActivity);
  return true;
}

// The state is checked on each call because it can change during a run. The key check costs a
// database query, so a pass is remembered in m_keyVerified; a failure is not, and the next call
// asks again.
bool CQZDataTable::CheckUsable(CQZValidator& validator) {
  const bool report = validator.GetReport() && !LoadOptions::Current().Quiet;
  if (!CheckState(validator, report))
    return false;
  if (m_keyVerified)
    return true;
  if (!CheckPrimaryKey(validator, report))
    return false;
  m_keyVerified = true;
  return true;
}

bool CQZDataTable::PrepareExport() {
  CGenerovaniInfoDlgObal progress(ProcessContext::Current()->Progress(), "Initialising attributes",
                                  m_columns.GetSize());
  for (CDBWrap* element : m_columns) {
    // The interrupt is polled before each column, so a stop takes effect between columns. Columns
    // already prepared are not released here.
    if (ProcessContext::Current()->Progress().CheckGenerationInterrupt())
      return false;
    if (!static_cast<CQZDataColumn*>(element)->PrepareExport())
      return false;
    progress.StepIt();
  }
  return true;
}

bool CQZDataTable::ReleaseExport() {
  for (CDBWrap* element : m_columns)
    if (!static_cast<CQZDataColumn*>(element)->ReleaseExport())
      return false;
  return true;
}

// The list is sorted by name, so parent P with joins A-P and P-B gives A, B, P whatever the order
// of the joins. A matrix with neither parent nor joins leaves the list empty, and callers then use
// its own name.
void CQZDataTable::GetSourceMatrices(Borrowing<CSortQZDataTableNameArray>& list) const {
  for (CDBWrap* element : m_joins) {
    const CQZRelationship* relationship = static_cast<CQZDataJoin*>(element)->GetRelationship();
    // A join without a relationship adds no source here; CheckStatementNames refuses the matrix
    // before anything is read.
    if (relationship == nullptr)
      continue;
    for (CQZDataTable* matrix : {relationship->GetParentMatrix(), relationship->GetSonMatrix()})
      if (matrix != nullptr)
        (void)list.InsertElement(matrix);
  }
  if (m_parent != nullptr)
    (void)list.InsertElement(m_parent);
}

namespace {

// What the operator sees while a key is checked: a step of the open
// progress dialog, else, for a large matrix, an information window; nothing
// under NoProgress.
class KeyCheckNotice {
public:
  // The notice lasts as long as this object, so the caller keeps it as a local variable around the
  // query. An open progress dialog is used whatever the row count; otherwise 10000 rows still give
  // no window and 10001 do.
  KeyCheckNotice(const std::string& text, int32_t rows) {
    if (LoadOptions::Current().NoProgress)
      return;
    GenerationProgress& progress = ProcessContext::Current()->Progress();
    if (progress.GetSharedDlg() != nullptr) {
      m_step.emplace(progress, text, 1);
      return;
    }
    if (rows <= kKeyCheckNoticeRows)
      return;
    m_info = std::make_unique<CInfoDlg>(kInfoDlgTemplate, 0, progress.GetDialogHooks());
    // If the window cannot be created, the check goes on without a notice.
    if (m_info->CreateModeless(nullptr))
      m_info->SetMessageText(text);
  }

private:
  std::optional<CGenerovaniInfoDlgObal> m_step;
  std::unique_ptr<CInfoDlg> m_info;
};

} // namespace

std::string CQZDataTable::GetFromList() const {
  // Decided by the links and not by IsView: whatever has neither parent nor joins reads from its
  // own name.
  if (m_parent == nullptr && m_joins.IsEmpty())
    return GetName();
  Borrowing<CSortQZDataTableNameArray> sources;
  GetSourceMatrices(sources);
  std::string text;
  for (CDBWrap* matrix : sources) {
    if (!text.empty())
      text += ", ";
    text += matrix->GetName();
  }
  return text;
}

std::string CQZDataTable::GetWhereCondition() const {
  const std::string& restriction = GetDataTableRecord()->GetWhereRestriction();
  // The brackets keep an OR in the user's restriction from loosening the joins: "a OR b" with join
  // text J gives "((a OR b) AND J)".
  std::string text = restriction.empty() ? std::string() : "(" + restriction + ")";
  for (CDBWrap* element : m_joins) {
    const CQZRelationship* relationship = static_cast<CQZDataJoin*>(element)->GetRelationship();
    if (!text.empty())
      text += " AND ";
    // The "()" only marks the gap; CheckStatementNames rejects such a matrix before the text is
    // run.
    text += relationship == nullptr ? std::string("()") : relationship->GetJoinText();
  }
  return "(" + text + ")";
}

std::string CQZDataTable::GetWhereText() const {
  // Without this test GetWhereCondition would return "()" for a matrix that has neither
  // restriction nor joins, which is no condition at all.
  if (!HasRestrictionOrJoins())
    return {};
  return "WHERE " + GetWhereCondition() + " ";
}

// An empty key list gives empty text, which cannot follow GROUP BY, so callers make sure of a key
// first, as CheckPrimaryKey does.
std::string CQZDataTable::GetPrimaryKeyList() const {
  std::string text;
  for (const CQZDataColumn* column : m_keyColumns) {
    if (!text.empty())
      text += ", ";
    text += column->GetSQLExpression();
  }
  return text;
}

bool CQZDataTable::HasRestrictionOrJoins() const {
  return !GetDataTableRecord()->GetWhereRestriction().empty() || !m_joins.IsEmpty();
}

// Has to pass before a statement is opened, because the names go into the SQL text unquoted. It
// stops at the first offender.
bool CQZDataTable::CheckStatementNames(bool withKey) const {
  Borrowing<CSortQZDataTableNameArray> sources;
  GetSourceMatrices(sources);
  std::vector<const CDBWrap*> read(sources.begin(), sources.end());
  // With no sources the matrix reads itself, as in GetFromList, so its own name is the one to
  // check.
  if (read.empty())
    read.push_back(this);
  for (const CDBWrap* matrix : read)
    if (!IsValidSQLName(matrix->GetName())) {
      LogError("Data matrix '" + GetName() + "' cannot be read: the matrix name '" + matrix->GetName() +
               "' is no valid SQL name!");
      return false;
    }
  for (CDBWrap* element : m_joins) {
    CQZRelationship* relationship = static_cast<CQZDataJoin*>(element)->GetRelationship();
    if (relationship == nullptr) {
      // Without its condition the join would read every pairing of rows.
      LogError("Data matrix '" + GetName() + "' cannot be read: its join " + std::to_string(element->GetRecord()->GetID()) +
               " has no relationship!");
      return false;
    }
    for (CDBWrap* linkElement : relationship->Links()) {
      const auto* link = static_cast<CQZRelationshipLink*>(linkElement);
      const CDBRelationshipLink* row = link->GetLinkRecord();
      // Each side of a link is checked only when it has no expression of its own and does have a
      // column; an expression is the user's SQL and is left alone.
      if (row->GetParentExpression().empty() && link->GetParentColumn() != nullptr &&
          !CheckColumnName(*this, *link->GetParentColumn()))
        return false;
      if (row->GetSonExpression().empty() && link->GetSonColumn() != nullptr &&
          !CheckColumnName(*this, *link->GetSonColumn()))
        return false;
    }
  }
  // The row count names no key columns, so only the key check asks for this part.
  if (withKey)
    for (const CQZDataColumn* column : m_keyColumns)
      if (!CheckColumnName(*this, *column))
        return false;
  return true;
}

bool CQZDataTable::CalcRecordCount() {
  CTraceScope scope("CQZDataTable::CalcRecordCount " + GetName(), IsMainThread());
  CDBDataMiningDatabase* database = DataMiningDatabase();
  DBRecordset* recordset = database == nullptr ? nullptr : database->GetRecordset(true);
  // A missing database or recordset returns false without a message; a bad name has already been
  // logged by CheckStatementNames.
  if (recordset == nullptr || !CheckStatementNames(false))
    return false;
  OdbcError error;
  if (!recordset->Open("SELECT COUNT(*) FROM " + GetFromList() + " " + GetWhereText(), error)) {
    ReportError(error.message);
    return false;
  }
  DBVariant count;
  const bool read = !recordset->IsEOF() && recordset->GetFieldValue(0, count, error);
  // Closed before the result is judged, so the recordset is released on the failure path too.
  recordset->Close();
  if (!read) {
    ReportError(Format1("Error loading data from table '%s'!", GetName()));
    return false;
  }
  GetDataTableRecord()->SetRecordCount(SaturatedCount(count));
  return Save();
}

// The messages exclude each other in this order, so a matrix that is both uninitialised and
// missing is reported as not initialised. The validator gets the error whatever report says; the
// message box also needs a program that is not Quiet and a validator that is not silent.
bool CQZDataTable::CheckState(CQZValidator& validator, bool report) {
  const CDBDataTable* row = GetDataTableRecord();
  if (row->IsInitialised() && m_exists && row->GetRecordCount() != 0)
    return true;
  std::string text;
  if (!row->IsInitialised())
    text = Format1("Data table '%s' is not initialised!", GetName());
  else if (!m_exists)
    text = Format1("Database table '%s' not found in database!", GetName());
  else
    text = Format1("Data table '%s' has no rows!", GetName());
  validator.AddError(text);
  if (report) {
    LogError(text);
    if (!LoadOptions::Current().Quiet && !validator.IsSilent())
      ShowErrorMessage(text);
  }
  return false;
}

// Looks at the state only; the primary key is not checked, and the collected messages go away with
// the local validator.
bool CQZDataTable::IsUsable(bool report) {
  CQZValidator validator;
  return CheckState(validator, report);
}

bool CQZDataTable::HasPrimaryKey(CQZValidator& validator, bool report) {
  if (!m_keyColumns.IsEmpty())
    return true;
  const std::string text = Format1(kNoPrimaryKey, GetName());
  validator.AddError(text);
  // Logged even when report is false, unlike the messages of CheckState.
  LogError(text);
  if (report && !LoadOptions::Current().Quiet && !validator.IsSilent())
    ShowErrorMessage(text);
  return false;
}

bool CQZDataTable::CheckPrimaryKeyUnique(CQZValidator& validator, bool report) {
  CDBDataMiningDatabase* database = DataMiningDatabase();
  // Without a connection nothing can be counted, so the key passes as unverified rather than
  // failing.
  if (!IsConnected(database)) {
    if (validator.IsSilent())
      validator.AddWarning(Format1("No access to database '%s', the primary key cannot be verified",
                                   database == nullptr ? std::string() : database->GetDisplayName()));
    return true;
  }
  // Returns false so that a failing path can log, record and leave in a single return statement.
  const auto fail = [&](const std::string& text) {
    LogError(text);
    validator.AddError(text);
    if (report)
      ShowErrorMessage(text);
    return false;
  };
  // Created before the query and kept until the method returns, so the operator sees it while the
  // database works. The size used is the stored RecordCount, not a fresh count.
  KeyCheckNotice notice(Format1("Verifying the primary key of '%s'", GetName()), GetDataTableRecord()->GetRecordCount());
  DBRecordset* recordset = database->GetRecordset(true);
  if (recordset == nullptr)
    return false;
  if (!CheckStatementNames(true)) {
    validator.AddError(Format1("Data matrix '%s' cannot be read!", GetName()));
    return false;
  }
  OdbcError error;
  // Each result row stands for one key value that occurs more than once: keys 1, 2, 2 give a
  // single row with Pocet 2. SQL grouping puts NULL keys together, so two rows with a NULL key
  // count as duplicates. GROUP BY needs no leading blank, because GetWhereText is either empty or
  // ends with one.
  const std::string sql = "SELECT COUNT(*) AS Pocet FROM " + GetFromList() + " " + GetWhereText() + "GROUP BY " +
                          GetPrimaryKeyList() + " HAVING COUNT(*) > 1";
  if (!recordset->Open(sql, error))
    return fail("CQZDataTable::CheckPrimaryKeyUnique - (" + GetName() + ", " + error.message + ")");
  // No row at all means no repeated key value, so reading the counts themselves is unnecessary.
  const bool unique = recordset->IsEOF();
  recordset->Close();
  return unique || fail(Format1(kDuplicateKey, GetName()));
}

bool CQZDataTable::CheckPrimaryKey(CQZValidator& validator, bool report) {
  CTraceScope scope("CQZDataTable::CheckPrimaryKey " + GetName(), IsMainThread());
  // The order matters: without key columns the GROUP BY of the second check would have nothing to
  // group by.
  return HasPrimaryKey(validator, report) && CheckPrimaryKeyUnique(validator, report);
}

void CQZDataTable::SetLocalDataCache(bool flag) {
  CDBDataTable* row = GetDataTableRecord();
  // An unchanged flag leaves here, so no change is recorded for it.
  if (row->UsesLocalDataCache() == flag)
    return;
  row->SetLocalDataCache(flag);
  AddChangeLong("LocalDataCache", flag ? 1 : 0);
}

// The columns' own PrimaryKeyPosition stays as it was, so until SavePrimaryKeyPositions runs, a
// call of BuildKeyColumns would bring the old key back. The columns should belong to this matrix,
// because saving walks only its own column list.
void CQZDataTable::SetKeyColumns(const std::vector<CQZDataColumn*>& columns) {
  m_keyColumns.RemoveAll();
  for (CQZDataColumn* column : columns)
    m_keyColumns.Append(column);
}

bool CQZDataTable::SavePrimaryKeyPositions() {
  for (CDBWrap* element : m_columns) {
    auto* column = static_cast<CQZDataColumn*>(element);
    // The index in the key list is the position: for the key (b, a), b gets 0 and a gets 1,
    // whatever their order in m_columns.
    const int32_t position = m_keyColumns.Find(column);
    if (column->GetPrimaryKeyPosition() == position)
      continue;
    column->SetPrimaryKeyPosition(position);
    // Stops at the first failed save: columns before it are already stored with their new
    // positions, and no activity row is written.
    if (!column->Save())
      return false;
  }
  InsertMatrixActivity(*this, kKeyPositionsActivity);
  return true;
}

bool CQZDataTable::DeleteLocalCacheOfAllColumns() {
  bool all = true;
  // The call stands left of && so that it runs for every column, even after one has failed.
  for (CDBWrap* element : m_columns)
    all = static_cast<CQZDataColumn*>(element)->DeleteAttributesLocalCache() && all;
  return all;
}

// The static sub-type in the new row is what makes LoadFromDB wrap it as a static matrix at a
// later load.
CQZDataTableStatic::CQZDataTableStatic(const std::string& name)
    : CQZDataTable(
          std::make_unique<CDBDataTable>(CDBDataTable::NewID(), name, FindDBDataTableSubType(kStaticSubType))) {}

bool CQZDataTableStatic::CheckUsable(CQZValidator& validator) {
  // The base check stands left of ||, so it runs and fills the validator even when silence turns
  // the answer into true.
  return CQZDataTable::CheckUsable(validator) || validator.IsSilent();
}

bool CQZDataTableView::CheckUsable(CQZValidator& validator) {
  // Same rule as for static matrices: a silent validator collects the errors, but the view still
  // counts as usable.
  return CQZDataTable::CheckUsable(validator) || validator.IsSilent();
}

bool CSortQZDataTableNameArray::LoadFromDB() {
  // One pass over the rows per sub-type, each picking only its own, so all static matrices exist
  // before the first view is made.
  for (const int32_t subType : {kStaticSubType, kViewSubType}) {
    const bool loaded = LoadWrappers<CDBDataTable>([subType](CDBDataTable* row) -> std::unique_ptr<CQZDataTable> {
      if (SubTypeIDOf(row) != subType)
        return nullptr;
      if (subType == kStaticSubType)
        return std::make_unique<CQZDataTableStatic>(row);
      return std::make_unique<CQZDataTableView>(row);
    });
    if (!loaded)
      return false;
  }
  // Parents are set only after both passes, when every wrapper that a parent row could lead to is
  // in the list. A parent row without a wrapper leaves the parent null, and Init then refuses the
  // view.
  CSortQZDataTableArray byID;
  CopyByID(*this, byID);
  for (CDBWrap* element : byID) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    const CDBDataTable* parentRow = matrix->GetDataTableRecord()->GetParentMatrix();
    matrix->SetParentMatrix(parentRow == nullptr ? nullptr : static_cast<CQZDataTable*>(FindByRecord(parentRow)));
  }
  return true;
}

// The relationships must be loaded before this step, because each join looks its own up by record.
// Without a root the joins are still made, but with a null relationship. The first join that
// cannot be linked ends the loading; those linked before it stay.
bool CSortQZDataTableNameArray::LoadJoins() {
  CQZMetabase* root = CQZMetabase::Current();
  // A copy in this list's order.
  const std::vector<CDBWrap*> matrices(begin(), end());
  for (CDBWrap* element : matrices) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    for (CDBDataJoin* row : matrix->GetDataTableRecord()->Joins().Snapshot()) {
      CDBWrap* relationship = root == nullptr ? nullptr : root->Relationships().FindByRecord(row->GetRelationship());
      if (!LinkAndHandOver(std::make_unique<CQZDataJoin>(row, matrix, static_cast<CQZRelationship*>(relationship))))
        return false;
    }
  }
  return true;
}

// The order of the steps carries the result: new tables are added first, then static matrices
// without a table are marked, and only then are views judged, since a view's existence is derived
// from that of its sources.
bool CSortQZDataTableNameArray::UpdateDataTableArray(CDBDataMiningDatabase& database) {
  CTraceScope scope("CSortQZDataTableArray::UpdateDataTableArray", IsMainThread());
  if (!database.IsConnected())
    return false;
  std::vector<std::string> names;
  if (!database.LoadTablesArray(names))
    return false;
  const CDBMetabase* metabase = GetGlobalMetabase();
  // Without a metabase to ask, names of up to 255 bytes are accepted.
  const int32_t lengthMax = metabase == nullptr ? 255 : metabase->GetParams().GetNameLengthMax();
  for (const std::string& name : names) {
    if (FindByName(name) != nullptr || !IsValidSQLName(name))
      continue;
    if (static_cast<int64_t>(name.size()) > lengthMax) {
      // A name that is too long is reported and skipped; the remaining tables are still added.
      ReportError(Format1("Too many characters in the matrix name (%s)!", name));
      continue;
    }
    // A matrix whose Add failed goes with its row; nothing was stored, so
    // no DELETE is sent.
    (void)AddAndHandOver(std::make_unique<CQZDataTableStatic>(name));
  }
  // Copied after the additions, so the new matrices go through the checks below as well.
  CSortQZDataTableArray byID;
  CopyByID(*this, byID);
  for (CDBWrap* element : byID) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    if (!matrix->IsStaticTable())
      continue;
    bool listed = false;
    // Compared without regard to case, so a matrix named "Loans" still finds a table listed as
    // "LOANS".
    for (const std::string& name : names)
      listed = listed || EqualsNoCase(name, matrix->GetName());
    if (!listed)
      matrix->MarkMissing();
  }
  for (CDBWrap* element : byID) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    if (matrix->IsStaticTable() && matrix->Exists() && !matrix->Columns().CheckAttributesInDatabase(database, *matrix))
      return false;
  }
  for (CDBWrap* element : byID) {
    auto* view = static_cast<CQZDataTable*>(element);
    if (!view->IsView())
      continue;
    Borrowing<CSortQZDataTableNameArray> joined;
    const CQZDataTable* parent = view->GetParentMatrix();
    view->GetSourceMatrices(joined);
    // The parent is tested separately because GetSourceMatrices leaves out a null one; a view
    // without a parent is therefore marked missing.
    bool sourcesExist = parent != nullptr && parent->Exists();
    for (CDBWrap* source : joined)
      sourcesExist = sourcesExist && static_cast<CQZDataTable*>(source)->Exists();
    // The columns of a view with a missing source are not checked, so one lost table does not make
    // the whole update fail.
    if (!sourcesExist)
      view->MarkMissing();
    else if (!view->Columns().CheckAttributesSource(*view))
      return false;
  }
  return true;
}

bool CSortQZDataTableNameArray::InitialiseAll(CDBDataMiningDatabase& database) {
  if (!database.IsConnected())
    return false;
  CGenerovaniInfoDlgObal progress(ProcessContext::Current()->Progress(), "Initialising matrixes", GetSize());
  // The walk runs over a copy of the pointers, so a change to the list during Init cannot upset
  // it.
  const std::vector<CDBWrap*> matrices(begin(), end());
  for (CDBWrap* element : matrices) {
    CTraceScope scope("Initialising matrixes", IsMainThread());
    auto* matrix = static_cast<CQZDataTable*>(element);
    CDBDataTable* row = matrix->GetDataTableRecord();
    // Whether one matrix fails does not stop the others.
    if (matrix->Exists() && !row->IsInitialised() && row->UseCounter() != 0)
      (void)matrix->Init(true, !LoadOptions::Current().Quiet);
    progress.StepIt();
  }
  return true;
}

void CSortQZDataTableNameArray::RenewColumnLists(CDBDataMiningDatabase& database) {
  if (!database.IsConnected())
    return;
  const std::vector<CDBWrap*> matrices(begin(), end());
  for (CDBWrap* element : matrices) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    // The cheaper tests come first; the catalog is asked only for existing, initialised tables.
    // Init has to be forced, because it returns at once for a matrix that is already initialised.
    if (matrix->IsStaticTable() && matrix->Exists() && matrix->GetDataTableRecord()->IsInitialised() &&
        matrix->Columns().LacksCatalogColumns(database, *matrix))
      (void)matrix->Init(true, !LoadOptions::Current().Quiet);
  }
}

void CSortQZDataTableNameArray::LinkAllSourceHypotheses() {
  CSortQZDataTableArray byID;
  CopyByID(*this, byID);
  for (CDBWrap* element : byID)
    static_cast<CQZDataTable*>(element)->Columns().LinkSourceHypotheses();
}

// Matches the matrix by its record pointer and searches only that matrix's columns. The row must
// not be null, and the result is null when its matrix is not in this list.
CQZDataColumn* CSortQZDataTableNameArray::FindColumnByRecord(const CDBDataColumn* row) const {
  for (CDBWrap* element : *this) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    if (matrix->GetRecord() == row->GetMatrix())
      return static_cast<CQZDataColumn*>(matrix->Columns().FindByRecord(row));
  }
  return nullptr;
}

} // namespace zelkor
