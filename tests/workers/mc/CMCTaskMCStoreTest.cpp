// The store of one clustering as a cluster set of its task: a hierarchical
// clustering lands with its clusters, merge trees and centre vectors; each
// threshold of the task refuses a clustering without a row; a set whose
// own row is refused leaves nothing behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "MCTestData.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"
#include "support/TempDir.h"
#include "tasks/CQZTaskMC.h"
#include "workers/mc/CMCBisectionKMeans.h"
#include "workers/mc/CMCBottomUpHAC.h"
#include "workers/mc/CMCTaskMC.h"

namespace zelkor {
namespace {

// Six rows in two groups of three, over three attributes.
const test::Rows kStoreRows = {{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, {1, 1, 1}, {0.9, 1, 1}, {1, 0.9, 1}};

// Gives each test a metabase with one matrix, three attributes and a clustering task whose first
// cedent has one literal per attribute. The model owns the task and the literals, and the fixture
// borrows them through m_task and m_set. The rows that are clustered come from m_rows in memory
// and not from the matrix, so a test can change the matrix's record count without touching the
// clustering.
class MCTaskStoreTest : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // Leaves m_task and m_wrapper null, which is why each test asserts Ready() before it uses
    // them.
    if (!Ready())
      return;
    // The description rows are written by SQL before LoadData, so the object model finds them when
    // it loads.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Rows', 1, 0, 0, 0, 0)");
    // The attribute and its quantity share one number, so the lookups by ID further down can use
    // the same 1 to 3.
    for (int id = 1; id <= 3; ++id) {
      const std::string key = std::to_string(id);
      Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
              "wSavedCountUsed) VALUES (" + key + ", 'A" + key + "', 1, 1, 1, 0)");
      Execute("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, UserID, "
              "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" + key + ", 'A" +
              key + "', 'A" + key + "', 1, " + key + ", 1, 1, 2, 1, 0, 0, 0)");
    }
    // These options are global and LoadData runs under them, so they are set first.
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.MCResult = true;
    ASSERT_TRUE(Root().LoadData());
    auto task = std::make_unique<CQZTaskMC>("MC", Root().TaskGroups().GetDefaultGroup(),
                                            static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    // The task passes to the model here. From now on m_task is a borrowed pointer, null if the
    // insertion failed.
    m_task = AddAndHandOver(std::move(task));
    ASSERT_NE(m_task, nullptr);
    CQZMCCedentSettings* cedent = m_task->GetCedentSettingsArray().GetCedent(0);
    // Adds the literals in the order A1, A2, A3, matching the three columns of kStoreRows.
    // StoreClusterSet receives them in this order as the set's attributes.
    for (int32_t id = 1; id <= 3; ++id) {
      auto literal = std::make_unique<CQZMCLiteralSettings>(
          cedent, static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)), -1);
      m_set.push_back(AddAndHandOver(std::move(literal)));
      ASSERT_NE(m_set.back(), nullptr);
    }
    // With both minimums at 0, six rows in clusters of three pass. A test that wants a refusal
    // raises one threshold itself.
    m_task->GetProcedureRecord()->SetFreqTotalMin(0);
    m_task->GetProcedureRecord()->SetFreqClusterMin(0);
    // Built after the literals exist, because LoadSettings wraps the settings the task has at that
    // moment.
    m_wrapper = std::make_unique<CMCTaskMC>(m_task);
    ASSERT_TRUE(m_wrapper->LoadSettings());
  }
  void TearDown() override {
    // The wrapper refers to the task, so it goes first, before the base class tears its model
    // down.
    m_wrapper.reset();
    ObjectModelTest::TearDown();
  }

  // The rows clustered hierarchically into t clusters.
  std::unique_ptr<CMCBottomUpHAC> Clustered(int32_t t) {
    auto hac = std::make_unique<CMCBottomUpHAC>(1, 1);
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(hac->Run(t, m_rows.Data(), m_rows.condition, m_run.soft, m_run.context, m_run.stop));
    return hac;
  }
  // Static, so the lambdas of the check table can call it without a capture and still convert to
  // plain function pointers.
  static CDBMCCedentSettings* LengthsOf(CQZTaskMC& task) {
    return task.GetCedentSettingsArray().GetCedent(0)->GetCedentRecord();
  }
  // A condition for Count, to which callers append further terms with " AND ". The ID is read at
  // each call, so the task must have been stored before.
  std::string OfTask() const { return "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID()); }

  test::MCTestData m_rows{kStoreRows};
  test::MCTestRun m_run;
  CQZTaskMC* m_task = nullptr;
  std::vector<CQZMCLiteralSettings*> m_set;
  std::unique_ptr<CMCTaskMC> m_wrapper;
};

