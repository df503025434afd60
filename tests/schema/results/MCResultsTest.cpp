// The cluster results of clustering tasks over a real metabase: cluster sets
// with nested clusters and centre vectors stored, loaded with their parents
// resolved, dumped without and inserted with their task, and deleted with
// the results of their task.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/files/CExtStdioFile.h"
#include "core/arrays/CTextLongReverseMap.h"
#include "schema/tasks/MCTables.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

using test::MCTaskMetabase;
using test::TestDriver;

// Builds clustering tasks and adds cluster sets, clusters and centre vectors to them, so that a
// test can compare the linked objects with the stored rows. The helpers follow the ownership
// chain: AddClustering gives the task with its literals and hypothesis, AddSet hangs a set on the
// hypothesis, and AddCluster hangs a cluster and its vectors on the set. Tests that call ReloadAll
// note the keys they need beforehand and find the rows again afterwards instead of using the old
// pointers.
class MCResults : public MCTaskMetabase {
protected:
  // A clustering task: one cedent of two literals and one hypothesis.
  struct Clustering {
    CDBTask* task = nullptr;
    CDBMCLiteralSettings* literals[2] = {};
    CDBHypothesis* hypothesis = nullptr;
  };
  Clustering AddClustering(const std::string& name) {
    Clustering c;
    c.task = AddMCTask(name);
    CDBMCCedentSettings* cedent = AddMCCedent(c.task, "Vector");
    // The task's name goes into the attribute names, so a test with two clusterings gets "Kept
    // age" beside "Dropped age".
    c.literals[0] = AddMCLiteral(cedent, AddAttribute(name + " age"), 1);
    c.literals[1] = AddMCLiteral(cedent, AddAttribute(name + " income"), 2);
    c.hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), c.task, 1));
    return c;
  }
  // The class frequency 80 and the distance 1.75 are fixed here and read back by the load test;
  // changing them means changing the expectations there.
  CDBHypothesisMC* AddSet(CDBHypothesis* hypothesis, int32_t freq = 120) {
    return AddNewRow(std::make_unique<CDBHypothesisMC>(CDBHypothesisMC::NewID(), hypothesis, freq, 80, 1.75));
  }
  // Returns the cluster before it is stored, so a test can build a child while its parent still
  // has a provisional key. The class frequency is an integer half: 40 gives 20, and 5 gives 2.
  std::unique_ptr<CDBMCCluster> NewCluster(CDBHypothesisMC* set, CDBMCCluster* parent, int32_t index, int32_t freq) {
    return std::make_unique<CDBMCCluster>(CDBMCCluster::NewID(), set, parent, index, freq, nullptr, freq / 2, 0.5, 0.25,
                                          0.75);
  }
  // A cluster with one centre entry per literal of the clustering.
  CDBMCCluster* AddCluster(const Clustering& c, CDBHypothesisMC* set, CDBMCCluster* parent, int32_t index,
                           int32_t freq) {
    CDBMCCluster* cluster = AddNewRow(NewCluster(set, parent, index, freq));
    // A refused cluster skips the loop and is returned as null, so callers need to check just the
    // one pointer.
    for (size_t at = 0; cluster != nullptr && at < 2; ++at) {
      auto vector = std::make_unique<CDBMCVectorI>(CDBMCVectorI::NewID(), cluster, c.literals[at]);
      // The value tells the literals apart: a cluster of frequency 10 gets 10 and 10.5. Halves are
      // exact in a double, so tests may compare them with EXPECT_EQ.
      vector->SetValuePar(freq + 0.5 * static_cast<double>(at));
      // A refused vector makes the whole call return null, although the cluster itself has already
      // been added.
      if (AddNewRow(std::move(vector)) == nullptr)
        return nullptr;
    }
    return cluster;
  }
  int32_t Count(const std::string& table, const std::string& condition) { return Stored(table, "Count(*)", condition); }
  // Works on the result tables directly, without a join, because their rows carry a TaskID column
  // of their own.
  std::string OfTask(const CDBTask* task) { return "TaskID = " + std::to_string(task->GetID()); }
};

