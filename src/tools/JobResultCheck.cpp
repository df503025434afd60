#include "tools/JobResultCheck.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/files/CExtStdioFile.h"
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
#include "hypotheses/CQZHypothesisKL.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBKLLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/SGridJobResult.h"

namespace zelkor {
namespace {

// The counts of four-fold, frequency and cluster tables: every integer
// column whose name says it counts rows ("FreqA", "FirstFreqA",
// "Frequency", "ClassFreq", ...).
bool IsCountColumn(const CDBColumn& column) {
  return column.GetTypeCode() == ToCode(DBColumnType::Long) && column.GetName().find("Freq") != std::string::npos;
}

// The cluster and tree tables write -1 for a count they do not have.
int32_t LowestCount(std::string_view table) {
  constexpr std::string_view kWithNone[] = {kTiHypothesisMC.tableName, kTiMCCluster.tableName,
                                            kTiHypothesisET.tableName, kTiETSplit.tableName,
                                            kTiETBranch.tableName,     kTiETTree.tableName,
                                            kTiETNode.tableName,       kTiETTrunk.tableName};
  return std::find(std::begin(kWithNone), std::end(kWithNone), table) != std::end(kWithNone) ? -1 : 0;
}

// The size columns of a table's detail row and the place columns of its
// cells.
constexpr std::string_view kRowsColumn = "Rows";
constexpr std::string_view kColsColumn = "Cols";
constexpr std::string_view kRowColumn = "Row";
constexpr std::string_view kColColumn = "Col";
// The references by which the loader finds a K x L table's attributes among
// the task's row and column attributes.
constexpr std::string_view kRowAttributeColumn = "KLLiteralDRowID";
constexpr std::string_view kColumnAttributeColumn = "KLLiteralDColID";

// What the check keeps of a row of the file.
struct RowFacts {
  // The hypothesis the row lies under, and the row it hangs under (its
  // first reference into the file; a hypothesis row its own key).
  int32_t hypothesis = 0;
  int32_t owner = 0;
  // A literal: the attribute of its setting. A table's detail row: its
  // rows and columns.
  int32_t first = 0;
  int32_t second = 0;
};

// One result table of the file: its rows as the file writes them.
struct Section {
  CSortDBObjectArray* table = nullptr;
  std::string keyName;
  std::unordered_map<int32_t, RowFacts> rows;
};

// A reference into a table of the file not read yet (or the row's own),
// checked once every section is read: the row must be there, under the same
// owner (a parent in the row's own table) or the same hypothesis.
struct FileReference {
  size_t section;
  int32_t key;
  bool sameOwner;
  int32_t expected;
  std::string where; // the referring row and column, for the reason
};

class ResultFileCheck {
public:
  ResultFileCheck(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount, std::string& reason)
      : m_metabase(metabase), m_task(task), m_taskRow(task.GetTaskRecord()), m_rowCount(rowCount),
        m_reason(reason) {}

  bool Run(const std::string& path) {
    CExtStdioFile file;
    if (m_taskRow == nullptr)
      return Fail("the task has no row");
    if (!file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared))
      return Fail("the file cannot be read");
    SGridJobResult job;
    if (!job.ReadSections(file))
      return Fail("its job sections do not read");
    if (!FindSections())
      return false;
    for (m_current = 0; m_current < m_sections.size(); ++m_current)
      if (!ReadSection(file, m_sections[m_current]))
        return false;
    for (const FileReference& reference : m_references)
      if (!CheckFileRow(reference.section, reference.key, reference.sameOwner, reference.expected,
                        reference.where))
        return false;
    return CheckEnd(file);
  }

  // Where the rows of the file read by Run lie.
  JobFileHypotheses Hypotheses() const {
    JobFileHypotheses rows;
    for (const Section& section : m_sections) {
      std::unordered_map<int32_t, int32_t>& placed = rows.rowHypothesis.emplace_back();
      for (const auto& [key, facts] : section.rows)
        placed.emplace(key, facts.hypothesis);
    }
    rows.hypotheses = m_hypothesisOrder;
    return rows;
  }

private:
  bool Fail(const std::string& reason) {
    m_reason = reason;
    return false;
  }

  bool FindSections() {
    for (const std::string_view name : GetTableCatalog().resultSections) {
      CSortDBObjectArray* table = m_metabase.FindTableByName(name);
      const std::unique_ptr<CDBObject> sample = table == nullptr ? nullptr : table->NewObject();
      if (sample == nullptr)
        return Fail("the metabase has no table '" + std::string(name) + "'");
      m_sections.push_back({table, sample->ColumnIDNameSQL(), {}});
    }
    return true;
  }