TEST_P(MCTaskStoreTest, AHierarchicalClusteringIsStoredWithItsTreesAndCentres) {
  ASSERT_TRUE(Ready());
  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  // The rows fall into the groups 0 to 2 and 3 to 5, so two clusters of three rows are stored.
  ASSERT_TRUE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
  ASSERT_EQ(m_task->GetHypotheses().GetSize(), 1);
  const auto* set = dynamic_cast<CQZHypothesisMC*>(m_task->GetHypotheses().GetHypothesis(0));
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->GetHypothesisRecord()->GetValidFlag());
  EXPECT_EQ(set->GetClusters().GetSize(), 2);
  EXPECT_EQ(m_task->GetProcedureRecord()->GetGenerationClusterCountTotal(), 2);
  // The set's weight is taken from its statistics, so the two must agree exactly.
  EXPECT_DOUBLE_EQ(set->GetWeight(), set->GetStatistics().GetAverageValue());
  EXPECT_EQ(Count("tiMCCluster", OfTask()), 2);
  // One centre value per cluster and attribute: 2 * 3 = 6.
  EXPECT_EQ(Count("tiMCVectorI", OfTask()), 6);
  EXPECT_EQ(Count("tiHypothesisMC", OfTask() + " AND Freq = 6 AND FreqClass = -1"), 1);
  // Each group's rows, nested by their merges, and its centre.
  std::string trees;
  for (int32_t at = 0; at < 2; ++at) {
    const CQZMCCluster* cluster = set->GetClusters().GetCluster(at);
    // The trees are joined because the order of the two clusters does not matter here. Finding
    // "{0}" and "{3}" with their own braces shows that single rows remain as leaves and are not
    // flattened into one list.
    trees += cluster->GetClusterRecord()->GetRowIndexStr() + " ";
    EXPECT_EQ(cluster->GetMemberRows().size(), 3U);
    EXPECT_EQ(cluster->GetVectors().GetSize(), 3);
  }
  EXPECT_NE(trees.find("{0}"), std::string::npos) << trees;
  EXPECT_NE(trees.find("{3}"), std::string::npos) << trees;
}

// With the task's no-store keyword an accepted set counts as a hypothesis
// held in text only: nothing of it reaches the tables.
TEST_P(MCTaskStoreTest, ANoStoreTaskCountsItsSetsWithoutARow) {
  ASSERT_TRUE(Ready());
  CDBTask* task = m_task->GetTaskRecord();
  task->SetHypothesesInTxtFlag(true);
  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  // The set is accepted and reported as stored although no row is written. The counter in the
  // task's record is the only trace of it.
  ASSERT_TRUE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
  EXPECT_EQ(task->GetHypothesesInTxtCount(), 1);
  EXPECT_EQ(m_task->GetHypotheses().GetSize(), 0);
  EXPECT_EQ(Count("tiHypothesisMC", OfTask()), 0);
  EXPECT_EQ(Count("tiMCCluster", OfTask()), 0);
}

