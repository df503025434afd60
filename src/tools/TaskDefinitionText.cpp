#include "tools/TaskDefinitionText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"
#include "core/values/Numbers.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBMetabase.h"
#include "db/CDBObject.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnValues.h"
#include "db/TableCatalog.h"
#include "db/TextDump.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "workers/common/GenerationSettingsChecks.h"
#include "workers/mc/CMCTaskMC.h"
#include "workers/setdiff/SDQuantifierSettingsOrderArray.h"

namespace zelkor {
namespace {

constexpr std::string_view kHeaderName = "TaskDefinitions";
constexpr std::string_view kTaskTable = kTaTask.tableName;
// Names shown with a mistake in a name: enough to find the one meant.
constexpr size_t kNamesShown = 40;

// What a row of a referenced table is to the person writing the file.
struct TableNoun {
  std::string_view table;
  std::string_view noun;
};
constexpr TableNoun kTableNouns[] = {
    {kTmQuantity.tableName, "an attribute"},
    {kTmCategory.tableName, "a category"},
    {kTmMatrix.tableName, "a data matrix"},
    {kTaTaskGroup.tableName, "a task group"},
};

std::string NounOf(std::string_view table) {
  for (const TableNoun& entry : kTableNouns)
    if (EqualsNoCase(entry.table, table))
      return std::string(entry.noun);
  return std::string(table.starts_with("ts") ? "a code" : "a row");
}

struct FileRow {
  size_t line = 0; // 1-based, in the file as written
  std::string text;
};

struct FileSection {
  std::string table;
  size_t line = 0;
  int32_t declared = 0;
  std::vector<FileRow> rows;
};

struct FileDefinition {
  size_t line = 0;
  std::vector<FileSection> sections;

  const FileSection* Find(std::string_view table) const {
    for (const FileSection& section : sections)
      if (section.table == table)
        return &section;
    return nullptr;
  }
};

bool IsBlank(std::string_view line) { return TrimWhiteSpace(line).empty(); }

bool IsComment(std::string_view line) {
  const std::string_view text = TrimWhiteSpace(line);
  return !text.empty() && text.front() == '#';
}

std::string LineText(size_t line) { return "line " + std::to_string(line); }

// The catalog's name of a task-definition table the text names (case
// ignored); empty when it names none.
std::string DefinitionTableName(std::string_view name) {
  for (std::string_view table : GetTableCatalog().taskDefinitionSections)
    if (EqualsNoCase(table, TrimWhiteSpace(name)))
      return std::string(table);
  return {};
}

std::string DefinitionTableList() {
  std::string list;
  for (std::string_view table : GetTableCatalog().taskDefinitionSections)
    list += (list.empty() ? "" : ", ") + std::string(table);
  return list;
}

// A section header: "<table>: <count>" of a task-definition table. A row
// always holds a ',', a header never.
bool ReadSectionHeader(std::string_view line, std::string& table, int32_t& count) {
  if (line.find(',') != std::string_view::npos || !ParseSectionHeader(line, table, count))
    return false;
  table = DefinitionTableName(table);
  return !table.empty();
}

// Splits the file into its definitions; false, logged, at a line that is
// neither a section header, nor a row of a section, nor blank.
class FileReader {
public:
  explicit FileReader(const std::vector<std::string>& lines) : m_lines(lines) {}

  bool Read(int32_t& declared, std::vector<FileDefinition>& definitions) {
    if (!ReadFileHeader(declared))
      return false;
    while (NextContentLine()) {
      const size_t headerLine = m_at + 1;
      FileSection section;
      if (!ReadSectionHeader(m_lines[m_at], section.table, section.declared))
        return RefuseLine(headerLine);
      section.line = headerLine;
      ++m_at;
      ReadRows(section);
      if (section.table == kTaskTable)
        definitions.push_back(FileDefinition{headerLine, {}});
      if (definitions.empty()) {
        LogError("The section '" + section.table + "' (" + LineText(headerLine) +
                 ") comes before a task: a task definition begins with its section '" + std::string(kTaskTable) + "'.");
        return false;
      }
      if (!TakeSection(definitions.back(), definitions.size(), std::move(section)))
        return false;
    }
    return true;
  }

private:
  // The next line that is neither blank nor a comment; false at the end.
  bool NextContentLine() {
    while (m_at < m_lines.size() && (IsBlank(m_lines[m_at]) || IsComment(m_lines[m_at])))
      ++m_at;
    return m_at < m_lines.size();
  }

