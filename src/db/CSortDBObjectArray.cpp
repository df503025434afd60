/*
 * Holds the rows of one database table in memory and moves them between the database, SQL scripts
 * and text dumps. Rows are normally sorted by key: FindByID searches by halving, and NewID takes
 * the last row's key as the highest. That is why a key changes through RekeyRow, which moves the
 * row as well. Loading and importing share one sequence: read the rows, link the valid ones to
 * their parents, then let SetDefaultRows check the result. The methods that change the database's
 * tables return false at once while database access is off or no database is found.
 */
#include "db/CSortDBObjectArray.h"

#include <cassert>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBObjectDatabase.h"
#include "db/DBRecordset.h"
#include "db/DBRowBatch.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "db/RowStatements.h"
#include "db/TextDump.h"

namespace zelkor {

namespace {

// A failure while reading records: the driver's text, then the statement.
bool ReportReadFailure(const OdbcError& error, const std::string& sql) {
  // The log gets the text and the statement in either mode; only the message box depends on Quiet.
  // The constant false lets a reader return this call directly.
  const std::string text = DriverText(error);
  LogError(text);
  LogError("\t" + sql);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
  return false;
}

} // namespace

CSortDBObjectArray::CSortDBObjectArray() = default;

// The database lists its attached tables, so a table must leave that list before it is destroyed.
CSortDBObjectArray::~CSortDBObjectArray() {
  if (m_database != nullptr)
    m_database->DetachTable(*this);
}

void CSortDBObjectArray::SetTableInfo(int32_t typeCode, std::string tableName) {
  m_typeCode = typeCode;
  m_tableName = std::move(tableName);
}

// Leaves the old database before joining the new one, so the table is listed by one database at
// most. Null only detaches.
void CSortDBObjectArray::AttachDatabase(CDBObjectDatabase* database) {
  if (m_database != nullptr)
    m_database->DetachTable(*this);
  m_database = database;
  if (m_database != nullptr)
    m_database->AttachTable(*this);
}

// Falls back to the global metabase, which can be null too, so callers test the result. The attach
// and detach code uses m_database itself, because a table is not attached to the fallback.
CDBObjectDatabase* CSortDBObjectArray::GetDatabase() const {
  return m_database != nullptr ? m_database : GetGlobalMetabaseTables();
}

// Compares instead of subtracting, since the difference of two int32_t keys can overflow, as with
// -2147483648 and 1.
int CSortDBObjectArray::Compare(const CDBObject* a, const CDBObject* b) const {
  return a->GetID() < b->GetID() ? -1 : (a->GetID() > b->GetID() ? 1 : 0);
}

// Finds this very object: a different row that has the same key does not count. The quick search
// by key comes first, and a miss falls back to the linear search.
int32_t CSortDBObjectArray::IndexOf(const CDBObject* row) const {
  if (row == nullptr)
    return -1;
  int32_t index = 0;
  if (BinarySearch(row->GetID(), index) && GetAt(index) == row)
    return index;
  // A table loaded in another order than by key (the activity log).
  return CExtObArray<CDBObject>::Find(row);
}

// Orders by key just as Compare does, but needs only the key and no row to compare with. The
// result is meaningful only while the rows are sorted.
bool CSortDBObjectArray::BinarySearch(int32_t key, int32_t& index) const {
  return FindInsertPosBy([key](const CDBObject* row) { return row->GetID() < key ? -1 : (row->GetID() > key ? 1 : 0); },
                         index);
}

CDBObject* CSortDBObjectArray::FindByID(int32_t key) const {
  int32_t index = 0;
  return BinarySearch(key, index) ? GetAt(index) : nullptr;
}

// Relies on the last row having the highest key. Gaps are not filled: keys 1, 2 and 7 give 8, and
// an empty table starts at 1.
int32_t CSortDBObjectArray::NewID() const { return IsEmpty() ? 1 : GetLast()->GetID() + 1; }

bool CSortDBObjectArray::ReportKeyTaken(int32_t key) const {
  LogError("Row " + std::to_string(key) + " is already in the table '" + m_tableName + "'!");
  return false;
}

// A negative position means that the key is taken; the clash is then logged, and the false from
// ReportKeyTaken becomes the result.
bool CSortDBObjectArray::AdoptSorted(CDBObject* self, ListingKey<CDBObject>) {
  return InsertUniqueSorted(self) >= 0 || ReportKeyTaken(self->GetID());
}

// Also brings in a row that is not in the table yet: IndexOf then gives -1 and only the insertion
// remains. When another row holds the key, nothing is changed. Asking for the row's present key is
// allowed and just puts it back in order.
bool CSortDBObjectArray::RekeyRow(CDBObject* self, int32_t key, ListingKey<CDBObject>) {
  if (const CDBObject* holder = FindByID(key); holder != nullptr && holder != self)
    return ReportKeyTaken(key);
  // Out of its slot while the key changes, then back at the new key's place.
  if (const int32_t index = IndexOf(self); index >= 0)
    static_cast<void>(RemoveSlot(index)); // back at the new key's place below
  self->SetID(key);
  [[maybe_unused]] const int32_t at = InsertUniqueSorted(self);
  assert(at >= 0 && "the key was checked free");
  return true;
}

// The row enters the table under the next key before it is written, and is placed again by
// whatever key it holds after the insert. The second call comes before the test of written, so the
// order is restored even when the insert failed; the row then stays in the table and the result is
// false.
bool CSortDBObjectArray::InsertUnderNextKey(CDBObject* self, ListingKey<CDBObject> listing) {
  if (!RekeyRow(self, NewID(), listing))
    return false;
  const bool written = self->Insert();
  return RekeyRow(self, self->GetID(), listing) && written;
}

// The row leaves the table but not memory: m_removedRows keeps it, so pointers to it stay usable
// until RemoveAllRows. A row that is not in the table is ignored.
void CSortDBObjectArray::RetireRow(CDBObject* row) {
  const int32_t index = IndexOf(row);
  if (index >= 0)
    m_removedRows.push_back(TakeAt(index));
}

// Frees the retired rows as well, so no pointer to a row of this table may be used afterwards.
void CSortDBObjectArray::RemoveAllRows() {
  DeleteAll();
  m_removedRows.clear();
}

namespace {

void AppendTableBanner(std::vector<std::string>& lines, const std::string& tableName) {
  lines.emplace_back();
  lines.push_back("/****** Table:  " + tableName + "  ******/");
  lines.emplace_back();
}

} // namespace

void CSortDBObjectArray::WriteCreateTableSQL(std::vector<std::string>& lines, SQLPlatform platform) const {
  AppendTableBanner(lines, GetTableName());
  const std::string table = SchemaTableName(GetTableName(), platform);
  // A blank row serves only to declare the columns, so the script can be written for an empty
  // table too.
  const std::unique_ptr<CDBObject> row = NewObject();
  CDBColumnArray columns(GetDatabase());
  columns.SetInsertMode(true);
  if (row)
    row->DeclareColumns(columns);
  const CDBColumn* key = columns.GetIDColumn();
  const std::string keyName = key != nullptr ? SchemaColumnName(key->GetName(), platform) : std::string();
  std::string definitions;
  columns.GetColumnDefinitionsSQL(definitions, false, platform);
  std::string keyDefinition;
  if (key != nullptr) {
    // The key is defined apart from the other columns, to come first and be NOT NULL. The comma is
    // added only when other definitions follow, so a table with nothing but a key stays valid SQL.
    std::string keyType;
    key->GetSchemaTypeName(keyType, platform);
    keyDefinition = keyName + " " + keyType + " NOT NULL" + (definitions.empty() ? "" : ", ");
  }
  AppendSQLStatement(lines, "CREATE TABLE " + table + " (" + keyDefinition + definitions + ")", platform);
  if (key == nullptr)
    return;
  // PostgreSQL gets a named primary key constraint, other platforms a unique index; both keep keys
  // from repeating.
  if (platform == SQLPlatform::PostgreSQL)
    AppendSQLStatement(lines, "ALTER TABLE " + table + " ADD CONSTRAINT " + table + "_pk PRIMARY KEY (" + keyName + ")",
                       platform);
  else
    AppendSQLStatement(lines, "CREATE UNIQUE INDEX " + table + "_pk_idx ON " + table + " (" + keyName + ")", platform);
}

// The script empties the table before it fills it, so it can run against a table that already has
// rows. Invalid rows are left out, and the first row that cannot be written ends the work with the
// earlier lines still in the list.
bool CSortDBObjectArray::WriteTableDataSQL(std::vector<std::string>& lines, SQLPlatform platform) const {
  AppendTableBanner(lines, GetTableName());
  AppendSQLStatement(lines, "DELETE FROM " + SchemaTableName(GetTableName(), platform), platform);
  if (GetSize() == 0)
    return true;
  lines.emplace_back();
  for (CDBObject* row : *this)
    if (row->IsValid() && !row->WriteInsertSQL(lines, platform))
      return false;
  return true;
}

// A failed row does not stop the others; the result is false if at least one failed.
bool CSortDBObjectArray::SaveAll() {
  bool allSaved = true;
  for (CDBObject* row : *this)
    if (!row->Save())
      allSaved = false;
  return allSaved;
}

// With database access off, only the reading is skipped: linking and the default rows still run on
// what the table holds. Linking waits for the last row, so it does not depend on the order in
// which rows arrive.
bool CSortDBObjectArray::DBLoad(CDBColumnArray& columns) {
  if (ModuleEnvironment::Current().DatabaseAccessEnabled && !ReadRows(columns))
    return false;
  LinkValidRows();
  if (!SetDefaultRows())
    return ReportWrongRowCount(columns.GetTableName());
  return true;
}

void CSortDBObjectArray::LinkValidRows() {
  for (CDBObject* row : *this)
    if (row->IsValid())
      row->LinkToParent();
}

bool CSortDBObjectArray::ReportWrongRowCount(const std::string& tableName) const {
  const std::string message = FormatTableMessage("Wrong number of rows in the table '%s'!", tableName);
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  return false;
}

bool CSortDBObjectArray::ReadRows(CDBColumnArray& columns) {
  // Sorting by key lets the loop below simply append. A table without a key column uses its order
  // column, and without either the rows come as the database gives them.
  const CDBColumn* order = columns.GetIDColumn() != nullptr ? columns.GetIDColumn() : columns.GetOrderColumn();
  std::string sql = "SELECT " + columns.GetNameList() + " FROM " + columns.GetTableName();
  if (order != nullptr)
    sql += " ORDER BY " + order->GetName();
  CDBObjectDatabase* database = GetDatabase();
  OdbcError error;
  // Tested before the recordset is made, because that needs the database's connection.
  if (database == nullptr) {
    ReportStatementFailure(FormatTableMessage("Error opening table '%s'!", columns.GetTableName()), sql, nullptr);
    return false;
  }
  DBRecordset records(database->Connection());
  if (!records.Open(sql, error)) {
    ReportStatementFailure(FormatTableMessage("Error opening table '%s'!", columns.GetTableName()), sql, &error);
    return false;
  }
  DBVariant field;
  while (!records.IsEOF()) {
    std::unique_ptr<CDBObject> row = NewObject();
    if (row == nullptr) {
      ReportStatementFailure(FormatTableMessage("Error reading data from table '%s'!", columns.GetTableName()), sql,
                             nullptr);
      return false;
    }
    size_t index = 0;
    // Points the shared columns at the new row's fields, so that SetFromVariant below writes
    // straight into this row. It must be repeated for each row, or the values would land in the
    // previous one.
    row->BindColumns(columns, index);
    for (size_t column = 0; column < columns.GetSize(); ++column) {
      if (!records.GetFieldValue(static_cast<int>(column), field, error))
        return ReportReadFailure(error, sql);
      columns.GetAt(column).SetFromVariant(field);
    }
    // Appended only once all its fields are read, so a failure never leaves a half-filled row in
    // the table; the rows before it stay.
    Append(std::move(row));
    if (!records.MoveNext(error))
      return ReportReadFailure(error, sql);
  }
  return true;
}

// The result can be false although the table was made, when only the index statement failed.
bool CSortDBObjectArray::CreateTable(bool withKeyIndex) {
  CDBObjectDatabase* database = GetDatabase();
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || database == nullptr)
    return false;
  // The key column is named after the table without its first two characters: "tpColor" gives
  // "ColorID". A name of two characters or fewer is used whole.
  const std::string keyBase = m_tableName.size() > 2 ? m_tableName.substr(2) : m_tableName;
  const std::string create =
      "CREATE TABLE " + m_tableName + " (" + keyBase + "ID " + database->GetSQLIntegerName() + " NOT NULL)";
  const std::string index = "CREATE UNIQUE INDEX " + m_tableName + "_pk_idx ON " + m_tableName + " (" + keyBase + "ID)";
  OdbcError error;
  // The chain stops at the first failure, so error holds the text of the statement that failed.
  if (database->ExecuteDataStatement(create, error) && (!withKeyIndex || database->ExecuteDataStatement(index, error)))
    return true;
  // Both statements are logged, the index one also when it was not asked for.
  const std::string message = FormatTableMessage("Error creating table '%s'!", m_tableName);
  LogError(message);
  LogError("\t" + create);
  LogError("\t" + index);
  LogError("\t" + DriverText(error));
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  return false;
}

