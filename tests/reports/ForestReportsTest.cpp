// The reports and summary lines of exploration-tree hypotheses over a fresh
// metabase, compared with golden texts: the drawing of one root split with
// two leaf branches and of nested splits, a forest without splits, no rows,
// a potential tree count past a million, the rules block with and without
// the trees block.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "ReportModelFixture.h"
#include "hypotheses/CQZHypothesisET.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskET.h"
#include "support/ListedObjects.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {
namespace {

using namespace test;

// Category IDs of the report matrix.
constexpr int32_t kForestGrade1 = 1;
constexpr int32_t kForestMale = 17;
constexpr int32_t kForestFemale = 18;
constexpr int32_t kForestSmall = 19;
constexpr int32_t kForestLow = 22;

std::string ForestValues(std::initializer_list<int32_t> values) {
  std::string text;
  for (int32_t value : values)
    text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

class ForestReportsTest : public ReportModelTest {
protected:
  // An ET task over Sex, Size and Grade with the class Score, storing
  // trees and rules as asked; its ID.
  int32_t AddForestTask(const std::string& name, bool storeTrees, bool storeRules) {
    auto* task = AddTask<CQZTaskET>(name);
    if (task == nullptr)
      return -1;
    auto* cedent = task->GetAttributeCedents().GetCedent(0);
    for (int32_t attribute : {kReportSex, kReportSize, kReportGrade}) {
      auto literal =
          std::make_unique<CQZETLiteralSettings>(cedent, Attribute(attribute), FindDBAttributeBinarizeType(1), -1);
      const CQZETLiteralSettings* listed = test::AddListed(std::move(literal));
      m_literals[attribute] = listed == nullptr ? -1 : listed->GetRecord()->GetID();
    }
    CQZETLiteralSettings* classLiteral = task->GetClassLiteralSettings();
    classLiteral->SetAttribute(Attribute(kReportScore));
    EXPECT_TRUE(classLiteral->Save());
    task->GetProcedureRecord()->SetStoreFlags(storeTrees, storeRules);
    EXPECT_TRUE(task->GetProcedureRecord()->Save());
    return task->GetTaskRecord()->GetID();
  }
  // The hypothesis row with its counts; a class category 0 is none.
  void AddForest(int32_t task, int32_t id, int32_t ord, int32_t freqTree, int32_t freqQuality, int32_t classCategory,
                 int32_t freqClass) {
    Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (" +
            ForestValues({id, task, ord}) + ", 1)");
    Execute("INSERT INTO tiHypothesisET (HypothesisETID, FreqTree, FreqQuality, ClassCategoryID, FreqClass, "
            "HypothesisID, TaskID) VALUES (" +
            ForestValues({id, freqTree, freqQuality}) + ", " +
            (classCategory == 0 ? std::string("NULL") : std::to_string(classCategory)) + ", " +
            ForestValues({freqClass, id, task}) + ")");
  }
  // A split on the attribute's literal under the branch (-1 a root split).
  void AddSplit(int32_t task, int32_t id, int32_t forest, int32_t parentBranch, int32_t level, int32_t index,
                int32_t attribute) {
    Execute("INSERT INTO tiETSplit (ETSplitID, HypothesisETID, ETParentBranchID, SplitLevel, SplitIndex, "
            "FreqQuality, ETLiteralDID, SplitSignificanceCoef, TaskID) VALUES (" +
            ForestValues({id, forest, parentBranch, level, index, 40, m_literals[attribute]}) + ", 0.5, " +
            std::to_string(task) + ")");
  }
  void AddBranch(int32_t task, int32_t id, int32_t split, int32_t category, int32_t freq) {
    Execute("INSERT INTO tiETBranch (ETBranchID, ETSplitID, BranchCategoryID, CategoryCompareTypeID, FreqBranch, "
            "ClassCategoryID, FreqClass, TaskID) VALUES (" +
            ForestValues({id, split, category, 1, freq, kForestLow, freq / 2, task}) + ")");
  }
  void AddTrunk(int32_t task, int32_t id, int32_t forest, int32_t branch) {
    Execute("INSERT INTO tiETTrunk (ETTrunkID, HypothesisETID, ETBranchID, Weight, TaskID) VALUES (" +
            ForestValues({id, forest, branch}) + ", 0.5, " + std::to_string(task) + ")");
  }
  std::map<int32_t, int32_t> m_literals; // attribute -> its literal setting in the last task
};

TEST_P(ForestReportsTest, ReportsOfForestsMatchTheirGoldenTexts) {
  ASSERT_TRUE(Ready());
  // Rules stored, trees not.
  const int32_t rules = AddForestTask("Rules", false, true);
  ASSERT_GT(rules, 0);
  // One root split with two leaf branches, each a stored rule.
  AddForest(rules, 1, 1, 100, 75, kForestLow, 60);
  AddSplit(rules, 1, 1, -1, 0, 0, kReportSex);
  AddBranch(rules, 1, 1, kForestMale, 50);
  AddBranch(rules, 2, 1, kForestFemale, 50);
  AddTrunk(rules, 1, 1, 1);
  AddTrunk(rules, 2, 1, 2);
  // No split.
  AddForest(rules, 2, 2, 20, 15, kForestLow, 12);
  // No row: the quality is undefined and there is no default class.
  AddForest(rules, 3, 3, 0, 0, 0, 0);

  // Trees and rules stored.
  const int32_t trees = AddForestTask("Trees", true, true);
  ASSERT_GT(trees, 0);
  // Sex: m -> Size: S, M, L; f. Then a second root split, Grade: G1, G2.
  AddForest(trees, 4, 1, 100, 80, kForestLow, 50);
  AddSplit(trees, 10, 4, -1, 0, 0, kReportSex);
  AddBranch(trees, 10, 10, kForestMale, 60);
  AddBranch(trees, 11, 10, kForestFemale, 40);
  AddSplit(trees, 12, 4, 10, 1, 0, kReportSize);
  for (int32_t size = 0; size < 3; ++size)
    AddBranch(trees, 12 + size, 12, kForestSmall + size, 20);
  AddSplit(trees, 11, 4, -1, 0, 1, kReportGrade);
  AddBranch(trees, 15, 11, kForestGrade1, 70);
  AddBranch(trees, 16, 11, kForestGrade1 + 1, 30);
  Execute("INSERT INTO tiETTree (ETTreeID, HypothesisETID, Ord, FreqQuality, TaskID) VALUES (1, 4, 1, 80, " +
          std::to_string(trees) + ")");
  for (const auto& node : {ForestValues({1, 1, -1, 10}), ForestValues({2, 1, 1, 12}), ForestValues({3, 1, -1, 11})})
    Execute("INSERT INTO tiETNode (ETNodeID, ETTreeID, ETParentNodeID, ETBranchID, FreqQuality, TaskID) VALUES (" +
            node + ", 40, " + std::to_string(trees) + ")");
  AddTrunk(trees, 10, 4, 13);
  AddTrunk(trees, 11, 4, 15);
  // Grade with ten branches, each with four leaf splits below it:
  // 4^10 potential trees.
  AddForest(trees, 5, 2, 100, 60, kForestLow, 40);
  AddSplit(trees, 20, 5, -1, 0, 0, kReportGrade);
  for (int32_t grade = 0; grade < 10; ++grade) {
    AddBranch(trees, 20 + grade, 20, kForestGrade1 + grade, 10);
    for (int32_t child = 0; child < 4; ++child) {
      const int32_t id = 30 + grade * 4 + child;
      AddSplit(trees, id, 5, 20 + grade, 1, child, kReportSex);
      AddBranch(trees, id, id, kForestMale, 10);
    }
  }

  Reload();
  // The nested forest as the rule construction leaves it: trees and rules
  // built in memory give their depths and attributes.
  CQZHypothesisET* nested = Loaded<CQZHypothesisET>(trees, 1);
  ASSERT_NE(nested, nullptr);
  nested->SetTreesBuilt(true);
  nested->SetDecisionRulesBuilt(true);
  const struct {
    int32_t task, ord;
    const char* file;
  } cases[] = {
      {rules, 1, "et-drawing.txt"}, {rules, 2, "et-no-splits.txt"}, {rules, 3, "et-no-rows.txt"},
      {trees, 1, "et-nested.txt"},  {trees, 2, "et-million.txt"},
  };
  for (const auto& c : cases) {
    const std::string report = ReportText(Loaded<CQZHypothesisET>(c.task, c.ord));
    ExpectGolden(report, c.file);
    EXPECT_EQ(SummaryValueCount(report), 3u) << c.file;
  }
}

ZELKOR_ON_BOTH_DRIVERS(ForestReportsTest);

} // namespace
} // namespace zelkor