  bool ReadFileHeader(int32_t& declared) {
    std::string name;
    if (NextContentLine() && ParseSectionHeader(m_lines[m_at], name, declared) && name == kHeaderName) {
      ++m_at;
      return true;
    }
    LogError("The file does not begin with \"" + std::string(kHeaderName) + ": <count>\".");
    return false;
  }

  // The rows: the lines up to a blank line, the next header or the end;
  // comment lines among them are passed over.
  void ReadRows(FileSection& section) {
    for (; m_at < m_lines.size() && !IsBlank(m_lines[m_at]); ++m_at) {
      if (IsComment(m_lines[m_at]))
        continue;
      std::string table;
      int32_t count = 0;
      if (ReadSectionHeader(m_lines[m_at], table, count))
        return;
      section.rows.push_back({m_at + 1, m_lines[m_at]});
    }
  }

  static bool TakeSection(FileDefinition& definition, size_t number, FileSection section) {
    const std::string place = "The section '" + section.table + "' of the task definition " + std::to_string(number) +
                              " (" + LineText(section.line) + ")";
    if (definition.Find(section.table) != nullptr) {
      LogError(place + " is the second of its table in that definition.");
      return false;
    }
    const auto held = static_cast<int32_t>(section.rows.size());
    if (held != section.declared) {
      LogError(place + " holds " + std::to_string(held) + " row(s) where its header says " +
               std::to_string(section.declared) + ".");
      return false;
    }
    if (section.table == kTaskTable && held != 1) {
      LogError(place + " holds " + std::to_string(held) + " rows: a task definition has one task row.");
      return false;
    }
    definition.sections.push_back(std::move(section));
    return true;
  }

  bool RefuseLine(size_t line) const {
    LogError("The " + LineText(line) + " ('" + std::string(TrimWhiteSpace(m_lines[line - 1])).substr(0, 60) +
             "') is neither a section header \"<table>: <rows>\" of a task definition table nor a row of one; the "
             "tables: " +
             DefinitionTableList() + ".");
    return false;
  }

  const std::vector<std::string>& m_lines;
  size_t m_at = 0;
};

// The fields of a row line as the dump reader splits them.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    const size_t comma = line.find(',', from);
    fields.emplace_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos)
      return fields;
    from = comma + 1;
  }
}

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i)
    line += (i == 0 ? "" : ",") + fields[i];
  return line;
}

// The whole number of 32 bits the text is ("+4" as well), or none.
std::optional<int32_t> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  int32_t value = 0;
  if (!ReadWholeLong(text, value))
    return std::nullopt;
  return value;
}

bool IsWholeNumber(std::string_view text) { return WholeNumber(text).has_value(); }