bool CSortDBObjectArray::AddColumn(const std::string& name, const std::string& sqlType, const std::string& defaultValue,
                                   bool withForeignKeyIndex) {
  return AddColumnStatements(name, sqlType, defaultValue, withForeignKeyIndex, false);
}

bool CSortDBObjectArray::AddColumnQuiet(const std::string& name, const std::string& sqlType,
                                        const std::string& defaultValue, bool withForeignKeyIndex) {
  return AddColumnStatements(name, sqlType, defaultValue, withForeignKeyIndex, true);
}

// Up to three statements run in turn: add the column, fill it in the existing rows, index it. Each
// runs only if the one before succeeded, and an empty default skips the filling. The quiet form
// shows no message box and logs only the first statement with the driver's text.
bool CSortDBObjectArray::AddColumnStatements(const std::string& name, const std::string& sqlType,
                                             const std::string& defaultValue, bool withForeignKeyIndex, bool quiet) {
  CDBObjectDatabase* database = GetDatabase();
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || database == nullptr)
    return false;
  const std::string alter =
      "ALTER TABLE " + m_tableName + " " + database->GetAddColumnKeyword() + " " + name + " " + sqlType;
  // The default goes into the statement as it stands, so a text value must arrive with its own SQL
  // quotes.
  const std::string update = "UPDATE " + m_tableName + " SET " + name + " = " + defaultValue;
  const std::string index =
      "CREATE INDEX " + m_tableName + "_" + name + "_fk_idx ON " + m_tableName + " (" + name + ")";
  OdbcError error;
  if (database->ExecuteDataStatement(alter, error) &&
      (defaultValue.empty() || database->ExecuteDataStatement(update, error)) &&
      (!withForeignKeyIndex || database->ExecuteDataStatement(index, error)))
    return true;
  const std::string message = "Error creating column '" + name + "' in table '" + m_tableName + "'!";
  LogError(message);
  LogError("\t" + alter);
  if (!quiet) {
    if (!defaultValue.empty())
      LogError("\t" + update);
    if (withForeignKeyIndex)
      LogError("\t" + index);
  }
  LogError("\t" + DriverText(error));
  if (!quiet && !LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  return false;
}

