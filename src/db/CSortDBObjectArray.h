// The in-memory table of one database table: owns its rows, keeps them
// sorted by key, loads them with one SELECT, finds them by binary search,
// hands out new keys and changes the table's structure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/arrays/CSortObArray.h"
#include "core/arrays/Owning.h"
#include "db/CDBObject.h"
#include "db/RowHook.h"
#include "db/RowKeyLookup.h"

namespace zelkor {

class CDBColumnArray;
class CDBObjectDatabase;
class CExtStdioFile;
class CTextLongReverseMap;

// A table owns its rows: they come in by move (Append, AdoptSorted) or list
// themselves by their Add (CDBObject::EnterTable).
class CSortDBObjectArray : public Owning<CSortObArray<CDBObject>>, public RowKeyLookup {
public:
  CSortDBObjectArray();
  ~CSortDBObjectArray() override;
  CSortDBObjectArray(const CSortDBObjectArray&) = delete;
  CSortDBObjectArray& operator=(const CSortDBObjectArray&) = delete;

  void SetTableInfo(int32_t typeCode, std::string tableName);
  int32_t GetTableType() const { return m_typeCode; }
  const std::string& GetTableName() const { return m_tableName; }

  // Makes this the table of its type code in `database` (which the rows of
  // the table reach through GetDatabase); null detaches it.
  virtual void AttachDatabase(CDBObjectDatabase* database);
  // The attached database, else the process-wide metabase.
  virtual CDBObjectDatabase* GetDatabase() const;
  CDBObjectDatabase* GetMetabase() const { return GetDatabase(); }

  // Reads every row ordered by the list's key (or order) column, appends
  // them, links the valid ones and sets the default rows. While database
  // access is off only the linking and the default rows happen. False when
  // the table cannot be read (rows read so far stay) or the default rows
  // leave a wrong row count; both reported.
  [[nodiscard]] virtual bool DBLoad(CDBColumnArray& columns);
  // Builds the table's column list and runs DBLoad; false in the base.
  [[nodiscard]] virtual bool Load() { return false; }
  virtual bool IsSystemTable() const { return false; }
  virtual bool IsCodeTable() const { return false; }
  virtual bool IsUserDataTable() const { return true; }
  virtual int32_t GetDataGroup() const { return -1; }
  // Creates or corrects the built-in rows; false for a wrong row count.
  [[nodiscard]] virtual bool SetDefaultRows() { return true; }
  // A step of a group loader that is not a read: links or builds the
  // table's rows from the tables read before it. False ends the load.
  [[nodiscard]] virtual bool RunLoaderStep() { return true; }
  // A new empty row of the table's class; null in the base.
  virtual std::unique_ptr<CDBObject> NewObject() const { return nullptr; }

  // By key, ascending.
  int Compare(const CDBObject* a, const CDBObject* b) const override;
  // The index of this very row, or -1.
  int32_t IndexOf(const CDBObject* row) const;
  // True with the row's index, or false with the index where the key would
  // be inserted.
  bool BinarySearch(int32_t key, int32_t& index) const;
  CDBObject* FindByID(int32_t key) const;
  CDBObject* GetByID(int32_t key) const { return FindByID(key); }
  CDBObject* FindRowByKey(int32_t key) const override { return FindByID(key); }
  // The highest key in memory plus 1; 1 for an empty table.
  int32_t NewID() const;
  // The key a row class's Add gives a new row: NewID(), except while
  // ImportTextToDB adds the rows it read, which keep the keys it gave them
  // (their file keys shifted past the stored ones), so that the rows read
  // after them still find them by those keys.
  int32_t KeyForNewRow(const CDBObject& row) const { return m_keepingReadKeys ? row.GetID() : NewID(); }

  // Takes a heap row at its key's place. False (logged) when a row of that
  // key is already in the table: the row then stays the caller's.
  template <std::derived_from<CDBObject> Row>
  [[nodiscard]] bool AdoptSorted(std::unique_ptr<Row>& row) {
    const int32_t key = row->GetID();
    return InsertUnique(row) >= 0 || ReportKeyTaken(key);
  }
  // The same for a row that lists itself (CDBObject::EnterTable).
  [[nodiscard]] bool AdoptSorted(CDBObject* self, ListingKey<CDBObject> key);
  // Takes a removed row out of the table. Pointers to it stay valid until
  // FreeRemovedRows, so referrers that still hold it cannot dangle.
  void RetireRow(CDBObject* row);
  void FreeRemovedRows() { m_removedRows.clear(); }
  // Gives a heap row a new key and keeps it at that key's place: a row of
  // the table moves there, any other row is taken in (ownership too): rows
  // that list themselves (CDBObject::RekeyIn). False, logged, when another
  // row holds the key; the row keeps its key and place.
  [[nodiscard]] bool RekeyRow(CDBObject* self, int32_t key, ListingKey<CDBObject> listing);
  // Moves a heap row to the next free key (RekeyRow) and writes its record
  // without linking; an INSERT that finds that key taken moves the row on,
  // and the row follows to its final key's place. False when the record is
  // not written (reported); the row then keeps its new key and place.
  [[nodiscard]] bool InsertUnderNextKey(CDBObject* self, ListingKey<CDBObject> listing);
  // Deletes every row (without statements).
  void RemoveAllRows();