TEST_P(MCResults, AClusterSetLoadsBackWithItsNestedClusters) {
  const Clustering c = AddClustering("Clients");
  ASSERT_NE(c.hypothesis, nullptr);
  CDBHypothesisMC* set = AddSet(c.hypothesis);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(c.hypothesis->GetMCResult(), set);
  // Built before its parent was stored: the parent is stored under the key
  // its Add took, and the child with that key.
  CDBCategory* young = AddCategory(c.literals[0]->GetQuantity(), "young");
  ASSERT_NE(young, nullptr);
  // The key 77 is provisional: as the first row of its table the cluster ends up with key 1, so a
  // child that had remembered 77 would be stored with a parent that does not exist.
  auto rootRow = std::make_unique<CDBMCCluster>(77, set, nullptr, 0, 70, young, 35, 0.5, 0.25, 0.75);
  rootRow->SetRowIndexStr("0 3 4");
  // Takes the parent's address before ownership is passed on. Moving the unique_ptr does not move
  // the cluster itself, so the child's pointer still leads to the root when the child is added.
  auto childRow = NewCluster(set, rootRow.get(), 0, 40);
  CDBMCCluster* root = AddNewRow(std::move(rootRow));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetID(), 1);
  CDBMCCluster* child = AddNewRow(std::move(childRow));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParentClusterID(), root->GetID());
  ASSERT_NE(AddCluster(c, set, root, 1, 30), nullptr);
  ASSERT_NE(AddCluster(c, set, child, 0, 10), nullptr);
  // The set lists clusters of all levels, here the root, its two children and one grandchild,
  // while a cluster lists just its direct children, hence 2 for the root.
  EXPECT_EQ(set->Clusters().GetSize(), 4u);
  EXPECT_EQ(root->ChildClusters().GetSize(), 2u);
  EXPECT_EQ(Stored("tiMCCluster", "MCParentClusterID", "MCClusterID = 1"), -1);
  for (const char* table : {"tiHypothesisMC", "tiMCCluster", "tiMCVectorI"}) {
    SCOPED_TRACE(table);
    // Equal counts mean that no row of the table was stored with another TaskID or without one.
    EXPECT_EQ(Count(table, OfTask(c.task)), Count(table, "1 = 1"));
  }

  const int32_t hypothesisID = c.hypothesis->GetID();
  const int32_t literalID = c.literals[1]->GetID();
  const int32_t youngID = young->GetID();
  ASSERT_TRUE(ReloadAll());
  CDBHypothesis* hypothesis = m_tables->hypotheses.FindRow(hypothesisID);
  ASSERT_NE(hypothesis, nullptr);
  // The set is reached through the hypothesis and not by its key, which checks that the load
  // restored this link as well.
  set = hypothesis->GetMCResult();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetFreq(), 120);
  EXPECT_EQ(set->GetFreqClass(), 80);
  EXPECT_EQ(set->GetExtraDistanceAvgW(), 1.75);
  ASSERT_EQ(set->Clusters().GetSize(), 4u);
  root = set->Clusters().GetAt(0);
  EXPECT_TRUE(root->IsRoot());
  EXPECT_EQ(root->GetRowIndexStr(), "0 3 4");
  // Comparing pointers shows that the class was resolved to the loaded category and not merely
  // kept as a key.
  EXPECT_EQ(root->GetClassCategory(), m_tables->categories.FindRow(youngID));
  ASSERT_EQ(root->ChildClusters().GetSize(), 2u);
  child = root->ChildClusters().GetAt(0);
  EXPECT_FALSE(child->IsRoot());
  EXPECT_EQ(child->GetParentCluster(), root);
  EXPECT_EQ(child->GetFreq(), 40);
  // Half of the frequency 40, as NewCluster computes it.
  EXPECT_EQ(child->GetClassFreq(), 20);
  EXPECT_EQ(child->GetIntraDistanceMax(), 0.75);
  ASSERT_EQ(child->ChildClusters().GetSize(), 1u);
  const CDBMCCluster* grandchild = child->ChildClusters().GetAt(0);
  EXPECT_EQ(grandchild->GetClusterIndex(), 0);
  EXPECT_TRUE(set->Clusters().Contains(grandchild));
  ASSERT_EQ(const_cast<CDBMCCluster*>(grandchild)->Vectors().GetSize(), 2u);
  const CDBMCVectorI* entry = const_cast<CDBMCCluster*>(grandchild)->Vectors().GetAt(1);
  EXPECT_EQ(entry->GetLiteral(), m_mc->literals.FindRow(literalID));
  // The second entry of the cluster with frequency 10: 10 + 0.5 * 1 = 10.5.
  EXPECT_EQ(entry->GetValuePar(), 10.5);
}