bool CSortDBObjectArray::DropColumn(const std::string& name) {
  CDBObjectDatabase* database = GetDatabase();
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || database == nullptr)
    return false;
  return RunStatementOnce(*database, "ALTER TABLE " + m_tableName + " DROP COLUMN " + name,
                          "Error deleting column '" + name + "' in table '%s'!", m_tableName);
}

// An empty condition deletes every row of the database table. The rows in memory are not touched,
// so the caller has to keep the two in step.
bool CSortDBObjectArray::DeleteRows(const std::string& condition) {
  CDBObjectDatabase* database = GetDatabase();
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || database == nullptr)
    return false;
  std::string sql = "DELETE FROM " + m_tableName + " ";
  if (!condition.empty())
    sql += "WHERE " + condition;
  return RunStatementOnce(*database, sql, "Error deleting rows from table '%s'!", m_tableName);
}

bool CSortDBObjectArray::ExportToDB(CDBObjectDatabase& target, const CDBObject* set) {
  // The rows are chosen before the first one is exported, so the choice cannot be affected by the
  // exports. Invalid rows, root rows and rows outside the set are left out.
  std::vector<CDBObject*> rows;
  for (decltype(GetSize()) index = 0; index < GetSize(); ++index) {
    CDBObject* row = GetAt(index);
    if (row->IsValid() && !row->IsRootRow() && row->BelongsToSet(set))
      rows.push_back(row);
  }
  // One column list serves all the rows and is passed to each ExportRow in turn.
  CDBColumnArray columns(GetDatabase());
  for (CDBObject* row : rows)
    if (!row->ExportRow(target, set, columns))
      return false;
  return true;
}