// A sign and digits, whatever their number.
bool LooksWhole(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsNumber(std::string_view text) {
  double value = 0;
  return !text.empty() && StringToDouble(text, value);
}

// A row of a referenced table as names may name it.
struct NamedRow {
  int32_t id = 0;
  std::string names[3]; // Name, ShortName, KeyName (empty where the table has none)
  std::string owner;    // the attribute of a category, as its ID's text
};

// The rows of the metabase's tables that a file may name, read once per
// table.
class NameIndex {
public:
  explicit NameIndex(CDBMetabase& metabase) : m_metabase(metabase) {}

  const std::vector<NamedRow>& RowsOf(const CSortDBObjectArray& table) {
    auto found = m_rows.find(&table);
    if (found != m_rows.end())
      return found->second;
    std::vector<NamedRow>& rows = m_rows[&table];
    for (decltype(table.GetSize()) i = 0; i < table.GetSize(); ++i) {
      CDBObject* row = table.GetAt(i);
      if (!row->IsValid())
        continue;
      CDBColumnArray columns(&m_metabase);
      row->DeclareColumns(columns);
      size_t index = 0;
      row->BindColumns(columns, index);
      NamedRow named{row->GetID(), {}, {}};
      constexpr std::string_view kNameColumns[] = {"Name", "ShortName", "KeyName"};
      for (size_t n = 0; n < std::size(kNameColumns); ++n)
        if (const CDBColumn* column = columns.FindByName(kNameColumns[n]))
          named.names[n] = column->GetValueText(nullptr, true);
      if (const CDBColumn* column = columns.FindByName("QuantityID"))
        named.owner = column->GetValueText(nullptr, true);
      rows.push_back(std::move(named));
    }
    return rows;
  }

  // The row of the table whose ID the text is ("7", "007"), or null.
  const NamedRow* FindByID(const CSortDBObjectArray& table, std::string_view id) {
    const std::optional<int32_t> key = WholeNumber(id);
    for (const NamedRow& row : RowsOf(table))
      if (key && row.id == *key)
        return &row;
    return nullptr;
  }

private:
  CDBMetabase& m_metabase;
  std::map<const CSortDBObjectArray*, std::vector<NamedRow>> m_rows;
};

// The ID form "#4" of a reference: the digits, else empty.
std::string_view IDFormDigits(std::string_view field) {
  if (field.size() < 2 || field.front() != '#')
    return {};
  const std::string_view digits = field.substr(1);
  return digits.find_first_not_of("0123456789") == std::string_view::npos ? digits : std::string_view();
}

// The name form "\"4\"" of a reference: the name, else nothing.
std::optional<std::string_view> NameFormText(std::string_view field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"')
    return std::nullopt;
  return field.substr(1, field.size() - 2);
}

// What a reference column may name: the rows of its table, those of one
// attribute for a category, and how a person calls them.
struct ReferenceTarget {
  const CSortDBObjectArray* table = nullptr;
  std::string owner;     // the attribute's ID whose categories count; empty: every row
  std::string ownerText; // " of the attribute 'Sex'", or empty
  std::string noun;      // "a category"

  bool Admits(const NamedRow& row) const { return owner.empty() || row.owner == owner; }
};

// One definition's rows checked field by field, names made IDs, and each
// row checked for what its settings mean.
class DefinitionChecker {
public:
  DefinitionChecker(CDBMetabase& metabase, NameIndex& names, PreparedDefinition& definition)
      : m_metabase(metabase), m_names(names), m_definition(definition) {}

  // The section's rows checked and rewritten; false, logged, at the first
  // mistake. The task row's name goes to the definition.
  bool CheckSection(const FileSection& section, CSortDBObjectArray& table, std::vector<std::string>& lines) {
    const std::unique_ptr<CDBObject> row = table.NewObject();
    if (row == nullptr) {
      LogError("The table '" + section.table + "' cannot make rows.");
      return false;
    }
    CDBColumnArray columns(&m_metabase);
    row->DeclareColumns(columns);
    m_firstPrimary.reset();
    for (size_t r = 0; r < section.rows.size(); ++r) {
      m_row = {section.table, 0, r + 1, section.rows[r].line};
      m_place = m_definition.RowPlace(m_row);
      std::vector<std::string> fields = SplitFields(section.rows[r].text);
      if (fields.size() != columns.GetSize()) {
        LogError(m_place + ": it holds " + std::to_string(fields.size()) + " field(s), the table " +
                 std::to_string(columns.GetSize()) + " columns: " + columns.GetNameList() +
                 " (a ',' inside a text is written as ';').");
        return false;
      }
      for (size_t c = 0; c < columns.GetSize(); ++c)
        if (!CheckField(columns, c, fields))
          return false;
      if (!CheckMeaning(columns, fields))
        return false;
      if (section.table == kTaskTable)
        if (const std::string* name = Field(columns, fields, "Name"))
          m_definition.taskName = *name;
      m_row.key = WholeNumber(fields.front()).value_or(0); // checked above: the row's key
      m_definition.rows.push_back(m_row);
      lines.push_back(JoinFields(fields));
    }
    return true;
  }

private:
  static std::optional<size_t> IndexOf(const CDBColumnArray& columns, std::string_view name) {
    for (size_t i = 0; i < columns.GetSize(); ++i)
      if (EqualsNoCase(columns.GetAt(i).GetName(), name))
        return i;
    return std::nullopt;
  }
  // The row's field of the named column; null when the table has none.
  static std::string* Field(const CDBColumnArray& columns, std::vector<std::string>& fields, std::string_view name) {
    const std::optional<size_t> index = IndexOf(columns, name);
    return index ? &fields[*index] : nullptr;
  }
  // The field of the named column as a whole number; none when the table
  // has no such column or the field is empty.
  static std::optional<int32_t> WholeField(const CDBColumnArray& columns, std::vector<std::string>& fields,
                                           std::string_view name) {
    const std::string* field = Field(columns, fields, name);
    if (field == nullptr || IsNullField(*field))
      return std::nullopt;
    return WholeNumber(*field);
  }

  bool Refuse(const CDBColumn& column, const std::string& field, std::string_view why) const {
    return RefuseRow("the column '" + column.GetName() + "' holds '" + field + "', " + std::string(why));
  }
  bool RefuseRow(const std::string& why) const {
    LogError(m_place + ": " + why);
    return false;
  }

  // The table of the task definition that a reference column names, or
  // null when it names a row of the metabase's own.
  static bool IsDefinitionTable(const RowKeyLookup* table) {
    const auto* rows = dynamic_cast<const CSortDBObjectArray*>(table);
    return rows != nullptr && !DefinitionTableName(rows->GetTableName()).empty();
  }

  bool CheckField(const CDBColumnArray& columns, size_t index, std::vector<std::string>& fields) {
    const CDBColumn& column = columns.GetAt(index);
    std::string& field = fields[index];
    const int type = column.GetTypeCode();
    if (type == ToCode(DBColumnType::Text) || type == ToCode(DBColumnType::Memo) ||
        type == ToCode(DBColumnType::Date) || type == ToCode(DBColumnType::DateTime))
      return true;
    field = std::string(TrimWhiteSpace(field));
    if (IsNullField(field))
      return true;
    if (type == ToCode(DBColumnType::Boolean))
      return EqualsNoCase(field, "Y") || EqualsNoCase(field, "N") || Refuse(column, field, "which is neither Y nor N.");
    if (type == ToCode(DBColumnType::Double)) {
      if (IsNumber(field))
        return true;
      return Refuse(column, field,
                    DoubleTextFits(field) ? "which is not a number." : "which is beyond the range of numbers.");
    }
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&column);
    const auto* table = reference == nullptr ? nullptr : dynamic_cast<const CSortDBObjectArray*>(reference->GetTable());
    if (table != nullptr && !IsDefinitionTable(table))
      return ResolveReference(column, Target(columns, fields, *table), field);
    if (IsWholeNumber(field))
      return true;
    if (LooksWhole(field))
      return Refuse(column, field, "which is beyond the range of whole numbers of 32 bits.");
    return Refuse(column, field, IsNumber(field) ? "which is not a whole number." : "which is not a number.");
  }

  // What the reference may name; a category among the categories of the
  // attribute the row names (its QuantityID, resolved before: it comes
  // first in the row).
  ReferenceTarget Target(const CDBColumnArray& columns, std::vector<std::string>& fields,
                         const CSortDBObjectArray& table) {
    ReferenceTarget target{&table, {}, {}, NounOf(table.GetTableName())};
    if (!EqualsNoCase(table.GetTableName(), kTmCategory.tableName))
      return target;
    if (const auto* attribute = dynamic_cast<const CDBColumnRef*>(columns.FindByName("QuantityID"))) {
      target.owner = *Field(columns, fields, "QuantityID");
      target.ownerText = " of the attribute '" + NameOfRow(attribute->GetTable(), target.owner) + "'";
    }
    return target;
  }

  // The ID of the row the field names: "#N" an ID, "\"N\"" a name, any
  // other whole number an ID or a name (both: refused as ambiguous), any
  // other text a name. The codes of the "ts" tables are the system's own,
  // numbered once for all: a whole number there is the code's ID (the set
  // cedent types' short names "1" and "2" are read so).
  bool ResolveReference(const CDBColumn& column, const ReferenceTarget& target, std::string& field) {
    if (const std::string_view digits = IDFormDigits(field); !digits.empty())
      return ResolveID(column, target, std::string(digits), field);
    if (const std::optional<std::string_view> name = NameFormText(field))
      return ResolveName(column, target, std::string(*name), field);
    if (LooksWhole(field) && !IsWholeNumber(field))
      return Refuse(column, field, "which is beyond the range of whole numbers of 32 bits.");
    if (!IsWholeNumber(field))
      return ResolveName(column, target, field, field);
    if (target.table->GetTableName().starts_with("ts"))
      return ResolveID(column, target, field, field);
    const int32_t id = *WholeNumber(field); // a whole number, checked above
    const NamedRow* byID = m_names.FindByID(*target.table, std::to_string(id));
    const std::vector<const NamedRow*> byName = NamedRows(target, field);
    if (byID != nullptr && target.Admits(*byID) && !byName.empty() && byName.front() != byID)
      return Refuse(column, field,
                    "which is both the ID of " + target.noun + " '" + byID->names[0] + "' and the name of " +
                        target.noun + target.ownerText + " with ID " + std::to_string(byName.front()->id) +
                        "; write #" + std::to_string(id) + " for the ID or \"" + field + "\" for the name.");
    if (!byName.empty())
      return ResolveName(column, target, field, field);
    return ResolveID(column, target, std::to_string(id), field);
  }

  // The row of that ID among those the reference may name.
  bool ResolveID(const CDBColumn& column, const ReferenceTarget& target, const std::string& id, std::string& field) {
    const NamedRow* row = m_names.FindByID(*target.table, id);
    if (row != nullptr && target.Admits(*row)) {
      field = std::to_string(row->id);
      return true;
    }
    if (row != nullptr)
      return Refuse(column, field,
                    "which is the ID of " + target.noun + " '" + row->names[0] + "' of the attribute '" +
                        NameOfRow(ReferencedTable(kTmQuantity.tableName), row->owner) + "', not" + target.ownerText +
                        ".");
    return Refuse(column, field,
                  "which is neither an ID nor the name of " + target.noun + target.ownerText + " (table '" +
                      target.table->GetTableName() + "'); the names: " + KnownNames(target) + ".");
  }

  // The rows the name names at its first level (Name, ShortName, KeyName)
  // that names any.
  std::vector<const NamedRow*> NamedRows(const ReferenceTarget& target, std::string_view name) {
    const std::vector<NamedRow>& rows = m_names.RowsOf(*target.table);
    for (size_t level = 0; level < 3; ++level) {
      std::vector<const NamedRow*> matches;
      for (const NamedRow& row : rows)
        if (target.Admits(row) && !row.names[level].empty() && EqualsNoCase(row.names[level], name))
          matches.push_back(&row);
      if (!matches.empty())
        return matches;
    }
    return {};
  }

  // The ID of the row that the name names.
  bool ResolveName(const CDBColumn& column, const ReferenceTarget& target, const std::string& name,
                   std::string& field) {
    const std::vector<const NamedRow*> matches = NamedRows(target, name);
    if (matches.size() == 1) {
      field = std::to_string(matches.front()->id);
      return true;
    }
    if (matches.size() > 1)
      return Refuse(column, field,
                    "which names several rows of the table '" + target.table->GetTableName() + "'; give the ID (#" +
                        std::to_string(matches.front()->id) + ", ...) instead.");
    return Refuse(column, field,
                  "which is neither an ID nor the name of " + target.noun + target.ownerText + " (table '" +
                      target.table->GetTableName() + "'); the names: " + KnownNames(target) + ".");
  }

  // The names of the rows the reference may name, enough to find the one
  // meant.
  std::string KnownNames(const ReferenceTarget& target) {
    std::string known;
    size_t shown = 0;
    for (const NamedRow& row : m_names.RowsOf(*target.table)) {
      if (!target.Admits(row))
        continue;
      if (shown++ == kNamesShown) {
        known += ", ...";
        break;
      }
      known += (known.empty() ? "" : ", ") + (row.names[0].empty() ? std::to_string(row.id) : row.names[0]);
    }
    return known.empty() ? "none" : known;
  }

  CSortDBObjectArray* ReferencedTable(std::string_view name) { return m_metabase.FindTableByName(name); }

  // The name of the row of the table whose ID the text is; the text when
  // there is none.
  std::string NameOfRow(const RowKeyLookup* table, const std::string& id) {
    if (const auto* rows = dynamic_cast<const CSortDBObjectArray*>(table))
      if (const NamedRow* row = m_names.FindByID(*rows, id))
        return row->names[0];
    return id;
  }
  // The Name, or the ShortName where the system names the row by it, of
  // the code row the field names.
  std::string CodeName(const CDBColumnArray& columns, std::vector<std::string>& fields, std::string_view column,
                       size_t level) {
    const auto* reference = dynamic_cast<const CDBColumnRef*>(columns.FindByName(column));
    const auto* table = reference == nullptr ? nullptr : dynamic_cast<const CSortDBObjectArray*>(reference->GetTable());
    const NamedRow* row = table == nullptr ? nullptr : m_names.FindByID(*table, *Field(columns, fields, column));
    if (row == nullptr)
      return *Field(columns, fields, column);
    return row->names[level].empty() ? row->names[0] : row->names[level];
  }

  // The rules over several fields of a row; each passes a row it does not
  // concern.
  bool CheckMeaning(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    return CheckTaskName(columns, fields) && CheckLengths(columns, fields) && CheckLiteralCategory(columns, fields) &&
           CheckPrimaryQuantifier(columns, fields) && CheckClusterRange(columns, fields);
  }

  bool CheckTaskName(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    if (m_row.table != kTaskTable)
      return true;
    const std::string* name = Field(columns, fields, "Name");
    const std::string problem = name == nullptr ? std::string() : TaskNameProblem(*name);
    return problem.empty() || RefuseRow("the task's name '" + *name + "' " + problem);
  }

  // A cedent's or a coefficient's lengths: MinLen up to MaxLen. Above
  // MaxLen no length fits, and nothing would be tried.
  bool CheckLengths(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    const std::optional<int32_t> minimum = WholeField(columns, fields, "MinLen");
    const std::optional<int32_t> maximum = WholeField(columns, fields, "MaxLen");
    if (!minimum || !maximum || *minimum <= *maximum)
      return true;
    const std::string lengths = "MinLen " + std::to_string(*minimum) + " is above MaxLen " + std::to_string(*maximum);
    const std::string workers = WorkersLengthsText(columns, fields);
    return RefuseRow(lengths + (workers.empty() ? ", so no length fits." : ": " + workers));
  }

  // What the worker of the row's table says of a MinLen above MaxLen;
  // empty for a table whose worker does not check it.
  std::string WorkersLengthsText(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    if (m_row.table == kTdLiteralD.tableName)
      return CoefficientLengthsText(
          NameOfRow(ReferencedTable(kTmQuantity.tableName), *Field(columns, fields, "QuantityID")));
    const bool bag = m_row.table == kTdFTCedentBagD.tableName;
    const bool partial = m_row.table == kTdCedentD.tableName;
    const bool clustering = m_row.table == kTdMCCedentD.tableName;
    if (!bag && !partial && !clustering)
      return {};
    const std::string type = CodeName(columns, fields, "CedentTypeID", 0);
    if (bag)
      return CedentBagLengthsText(type);
    const std::string& name = *Field(columns, fields, "Name");
    return partial ? PartialCedentLengthsText(type, name) : MCCedentLengthsText(type, name);
  }

  // A fixed category is the coefficient type "One category" with its
  // CategoryID; any other type ignores a category.
  bool CheckLiteralCategory(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    const std::optional<int32_t> type = WholeField(columns, fields, "CoefficientTypeID");
    const std::string* category = Field(columns, fields, "CategoryID");
    if (!type || category == nullptr)
      return true;
    const bool oneCategory = *type == CodeID(CoefficientType::OneCategory);
    if (oneCategory == !IsNullField(*category))
      return true;
    const std::string typeName = CodeName(columns, fields, "CoefficientTypeID", 0);
    if (oneCategory)
      return RefuseRow("the column 'CategoryID' holds NULL: " +
                       FillIn(LoadResourceString(kOneCategoryNotSelectedID),
                              {NameOfRow(ReferencedTable(kTmQuantity.tableName), *Field(columns, fields, "QuantityID"))}));
    return RefuseRow("the column 'CategoryID' names a category, which the coefficient type '" + typeName +
                     "' does not take: a literal of one fixed category has the coefficient type '" +
                     CodeRowName(kTsCoefficientType.tableName, CodeID(CoefficientType::OneCategory)) +
                     "' and its CategoryID.");
  }

  std::string CodeRowName(std::string_view table, int32_t id) {
    CSortDBObjectArray* rows = ReferencedTable(table);
    const NamedRow* row = rows == nullptr ? nullptr : m_names.FindByID(*rows, std::to_string(id));
    return row == nullptr ? std::to_string(id) : row->names[0];
  }

  // One quantifier of a task at most is the primary one: the workers
  // refuse a second before any job runs.
  bool CheckPrimaryQuantifier(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    const std::string* primary = Field(columns, fields, "PrimaryIM");
    if (primary == nullptr || !EqualsNoCase(*primary, "Y"))
      return true;
    if (!m_firstPrimary) {
      std::string type;
      for (size_t i = 0; i < columns.GetSize() && type.empty(); ++i)
        if (const std::string& name = columns.GetAt(i).GetName(); name.ends_with("QuantifierTypeID"))
          type = CodeName(columns, fields, name, 1);
      m_firstPrimary = FirstPrimary{type, m_row.number, m_row.line};
      return true;
    }
    return RefuseRow("the column 'PrimaryIM' holds 'Y': " + PrimaryIMTakenText(m_firstPrimary->type) + " (row " +
                     std::to_string(m_firstPrimary->row) + ", " + LineText(m_firstPrimary->line) +
                     "); one quantifier of a task at most is its primary one.");
  }

  // The clusters are tried from TargetClusterMin up to TargetClusterMax,
  // each count at least one cluster.
  bool CheckClusterRange(const CDBColumnArray& columns, std::vector<std::string>& fields) {
    const std::optional<int32_t> minimum = WholeField(columns, fields, "TargetClusterMin");
    const std::optional<int32_t> maximum = WholeField(columns, fields, "TargetClusterMax");
    if (!minimum || !maximum)
      return true;
    if (*minimum < 1)
      return RefuseRow("TargetClusterMin " + std::to_string(*minimum) +
                       " is below 1: the rows are clustered into at least one cluster.");
    if (*minimum > *maximum)
      return RefuseRow("TargetClusterMin " + std::to_string(*minimum) + " is above TargetClusterMax " +
                       std::to_string(*maximum) + ": " + kClusterRangeReversedText);
    return true;
  }

  struct FirstPrimary {
    std::string type;
    size_t row = 0;
    size_t line = 0;
  };

  CDBMetabase& m_metabase;
  NameIndex& m_names;
  PreparedDefinition& m_definition;
  PreparedDefinition::Row m_row;
  std::string m_place;
  std::optional<FirstPrimary> m_firstPrimary;
};

