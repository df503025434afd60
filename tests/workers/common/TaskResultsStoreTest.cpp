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
#include "db/DBTableUnit.h"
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
      for (int32_t index = 0; set != nullptr && index < 2; ++index) {
        parent = AddNewRow(std::make_unique<CDBMCCluster>(CDBMCCluster::NewID(), set, parent, index, 10 - index,
                                                          nullptr, 3, 0.5, 0.25, 0.75));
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
  int32_t OfTask(const std::string& table) {
    return Counted(table, "Count(*)", "TaskID = " + std::to_string(m_task->GetID()));
  }

  test::TempDir m_dir;
  CDBTask* m_task = nullptr;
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

ZELKOR_ON_BOTH_DRIVERS(TaskResultsStoreTest);

} // namespace
} // namespace zelkor
