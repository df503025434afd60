/*
 * Supplies the default behaviour of a stored row: entering a sorted table, being inserted, updated
 * and deleted, and being turned into SQL, display text or a text dump line and back. The
 * column-based paths share one pattern: DeclareColumns fills a column array, BindColumns points
 * its columns at the row's members, and values then move through the array. The array must
 * therefore be declared before it is bound, and bound to a row before that row is read or written.
 * Direct database access goes through GetDatabase, and several methods skip it while the thread
 * gate is closed or database access is off.
 */
#include "db/CDBObject.h"

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/DateTime.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnID.h"
#include "db/CDBColumnRef.h"
#include "db/CDBObjectDatabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnValues.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "db/RowStatements.h"
#include "db/TextDump.h"

namespace zelkor {

namespace {

// How much of a refused row's line its message quotes.
constexpr size_t kQuotedLineLength = 80;

} // namespace

CDBObject::~CDBObject() = default;

// The link to the parent is made before the insert, so it is already in place when AddRow returns
// false.
bool CDBObject::Add() {
  LinkToParent();
  return AddRow();
}

// This method and the next three hand the table the same listing key, so a row is entered, rekeyed
// and inserted under one ordering; they have to change together.
bool CDBObject::EnterTable(CSortDBObjectArray& table) { return table.AdoptSorted(this, ListingKey<CDBObject>()); }

void CDBObject::EnterTableAtEnd(CSortDBObjectArray& table) {
  static_cast<void>(table.AdoptAtEnd(this, ListingKey<CDBObject>())); // the index is not needed
}

bool CDBObject::RekeyIn(CSortDBObjectArray& table, int32_t key) {
  return table.RekeyRow(this, key, ListingKey<CDBObject>());
}

bool CDBObject::InsertUnderNextKeyIn(CSortDBObjectArray& table) {
  return table.InsertUnderNextKey(this, ListingKey<CDBObject>());
}

// While the database has group inserts pending, no statement is issued and the row counts as
// added. Without a database the call still goes on to Insert, whose result decides.
bool CDBObject::AddRow() {
  const CDBObjectDatabase* database = GetDatabase();
  if (database != nullptr && database->HasPendingGroupInserts())
    return true;
  return Insert();
}

// With the thread gate closed the update is skipped but OnChanged still runs and the save
// succeeds. A failed update returns before OnChanged, so nobody is told of a change that was not
// stored.
bool CDBObject::Save() {
  if (IsThreadGateOpen() && !Update())
    return false;
  OnChanged();
  return true;
}

// The row's own DELETE is left out when a group delete covers it, yet the row leaves its parent at
// once. When Delete fails the parent link stays, so memory keeps matching the stored row.
bool CDBObject::Remove() {
  const CDBObjectDatabase* database = GetDatabase();
  const bool deletedLater = IsDeletedByGroup() || (database != nullptr && database->HasPendingGroupDeletes());
  if (!deletedLater && !Delete())
    return false;
  UnlinkFromParent();
  return true;
}

bool CDBObject::Insert() { return InsertRow(*this); }
bool CDBObject::Update() { return UpdateRow(*this); }
bool CDBObject::Delete() { return DeleteRow(*this); }

bool CDBObject::CanDelete(const WindowContext*) { return true; }

// Answers for the thread gate alone; nothing about this particular row is looked at.
bool CDBObject::IsAttached() const { return IsThreadGateOpen(); }

// Writes the flag straight into the stored record, with 1 as the type code of a boolean column. No
// member of the row changes here, and without a database the call fails.
bool CDBObject::SetValid(bool valid) {
  CDBObjectDatabase* database = GetDatabase();
  if (database == nullptr)
    return false;
  return database->SetValue(&valid, 1, "DBObjectValid", TableNameSQL(), KeyCondition());
}

void CDBObject::DeclareColumns(CDBColumnArray&) {}

// `index` is the next unbound column and moves on by one for each column bound, so binding must
// follow the order of declaration. The column keeps the address of m_id, which ties the array to
// this row until it is bound again. An array with no column left is passed over.
void CDBObject::BindColumns(CDBColumnArray& columns, size_t& index) {
  if (index < columns.GetSize())
    columns.GetAt(index++).Bind(&m_id);
}

void CDBObject::AppendColumns(CDBColumnArray& columns) {
  columns.Append(std::make_unique<CDBColumnID>(ColumnIDName()));
}

std::string CDBObject::GetDisplayName() const { return std::to_string(m_id); }

// The base row belongs to no owner: it matches when no owner is asked for and is left out of a
// selection by owner. The same holds for sets below.
bool CDBObject::BelongsTo(const CDBObject* owner, bool) const { return owner == nullptr; }
bool CDBObject::BelongsToSet(const CDBObject* set) const { return set == nullptr; }

bool CDBObject::ExportRow(CDBObjectDatabase& target, const CDBObject*, CDBColumnArray& columns) {
  // The qualification is needed: inside the class the plain name finds this member and hides the
  // free function.
  return zelkor::ExportRow(*this, target, columns);
}

// Appends one INSERT statement for this row in the given platform's naming. The values are
// gathered first, so a row whose values cannot be written leaves `lines` as it was.
bool CDBObject::WriteInsertSQL(std::vector<std::string>& lines, SQLPlatform platform) {
  CDBColumnArray columns(GetDatabase());
  DeclareColumns(columns);
  size_t index = 0;
  BindColumns(columns, index);
  const std::string table = SchemaTableName(columns.GetTableName(), platform);
  std::string values;
  if (!columns.GetValueList(values)) {
    LogError(FormatTableMessage("Error writing a row of table '%s' into the schema script!", table));
    return false;
  }
  AppendSQLStatement(lines, "INSERT INTO " + table + " (" + columns.GetSchemaNameList(platform) + ") VALUES(" + values + ")",
                     platform);
  return true;
}

// The default is the global metabase, which can be null; the callers here that use it directly
// test for that.
CDBObjectDatabase* CDBObject::GetDatabase() const { return GetGlobalMetabaseTables(); }

std::string CDBObject::KeyCondition() const { return ColumnIDNameSQL() + " = " + std::to_string(m_id); }

// Resolves one step of a dotted column path. True means `result` holds the text. False with `row`
// set means the caller goes on at that row with `rest`; false with `row` null means the column is
// unknown and `result` holds the message. For "Group.Name" the head "Group" finds the column
// GroupID, `row` becomes the referenced row and `rest` becomes "Name".
bool CDBObject::ColumnValueSQL(std::string_view name, std::string& result, CDBObject*& row, std::string& rest) {
  row = nullptr;
  rest.clear();
  if (name.empty()) {
    result = GetDisplayName();
    return true;
  }
  if (EqualsNoCase(name, "ID")) {
    result = std::to_string(m_id);
    return true;
  }
  CDBColumnArray columns(GetDatabase());
  DeclareColumns(columns);
  size_t index = 0;
  BindColumns(columns, index);
  std::string_view head = name;
  std::string_view tail;
  if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
    head = name.substr(0, dot);
    tail = name.substr(dot + 1);
  }
  // The exact name is tried first, so a reference column can be named with or without its ID
  // ending.
  CDBColumn* column = columns.FindByName(head);
  if (column == nullptr)
    column = columns.FindByName(std::string(head) + "ID");
  if (column == nullptr) {
    result = "Unknown column name - " + std::string(name);
    return false;
  }
  if (column->IsRefColumn()) {
    CDBObject* referenced = static_cast<CDBColumnRef*>(column)->GetRow();
    if (referenced == nullptr) {
      result = "NULL";
      return true;
    }
    if (!tail.empty()) {
      row = referenced;
      rest = tail;
      return false;
    }
    result = referenced->GetDisplayName();
    return true;
  }
  switch (column->GetTypeCode()) {
    case 1:
      if (bool* const* flag = std::get_if<bool*>(&column->Member()))
        result = **flag ? "Yes" : "No";
      break;
    case 998: {
      SDateTime* const* member = std::get_if<SDateTime*>(&column->Member());
      if (member == nullptr)
        break;
      const SDateTime& when = **member;
      result = std::to_string(when.day) + "." + std::to_string(when.month) + "." + std::to_string(when.year) + " " +
               TwoDigitText(when.hour) + ":" + TwoDigitText(when.minute) + ":" + TwoDigitText(when.second);
      break;
    }
    default: result = column->GetValueText(nullptr, true); break;
  }
  return true;
}