  // After the result tables the file ends; a file of an earlier build
  // carries its task row there, which the store reads for its messages.
  bool CheckEnd(CExtStdioFile& file) {
    std::string line;
    if (!file.ReadString(line))
      return true;
    std::string name;
    int32_t count = 0;
    std::string row;
    std::string closing;
    if (ParseSectionHeader(line, name, count) && name == kTaTask.tableName && count == 1 && file.ReadString(row) &&
        row.starts_with(std::to_string(m_taskRow->GetID()) + ",") && file.ReadString(closing) && closing.empty() &&
        !file.ReadString(line))
      return true;
    return Fail("the file goes on after its result tables ('" + line.substr(0, 40) + "')");
  }

  bool ReadSection(CExtStdioFile& file, Section& section) {
    const std::string& tableName = section.table->GetTableName();
    std::string line;
    std::string name;
    int32_t count = 0;
    if (!file.ReadString(line) || !ParseSectionHeader(line, name, count) || name != tableName)
      return Fail("the section of the table '" + tableName + "' is missing");
    const std::unique_ptr<CDBObject> sample = section.table->NewObject();
    // Bound to the metabase, so that references know their tables.
    CDBColumnArray columns(&m_metabase);
    sample->DeclareColumns(columns);
    m_lowestCount = LowestCount(tableName);
    for (int32_t row = 0; row < count; ++row) {
      if (!file.ReadString(line))
        return Fail("the section of the table '" + tableName + "' ends early");
      if (!CheckRow(section, columns, line))
        return false;
    }
    if (!file.ReadString(line))
      return Fail("the section of the table '" + tableName + "' has no closing line");
    return true;
  }

  bool CheckRow(Section& section, const CDBColumnArray& columns, std::string_view line) {
    DelimitedFieldReader fields(line, ',');
    const std::string key(fields.Field(0));
    const std::string row = "the row " + key + " of the table '" + section.table->GetTableName() + "'";
    if (key.empty() || !LongTextFits(key))
      return Fail(row + " is doubled or has no key");
    const int32_t id = StringToLong(key);
    if (section.rows.count(id) != 0)
      return Fail(row + " is doubled or has no key");
    m_row = {};
    m_parent = {};
    m_placed = section.table->GetTableName() == kTiHypothesis.tableName;
    if (m_placed) {
      m_row.hypothesis = m_row.owner = id;
      m_hypothesisOrder.push_back(id);
    }
    m_deferred.clear();
    for (size_t index = 1; index < columns.GetSize(); ++index)
      if (!CheckField(columns.GetAt(index), fields.Field(static_cast<int32_t>(index)), row))
        return false;
    for (FileReference& reference : m_deferred) {
      reference.expected = reference.sameOwner ? m_row.owner : m_row.hypothesis;
      m_references.push_back(std::move(reference));
    }
    if (!CheckCells(columns, fields, row))
      return false;
    section.rows.emplace(id, m_row);
    return true;
  }

  bool CheckField(const CDBColumn& column, std::string_view field, const std::string& row) {
    const std::string where = row + " in its column '" + column.GetName() + "'";
    const bool isTaskColumn = column.GetName() == "TaskID";
    if (IsNullField(field))
      return !isTaskColumn || Fail(where + " names no task");
    const bool isLong = column.GetTypeCode() == ToCode(DBColumnType::Long);
    if ((isLong && !LongTextFits(field)) ||
        (column.GetTypeCode() == ToCode(DBColumnType::Double) && !DoubleTextFits(field)))
      return Fail(where + " holds '" + std::string(field) + "', which the column cannot hold");
    const int32_t value = StringToLong(field);
    if (isTaskColumn && value != m_taskRow->GetID())
      return Fail(where + " names the task " + std::to_string(value) + ", not the job's task " +
                  std::to_string(m_taskRow->GetID()));
    if (IsCountColumn(column) && (value < m_lowestCount || value > m_rowCount))
      return Fail(where + " holds the count " + std::to_string(value) + ", which the data's " +
                  std::to_string(m_rowCount) + " rows cannot hold");
    if (column.GetName() == kRowsColumn || column.GetName() == kColsColumn) {
      if (value < 0)
        return Fail(where + " holds the table size " + std::to_string(value));
      (column.GetName() == kRowsColumn ? m_row.first : m_row.second) = value;
    }
    return CheckReference(column, value, where);
  }