bool CSortDBObjectArray::ExportText(CExtStdioFile& file, const CDBObject* owner) {
  // The section header states the number of rows, so they must be collected before anything is
  // written.
  std::vector<CDBObject*> rows;
  for (decltype(GetSize()) index = 0; index < GetSize(); ++index) {
    CDBObject* row = GetAt(index);
    if (row->IsValid() && row->BelongsTo(owner, false))
      rows.push_back(row);
  }
  const std::string failure = "The text dump of the table '" + m_tableName + "' cannot be written!";
  if (!file.WriteString(FormatSectionHeader(m_tableName, static_cast<int32_t>(rows.size())) + "\n")) {
    LogError(failure);
    return false;
  }
  CDBColumnArray columns(GetDatabase());
  for (CDBObject* row : rows)
    if (!row->WriteText(file, owner, columns))
      return false;
  // This empty line ends the section; ReadClosingLine takes it up on import, which leaves the file
  // at the next section's header.
  if (!file.WriteString("\n")) {
    LogError(failure);
    return false;
  }
  return true;
}

bool CSortDBObjectArray::ReadSectionHeader(CExtStdioFile& file, int32_t& count) const {
  std::string line;
  if (!file.ReadString(line)) {
    LogError("The text dump ends before the section of the table '" + m_tableName + "'!");
    return false;
  }
  std::string tableName;
  const bool parsed = ParseSectionHeader(line, tableName, count);
  // The table name is judged before the count, so a line from the wrong place in the file is
  // reported as such and not as a bad number. The case of the name does not matter.
  if (line.find(':') == std::string::npos || !EqualsNoCase(tableName, m_tableName)) {
    LogError("The text dump holds the line '" + SafeMid(line, 0, 80) + "' where the section of the table '" +
             m_tableName + "' should begin!");
    return false;
  }
  if (!parsed) {
    LogError("The section header of the table '" + m_tableName + "' has no valid row count: '" + SafeMid(line, 0, 80) +
             "'!");
    return false;
  }
  return true;
}