// The names of the valid tasks of the metabase.
std::vector<std::string> MetabaseTaskNames(CDBMetabase& metabase) {
  std::vector<std::string> names;
  CSortDBObjectArray* tasks = metabase.FindTableByName(kTaskTable);
  if (tasks == nullptr)
    return names;
  NameIndex index(metabase);
  for (const NamedRow& row : index.RowsOf(*tasks))
    names.push_back(row.names[0]);
  return names;
}

bool TaskNamesAreFree(CDBMetabase& metabase, const std::vector<PreparedDefinition>& definitions,
                      TakenTaskNames takenNames) {
  const std::vector<std::string> taken = MetabaseTaskNames(metabase);
  for (size_t i = 0; i < definitions.size(); ++i) {
    const std::string& name = definitions[i].taskName;
    const auto same = [&](const std::string& other) { return EqualsNoCase(other, name); };
    const std::string place = "The task definition " + std::to_string(i + 1) + " (" + LineText(definitions[i].line) + ")";
    if (takenNames == TakenTaskNames::Refuse && std::any_of(taken.begin(), taken.end(), same)) {
      LogError(place + ": the metabase has a task '" + name + "' already.");
      return false;
    }
    if (std::any_of(definitions.begin(), definitions.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const PreparedDefinition& earlier) { return same(earlier.taskName); })) {
      LogError(place + ": the file names a task '" + name + "' twice.");
      return false;
    }
  }
  return true;
}

} // namespace

