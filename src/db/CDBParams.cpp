/*
 * Keeps the named parameters of a database and makes sure that the ones its SQL dialect needs
 * exist. Load reads the rows, makes the missing ones with defaults from the dialect's profile,
 * sets the process-wide date order and only then adds the made rows. Lookups go by name, while the
 * table itself is sorted by key. Whether a made row is also written to the database depends on the
 * DatabaseAccessEnabled switch, which AddMadeRow tests.
 */
#include "db/CDBParams.h"
#include "core/process/ModuleEnvironment.h"

#include "core/files/AppLog.h"
#include "core/process/CQZDataParams.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "db/SqlDialect.h"

namespace zelkor {

std::span<const ColumnSpec> CDBParams::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBParams::strValue>("strValue", DBColumnType::Text),
      Col<&CDBParams::longValue>("longValue", DBColumnType::Long),
      Col<&CDBParams::doubleValue>("doubleValue", DBColumnType::Double),
      Col<&CDBParams::dateValue>("dateValue", DBColumnType::DateTime),
      Col<&CDBParams::boolValue>("boolValue", DBColumnType::Boolean),
  };
  return kColumns;
}

CDBParams::CDBParams(int32_t id, std::string name) : DBTableRow(id, std::move(name)) {}

// Having a table is not enough: the row must also be found in it, so a row that is made but not
// yet added counts as detached.
bool CDBParams::IsAttached() const {
  const CSortDBObjectArray* table = GetTable();
  return table != nullptr && table->IndexOf(this) >= 0;
}

// The row's own database comes first; MakeIfMissing sets it, so a new row knows its database
// before it is in the table.
CDBObjectDatabase* CDBParams::GetDatabase() const {
  return m_database != nullptr ? m_database : GetGlobalMetabaseTables();
}

namespace {

enum class ParamValue { Bool, Str, Long };

struct DialectParam {
  std::string_view name;
  ParamValue value;
};

// In the order in which missing rows are made.
constexpr DialectParam kDialectParams[] = {
    {"SendCommit", ParamValue::Bool},     {"TRUEStr", ParamValue::Str},         {"FALSEStr", ParamValue::Str},
    {"DateFormatStr", ParamValue::Str},   {"DBDateFormatStr", ParamValue::Str}, {"DateYearFirst", ParamValue::Bool},
    {"DateMonthFirst", ParamValue::Bool}, {"NameLengthMax", ParamValue::Long},
};

// The default of a dialect parameter: the dialect's literals and formats
// where it has them; its date order where it fixes one.
void SetDialectDefault(CDBParams& row, const DialectProfile& profile) {
  // A name not tested below keeps the row's initial values, so a new "SendCommit" row starts as
  // false.
  const std::string name = row.GetName();
  // Both date flags take yearFirstOnly: two true flags give year-month-day in ApplyDateOrder, two
  // false ones give day-month-year.
  if (name == "TRUEStr")
    row.strValue = profile.trueLiteral;
  else if (name == "FALSEStr")
    row.strValue = profile.falseLiteral;
  else if (name == "DateFormatStr")
    row.strValue = profile.dateFormat;
  else if (name == "DBDateFormatStr")
    row.strValue = profile.dateTimeFormat;
  else if (name == "DateYearFirst" || name == "DateMonthFirst")
    row.boolValue = profile.yearFirstOnly;
  else if (name == "NameLengthMax")
    row.longValue = 255;
}

// Without a database the profile of DriverKind::Other supplies the defaults, so callers need no
// null test.
const DialectProfile& ProfileOf(const CDBObjectDatabase* database) {
  return GetDialectProfile(database != nullptr ? database->GetDriverKind() : DriverKind::Other);
}

} // namespace

// The fallback 0 is none of the settings 1 to 3 that ApplyDateOrder acts on, so the parameter rows
// then decide the date order.
int32_t GetDateFormatSetting() {
  ProcessContext* context = ProcessContext::Current();
  return context != nullptr ? context->DataParams().DateFormat() : 0;
}

CSortDBParamsArray::CSortDBParamsArray(CDBObjectDatabase* database) : DBTableArray<CDBParams>(database) {}

// A linear scan, because the rows are sorted by key and not by name; "truestr" finds "TRUEStr".
CDBParams* CSortDBParamsArray::FindByName(std::string_view name) const {
  for (int32_t i = 0; i < GetSize(); ++i) {
    CDBParams* row = GetRow(i);
    if (CompareNoCase(row->GetName(), name) == 0)
      return row;
  }
  return nullptr;
}