// Only the presence of a line is checked, not its content.
bool CSortDBObjectArray::ReadClosingLine(CExtStdioFile& file) const {
  std::string line;
  if (file.ReadString(line))
    return true;
  LogError("The section of the table '" + m_tableName + "' in the text dump has no closing line!");
  return false;
}

bool CSortDBObjectArray::TakeReadRow(std::unique_ptr<CDBObject> row, LateRows& late) {
  // A dump written by this system arrives in key order. Rows of any other
  // order are kept back and placed together at the end: inserting each at
  // its place would cost time quadratic in the rows.
  const int32_t key = row->GetID();
  // With keys 1, 5, 3, 7 arriving in an empty table, 1, 5 and 7 are appended and 3 is kept back;
  // PlaceLateRows then makes it 1, 3, 5, 7. An equal key is not above the last one either, so a
  // repeated key reaches the test below.
  if (GetSize() == 0 || GetAt(GetSize() - 1)->GetID() < key) {
    Append(std::move(row));
    return true;
  }
  // A late key is below the last appended one, so it can only meet the
  // rows in the table or the other late rows.
  if (FindByID(key) != nullptr || !late.keys.insert(key).second) {
    LogError("Row " + std::to_string(key) + " is already in the table '" + m_tableName + "'!");
    return false;
  }
  late.rows.push_back(std::move(row));
  return true;
}

void CSortDBObjectArray::PlaceLateRows(LateRows& late) {
  MergeUnsorted(std::move(late.rows));
  // Clearing gives the moved-from vector a definite empty state, and the keys go with the rows
  // they belong to.
  late.rows.clear();
  late.keys.clear();
}

bool CSortDBObjectArray::ReadSectionRows(CExtStdioFile& file, int32_t count, LateRows& late) {
  // The count is not trusted for allocation: a damaged header could ask
  // for any amount, so rows are only made as their lines arrive.
  CDBColumnArray columns(GetDatabase());
  for (int32_t read = 0; read < count; ++read) {
    std::unique_ptr<CDBObject> row = NewObject();
    if (row == nullptr) {
      LogError("The table '" + m_tableName + "' cannot make rows to read from the text dump!");
      return false;
    }
    // ReadText has to succeed first, since TakeReadRow places the row by the key just read.
    if (!row->ReadText(file, columns) || !TakeReadRow(std::move(row), late))
      return false;
  }
  return true;
}