// A member tree far longer than a text record used to hold travels whole
// through a job's result file into the metabase.
TEST_P(MCTaskStoreTest, ALongMemberTreeReachesTheMetabaseWholeThroughTheResultFile) {
  ASSERT_TRUE(Ready());
  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  ASSERT_TRUE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
  std::string tree;
  // Builds "{0,1,2,...}" until the text passes 40000 characters. The numbers go far beyond the six
  // rows, which does no harm as the tree travels as text.
  for (int32_t row = 0; tree.size() <= 40000; ++row)
    tree += (tree.empty() ? "{" : ",") + std::to_string(row);
  tree += "}";
  const auto* set = dynamic_cast<CQZHypothesisMC*>(m_task->GetHypotheses().GetHypothesis(0));
  ASSERT_NE(set, nullptr);
  // Changes the record of the first cluster in memory, and the export below takes the text from
  // there.
  set->GetClusters().GetCluster(0)->GetClusterRecord()->SetRowIndexStr(tree);
  test::TempDir dir;
  CExtStdioFile file;
  const std::string path = dir.File("TaskResult.txt");
  ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
  ASSERT_TRUE(Metabase().ExportTaskResults(file, *m_task->GetTaskRecord()));
  // Closed before it is opened again, so that everything written has reached the file.
  ASSERT_TRUE(file.Close());
  CExtStdioFile stored;
  ASSERT_TRUE(stored.Open(path, CExtStdioFile::Mode::Read));
  ASSERT_TRUE(Metabase().ImportTaskResults(stored));
  // Exactly one row has the long text, the imported copy. The cluster stored earlier keeps its
  // short tree in the table, because the change above was not saved.
  EXPECT_EQ(Count("tiMCCluster", OfTask() + " AND LENGTH(RowIndexStr) = " + std::to_string(tree.size())), 1);
  EXPECT_EQ(Count("tiMCCluster", OfTask()), 4) << "the stored set and its copy from the file";
}

// A clone is a clustering wrapper over a copy of the task, with the copy's
// clustering cedents wrapped, held by the database like a loaded
// clustering task; a wrapper of no database does not clone.
TEST_P(MCTaskStoreTest, ACloneWrapsTheCopiedTask) {
  ASSERT_TRUE(Ready());
  // The fixture's wrapper was built without a database, and a clone needs one to hold it.
  EXPECT_EQ(m_wrapper->Clone(), nullptr);
  // The database calls this to wrap each task it loads. The static_cast relies on the subtype
  // given beside it, which limits the database to clustering tasks.
  CMCDatabase database(CQZTaskMC::kTaskSubType, [](CQZTask* core, CMCDatabase* into) -> std::unique_ptr<CMCTask> {
    return std::make_unique<CMCTaskMC>(static_cast<CQZTaskMC*>(core), into);
  });
  ASSERT_TRUE(database.LoadData(false));
  ASSERT_NE(database.GetJobTask(), nullptr);
  // The clone comes back as a plain pointer and belongs to the database, as the checks of
  // IsRegistered and of the task list show. The test must not delete it.
  auto* copy = dynamic_cast<CMCTaskMC*>(database.GetJobTask()->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetMCCore(), m_task);
  EXPECT_TRUE(copy->IsRegistered());
  EXPECT_NE(database.GetAllTasks().IndexOfElement(copy), -1);
  ASSERT_EQ(copy->GetMCCedentSettings().GetSize(), 1);
  // The wrapped cedent must be the copy's own. A wrapper that still pointed at the original's
  // cedent would let edits to the clone change the first task.
  EXPECT_EQ(copy->GetMCCedentSettings().GetAt(0)->GetCore(), copy->GetMCCore()->GetCedentSettingsArray().GetCedent(0));
  EXPECT_EQ(TotalChildCount(copy->GetMCCedentSettings()), 3);
  EXPECT_TRUE(copy->HasClusterAttributes());
  // The original and its copy.
  EXPECT_EQ(Count("taTaskMC"), 2);
}