// The caller holds nextID because rows made earlier may not be in the table yet, where NewID would
// miss them. It advances only when a row is made: starting at 5 with two names missing, the rows
// get 5 and 6, and nextID ends at 7.
std::unique_ptr<CDBParams> CSortDBParamsArray::MakeIfMissing(std::string_view name, int32_t& nextID) const {
  if (FindByName(name) != nullptr)
    return nullptr;
  auto row = std::make_unique<CDBParams>(nextID++, std::string(name));
  row->SetDatabase(GetDatabase());
  return row;
}

// Takes ownership in both cases. The caller must look the row up again if it needs it, since the
// row may not have entered the table.
void CSortDBParamsArray::AddMadeRow(std::unique_ptr<CDBParams> row) {
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled) {
    // Memory only: the row enters the table without a statement.
    // A row whose key is taken is dropped (logged).
    static_cast<void>(AdoptSorted(row));
    return;
  }
  (void)AddNewRow(std::move(row));
}

// A failed read returns before any row is made, so defaults are not mistaken for rows that merely
// could not be read. With database access off, the table is filled from the defaults alone.
bool CSortDBParamsArray::Load() {
  if (ModuleEnvironment::Current().DatabaseAccessEnabled) {
    CDBColumnArray columns(GetDatabase());
    CDBParams::AppendColumns(columns);
    if (!DBLoad(columns))
      return false;
  }
  // Asked for after the read, so new keys follow the loaded ones: with a last key of 12, the first
  // made row gets 13.
  int32_t nextID = NewID();
  const DialectProfile& profile = ProfileOf(GetDatabase());
  std::vector<std::unique_ptr<CDBParams>> made;
  for (const DialectParam& param : kDialectParams) {
    if (auto row = MakeIfMissing(param.name, nextID)) {
      SetDialectDefault(*row, profile);
      made.push_back(std::move(row));
    }
    // "DateYearFirst" stands before "DateMonthFirst" in kDialectParams, so at this point both rows
    // exist, either in the table or in made. Moving one of them in the list would break that.
    if (param.name == "DateMonthFirst") {
      // The order is taken from the rows found and those just made.
      UpdateDateOrderWith(made);
    }
  }
  // Adding waits until the loop is over, so the process date order is already set when the first
  // row is inserted.
  for (auto& row : made)
    AddMadeRow(std::move(row));
  return true;
}

void CSortDBParamsArray::UpdateDateOrderWith(const std::vector<std::unique_ptr<CDBParams>>& made) const {
  // Looks among the made rows first, since FindByName cannot see them yet; a name found in neither
  // place counts as false.
  auto flag = [&](std::string_view name) {
    for (const auto& row : made)
      if (CompareNoCase(row->GetName(), name) == 0)
        return row->boolValue;
    const CDBParams* row = FindByName(name);
    return row != nullptr && row->boolValue;
  };
  ApplyDateOrder(flag("DateMonthFirst"), flag("DateYearFirst"));
}

// With no pending rows, the flags come from the table alone.
void CSortDBParamsArray::UpdateDateOrder() const { UpdateDateOrderWith({}); }

// The process setting outranks the flags from the rows: 1 gives day-month-year, 2 month-day-year
// and 3 year-month-day. Any other value leaves the flags as passed in.
void CSortDBParamsArray::ApplyDateOrder(bool monthFirst, bool yearFirst) const {
  const int32_t setting = GetDateFormatSetting();
  if ((setting == 1 || setting == 2) && ProfileOf(GetDatabase()).yearFirstOnly) {
    // These dialects read only year-first literals.
    if (!m_dateFormatReported) {
      // Mutable, so that this const method can limit the notice to one per table object, however
      // often the order is updated.
      m_dateFormatReported = true;
      LogNotice("The DateFormat setting " + std::to_string(setting) +
               " is not supported for this database; dates stay year first.");
    }
  } else if (setting == 1) {
    monthFirst = false;
    yearFirst = false;
  } else if (setting == 2) {
    monthFirst = true;
    yearFirst = false;
  } else if (setting == 3) {
    monthFirst = true;
    yearFirst = true;
  }
  // The year flag is tested first, so monthFirst matters only when yearFirst is false: true and
  // true give year-month-day, not month-day-year.
  SetProcessDateOrder(yearFirst    ? DateOrder::YearMonthDay
                      : monthFirst ? DateOrder::MonthDayYear
                                   : DateOrder::DayMonthYear);
}