bool CSortDBObjectArray::ImportText(CExtStdioFile& file) {
  int32_t count = 0;
  if (!ReadSectionHeader(file, count))
    return false;
  LateRows late;
  const bool read = ReadSectionRows(file, count, late);
  // The rows read before a failure stay, the late ones too.
  PlaceLateRows(late);
  if (!read)
    return false;
  // Reached only when all rows were read; after a failed read, the rows that stay in the table are
  // not linked here.
  LinkValidRows();
  if (!SetDefaultRows()) {
    LogError(FormatTableMessage("Wrong number of rows in the table '%s'!", m_tableName));
    return false;
  }
  return ReadClosingLine(file);
}

namespace {

// False, logged, when a reference of the row just read names a row that its
// table does not hold.
bool AllReferencesFound(const CDBColumnArray& columns, const std::string& tableName, int32_t rowIndex) {
  // The columns tell about the row read last, so this must run before the next row is read through
  // them. Columns that are not references are passed over; rowIndex counts from 0 and the logged
  // number from 1.
  for (size_t i = 0; i < columns.GetSize(); ++i) {
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&columns.GetAt(i));
    if (reference != nullptr && reference->GetMissingKey()) {
      LogError("The row " + std::to_string(rowIndex + 1) + " of the table '" + tableName + "' names " +
               reference->GetName() + " " + std::to_string(*reference->GetMissingKey()) +
               ", which the metabase does not hold!");
      return false;
    }
  }
  return true;
}

} // namespace

// Works in two passes: all rows are read and checked first, and only then added, so a damaged line
// or a cancel during reading adds nothing. A cancel returns true with cancelled set, so callers
// must look at the flag as well as the result.
bool CSortDBObjectArray::ImportTextToDB(CExtStdioFile& file, const CTextLongReverseMap& offsets,
                                        const std::function<bool()>& cancelTest, bool& cancelled,
                                        bool refuseMissingRows, const RowHook& beforeAdd) {
  // A cancel in an earlier section makes the call do nothing, so one flag can be passed through a
  // series of tables.
  if (cancelled)
    return true;
  int32_t count = 0;
  if (!ReadSectionHeader(file, count))
    return false;
  CDBColumnArray columns(GetDatabase());
  // Owns the rows until they are added; those not yet added when the method returns are freed with
  // it.
  std::vector<std::unique_ptr<CDBObject>> rows;
  for (int32_t read = 0; read < count; ++read) {
    std::unique_ptr<CDBObject> row = NewObject();
    if (row == nullptr) {
      LogError("The table '" + m_tableName + "' cannot make rows to read from the text dump!");
      return false;
    }
    if (cancelTest && cancelTest()) {
      cancelled = true;
      return true;
    }
    if (!row->ReadTextMapped(file, columns, offsets))
      return false;
    // Checked row by row, while the columns still describe the row just read.
    if (refuseMissingRows && !AllReferencesFound(columns, m_tableName, read))
      return false;
    rows.push_back(std::move(row));
  }
  {
    // Cleared again however the loop ends.
    struct KeepReadKeys {
      bool& flag;
      explicit KeepReadKeys(bool& keeping) : flag(keeping) { flag = true; }
      // keep is declared before batch and so destroyed after it, which means the flag is still set
      // while the batch is being closed.
      ~KeepReadKeys() { flag = false; }
    } keep(m_keepingReadKeys);
    // The rows' inserts go out many to a statement, in order, by the end
    // of the section (or of the rows added before a cancel).
    DBRowBatchScope batch(GetDatabase());
    for (std::unique_ptr<CDBObject>& row : rows) {
      if (!row->IsValid())
        continue;
      // The rows added before the cancel are kept: Flush sends the ones still waiting, and its
      // outcome is the result.
      if (cancelTest && cancelTest()) {
        cancelled = true;
        return batch.Flush();
      }
      if (beforeAdd)
        beforeAdd(*row);
      // A row that is added belongs to its table from then on.
      if (AddNewRow(std::move(row)) == nullptr)
        return false;
    }
    // Adding a row may only queue its insert, so a failure in the database can first show up here.
    if (!batch.Flush())
      return false;
  }
  // Read after the rows are stored, so a missing closing line gives false although the rows were
  // added.
  return ReadClosingLine(file);
}

} // namespace zelkor
