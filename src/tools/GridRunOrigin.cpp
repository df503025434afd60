#include "tools/GridRunOrigin.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CDBParams.h"
#include "db/CSortDBObjectArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/TextDump.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tools/GridRunRecord.h"

namespace zelkor {

namespace {

// The columns that change while the task stays the same: those a run
// writes on the task's rows (the generation life cycle's status, counters,
// times, messages and grid state, the clustering's total of clusters), and
// in every table the count of the rows that refer to a row (another task
// over the same matrix, say). An empty table stands for every table.
struct RunColumn {
  std::string_view table;
  std::string_view column;
};
constexpr RunColumn kRunColumns[] = {
    {"", "wSavedCountUsed"},
    {kTaTask.tableName, "TaskGenerationStatus"},
    {kTaTask.tableName, "HypothesisGenerated"},
    {kTaTask.tableName, "GenerationInterrupted"},
    {kTaTask.tableName, "GenerationNrOfTests"},
    {kTaTask.tableName, "GenerationNrOfTests_Hi"},
    {kTaTask.tableName, "GenerationStartTime"},
    {kTaTask.tableName, "GenerationTotalTime"},
    {kTaTask.tableName, "GenerationIterationIndex"},
    {kTaTask.tableName, "GridProjectStatus"},
    {kTaTask.tableName, "GridStreamedResultsCount"},
    {kTaTask.tableName, "GenerationMsg"},
    {kTaTask.tableName, "GenerationVersionTag"},
    {kTaTaskMC.tableName, "GenerationClusterCountTotal"},
};

// 64-bit FNV-1a.
class Fnv1a64 {
public:
  void Add(std::string_view text) {
    for (const unsigned char c : text) {
      m_hash ^= c;
      m_hash *= 0x100000001b3ULL;
    }
  }
  std::string Hex() const { return HexDigits(m_hash, 16); }

private:
  uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// The field indexes of the run's columns in the rows of `table` as its
// text dump writes them (the key first); none for a table without them.
std::vector<int32_t> RunFieldsOf(CDBMetabase& metabase, std::string_view table) {
  std::vector<int32_t> fields;
  CSortDBObjectArray* rows = metabase.FindTableByName(table);
  const std::unique_ptr<CDBObject> sample = rows == nullptr ? nullptr : rows->NewObject();
  if (sample == nullptr)
    return fields;
  CDBColumnArray columns(&metabase);
  sample->DeclareColumns(columns);
  for (const RunColumn& run : kRunColumns)
    for (size_t index = 0; (run.table.empty() || run.table == table) && index < columns.GetSize(); ++index)
      if (columns.GetAt(index).GetName() == run.column)
        fields.push_back(static_cast<int32_t>(index));
  return fields;
}

// The row with the fields at `blanked` left empty.
std::string WithoutFields(std::string_view row, const std::vector<int32_t>& blanked) {
  std::string kept;
  DelimitedFieldReader fields(row, ',');
  const auto count = static_cast<int32_t>(std::count(row.begin(), row.end(), ',')) + 1;
  for (int32_t index = 0; index < count; ++index) {
    if (index > 0)
      kept += ',';
    if (std::find(blanked.begin(), blanked.end(), index) == blanked.end())
      kept += fields.Field(index);
  }
  return kept;
}

// Stores a new identity under a key past every stored one (another process
// may have added a parameter since this one loaded).
bool StoreIdentity(CDBMetabase& metabase, const std::string& identity) {
  CSortDBParamsMBArray& params = metabase.GetParams();
  int32_t highest = 0;
  // No row reads as NULL, which converts to 0.
  if (!metabase.SelectValue(&highest, ToCode(DBColumnType::Long), "Max(ParamsID)", params.GetTableName(), "", ""))
    return false;
  auto row = std::make_unique<CDBParams>(std::max(highest + 1, params.NewID()), kMetabaseIdentityParam);
  row->SetDatabase(&metabase);
  row->strValue = identity;
  return AddNewRow(std::move(row)) != nullptr;
}

} // namespace

bool ReadMetabaseIdentity(CDBMetabase& metabase, bool makeWhenMissing, std::string& identity) {
  identity.clear();
  const std::string table = metabase.GetParams().GetTableName();
  const std::string named = "Name = '" + std::string(kMetabaseIdentityParam) + "'";
  int32_t count = 0;
  if (!metabase.SelectValue(&count, ToCode(DBColumnType::Long), "Count(*)", table, named, "")) {
    LogError("The identity of the metabase cannot be read!");
    return false;
  }
  // Should two rows ever exist, the first one stands for the metabase.
  if (count > 0 && !metabase.SelectValue(&identity, ToCode(DBColumnType::Text), "strValue", table, named, "ParamsID")) {
    LogError("The identity of the metabase cannot be read!");
    return false;
  }
  if (!identity.empty() || !makeWhenMissing)
    return true;
  const std::string drawn = NewGridRunMark();
  if (!StoreIdentity(metabase, drawn)) {
    LogError("The metabase's new identity cannot be stored!");
    return false;
  }
  identity = drawn;
  return true;
}

bool TaskDescriptionDigest(CDBMetabase& metabase, const std::string& path, std::string& digest) {
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared)) {
    LogError("The task description '" + path + "' cannot be read!");
    return false;
  }
  Fnv1a64 hash;
  std::string line;
  std::string table;
  int32_t count = 0;
  std::vector<int32_t> blanked;
  while (file.ReadString(line)) {
    if (ParseSectionHeader(line, table, count)) {
      blanked = RunFieldsOf(metabase, table);
      hash.Add(line);
    } else {
      hash.Add(blanked.empty() || line.empty() ? line : WithoutFields(line, blanked));
    }
    hash.Add("\n");
  }
  if (file.HadReadError()) {
    LogError("The task description '" + path + "' cannot be read!");
    return false;
  }
  digest = hash.Hex();
  return true;
}

bool CurrentTaskDescriptionDigest(CDBMetabase& metabase, const CDBTask& task, std::string& digest) {
  std::error_code error;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path(error) /
      ("zelkor-description-" + std::to_string(::getpid()) + "-" + NewGridRunMark() + ".txt");
  struct RemoveAtEnd {
    const std::filesystem::path& path;
    ~RemoveAtEnd() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored); // a scratch file left in the temporary folder harms nothing
    }
  } removeAtEnd{scratch};
  CExtStdioFile file;
  if (error || !file.Open(scratch.string(), CExtStdioFile::Mode::CreateWrite) ||
      !metabase.ExportTaskDescription(file, task) || !file.Close()) {
    LogError("The task's description cannot be written to '" + scratch.string() + "' to compare it!");
    return false;
  }
  return TaskDescriptionDigest(metabase, scratch.string(), digest);
}

} // namespace zelkor