// The discard of results asks (declined: a worker has no operator) unless
// "Quiet"; a reset deletes the cluster sets, and releasing the cards
// resets first.
TEST_P(MCTaskStoreTest, ResultsGoOnlyWhenTheirDiscardIsConfirmed) {
  ASSERT_TRUE(Ready());
  CDBTask& row = *m_task->GetTaskRecord();
  // Without Quiet the question is asked and counts as declined, so from here on a refusal means
  // that there was something to lose.
  LoadOptions::Current().Quiet = false;
  EXPECT_TRUE(m_wrapper->ConfirmResultsDiscard()) << "nothing to lose";
  // The status alone is enough to require the question, even with no stored set.
  row.SetGenerationStatus(kTaskSolved);
  EXPECT_FALSE(m_wrapper->ConfirmResultsDiscard());
  // Put back so that the refusals below are due to the stored set and not to the status.
  row.SetGenerationStatus(kTaskNotGenerated);

  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  ASSERT_TRUE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
  EXPECT_FALSE(m_wrapper->ConfirmResultsDiscard());
  // A declined reset changes nothing: the set's row is still counted below, and the task stays
  // closed to changes.
  EXPECT_FALSE(m_wrapper->ResetResults());
  EXPECT_FALSE(m_wrapper->CanChange());
  EXPECT_EQ(Count("tiHypothesisMC", OfTask()), 1);

  LoadOptions::Current().Quiet = true;
  EXPECT_TRUE(m_wrapper->ConfirmResultsDiscard());
  // Returns no result, so its effect is read from the task and the tables. Under Quiet the reset
  // it starts with goes through, and the task can be changed again.
  m_wrapper->ReleaseAttributeCards();
  EXPECT_TRUE(m_task->GetHypotheses().IsEmpty());
  EXPECT_EQ(Count("tiHypothesisMC", OfTask()), 0);
  EXPECT_TRUE(m_wrapper->IsEnabled());
  EXPECT_TRUE(m_wrapper->CanChange());
}

// A new clustering task added through its wrapper gets the wrappers of
// its bags and MC cedents.
TEST_P(MCTaskStoreTest, AClusteringTaskAddedThroughItsWrapperWrapsItsSettings) {
  ASSERT_TRUE(Ready());
  // The test owns the new task while the wrapper adds it; ownership passes on only after Add, at
  // the call of HandOverIfListedIn. The wrapper keeps a plain pointer, so the task must outlive
  // it.
  auto core = std::make_unique<CQZTaskMC>("Added", Root().TaskGroups().GetDefaultGroup(),
                                          static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
  CMCTaskMC wrapper(core.get());
  ASSERT_TRUE(wrapper.Add());
  CQZTaskMC* added = HandOverIfListedIn(std::move(core), Root().Tasks());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Count("taTaskMC"), 2);
  // Add alone must have built the wrappers, as LoadSettings is not called here.
  ASSERT_EQ(wrapper.GetMCCedentSettings().GetSize(), 1);
  EXPECT_EQ(wrapper.GetMCCedentSettings().GetAt(0)->GetCore(), added->GetCedentSettingsArray().GetCedent(0));
  EXPECT_EQ(wrapper.GetCedentBags().GetSize(), added->GetCedentBags().GetSize());
}

// An attribute standing for a family not generated yet: its cedent's
// length cannot be checked, which is noted and does not fail the cedent.
class FamilyNotGenerated : public CQZAttributeColumn {
public:
  using CQZAttributeColumn::CQZAttributeColumn;
  // A negative count stands for a number of attributes that is not known yet, as opposed to 0 for
  // a family without any.
  int32_t GetAttributeCount() const override { return -1; }
};