  // The text dump of the table (db/TextDump.h). ExportText writes the
  // section of the valid rows that belong to `owner` (every valid row
  // without one), in table order; false, logged, when a record cannot be
  // written (the section then has no closing line).
  [[nodiscard]] bool ExportText(CExtStdioFile& file, const CDBObject* owner = nullptr);
  // Reads this table's section into memory: the rows are added in key
  // order, the valid ones linked, then the default rows set. False, logged,
  // for a missing or foreign header (which stays read), a row that does not
  // read or whose key is already in the table, wrong default rows or a
  // missing closing line; the rows read before stay.
  [[nodiscard]] bool ImportText(CExtStdioFile& file);
  // Reads this table's section and adds its valid rows to the database
  // (Add), keys and references shifted by `offsets`. A set `cancelled`
  // reads nothing; a cancel test answering true sets it, drops the rows not
  // yet added and answers true. False, logged, as ImportText or when an Add
  // fails (the rows added before stay); with `refuseMissingRows` also when a
  // reference names a row its table does not hold (else it reads as none).
  // `beforeAdd`, when set, sees each valid row as read and shifted, in file
  // order, right before it is added (a caller's own numbering, say).
  [[nodiscard]] bool ImportTextToDB(CExtStdioFile& file, const CTextLongReverseMap& offsets,
                                    const std::function<bool()>& cancelTest, bool& cancelled,
                                    bool refuseMissingRows = false, const RowHook& beforeAdd = {});

  // Copies into `target` the rows that are valid, are no built-in root row
  // and belong to `set` (every such row without one), in table order, one
  // INSERT each through one column list over this table's database. False
  // at the first row that cannot be written (reported); the rows written
  // before stay.
  [[nodiscard]] bool ExportToDB(CDBObjectDatabase& target, const CDBObject* set = nullptr);

  // The schema script of the platform: the table's CREATE TABLE from a new
  // row's insert-mode columns with its key index (a primary key on
  // PostgreSQL), and its DELETE FROM followed by an INSERT of every valid
  // row in table order. WriteTableDataSQL is false when a row cannot be
  // written; the rows before it stay appended, the later ones are left out.
  void WriteCreateTableSQL(std::vector<std::string>& lines, SQLPlatform platform) const;
  [[nodiscard]] bool WriteTableDataSQL(std::vector<std::string>& lines, SQLPlatform platform) const;

  // Save of every row in order, going on after a failure; true when all
  // were saved.
  [[nodiscard]] bool SaveAll();

  // Structure changes and grouped deletes: each statement runs once; false
  // without a statement while database access is off, false and reported
  // when a statement fails (statements already run stay).
  [[nodiscard]] bool CreateTable(bool withKeyIndex);
  [[nodiscard]] bool AddColumn(const std::string& name, const std::string& sqlType, const std::string& defaultValue,
                               bool withForeignKeyIndex);
  // AddColumn whose failure is logged only (ALTER statement and driver text).
  [[nodiscard]] bool AddColumnQuiet(const std::string& name, const std::string& sqlType,
                                    const std::string& defaultValue, bool withForeignKeyIndex);
  [[nodiscard]] bool DropColumn(const std::string& name);
  [[nodiscard]] bool DeleteRows(const std::string& condition);
  [[nodiscard]] bool DeleteAllRows() { return DeleteRows(""); }

protected:
  // The column list's table name: "Wrong number of rows in the table '%s'!".
  [[nodiscard]] bool ReportWrongRowCount(const std::string& tableName) const;
  // Links the valid rows to their parents.
  void LinkValidRows();

private:
  // "Row <key> is already in the table '<name>'!", logged; false.
  [[nodiscard]] bool ReportKeyTaken(int32_t key) const;
  [[nodiscard]] bool ReadRows(CDBColumnArray& columns);
  // Reads and checks this table's section header; the row count on success.
  [[nodiscard]] bool ReadSectionHeader(CExtStdioFile& file, int32_t& count) const;
  [[nodiscard]] bool ReadClosingLine(CExtStdioFile& file) const;
  // Rows of a dump section that arrived out of key order, placed together
  // once the section is read.
  struct LateRows {
    std::vector<std::unique_ptr<CDBObject>> rows;
    std::unordered_set<int32_t> keys;
  };
  // The section's rows, each through TakeReadRow; false (logged) at the
  // first row that does not read or is taken.
  [[nodiscard]] bool ReadSectionRows(CExtStdioFile& file, int32_t count, LateRows& late);
  // Takes a row read from a dump: appended when its key follows the last
  // one, else kept back among the late rows; false (logged) for a key
  // already here or among them.
  [[nodiscard]] bool TakeReadRow(std::unique_ptr<CDBObject> row, LateRows& late);
  // Places the late rows at their keys' places, in n log n for the lot.
  void PlaceLateRows(LateRows& late);
  [[nodiscard]] bool AddColumnStatements(const std::string& name, const std::string& sqlType,
                                         const std::string& defaultValue, bool withForeignKeyIndex, bool quiet);

  std::vector<std::unique_ptr<CDBObject>> m_removedRows;
  int32_t m_typeCode = -1;
  std::string m_tableName;
  CDBObjectDatabase* m_database = nullptr;
  bool m_keepingReadKeys = false;
};

} // namespace zelkor