  // The section of the file a reference names; none for a table of the
  // metabase.
  std::optional<size_t> FileSectionOf(const CDBColumn& column) const {
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&column);
    for (size_t index = 0; index < m_sections.size(); ++index) {
      const bool intoSection = reference != nullptr ? reference->GetTable() == m_sections[index].table
                                                    : column.GetSQLName() == m_sections[index].keyName;
      if (intoSection)
        return index;
    }
    return std::nullopt;
  }

  bool CheckReference(const CDBColumn& column, int32_t key, const std::string& where) {
    if (!column.IsRefColumn() && !column.IsRefIndirectColumn())
      return true;
    // A reference by number writes no row as 0 or -1 (a cluster's parent).
    if (column.IsRefIndirectColumn() && key <= 0)
      return true;
    if (const std::optional<size_t> section = FileSectionOf(column))
      return CheckIntoFile(*section, key, where);
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&column);
    if (reference == nullptr || reference->GetTable() == nullptr)
      return true;
    const CDBObject* named = reference->GetTable()->FindRowByKey(key);
    if (named == nullptr)
      return Fail(where + " names the row " + std::to_string(key) + ", which the metabase does not hold");
    return CheckOwnedReference(column, *named, key, where);
  }

  // A row of an earlier section is read: it must be there and lie under
  // the row's hypothesis, and the first one is the row's owner. The row's
  // own section and later ones wait for the end of the file.
  bool CheckIntoFile(size_t section, int32_t key, const std::string& where) {
    if (section >= m_current) {
      m_deferred.push_back({section, key, section == m_current, 0, where});
      return true;
    }
    const auto found = m_sections[section].rows.find(key);
    if (found == m_sections[section].rows.end())
      return FailNoFileRow(section, key, where);
    if (!m_placed) {
      m_placed = true;
      m_row.hypothesis = found->second.hypothesis;
      m_row.owner = key;
      m_parent = found->second;
      return true;
    }
    return CheckFileRow(section, key, false, m_row.hypothesis, where);
  }

  bool FailNoFileRow(size_t section, int32_t key, const std::string& where) {
    return Fail(where + " names the row " + std::to_string(key) + " of the table '" +
                m_sections[section].table->GetTableName() + "', which the file does not hold");
  }

  bool CheckFileRow(size_t section, int32_t key, bool sameOwner, int32_t expected, const std::string& where) {
    const auto found = m_sections[section].rows.find(key);
    if (found == m_sections[section].rows.end())
      return FailNoFileRow(section, key, where);
    const int32_t theirs = sameOwner ? found->second.owner : found->second.hypothesis;
    if (theirs == expected)
      return true;
    return Fail(where + " names the row " + std::to_string(key) + " of the table '" +
                m_sections[section].table->GetTableName() + "', which lies under another " +
                (sameOwner ? "parent" : "hypothesis"));
  }

  // The references the loader follows into the task's settings and the
  // data description: a setting of the job's task (a K x L table's row
  // and column attributes among the task's own), a literal's category of
  // its attribute.
  bool CheckOwnedReference(const CDBColumn& column, const CDBObject& named, int32_t key, const std::string& where) {
    const std::string& name = column.GetName();
    const std::string names = where + " names the row " + std::to_string(key) + ", ";
    if (name == kRowAttributeColumn || name == kColumnAttributeColumn) {
      const auto* literal = dynamic_cast<const CDBKLLiteralSettings*>(&named);
      const bool isRow = name == kRowAttributeColumn;
      auto* task = const_cast<CQZTaskTop*>(&m_task);
      const auto found = KLTableSettings::Find(task, isRow ? literal : nullptr, isRow ? nullptr : literal);
      if (found[isRow ? 0 : 1] == nullptr)
        return Fail(names + std::string("which is no ") + (isRow ? "row" : "column") +
                    " attribute of the job's task");
      return true;
    }
    if (IsTaskDefinitionTable(named) && !named.BelongsTo(m_taskRow, true))
      return Fail(names + "a setting of another task than the job's");
    if (const auto* literal = dynamic_cast<const CDBFTLiteralSettings*>(&named))
      m_row.first = literal->GetQuantity() == nullptr ? 0 : literal->GetQuantity()->GetID();
    if (const auto* category = dynamic_cast<const CDBCategory*>(&named);
        category != nullptr && CurrentTable() == kTiCoefficient.tableName) {
      const int32_t attribute = category->GetAttribute() == nullptr ? 0 : category->GetAttribute()->GetID();
      if (attribute != m_parent.first)
        return Fail(names + "a category of another attribute than its literal's");
    }
    return true;
  }

  std::string_view CurrentTable() const { return m_sections[m_current].table->GetTableName(); }

  static bool IsTaskDefinitionTable(const CDBObject& row) {
    const std::span<const std::string_view> tables = GetTableCatalog().taskDefinitionSections;
    return std::find(tables.begin(), tables.end(), row.TableNameSQL()) != tables.end();
  }

  // A frequency cell lies within the size of its table's detail row.
  bool CheckCells(const CDBColumnArray& columns, DelimitedFieldReader& fields, const std::string& row) {
    for (size_t index = 1; index < columns.GetSize(); ++index) {
      const std::string& name = columns.GetAt(index).GetName();
      if (name != kRowColumn && name != kColColumn)
        continue;
      const int32_t value = StringToLong(fields.Field(static_cast<int32_t>(index)));
      // A histogram has one row.
      const int32_t size = name == kRowColumn ? m_parent.first : m_parent.second;
      if (value < 0 || value >= size)
        return Fail(row + " in its column '" + name + "' holds " + std::to_string(value) +
                    ", outside its table of " + std::to_string(size));
    }
    return true;
  }

  CDBMetabase& m_metabase;
  const CQZTaskTop& m_task;
  const CDBTask* m_taskRow;
  const int32_t m_rowCount;
  std::string& m_reason;
  std::vector<Section> m_sections;
  std::vector<FileReference> m_references;
  // The file's hypotheses in its order.
  std::vector<int32_t> m_hypothesisOrder;
  // The section being read, its lowest count, and the facts of the row
  // being read, of its owner and of its references waiting for the end.
  size_t m_current = 0;
  int32_t m_lowestCount = 0;
  RowFacts m_row;
  bool m_placed = false;
  RowFacts m_parent;
  std::vector<FileReference> m_deferred;
};

} // namespace

