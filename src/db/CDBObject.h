// The base of every row class: one row of one table, identified by its
// integer key. Defines the interface through which tables, loaders, the text
// dump and the object model handle rows without knowing their table, and
// the generic chains from Add, Save and Remove to the statements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/SelfListing.h"
#include "db/ColumnMember.h"
#include "db/SQLPlatform.h"

namespace zelkor {

class CDBColumnArray;
class CDBObjectDatabase;
class CExtStdioFile;
class CSortDBObjectArray;
class CTextLongReverseMap;

// Where a refused deletion may show its reason; none means silently.
class WindowContext;

class CDBObject {
public:
  // Rows list themselves in their tables (core/arrays/SelfListing.h).
  using SelfListingBase = CDBObject;

  CDBObject() = default;
  explicit CDBObject(int32_t id) : m_id(id) {}
  virtual ~CDBObject();
  CDBObject(const CDBObject&) = delete;
  CDBObject& operator=(const CDBObject&) = delete;

  int32_t GetID() const { return m_id; }
  void SetID(int32_t id) { m_id = id; }

  // LinkToParent, then Insert unless the database has pending grouped
  // inserts. False when the INSERT failed; the row then stays linked.
  [[nodiscard]] virtual bool Add();
  // Update, then OnChanged. False when the UPDATE failed (OnChanged is not
  // called). With the thread gate closed only OnChanged, and true.
  [[nodiscard]] virtual bool Save();
  // Delete unless the row is deleted by its group or the database has
  // pending grouped deletes, then UnlinkFromParent. False when the DELETE
  // failed; the row then stays linked.
  [[nodiscard]] virtual bool Remove();
  virtual bool CanDelete(const WindowContext* context = nullptr);
  virtual bool IsAttached() const;
  virtual bool IsRootRow() const { return false; }
  virtual bool IsDeletedByGroup() const { return false; }
  virtual bool IsValid() const { return true; }
  // Writes the "DBObjectValid" column of this row.
  [[nodiscard]] virtual bool SetValid(bool valid);
  // The statements of this row (db/RowStatements.h): INSERT with key
  // recovery, UPDATE and DELETE by key, each tried up to 100 times.
  [[nodiscard]] virtual bool Insert();
  [[nodiscard]] virtual bool Update();
  [[nodiscard]] virtual bool Delete();
  virtual std::string TableNameSQL() const { return "CDBObject::TableNameSQL"; }
  virtual std::string ColumnIDNameSQL() const { return "CDBObject::ColumnIDNameSQL"; }
  // Appends the table's columns in table order and sets the table name.
  virtual void DeclareColumns(CDBColumnArray& columns);
  // Binds the columns from `index` on to this row's members, advancing it.
  virtual void BindColumns(CDBColumnArray& columns, size_t& index);
  // The text of a column, or of a dotted path's head: true with the text, or
  // false with the referenced row and the rest of the path to continue on,
  // or false with "Unknown column name - <name>".
  virtual bool ColumnValueSQL(std::string_view name, std::string& result, CDBObject*& row, std::string& rest);
  virtual std::string GetDisplayName() const;
  // True only without an owner; row classes test their own owners.
  virtual bool BelongsTo(const CDBObject* owner, bool throughParents) const;
  // True only without a set (a reverse case, for the export by set); row
  // classes test their own sets.
  virtual bool BelongsToSet(const CDBObject* set) const;
  // INSERT of this row into another database, tried once (db/RowStatements.h);
  // `filter` is the set of the export. An empty `columns` gets this row's
  // columns, so one list serves every row of a table's export.
  [[nodiscard]] virtual bool ExportRow(CDBObjectDatabase& target, const CDBObject* filter, CDBColumnArray& columns);
  virtual int32_t GetObjectType() const { return 0; }
  virtual int32_t GetDataGroup() const { return -1; }
  // The database of the row: the process-wide metabase unless overridden.
  virtual CDBObjectDatabase* GetDatabase() const;
  virtual void LinkToParent() {}
  virtual void UnlinkFromParent() {}
  virtual void OnChanged() {}

  CDBObjectDatabase* GetMetabase() const { return GetDatabase(); }