void CDBObject::IncrementUseCount(int32_t& counter) { ChangeUseCount(counter, 1); }
void CDBObject::DecrementUseCount(int32_t& counter) { ChangeUseCount(counter, -1); }

// Without database access just the member changes. Otherwise the stored count is changed and read
// back, which picks up the changes of other processes: with 4 in memory, 6 stored and a delta of
// -1, the counter becomes 5, not 3.
void CDBObject::ChangeUseCount(int32_t& counter, int delta) {
  const int32_t changed = counter + delta;
  CDBObjectDatabase* database = GetDatabase();
  if (database == nullptr || !IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled) {
    counter = changed;
    return;
  }
  // One statement changes the stored count, so two processes cannot lose
  // an update between a read and a write; a NULL count counts as 0.
  const std::string sql = "UPDATE " + TableNameSQL() + " SET wSavedCountUsed = COALESCE(wSavedCountUsed, 0) " +
                          (delta > 0 ? "+ " : "- ") + std::to_string(delta > 0 ? delta : -delta) + " WHERE " +
                          KeyCondition();
  // A count whose UPDATE failed stays as stored: memory never counts what
  // the database does not.
  if (!database->ExecuteWithRetries(sql))
    return;
  // Preset to the locally computed count, which is also what the counter takes when the read back
  // fails.
  int32_t stored = changed;
  counter = database->SelectValue(&stored, 4, "wSavedCountUsed", TableNameSQL(), KeyCondition(), "") ? stored : changed;
}