namespace {

struct TypeNameParam {
  std::string_view name;
  std::string_view notice;
  std::string_view value;
};

// Missing rows are made in this order, so with 20 as the next free key and all six missing,
// "SQLTextName" gets 20 and "SQLMemoName" 25.
constexpr TypeNameParam kTypeNameParams[] = {
    {"SQLTextName", "SQL Text data type name", "VARCHAR"},
    {"SQLIntegerName", "SQL Integer data type name", "INTEGER"},
    {"SQLFloatName", "SQL Float data type name", "DOUBLE"},
    {"SQLBooleanName", "SQL Boolean data type name", "BIT"},
    {"SQLDateTimeName", "SQL DateTime data type name", "DATETIME"},
    {"SQLMemoName", "SQL Memo data type name", "MEMO"},
};

} // namespace

// Each row is added as soon as it is made, unlike in Load, because nothing here has to be settled
// before the first insert.
bool CSortDBParamsArray::EnsureSQLTypeNames() {
  int32_t nextID = NewID();
  for (const TypeNameParam& param : kTypeNameParams) {
    if (auto row = MakeIfMissing(param.name, nextID)) {
      row->SetNotice(std::string(param.notice));
      row->strValue = param.value;
      AddMadeRow(std::move(row));
    }
  }
  return true;
}

// The row is searched for by name after the add, because AddMadeRow has taken it over and may have
// dropped it.
CDBParams* CSortDBParamsArray::FindOrAdd(std::string_view name) {
  if (CDBParams* found = FindByName(name))
    return found;
  int32_t nextID = NewID();
  AddMadeRow(MakeIfMissing(name, nextID));
  // Null when the insert failed (reported by the row).
  return FindByName(name);
}

bool CSortDBParamsArray::CopyDialectParams(const CSortDBParamsArray& other) {
  bool result = true;
  auto copy = [&](std::string_view name, auto member) {
    // A parameter that either table lacks is skipped: no row is made for it, and the result keeps
    // its earlier value.
    CDBParams* mine = FindByName(name);
    const CDBParams* theirs = other.FindByName(name);
    if (mine == nullptr || theirs == nullptr)
      return;
    mine->*member = theirs->*member;
    result = mine->Save();
  };
  copy("DateMonthFirst", &CDBParams::boolValue);
  copy("DateYearFirst", &CDBParams::boolValue);
  // Both date flags are copied by now, so the process date order follows them before the remaining
  // parameters are saved.
  UpdateDateOrder();
  copy("SendCommit", &CDBParams::boolValue);
  for (std::string_view name : {"TRUEStr", "FALSEStr", "DateFormatStr", "DBDateFormatStr"})
    copy(name, &CDBParams::strValue);
  copy("NameLengthMax", &CDBParams::longValue);
  return result;
}

// The version row must already exist; none is made here. The new number stays in memory even when
// the save fails.
bool CSortDBParamsArray::SetVersion(int32_t version) {
  CDBParams* row = GetVersionRow();
  if (row == nullptr)
    return false;
  row->longValue = version;
  return row->Save();
}

// The fallback equals the default that SetDialectDefault gives a new row, so a missing row and a
// fresh one mean the same limit.
int32_t CSortDBParamsArray::GetNameLengthMax() const {
  const CDBParams* row = FindByName("NameLengthMax");
  return row != nullptr ? row->longValue : 255;
}

std::string CSortDBParamsArray::GetGeodataMapsFolder() const {
  const std::string base = "Maps";
  if (base.starts_with(".\\") || base.starts_with("./"))
    return ModuleEnvironment::Current().InstallRoot + base + "/";
  return base;
}

// An empty optional means that there is no such row; a row with an empty text still yields a
// value.
std::optional<std::string> CSortDBParamsArray::FindStrValue(std::string_view name) const {
  const CDBParams* row = FindByName(name);
  return row != nullptr ? std::optional<std::string>(row->strValue) : std::nullopt;
}

// Each row carries all the value fields, so a name that stores a text still yields its flag here
// and not an empty optional.
std::optional<bool> CSortDBParamsArray::FindBoolValue(std::string_view name) const {
  const CDBParams* row = FindByName(name);
  return row != nullptr ? std::optional<bool>(row->boolValue) : std::nullopt;
}

std::optional<int32_t> CSortDBParamsArray::FindLongValue(std::string_view name) const {
  const CDBParams* row = FindByName(name);
  return row != nullptr ? std::optional<int32_t>(row->longValue) : std::nullopt;
}

} // namespace zelkor
