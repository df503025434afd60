// One named parameter of an object database (tpParamsDB) and the in-memory
// parameter table: the dialect parameters every object database keeps,
// created with the defaults of the connection's dialect when missing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/CDBObjectName.h"
#include "db/DBParamsLookup.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpParamsDB{"tpParamsDB", 9999, -1, TableKind::System};

class CDBParams : public DBTableRow<CDBParams, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpParamsDB;
  static std::string ColumnIDName() { return "ParamsID"; }
  static std::span<const ColumnSpec> OwnColumns();

  // A row about to be loaded.
  CDBParams() = default;
  // Notice "-", the other values empty, 0, 0.0, 0001-01-01 00:00:00, false.
  CDBParams(int32_t id, std::string name);

  bool CanDelete(const WindowContext* = nullptr) override { return true; }
  bool IsValid() const override { return true; }
  bool IsAttached() const override;
  CDBObjectDatabase* GetDatabase() const override;
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }

  std::string strValue;
  int32_t longValue = 0;
  double doubleValue = 0.0;
  SDateTime dateValue;
  bool boolValue = false;

private:
  CDBObjectDatabase* m_database = nullptr;
};

// Parameter rows collected before they are added; does not own them.
using CDBParamsArray = std::vector<CDBParams*>;

class CSortDBParamsArray : public DBTableArray<CDBParams>, public DBParamsLookup {
public:
  explicit CSortDBParamsArray(CDBObjectDatabase* database = nullptr);

  // Reads the table (while database access is on), then creates the
  // missing dialect parameters with the defaults of the database's dialect.
  [[nodiscard]] bool Load() override;
  // Copies the dialect parameters from another database's table and saves
  // them; the result of the last save.
  virtual bool CopyDialectParams(const CSortDBParamsArray& other);

  void SetDatabase(CDBObjectDatabase* database) { AttachDatabase(database); }
  // Makes the six type-name rows that are missing ("SQLTextName" ...
  // "SQLMemoName") with the next free keys, their descriptions and the
  // desktop database's type names, and adds them; existing rows keep their
  // values. Always true.
  bool EnsureSQLTypeNames();
  // The row of that name, made with the next free key, the description "-"
  // and added when there is none; null when that add failed (reported).
  CDBParams* FindOrAdd(std::string_view name);
  // The first row whose name equals the text, case ignored; null when none.
  CDBParams* FindByName(std::string_view name) const;
  [[nodiscard]] bool SetVersion(int32_t version);
  int32_t GetNameLengthMax() const;
  CDBParams* GetVersionRow() const { return FindByName("VersionDB"); }
  // The folder of the geodata map files.
  std::string GetGeodataMapsFolder() const;
  // The process-wide date order from the "DateFormat" setting and the
  // DateMonthFirst and DateYearFirst rows.
  void UpdateDateOrder() const;

  std::optional<std::string> FindStrValue(std::string_view name) const override;
  std::optional<bool> FindBoolValue(std::string_view name) const override;
  std::optional<int32_t> FindLongValue(std::string_view name) const override;

protected:
  // Finds the named row or makes it with the next ID (which then moves on);
  // null when it was found.
  std::unique_ptr<CDBParams> MakeIfMissing(std::string_view name, int32_t& nextID) const;
  // Adds a made row; a failed insert is reported by the row and the load
  // goes on.
  void AddMadeRow(std::unique_ptr<CDBParams> row);

private:
  // UpdateDateOrder counting rows made but not yet added.
  void UpdateDateOrderWith(const std::vector<std::unique_ptr<CDBParams>>& made) const;
  void ApplyDateOrder(bool monthFirst, bool yearFirst) const;

  mutable bool m_dateFormatReported = false;
};

// The "DateFormat" setting of the process (0 without a process context).
int32_t GetDateFormatSetting();

} // namespace zelkor