namespace {

// Reads one column of the row's own record into `member`.
bool ReadOwnColumn(const CDBObject& row, std::string_view column, ColumnMember member, DBColumnType type) {
  CDBObjectDatabase* database = row.GetDatabase();
  if (!IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return true;
  if (database == nullptr)
    return false;
  const std::string condition = "(" + row.ColumnIDNameSQL() + "=" + std::to_string(row.GetID()) + ")";
  return database->SelectValue(member, ToCode(type), column, row.TableNameSQL(), condition, "");
}

} // namespace

bool CDBObject::ReadLongColumn(std::string_view column, int32_t& value) {
  return ReadOwnColumn(*this, column, &value, DBColumnType::Long);
}
bool CDBObject::ReadDoubleColumn(std::string_view column, double& value) {
  return ReadOwnColumn(*this, column, &value, DBColumnType::Double);
}
bool CDBObject::ReadBoolColumn(std::string_view column, bool& value) {
  return ReadOwnColumn(*this, column, &value, DBColumnType::Boolean);
}
bool CDBObject::ReadTextColumn(std::string_view column, std::string& value) {
  return ReadOwnColumn(*this, column, &value, DBColumnType::Text);
}
bool CDBObject::ReadDateTimeColumn(std::string_view column, SDateTime& value) {
  return ReadOwnColumn(*this, column, &value, DBColumnType::DateTime);
}

bool CDBObject::WriteLongColumn(std::string_view column, int32_t& value) {
  if (!IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return true;
  CDBObjectDatabase* database = GetDatabase();
  if (database == nullptr)
    return false;
  // The statement works on a copy, so a failed write leaves the caller's value unchanged.
  int32_t written = value;
  const std::string condition = "(" + ColumnIDNameSQL() + "=" + std::to_string(GetID()) + ")";
  if (!database->SetValue(&written, ToCode(DBColumnType::Long), column, TableNameSQL(), condition))
    return false;
  value = written;
  return true;
}

bool CDBObject::WriteText(CExtStdioFile& file, const CDBObject* /*owner*/, CDBColumnArray& columns) {
  // The columns are declared for the first row and reused for later ones; the binding below has to
  // be repeated, since it points at the members of one row.
  if (columns.GetSize() == 0)
    DeclareColumns(columns);
  size_t index = 0;
  BindColumns(columns, index);
  std::string line;
  columns.WriteRecordLine(line);
  line += '\n';
  if (!file.WriteString(line)) {
    LogError("The text dump of the table '" + columns.GetTableName() + "' cannot be written!");
    return false;
  }
  return true;
}

bool CDBObject::ReadText(CExtStdioFile& file, CDBColumnArray& columns) {
  if (columns.GetSize() == 0)
    DeclareColumns(columns);
  return ReadRecord(file, columns);
}

// The offsets are set together with the declaration. An array that already holds columns is used
// as it stands, so it must not come from an unmapped read.
bool CDBObject::ReadTextMapped(CExtStdioFile& file, CDBColumnArray& columns, const CTextLongReverseMap& offsets) {
  if (columns.GetSize() == 0) {
    DeclareColumns(columns);
    columns.ApplyKeyOffsets(offsets);
  }
  return ReadRecord(file, columns);
}

namespace {

// A number the column's type cannot hold is refused rather than saturated
// or read as 0; "nan" in a double column stays the undefined value.
bool DumpFieldFits(const CDBColumn& column, std::string_view field) {
  if (IsNullField(field))
    return true;
  switch (column.GetTypeCode()) {
    case ToCode(DBColumnType::Long): return LongTextFits(field);
    case ToCode(DBColumnType::Double): return DoubleTextFits(field);
    default: return true;
  }
}

} // namespace

// Fills the row from one dump line, field by position. Fields are stored as they are checked, so
// after a failure the row can hold part of the line and must not be used.
bool CDBObject::ReadRecord(CExtStdioFile& file, CDBColumnArray& columns) {
  std::string line;
  if (!ReadDumpRecordLine(file, columns, line))
    return false;
  size_t index = 0;
  BindColumns(columns, index);
  // A missing field reads as the empty text.
  DelimitedFieldReader fields(line, ',');
  const CDBColumn* infinite = nullptr;
  for (size_t column = 0; column < columns.GetSize(); ++column) {
    const std::string_view field = fields.Field(static_cast<int32_t>(column));
    if (!DumpFieldFits(columns.GetAt(column), field)) {
      // The key is quoted from the text, because the refused field may be the key itself, before
      // the member is set.
      LogError("The row with the key " + std::string(fields.Field(0)) + " of the table '" + columns.GetTableName() +
               "' holds the value '" + std::string(field) + "' in the column '" + columns.GetAt(column).GetName() +
               "', which the column cannot hold!");
      return false;
    }
    // The first infinite field is remembered and reported after the loop, when the row's key has
    // been read and GetID can name it.
    if (infinite == nullptr && IsInfiniteNumberField(field, columns.GetAt(column).GetTypeCode()))
      infinite = &columns.GetAt(column);
    columns.GetAt(column).SetFromText(field);
  }
  // Refused here, once, rather than by every statement that would store it.
  if (infinite != nullptr) {
    LogError("The row " + std::to_string(GetID()) + " of the table '" + columns.GetTableName() +
             "' holds an infinite number in the column '" + infinite->GetName() + "', which cannot be stored!");
    return false;
  }
  return AllKeysShifted(columns, line);
}

// Runs after all fields are set, since a column notes a key it could not shift while reading it.
// With an offset of 2147483000, the key 1000 would become 2147484000, above the 32-bit limit of
// 2147483647, and the row is refused.
bool CDBObject::AllKeysShifted(const CDBColumnArray& columns, const std::string& line) const {
  for (size_t column = 0; column < columns.GetSize(); ++column) {
    const CDBColumn& read = columns.GetAt(column);
    if (const std::optional<int32_t>& key = read.GetUnshiftableKey()) {
      LogError("The row '" + line.substr(0, kQuotedLineLength) + "' of the table '" + TableNameSQL() + "': its " +
               read.GetName() + " " + std::to_string(*key) + " moved past the stored keys (by " +
               std::to_string(read.GetKeyOffset()) + ") leaves the range of keys!");
      return false;
    }
  }
  return true;
}

} // namespace zelkor
