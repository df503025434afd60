#include "tools/JobResultCheck.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBMetabase.h"
#include "db/CDBObject.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnMember.h"
#include "db/ColumnValues.h"
#include "db/TableCatalog.h"
#include "db/TextDump.h"
#include "workers/common/SGridJobResult.h"

namespace zelkor {
namespace {

// The cells of four-fold and frequency tables: a count below 0 fits no
// table. (Other frequency columns use -1 for "none".)
bool IsCountColumn(std::string_view name) {
  constexpr std::string_view kCounts[] = {"FreqA", "FreqB", "FreqC", "FreqD", "Frequency"};
  return std::find(std::begin(kCounts), std::end(kCounts), name) != std::end(kCounts);
}

// One result table of the file: its rows' keys as the file writes them.
struct Section {
  CSortDBObjectArray* table = nullptr;
  std::string keyName;
  std::set<int32_t> keys;
};

// A reference into the file's own tables, checked once every section is read.
struct FileReference {
  size_t section;
  int32_t key;
  std::string where; // the referring row and column, for the reason
};

class ResultFileCheck {
public:
  ResultFileCheck(CDBMetabase& metabase, int32_t taskID, std::string& reason)
      : m_metabase(metabase), m_taskID(taskID), m_reason(reason) {}

  bool Run(const std::string& path) {
    CExtStdioFile file;
    if (!file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared))
      return Fail("the file cannot be read");
    SGridJobResult job;
    if (!job.ReadSections(file))
      return Fail("its job sections do not read");
    if (!FindSections())
      return false;
    for (Section& section : m_sections)
      if (!ReadSection(file, section))
        return false;
    for (const FileReference& reference : m_references)
      if (m_sections[reference.section].keys.count(reference.key) == 0)
        return Fail(reference.where + " names the row " + std::to_string(reference.key) + " of the table '" +
                    m_sections[reference.section].table->GetTableName() + "', which the file does not hold");
    return true;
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
    if (key.empty() || !LongTextFits(key) || !section.keys.insert(StringToLong(key)).second)
      return Fail(row + " is doubled or has no key");
    for (size_t index = 1; index < columns.GetSize(); ++index)
      if (!CheckField(columns.GetAt(index), fields.Field(static_cast<int32_t>(index)), row))
        return false;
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
    if (isTaskColumn && value != m_taskID)
      return Fail(where + " names the task " + std::to_string(value) + ", not the job's task " +
                  std::to_string(m_taskID));
    if (isLong && IsCountColumn(column.GetName()) && value < 0)
      return Fail(where + " holds the count " + std::to_string(value));
    return CheckReference(column, value, where);
  }

  // A reference to one of the file's tables waits for the whole file; one
  // to any other table must name a row the metabase holds.
  bool CheckReference(const CDBColumn& column, int32_t key, const std::string& where) {
    if (!column.IsRefColumn() && !column.IsRefIndirectColumn())
      return true;
    // A reference by number writes no row as 0 or -1 (a cluster's parent).
    if (column.IsRefIndirectColumn() && key <= 0)
      return true;
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&column);
    for (size_t index = 0; index < m_sections.size(); ++index) {
      const bool intoSection = reference != nullptr ? reference->GetTable() == m_sections[index].table
                                                    : column.GetSQLName() == m_sections[index].keyName;
      if (intoSection) {
        m_references.push_back({index, key, where});
        return true;
      }
    }
    if (reference == nullptr || reference->GetTable() == nullptr || reference->GetTable()->FindRowByKey(key) != nullptr)
      return true;
    return Fail(where + " names the row " + std::to_string(key) + ", which the metabase does not hold");
  }

  CDBMetabase& m_metabase;
  const int32_t m_taskID;
  std::string& m_reason;
  std::vector<Section> m_sections;
  std::vector<FileReference> m_references;
};

} // namespace

bool CheckJobResultFile(CDBMetabase& metabase, int32_t taskID, const std::string& path, std::string& reason) {
  return ResultFileCheck(metabase, taskID, reason).Run(path);
}

} // namespace zelkor