TEST_P(MCTaskStoreTest, AFamilyOfAttributesNotGeneratedYetLetsTheCedentLengthPass) {
  ASSERT_TRUE(Ready());
  CQZDataTable* matrix = static_cast<CQZDataTable*>(Root().DataTables().FindByID(1));
  auto family = std::make_unique<FamilyNotGenerated>(*static_cast<CQZDataColumn*>(matrix->Columns().GetAt(0)),
                                                     Root().GetRootAttributeGroup());
  CQZAttribute* attribute = AddAndHandOver(std::move(family));
  ASSERT_NE(attribute, nullptr);
  CQZMCCedentSettings* cedent = m_task->GetCedentSettingsArray().GetCedent(0);
  auto literal = std::make_unique<CQZMCLiteralSettings>(cedent, attribute, -1);
  ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  // A new wrapper is needed, because the fixture's one loaded its settings before the fourth
  // literal was added.
  CMCTaskMC wrapper(m_task);
  ASSERT_TRUE(wrapper.LoadSettings());
  // Nine attributes are far more than the four literals could supply if each counted as one. That
  // the message on too few attributes is missing therefore shows that the length check was skipped
  // and did not pass by its numbers.
  LengthsOf(*m_task)->SetLengths(9, 9);
  // Emptied so that the text read below comes from this check alone.
  m_task->GetTaskRecord()->SetGenerationMsg("");
  CQZValidator validator;
  validator.SetSilent(true);
  EXPECT_TRUE(wrapper.CheckGenerovani(validator));
  const std::string& message = m_task->GetTaskRecord()->GetGenerationMsg();
  EXPECT_NE(message.find("Cannot check minimal length of "), std::string::npos) << message;
  EXPECT_NE(message.find("due to a family of attributes which was not generated yet."), std::string::npos) << message;
  EXPECT_EQ(message.find("There is not enough attributes"), std::string::npos) << message;
}

TEST_P(MCTaskStoreTest, ABisectionStoresItsSplitTreeParentsFirst) {
  ASSERT_TRUE(Ready());
  // The task has to name the bisection as its algorithm before the set is stored; the tests with a
  // hierarchical clustering leave the type as it was.
  m_task->GetProcedureRecord()->SetAlgorithmType(
      FindDBRow<CDBMCAlgorithmType>(kMCAlgorithmBisection, GetGlobalMetabaseTables()));
  CMCBisectionKMeans bisection(1);
  ASSERT_TRUE(bisection.Run(3, m_rows.Data(), m_rows.condition, 3, m_run.soft, m_run.context, m_run.stop));
  ASSERT_FALSE(m_run.soft);
  ASSERT_TRUE(m_wrapper->StoreClusterSet(bisection, 6, {}, m_set, 6));
  const auto* set = dynamic_cast<CQZHypothesisMC*>(m_task->GetHypotheses().GetHypothesis(0));
  ASSERT_NE(set, nullptr);
  // The inner clusters are stored too. Three leaves reached by splitting in two make five
  // clusters: the root, one inner cluster and the three leaves.
  EXPECT_EQ(set->GetClusters().GetSize(), bisection.GetStoredClusters().GetSize());
  EXPECT_EQ(set->CountTopLevelClusters(), 1);
  EXPECT_EQ(set->CountLeafClusters(), 3);
  EXPECT_EQ(set->CountFinalClusters(), 3);
  // The statistics count the final clusters only. Adding up the whole tree would count the same
  // rows again at each level and give more than 6.
  EXPECT_EQ(set->GetStatistics().GetClusterCount(), 3);
  EXPECT_EQ(set->GetStatistics().GetSizeSum(), 6);
  // Only the root has no parent, which the table shows as -1.
  EXPECT_EQ(Count("tiMCCluster", OfTask() + " AND MCParentClusterID = -1"), 1);
  for (int32_t at = 0; at < set->GetClusters().GetSize(); ++at) {
    const CQZMCCluster* cluster = set->GetClusters().GetCluster(at);
    if (cluster->GetParent() != nullptr) {
      // A lower ID means the parent was inserted first, so its ID was already known when the
      // child's row was written.
      EXPECT_LT(cluster->GetParent()->GetClusterRecord()->GetID(), cluster->GetClusterRecord()->GetID());
    }
    EXPECT_TRUE(cluster->GetClusterRecord()->GetRowIndexStr().empty()); // only HAC keeps member trees
  }
}