  // The text dump of this row (db/TextDump.h), through a column list that
  // serves every row of a section: an empty list first gets this row's
  // columns. WriteText writes the record line; false, logged, when the line
  // would pass the limit or cannot be written. ReadText reads one record
  // line into the row; false, logged, at the end of the file or for an
  // over-long line. ReadTextMapped also gives each column of a new list its
  // key offset from the map (by GetSQLName, case ignored), shifting the keys
  // and references it reads; false, logged with the row, when a shifted key
  // would leave the 32-bit range.
  [[nodiscard]] virtual bool WriteText(CExtStdioFile& file, const CDBObject* owner, CDBColumnArray& columns);
  [[nodiscard]] virtual bool ReadText(CExtStdioFile& file, CDBColumnArray& columns);
  [[nodiscard]] bool ReadTextMapped(CExtStdioFile& file, CDBColumnArray& columns, const CTextLongReverseMap& offsets);

  // Appends this row's INSERT statement for the schema script of the
  // platform: every column of the plain (not insert-mode) list, the key
  // included, with the literals of the row's database. False, logged, for a
  // value that cannot be written; nothing is appended then.
  [[nodiscard]] bool WriteInsertSQL(std::vector<std::string>& lines, SQLPlatform platform);

  // Add without LinkToParent.
  [[nodiscard]] bool AddRow();

  static std::string ColumnIDName() { return "ID"; }
  // Appends the key column, named "ID" until the row class renames it.
  static void AppendColumns(CDBColumnArray& columns);

  // Change this row's "wSavedCountUsed" by one in a single statement and read
  // the stored count back into `counter`; when either step fails the member
  // still changes by one.
  void IncrementUseCount(int32_t& counter);
  void DecrementUseCount(int32_t& counter);

  // One column of this row's own record, under the condition
  // "(<key column>=<ID>)". Reads set the value and answer true; a failed read
  // (reported by the database) or a missing record leaves it and answers
  // false. With the thread gate closed or database access off they do
  // nothing and answer true.
  [[nodiscard]] bool ReadLongColumn(std::string_view column, int32_t& value);
  [[nodiscard]] bool ReadDoubleColumn(std::string_view column, double& value);
  [[nodiscard]] bool ReadBoolColumn(std::string_view column, bool& value);
  [[nodiscard]] bool ReadTextColumn(std::string_view column, std::string& value);
  [[nodiscard]] bool ReadDateTimeColumn(std::string_view column, SDateTime& value);
  // A single-column UPDATE of the record; on success the written value is
  // stored back into `value`.
  [[nodiscard]] bool WriteLongColumn(std::string_view column, int32_t& value);

  // This row moves to another key of its table, or to the table's next
  // free key with its record written (CSortDBObjectArray::RekeyRow and
  // InsertUnderNextKey); a row not in the table enters it. False as there.
  [[nodiscard]] bool RekeyIn(CSortDBObjectArray& table, int32_t key);
  [[nodiscard]] bool InsertUnderNextKeyIn(CSortDBObjectArray& table);

protected:
  // "<key column> = <ID>".
  std::string KeyCondition() const;
  // The self-listing channel of rows: this row enters its table at its
  // key's place (false, logged, when the key is taken: the row stays with
  // its maker), or at the end of a table kept in another order.
  [[nodiscard]] bool EnterTable(CSortDBObjectArray& table);
  void EnterTableAtEnd(CSortDBObjectArray& table);

private:
  [[nodiscard]] bool ReadRecord(CExtStdioFile& file, CDBColumnArray& columns);
  // False, logged with the row's line, when a column could not shift the
  // key it read.
  [[nodiscard]] bool AllKeysShifted(const CDBColumnArray& columns, const std::string& line) const;
  void ChangeUseCount(int32_t& counter, int delta);

  int32_t m_id = 0;
};

// Adds a new row: on success its table owns it (the row listed itself
// there) and it is returned; when its Add failed it is destroyed (unlinked
// first) and null is returned.
template <class Row>
Row* AddNewRow(std::unique_ptr<Row> row) {
  if (!row->Add())
    return nullptr;
  return LetGoListed(std::move(row));
}

} // namespace zelkor