bool CheckJobResultFile(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount, const std::string& path,
                        std::string& reason, JobFileHypotheses* rows) {
  ResultFileCheck check(metabase, task, rowCount, reason);
  if (!check.Run(path))
    return false;
  if (rows != nullptr)
    *rows = check.Hypotheses();
  return true;
}

bool KeepFirstHypotheses(const std::string& path, const JobFileHypotheses& rows, size_t keep, std::string& sections,
                         std::string& reason) {
  const std::unordered_set<int32_t> kept(rows.hypotheses.begin(),
                                         rows.hypotheses.begin() +
                                             static_cast<std::ptrdiff_t>(std::min(keep, rows.hypotheses.size())));
  CExtStdioFile file;
  SGridJobResult job;
  if (!file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared) || !job.ReadSections(file)) {
    reason = "the file no longer reads";
    return false;
  }
  sections.clear();
  std::string line;
  const std::unordered_map<int32_t, int32_t> none;
  const size_t sectionCount = GetTableCatalog().resultSections.size();
  for (size_t section = 0; section < sectionCount; ++section) {
    // A file whose hypotheses all go needs no map: every row goes.
    const std::unordered_map<int32_t, int32_t>& placed =
        section < rows.rowHypothesis.size() ? rows.rowHypothesis[section] : none;
    std::string table;
    int32_t count = 0;
    if (!file.ReadString(line) || !ParseSectionHeader(line, table, count)) {
      reason = "a table section no longer reads";
      return false;
    }
    std::string body;
    int32_t written = 0;
    for (int32_t row = 0; row < count; ++row) {
      if (!file.ReadString(line)) {
        reason = "the section of the table '" + table + "' ends early";
        return false;
      }
      const auto found = placed.find(StringToLong(line.substr(0, line.find(','))));
      if (found == placed.end() || kept.count(found->second) == 0)
        continue;
      body += line + "\n";
      ++written;
    }
    if (!file.ReadString(line)) {
      reason = "the section of the table '" + table + "' has no closing line";
      return false;
    }
    sections += table + ": " + std::to_string(written) + "\n" + body + line + "\n";
  }
  // A file of an earlier build carries its task row after the tables.
  while (file.ReadString(line))
    sections += line + "\n";
  return true;
}

} // namespace zelkor