TEST_P(MCResults, ParentKeysResolveAfterTheLoad) {
  const Clustering c = AddClustering("Clients");
  CDBHypothesisMC* set = AddSet(c.hypothesis);
  ASSERT_NE(set, nullptr);
  // The first cluster gets the lower key, so in key order a child with the second as its parent
  // comes before that parent. Linking has to wait until both rows are there.
  CDBMCCluster* lower = AddCluster(c, set, nullptr, 0, 10);
  CDBMCCluster* higher = AddCluster(c, set, nullptr, 1, 20);
  ASSERT_NE(higher, nullptr);
  const int32_t lowerID = lower->GetID();
  const int32_t higherID = higher->GetID();
  const struct {
    const char* name;
    int32_t storedParent;
    bool loads;
    bool underHigher;
    // The exact text the reload must log; an empty one means that nothing may be logged.
    const char* message;
  } kCases[] = {
      {"the parent has the higher key", higherID, true, true, ""},
      {"key 0 is no parent", 0, true, false, ""},
      {"a key that matches nothing", 999, false, false, "Could not find the referenced MCCluster (ID= 999)!\n"},
  };
  for (const auto& stored : kCases) {
    SCOPED_TRACE(stored.name);
    // Changes just the stored row, behind the back of the loaded objects, so the new parent shows
    // after the reload. Each case overwrites the key left by the one before.
    Execute("UPDATE tiMCCluster SET MCParentClusterID = " + std::to_string(stored.storedParent) +
            " WHERE MCClusterID = " + std::to_string(lowerID));
    test::ErrorLogWatch log;
    ASSERT_EQ(ReloadAll(), stored.loads);
    EXPECT_EQ(log.NewText(), stored.message);
    if (!stored.loads)
      continue;
    CDBMCCluster* child = m_mc->clusters.FindRow(lowerID);
    CDBMCCluster* parent = m_mc->clusters.FindRow(higherID);
    // A stored 0 makes the cluster a root, just as the -1 written for a cluster without a parent
    // does.
    EXPECT_EQ(child->IsRoot(), !stored.underHigher);
    EXPECT_EQ(parent->ChildClusters().Contains(child), stored.underHigher);
    // The parent has no bearing on membership in the set: both clusters are listed in it either
    // way.
    EXPECT_EQ(child->GetClusterSet()->Clusters().GetSize(), 2u);
  }
}

TEST_P(MCResults, TheSetLinkedLastIsTheResultOfItsHypothesis) {
  const Clustering c = AddClustering("Clients");
  // The frequencies 1 and 2 serve as marks that tell the two sets apart after the reload.
  CDBHypothesisMC* first = AddSet(c.hypothesis, 1);
  CDBHypothesisMC* second = AddSet(c.hypothesis, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(c.hypothesis->GetMCResult(), second);
  const int32_t hypothesisID = c.hypothesis->GetID();
  const int32_t firstID = first->GetID();

  ASSERT_TRUE(ReloadAll());
  CDBHypothesis* hypothesis = m_tables->hypotheses.FindRow(hypothesisID);
  first = m_mc->sets.FindRow(firstID);
  second = hypothesis->GetMCResult();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetFreq(), 2);
  // The replaced set goes first: its removal must not clear a link that now belongs to the other
  // set. Removing the linked set then leaves the hypothesis without a result.
  ASSERT_TRUE(first->Remove());
  EXPECT_EQ(hypothesis->GetMCResult(), second);
  ASSERT_TRUE(second->Remove());
  EXPECT_EQ(hypothesis->GetMCResult(), nullptr);
}

TEST_P(MCResults, RowsWithoutAPathToATaskAreNotAdded) {
  const Clustering c = AddClustering("Clients");
  CDBHypothesisMC* set = AddSet(c.hypothesis);
  ASSERT_NE(set, nullptr);
  CDBHypothesisMC* loose = AddNewRow(std::make_unique<CDBHypothesisMC>(CDBHypothesisMC::NewID(), nullptr, 1, 1, 0));
  CDBMCCluster* stray = AddNewRow(NewCluster(nullptr, nullptr, 0, 5));
  // The literal does lead to a task, but that does not count: a vector gets its task through its
  // cluster, which is null here.
  CDBMCVectorI* lost = AddNewRow(std::make_unique<CDBMCVectorI>(CDBMCVectorI::NewID(), nullptr, c.literals[0]));
  EXPECT_EQ(loose, nullptr);
  EXPECT_EQ(stray, nullptr);
  EXPECT_EQ(lost, nullptr);
  // The one row expected in tiHypothesisMC is the valid set added above; the refused rows must
  // leave nothing behind.
  for (const char* table : {"tiHypothesisMC", "tiMCCluster", "tiMCVectorI"})
    EXPECT_EQ(Count(table, "1 = 1"), table == std::string("tiHypothesisMC") ? 1 : 0) << table;
  EXPECT_TRUE(set->Clusters().IsEmpty());
}

