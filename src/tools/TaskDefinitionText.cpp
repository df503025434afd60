#include "tools/TaskDefinitionText.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "core/files/AppLog.h"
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
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskGroup.h"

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
  std::string taskName;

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
        definitions.push_back(FileDefinition{headerLine, {}, {}});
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

bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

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

private:
  CDBMetabase& m_metabase;
  std::map<const CSortDBObjectArray*, std::vector<NamedRow>> m_rows;
};

// One definition's rows checked field by field, names made IDs.
class DefinitionChecker {
public:
  DefinitionChecker(CDBMetabase& metabase, NameIndex& names, size_t number)
      : m_metabase(metabase), m_names(names), m_number(number) {}

  // The section's rows checked and rewritten; false, logged, at the first
  // mistake. The task row's name goes to `taskName`.
  bool CheckSection(const FileSection& section, CSortDBObjectArray& table, std::vector<std::string>& lines,
                    std::string& taskName) {
    const std::unique_ptr<CDBObject> row = table.NewObject();
    if (row == nullptr) {
      LogError("The table '" + section.table + "' cannot make rows.");
      return false;
    }
    CDBColumnArray columns(&m_metabase);
    row->DeclareColumns(columns);
    for (size_t r = 0; r < section.rows.size(); ++r) {
      m_place = "The task definition " + std::to_string(m_number) + (taskName.empty() ? "" : " ('" + taskName + "')") +
                ", table '" + section.table + "', row " + std::to_string(r + 1) + " (" +
                LineText(section.rows[r].line) + ")";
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
      if (section.table == kTaskTable)
        if (const CDBColumn* name = columns.FindByName("Name"))
          taskName = fields[IndexOf(columns, *name)];
      lines.push_back(JoinFields(fields));
    }
    return true;
  }

private:
  static size_t IndexOf(const CDBColumnArray& columns, const CDBColumn& column) {
    for (size_t i = 0; i < columns.GetSize(); ++i)
      if (&columns.GetAt(i) == &column)
        return i;
    return 0;
  }

  bool Refuse(const CDBColumn& column, const std::string& field, std::string_view why) const {
    LogError(m_place + ": the column '" + column.GetName() + "' holds '" + field + "', " + std::string(why));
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
    if (IsWholeNumber(field))
      return true;
    if (LooksWhole(field))
      return Refuse(column, field, "which is beyond the range of whole numbers of 32 bits.");
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&column);
    if (reference == nullptr || IsDefinitionTable(reference->GetTable()))
      return Refuse(column, field, IsNumber(field) ? "which is not a whole number." : "which is not a number.");
    return ResolveName(columns, *reference, fields, field);
  }

  // The ID of the row that the name names in the referenced table.
  bool ResolveName(const CDBColumnArray& columns, const CDBColumnRef& column, const std::vector<std::string>& fields,
                   std::string& field) {
    const auto* table = dynamic_cast<const CSortDBObjectArray*>(column.GetTable());
    if (table == nullptr)
      return Refuse(column, field, "which is not a whole number.");
    // A category is named among the categories of the row's attribute.
    std::string owner;
    std::string ownerText;
    if (EqualsNoCase(table->GetTableName(), kTmCategory.tableName))
      if (const auto* attribute = dynamic_cast<const CDBColumnRef*>(columns.FindByName("QuantityID"))) {
        owner = fields[IndexOf(columns, *attribute)];
        ownerText = " of the attribute '" + NameOfRow(attribute->GetTable(), owner) + "'";
      }
    const std::vector<NamedRow>& rows = m_names.RowsOf(*table);
    for (size_t level = 0; level < 3; ++level) {
      std::vector<const NamedRow*> matches;
      for (const NamedRow& row : rows)
        if ((owner.empty() || row.owner == owner) && !row.names[level].empty() && EqualsNoCase(row.names[level], field))
          matches.push_back(&row);
      if (matches.size() == 1) {
        field = std::to_string(matches.front()->id);
        return true;
      }
      if (matches.size() > 1)
        return Refuse(column, field,
                      "which names several rows of the table '" + table->GetTableName() + "'; give the ID instead.");
    }
    std::string known;
    size_t shown = 0;
    for (const NamedRow& row : rows) {
      if (!owner.empty() && row.owner != owner)
        continue;
      if (shown++ == kNamesShown) {
        known += ", ...";
        break;
      }
      known += (known.empty() ? "" : ", ") + (row.names[0].empty() ? std::to_string(row.id) : row.names[0]);
    }
    return Refuse(column, field,
                  "which is neither an ID nor the name of " + NounOf(table->GetTableName()) + ownerText + " (table '" +
                      table->GetTableName() + "'); the names: " + (known.empty() ? "none" : known) + ".");
  }

  // The name of the row of the table whose ID the text is; the text when
  // there is none.
  std::string NameOfRow(const RowKeyLookup* table, const std::string& id) {
    if (const auto* rows = dynamic_cast<const CSortDBObjectArray*>(table))
      for (const NamedRow& row : m_names.RowsOf(*rows))
        if (std::to_string(row.id) == id)
          return row.names[0];
    return id;
  }

  CDBMetabase& m_metabase;
  NameIndex& m_names;
  size_t m_number;
  std::string m_place;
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

bool TaskNamesAreFree(CDBMetabase& metabase, const std::vector<FileDefinition>& definitions) {
  const std::vector<std::string> taken = MetabaseTaskNames(metabase);
  for (size_t i = 0; i < definitions.size(); ++i) {
    const std::string& name = definitions[i].taskName;
    const auto same = [&](const std::string& other) { return EqualsNoCase(other, name); };
    if (std::any_of(taken.begin(), taken.end(), same)) {
      LogError("The task definition " + std::to_string(i + 1) + " (" + LineText(definitions[i].line) +
               "): the metabase has a task '" + name + "' already.");
      return false;
    }
    if (std::any_of(definitions.begin(), definitions.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const FileDefinition& earlier) { return same(earlier.taskName); })) {
      LogError("The task definition " + std::to_string(i + 1) + " (" + LineText(definitions[i].line) +
               "): the file names a task '" + name + "' twice.");
      return false;
    }
  }
  return true;
}

} // namespace

bool PrepareTaskDefinitions(CDBMetabase& metabase, const std::vector<std::string>& lines,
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
  std::string text = FormatSectionHeader(kHeaderName, declared) + "\n";
  for (size_t d = 0; d < definitions.size(); ++d) {
    DefinitionChecker checker(metabase, names, d + 1);
    for (std::string_view tableName : GetTableCatalog().taskDefinitionSections) {
      CSortDBObjectArray* table = metabase.FindTableByName(tableName);
      if (table == nullptr) {
        LogError("The metabase has no table '" + std::string(tableName) + "'.");
        return false;
      }
      std::vector<std::string> rows;
      if (const FileSection* section = definitions[d].Find(tableName))
        if (!checker.CheckSection(*section, *table, rows, definitions[d].taskName))
          return false;
      text += FormatSectionHeader(tableName, static_cast<int32_t>(rows.size())) + "\n";
      for (const std::string& row : rows)
        text += row + "\n";
      text += "\n";
    }
  }
  if (!TaskNamesAreFree(metabase, definitions))
    return false;
  prepared.dumpText = std::move(text);
  prepared.taskNames.clear();
  for (const FileDefinition& definition : definitions)
    prepared.taskNames.push_back(definition.taskName);
  return true;
}

} // namespace zelkor