std::string PreparedDefinition::Place() const { return Stem() + " (" + LineText(line) + ")"; }

std::string PreparedDefinition::RowPlace(const Row& row) const {
  return Stem() + ", table '" + row.table + "', row " + std::to_string(row.number) + " (" + LineText(row.line) + ")";
}

std::string PreparedDefinition::RowPlace(std::string_view table, int32_t key) const {
  for (const Row& row : rows)
    if (row.table == table && row.key == key)
      return RowPlace(row);
  return Place();
}

std::string PreparedDefinition::Stem() const {
  return "The task definition " + std::to_string(number) + (taskName.empty() ? "" : " ('" + taskName + "')");
}

bool PrepareTaskDefinitions(CDBMetabase& metabase, const std::vector<std::string>& lines, TakenTaskNames taken,
                            PreparedTaskDefinitions& prepared) {
  int32_t declared = 0;
  std::vector<FileDefinition> definitions;
  if (!FileReader(lines).Read(declared, definitions))
    return false;
  if (static_cast<size_t>(declared) != definitions.size()) {
    LogError("The file says \"" + std::string(kHeaderName) + ": " + std::to_string(declared) + "\" and holds " +
             std::to_string(definitions.size()) + " task definition(s).");
    return false;
  }
  NameIndex names(metabase);
  prepared.dumpText = FormatSectionHeader(kHeaderName, declared) + "\n";
  prepared.definitions.clear();
  for (size_t d = 0; d < definitions.size(); ++d) {
    PreparedDefinition& definition = prepared.definitions.emplace_back();
    definition.number = d + 1;
    definition.line = definitions[d].line;
    DefinitionChecker checker(metabase, names, definition);
    for (std::string_view tableName : GetTableCatalog().taskDefinitionSections) {
      CSortDBObjectArray* table = metabase.FindTableByName(tableName);
      if (table == nullptr) {
        LogError("The metabase has no table '" + std::string(tableName) + "'.");
        return false;
      }
      std::vector<std::string> rows;
      if (const FileSection* section = definitions[d].Find(tableName))
        if (!checker.CheckSection(*section, *table, rows))
          return false;
      prepared.dumpText += FormatSectionHeader(tableName, static_cast<int32_t>(rows.size())) + "\n";
      for (const std::string& row : rows)
        prepared.dumpText += row + "\n";
      prepared.dumpText += "\n";
    }
  }
  return TaskNamesAreFree(metabase, prepared.definitions, taken);
}

std::string TaskNameProblem(std::string_view name) {
  if (TrimWhiteSpace(name).empty())
    return "is empty: a task is found by its name.";
  if (TrimWhiteSpace(name).size() != name.size())
    return "begins or ends with a space, which no one sees: write the name without it.";
  if (LooksWhole(name))
    return "is a number, which zelkor-grid-pooler reads as a task's ID: give the task a name that is not one.";
  return {};
}

} // namespace zelkor