TEST_P(MCTaskStoreTest, EachThresholdRefusesWithoutARow) {
  ASSERT_TRUE(Ready());
  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  // Each entry sets one threshold that the clustering misses. The functions capture nothing and so
  // fit a plain function pointer.
  struct Refusal {
    const char* name;
    void (*set)(CDBTaskMC&);
  };
  // The clustering has 6 rows and clusters of 3, so a total minimum of 7 and a cluster minimum of
  // 4 are each just one too high.
  const Refusal refusals[] = {
      {"FreqTotalMin above the rows", [](CDBTaskMC& row) { row.SetFreqTotalMin(7); }},
      {"ratio above its maximum",
       [](CDBTaskMC& row) {
         row.SetRatioMaxTest(true);
         row.SetRatioMax(0.0001);
       }},
      {"a cluster below FreqClusterMin", [](CDBTaskMC& row) { row.SetFreqClusterMin(4); }},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    CDBTaskMC& row = *m_task->GetProcedureRecord();
    // Every threshold is reset before one is set, or the refusal of an earlier entry would hide a
    // later one that does not work.
    row.SetFreqTotalMin(0);
    row.SetFreqClusterMin(0);
    row.SetRatioMaxTest(false);
    refusal.set(row);
    EXPECT_FALSE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
    EXPECT_EQ(m_task->GetHypotheses().GetSize(), 0);
    // This is the table of hypotheses in general, so an empty count shows that the refusal came
    // without leaving even the general part of a set.
    EXPECT_EQ(Count("tiHypothesis", OfTask()), 0);
  }
  // The clusters' minimum equal to the smallest cluster passes.
  m_task->GetProcedureRecord()->SetFreqClusterMin(3);
  // The same clustering is stored after three refusals, so a refused store leaves it usable.
  EXPECT_TRUE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
}

TEST_P(MCTaskStoreTest, ASetWhoseRowIsRefusedLeavesNothing) {
  ASSERT_TRUE(Ready());
  const std::unique_ptr<CMCBottomUpHAC> hac = Clustered(2);
  // Without its table the set's own row cannot be inserted, which makes the store fail partway
  // through and not at a threshold.
  Execute("DROP TABLE tiHypothesisMC");
  EXPECT_FALSE(m_wrapper->StoreClusterSet(*hac, 6, {}, m_set, 6));
  EXPECT_EQ(m_task->GetHypotheses().GetSize(), 0);
  // The general hypothesis row must be gone as well, or it would stay behind without the part that
  // describes the clustering.
  EXPECT_EQ(Count("tiHypothesis", OfTask()), 0);
  EXPECT_EQ(Count("tiMCCluster", OfTask()), 0);
  // The total of clusters rises only with a stored set, so a failed one must leave it at 0.
  EXPECT_EQ(m_task->GetProcedureRecord()->GetGenerationClusterCountTotal(), 0);
}

void MCCheckSetAlgorithm(CQZTaskMC& task, int32_t id) {
  task.GetProcedureRecord()->SetAlgorithmType(FindDBRow<CDBMCAlgorithmType>(id, GetGlobalMetabaseTables()));
}

// Changes only the count in the record. No rows are added to the matrix, so sizes such as 5001
// cost nothing.
void MCCheckSetRows(CQZTaskMC& task, int32_t n) { task.GetDataMatrix()->GetDataTableRecord()->SetRecordCount(n); }

