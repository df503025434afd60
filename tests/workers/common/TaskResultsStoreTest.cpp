// The result tables of a grid job's file: written for one task, stored back
// into the metabase under shifted keys as often as there are jobs, each file
// whole or not at all.
#include "db/CDBMetabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "db/CDBColumnArray.h"
#include "db/DBRecordset.h"
#include "db/DBTableUnit.h"
#include "db/StatementFault.h"
#include "db/TableCatalog.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

class TaskResultsStoreTest : public test::ObjectModelTest {
protected:
  // A task with one hypothesis holding a cluster set of a root cluster and
  // its child, and another task with a hypothesis of its own.
  bool MakeResults() {
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    if (!Root().LoadData())
      return false;
    for (const char* name : {"Churn", "Other"}) {
      auto task = std::make_unique<CQZTask4ft>(name, Root().TaskGroups().GetDefaultGroup(), nullptr);
      const CQZTask4ft* listed = AddAndHandOver(std::move(task));
      if (listed == nullptr)
        return false;
      CDBTask* row = listed->GetTaskRecord();
      CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), row, 1));
      if (hypothesis == nullptr || !hypothesis->SetValid(true))
        return false;
      if (m_task == nullptr)
        m_task = row;
      else
        return true;
      CDBHypothesisMC* set =
          AddNewRow(std::make_unique<CDBHypothesisMC>(CDBHypothesisMC::NewID(), hypothesis, 10, 6, 1.5));
      CDBMCCluster* parent = nullptr;
      for (int32_t index = 0; set != nullptr && index < m_clusters; ++index) {
        parent = AddNewRow(std::make_unique<CDBMCCluster>(CDBMCCluster::NewID(), set, parent, index, 10 - index,
                                                          nullptr, 3, 0.5 + index / 3.0, 0.25, 0.75));
        if (parent == nullptr)
          return false;
      }
    }
    return true;
  }
  std::string ResultText() {
    CExtStdioFile file;
    std::string text;
    const std::string path = m_dir.File("results.txt");
    if (!file.Open(path, CExtStdioFile::Mode::CreateWrite) || !Metabase().ExportTaskResults(file, *m_task) ||
        !file.Close())
      return text;
    return test::ReadFileText(path);
  }
  bool Store(const std::string& text) {
    CExtStdioFile file;
    return file.OpenBytes(text) && Metabase().ImportTaskResults(file);
  }
  // A column as text that tells its type and value exactly.
  std::string Exact(const std::string& column) const {
    if (OnPostgres())
      return "COALESCE(CAST(" + column + " AS TEXT), 'NULL')";
    return "typeof(" + column + ") || ':' || quote(" + column + ")";
  }
  // Each result table's rows above the mark, a line per row in key order
  // with every column the store writes.
  std::vector<std::string> StoredAbove(const std::vector<int32_t>& mark) {
    std::vector<std::string> lines;
    const auto& sections = GetTableCatalog().resultSections;
    for (size_t t = 0; t < sections.size(); ++t) {
      CSortDBObjectArray* table = Metabase().FindTableByName(sections[t]);
      const std::unique_ptr<CDBObject> sample = table == nullptr ? nullptr : table->NewObject();
      if (sample == nullptr)
        continue;
      CDBColumnArray columns(&Metabase());
      columns.SetInsertMode(true);
      sample->DeclareColumns(columns);
      std::string select = "'" + std::string(sections[t]) + "'";
      for (size_t c = 0; c < columns.GetSize(); ++c)
        select += " || '|' || " + Exact(columns.GetAt(c).GetName());
      const std::string key = sample->ColumnIDNameSQL();
      DBRecordset recordset(Metabase().Connection());
      OdbcError error;
      if (!recordset.Open("SELECT " + select + " FROM " + std::string(sections[t]) + " WHERE " + key + " > " +
                              std::to_string(mark[t]) + " ORDER BY " + key,
                          error)) {
        ADD_FAILURE() << error.message;
        continue;
      }
      DBVariant value;
      while (!recordset.IsEOF()) {
        EXPECT_TRUE(recordset.GetFieldValue(0, value, error)) << error.message;
        lines.push_back(value.text);
        EXPECT_TRUE(recordset.MoveNext(error));
      }
    }
    return lines;
  }
  // The rows above the mark out of every result table and of memory.
  bool RemoveStoredAbove(const std::vector<int32_t>& mark) {
    const auto& sections = GetTableCatalog().resultSections;
    for (size_t t = 0; t < sections.size(); ++t) {
      CSortDBObjectArray* table = Metabase().FindTableByName(sections[t]);
      const std::unique_ptr<CDBObject> sample = table == nullptr ? nullptr : table->NewObject();
      if (sample != nullptr &&
          !Metabase().ExecuteWithRetries("DELETE FROM " + std::string(sections[t]) + " WHERE " +
                                         sample->ColumnIDNameSQL() + " > " + std::to_string(mark[t])))
        return false;
    }
    Metabase().DropResultRowsAbove(mark);
    return true;
  }
  int32_t OfTask(const std::string& table) {
    return Counted(table, "Count(*)", "TaskID = " + std::to_string(m_task->GetID()));
  }

  test::TempDir m_dir;
  CDBTask* m_task = nullptr;
  // Clusters of the first task's set, each the child of the one before.
  int32_t m_clusters = 2;
};