TEST_P(MCResults, ResultsBelongToTheirTaskAndGoWithItsResults) {
  const Clustering kept = AddClustering("Kept");
  const Clustering dropped = AddClustering("Dropped");
  CDBMCCluster* keptCluster = AddCluster(kept, AddSet(kept.hypothesis), nullptr, 0, 10);
  CDBMCCluster* droppedRoot = AddCluster(dropped, AddSet(dropped.hypothesis), nullptr, 0, 10);
  ASSERT_NE(keptCluster, nullptr);
  // The nested cluster makes the deletion cover a row that refers to another row of the same
  // table.
  ASSERT_NE(AddCluster(dropped, droppedRoot->GetClusterSet(), droppedRoot, 0, 5), nullptr);
  const CDBMCVectorI* entry = keptCluster->Vectors().GetAt(0);
  // A null task stands for no restriction, so any row belongs to it.
  EXPECT_TRUE(entry->BelongsTo(nullptr, false));
  EXPECT_TRUE(entry->BelongsTo(kept.task, false));
  EXPECT_FALSE(entry->BelongsTo(dropped.task, false));
  EXPECT_TRUE(keptCluster->BelongsTo(kept.task, false));
  EXPECT_FALSE(keptCluster->GetClusterSet()->BelongsTo(dropped.task, false));

  ASSERT_TRUE(DeleteTaskResults(*m_db, dropped.task->GetID(), TaskProcedure::MC));
  for (const char* table : {"tiHypothesisMC", "tiMCCluster", "tiMCVectorI", "tiHypothesis"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count(table, OfTask(dropped.task)), 0);
    // The other task's rows must survive, or a deletion that simply emptied the tables would pass.
    EXPECT_GT(Count(table, OfTask(kept.task)), 0);
  }
}

TEST_P(MCResults, TheDumpCarriesNoTaskAndAnInsertWritesIt) {
  const Clustering c = AddClustering("Clients");
  CDBHypothesisMC* set = AddSet(c.hypothesis);
  CDBMCCluster* root = AddCluster(c, set, nullptr, 0, 10);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(AddCluster(c, set, root, 0, 4), nullptr);
  test::TempDir dir;
  const std::string path = dir.File("results.txt");
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
    // Sets come before clusters and clusters before vectors, because each refers to the one
    // before. The import below reads the same text in the same order.
    for (CSortDBObjectArray* table :
         std::initializer_list<CSortDBObjectArray*>{&m_mc->sets, &m_mc->clusters, &m_mc->vectors})
      ASSERT_TRUE(table->ExportText(file, c.task));
    ASSERT_TRUE(file.Close());
  }
  // Each row line holds the columns up to the last before "TaskID".
  const std::string text = test::ReadFileText(path);
  for (const auto& [table, fields] : {std::pair{"tiHypothesisMC", 5}, {"tiMCCluster", 11}, {"tiMCVectorI", 4}}) {
    SCOPED_TRACE(table);
    const size_t header = text.find(std::string(table) + ": ");
    ASSERT_NE(header, std::string::npos) << text;
    const size_t row = text.find('\n', header) + 1;
    const std::string line = text.substr(row, text.find('\n', row) - row);
    // Counts separators plus one, so four commas make five fields. A value with a comma in it
    // would raise the count.
    EXPECT_EQ(std::count(line.begin(), line.end(), ',') + 1, fields) << line;
  }

  const std::string ofTask = OfTask(c.task);
  // Removes the results from the vectors up to the sets but leaves the task, its literals and the
  // hypothesis, to which the imported rows must link again.
  for (const char* table : {"tiMCVectorI", "tiMCCluster", "tiHypothesisMC"})
    Execute(std::string("DELETE FROM ") + table);
  ASSERT_TRUE(ReloadAll());
  CExtStdioFile file;
  ASSERT_TRUE(file.OpenBytes(text));
  const CTextLongReverseMap noOffsets("offsets");
  bool cancelled = false;
  for (CSortDBObjectArray* table :
       std::initializer_list<CSortDBObjectArray*>{&m_mc->sets, &m_mc->clusters, &m_mc->vectors})
    ASSERT_TRUE(table->ImportTextToDB(file, noOffsets, nullptr, cancelled)) << table->GetTableName();
  // The text held no TaskID, so rows found by it show that the import worked the task out. Two
  // clusters with two literals each make four vectors.
  for (const auto& [table, rows] : {std::pair{"tiHypothesisMC", 1}, {"tiMCCluster", 2}, {"tiMCVectorI", 4}}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count(table, ofTask), rows);
  }
  ASSERT_TRUE(ReloadAll());
  ASSERT_EQ(m_mc->clusters.GetSize(), 2);
  EXPECT_EQ(m_mc->clusters.GetRow(1)->GetParentCluster(), m_mc->clusters.GetRow(0));
}

ZELKOR_ON_BOTH_DRIVERS(MCResults);

} // namespace
} // namespace zelkor