// Each check from a task that passes it and one that fails it, read from
// the task's GenerationMsg after a silent check (every check runs).
TEST_P(MCTaskStoreTest, EachClusteringCheckNamesItsFault) {
  ASSERT_TRUE(Ready());
  // The message is a fragment to look for. Both functions start from the baseline set in the loop,
  // so an empty function means that the baseline itself passes.
  struct CheckCase {
    const char* message;
    void (*passes)(CQZTaskMC&);
    void (*fails)(CQZTaskMC&);
  };
  // Most pairs stand on both sides of a limit: 5000 rows pass and 5001 fail, a length of 3 suits
  // the three literals and 4 does not, a total minimum of 5 passes and 4 fails.
  const CheckCase cases[] = {
      {"principially limited up to 5000 rows",
       [](CQZTaskMC& t) {
         MCCheckSetAlgorithm(t, 3);
         MCCheckSetRows(t, 5000);
       },
       [](CQZTaskMC& t) {
         MCCheckSetAlgorithm(t, 3);
         MCCheckSetRows(t, 5001);
       }},
      {"There is not enough attributes in", [](CQZTaskMC& t) { LengthsOf(t)->SetLengths(3, 3); },
       [](CQZTaskMC& t) { LengthsOf(t)->SetLengths(4, 4); }},
      {"Effective minimal number of attributes", [](CQZTaskMC&) {},
       [](CQZTaskMC& t) { LengthsOf(t)->SetLengths(1, 3); }},
      {"Minimal number of clustered objects", [](CQZTaskMC& t) { t.GetProcedureRecord()->SetFreqTotalMin(5); },
       [](CQZTaskMC& t) { t.GetProcedureRecord()->SetFreqTotalMin(4); }},
      {"Maximal number of clusters must be less than the number of rows (6)",
       [](CQZTaskMC& t) { t.GetProcedureRecord()->SetTargetClusterMax(5); },
       [](CQZTaskMC& t) {
         // The count must be 6 here because the message quotes it. Six clusters for six rows fail,
         // since the maximum has to be below the number of rows.
         MCCheckSetRows(t, 6);
         t.GetProcedureRecord()->SetTargetClusterMax(6);
       }},
      {"Minimal matching class ratio", [](CQZTaskMC&) {},
       [](CQZTaskMC& t) { t.GetProcedureRecord()->SetFreqQualityMinTest(true); }},
  };
  for (const CheckCase& c : cases)
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(c.message) + (fail ? " (fails)" : " (passes)"));
      // The baseline is restored before every run: k-means, 100 rows, lengths 2 to 3, at most 5
      // clusters and a total minimum of 10. Otherwise the change of one case would carry over into
      // the next.
      CDBTaskMC& row = *m_task->GetProcedureRecord();
      MCCheckSetAlgorithm(*m_task, kMCAlgorithmKMeans);
      MCCheckSetRows(*m_task, 100);
      LengthsOf(*m_task)->SetLengths(2, 3);
      row.SetTargetClusterMax(5);
      row.SetFreqTotalMin(10);
      row.SetFreqQualityMinTest(false);
      (fail ? c.fails : c.passes)(*m_task);
      // Emptied after the settings are made, so that a message from the run before cannot be found
      // again.
      m_task->GetTaskRecord()->SetGenerationMsg("");
      CQZValidator validator;
      validator.SetSilent(true);
      // The silent check returns true even when it finds faults, so the message is the only
      // evidence of the outcome.
      EXPECT_TRUE(m_wrapper->CheckGenerovani(validator));
      const std::string& message = m_task->GetTaskRecord()->GetGenerationMsg();
      // Compared with the flag in both directions: the fragment must appear in the failing run and
      // be absent from the passing one.
      EXPECT_EQ(message.find(c.message) != std::string::npos, fail) << message;
    }
  // A fourth literal on the first attribute.
  auto again = std::make_unique<CQZMCLiteralSettings>(m_task->GetCedentSettingsArray().GetCedent(0),
                                                      m_set[0]->GetAttribute(), -1);
  // The fixture's wrapper is not reloaded after this, and its check still has to notice the second
  // literal on A1.
  ASSERT_NE(AddAndHandOver(std::move(again)), nullptr);
  CQZValidator validator;
  validator.SetSilent(true);
  EXPECT_TRUE(m_wrapper->CheckGenerovani(validator));
  EXPECT_NE(m_task->GetTaskRecord()->GetGenerationMsg().find("Duplicite entries for attribute 'A1' found!"),
            std::string::npos);
}

// Creates the runs of the tests above for the two database drivers. Parameterised tests do not run
// at all without such an instantiation.
ZELKOR_ON_BOTH_DRIVERS(MCTaskStoreTest);

} // namespace
} // namespace zelkor