TEST_P(TaskResultsStoreTest, EveryJobsRowsLandOnceWithTheirLinks) {
  ASSERT_TRUE(MakeResults());
  const std::string text = ResultText();
  // Every result table in order, only the task's rows.
  std::string headers;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    if (line.starts_with("ti"))
      headers += line.substr(0, line.find(':')) + " ";
  }
  std::string expected;
  for (std::string_view name : GetTableCatalog().resultSections)
    expected += std::string(name) + " ";
  EXPECT_EQ(headers, expected);
  EXPECT_NE(text.find("tiHypothesis: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("tiMCCluster: 2\n"), std::string::npos) << text;

  for (int job = 0; job < 3; ++job)
    ASSERT_TRUE(Store(text)) << job;
  EXPECT_EQ(OfTask("tiHypothesis"), 4);
  EXPECT_EQ(OfTask("tiHypothesisMC"), 4);
  EXPECT_EQ(OfTask("tiMCCluster"), 8);
  // Each stored child hangs under the root of its own copy.
  EXPECT_EQ(Counted("tiMCCluster c, tiMCCluster p", "Count(*)",
                    "c.MCParentClusterID = p.MCClusterID AND c.HypothesisMCID = p.HypothesisMCID"),
            4);
  EXPECT_EQ(Counted("tiMCCluster c, tiHypothesisMC s", "Count(*)",
                    "c.HypothesisMCID = s.HypothesisMCID AND c.TaskID = s.TaskID"),
            8);
}

TEST_P(TaskResultsStoreTest, ACutFileStoresNothing) {
  ASSERT_TRUE(MakeResults());
  const std::string text = ResultText();
  const size_t cut = text.find("tiMCCluster: 2\n");
  ASSERT_NE(cut, std::string::npos);
  // The set and the first cluster read, the second is missing.
  const std::string cutText = text.substr(0, text.find('\n', text.find('\n', cut) + 1) + 1);
  const auto clusters = Metabase().FindTableByName("tiMCCluster")->GetSize();
  test::ErrorLogWatch errors;
  EXPECT_FALSE(Store(cutText));
  EXPECT_EQ(OfTask("tiHypothesis"), 1);
  EXPECT_EQ(OfTask("tiHypothesisMC"), 1);
  EXPECT_EQ(Metabase().FindTableByName("tiMCCluster")->GetSize(), clusters);
  // The keys the failed file took are free again for the next one.
  ASSERT_TRUE(Store(text));
  EXPECT_EQ(OfTask("tiMCCluster"), 4);
}

// Files whose keys cannot be stored as written are refused whole, named
// by their row: a key that the shift past the stored keys would carry out
// of the 32-bit range, and a reference to a row that neither the file nor
// the metabase holds (it would be stored as none, an unlinked row).
TEST_P(TaskResultsStoreTest, KeysThatCannotBeStoredRefuseTheFile) {
  ASSERT_TRUE(MakeResults());
  const std::string text = ResultText();
  // The first field of the first row of a section.
  const auto withFirstField = [&text](const std::string& section, const std::string& field) {
    const size_t row = text.find('\n', text.find(section + ": ")) + 1;
    return text.substr(0, row) + field + text.substr(text.find(',', row));
  };
  // The field of the set's row that names its hypothesis.
  const size_t setRow = text.find('\n', text.find("tiHypothesisMC: ")) + 1;
  const size_t hypothesisField = text.find(',', setRow) + 1;
  const std::string setNamesNoHypothesis = text.substr(0, hypothesisField) + "999" +
                                           text.substr(text.find(',', hypothesisField));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"a key at the top of the range", withFirstField("tiHypothesis", "2147483647"), "leaves the range of keys"},
      {"a reference to no row", setNamesNoHypothesis, "which the metabase does not hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ErrorLogWatch errors;
    EXPECT_FALSE(Store(c.text));
    const std::string logged = errors.NewText();
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
    EXPECT_EQ(OfTask("tiHypothesis"), 1);
    EXPECT_EQ(OfTask("tiHypothesisMC"), 1);
    EXPECT_EQ(OfTask("tiMCCluster"), 2);
  }
}

// The rows of a file stored many to a statement equal, row by row and
// value by value, those stored by a statement of their own each (as while a
// plan of tests watches the statements, here one that refuses nothing).
TEST_P(TaskResultsStoreTest, RowsStoredManyToAStatementEqualThoseStoredOneByOne) {
  // More clusters than one statement takes, each naming its parent.
  m_clusters = 150;
  ASSERT_TRUE(MakeResults());
  const std::string text = ResultText();
  const std::vector<int32_t> mark = Metabase().MarkResultRows();
  ASSERT_TRUE(Store(text));
  const std::vector<std::string> batched = StoredAbove(mark);
  ASSERT_TRUE(RemoveStoredAbove(mark));
  Metabase().Connection().SetFault(std::make_unique<StatementFault>("no statement holds this"));
  ASSERT_TRUE(Store(text));
  Metabase().Connection().SetFault(nullptr);
  const std::vector<std::string> alone = StoredAbove(mark);
  EXPECT_EQ(batched.size(), 152u);
  EXPECT_EQ(batched, alone);
}

ZELKOR_ON_BOTH_DRIVERS(TaskResultsStoreTest);

} // namespace
} // namespace zelkor
