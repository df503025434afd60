// Hypothesis columns over stored 4ft, KL and CF hypotheses of the Loans
// matrix: the factory's kind for each procedure and the link to the source
// hypothesis, the value of every row against a reference computed from the
// same cards, and the refusals (a hypothesis
// that is not loaded, a matrix of another row count).
#include "hypotheses/CQZDataColumnHypoteza.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "LoansMatrix.h"
#include "core/process/LoadOptions.h"
#include "hypotheses/CQZFTLiteral.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {
namespace {

// The row count shared by the card tables, the matrix record and the loops over rows. The three
// row lists below each place the rows 0 to 7 in exactly one category per attribute, so a changed
// count needs changed lists too.
constexpr int32_t kColumnRows = 8;
// The rows of each category: Age1 young, mid, old; Sex m, f; Age5 low, high.
const std::vector<std::vector<int32_t>> kColumnAgeRows = {{0, 3, 6}, {1, 4, 7}, {2, 5}};
const std::vector<std::vector<int32_t>> kColumnSexRows = {{0, 1, 2, 3}, {4, 5, 6, 7}};
const std::vector<std::vector<int32_t>> kColumnAge5Rows = {{0, 1, 2, 4, 5}, {3, 6, 7}};

// A literal of a hypothesis cedent: attribute ID and category indexes.
struct ColumnLiteral {
  // The ID is looked up in the model as well as in the reference's card map, which knows 1, 2 and
  // 3; another ID makes the map's at() throw.
  int32_t attribute;
  std::vector<int32_t> categories;
};
// The cedents of one stored hypothesis (empty: the cedent holds nothing).
struct ColumnHypothesisShape {
  // Shown as the trace or failure message, so a failing shape can be told from the others in the
  // same loop.
  const char* what;
  std::vector<ColumnLiteral> antecedent, succedent, condition;
};

// Each test works in two runs: the first stores tasks, hypotheses and column rows, then
// StartProcess and a second LoadModel bring the columns in from the database, where they get their
// kind and their link. Cards are handed out after the second load.
class HypothesisColumnsTest : public test::LoansModelTest {
protected:
  void SetUp() override {
    LoansModelTest::SetUp();
    // The matrix gets the row count of the cards, since a column refuses to prepare when the
    // matrix of its hypothesis and its own matrix differ in rows. Nothing is executed when the
    // fixture did not come up.
    if (Ready())
      Execute("UPDATE tmMatrix SET RecordCount = " + std::to_string(kColumnRows) + " WHERE MatrixID = 1");
  }
  void LoadModel() {
    // The result options of all three procedures are set along with the task descriptions, because
    // the columns link to stored hypotheses that must be in the model by then.
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.FTResult = options.KLResult = options.CFResult = true;
    ASSERT_TRUE(Root().LoadData());
  }
  // Looked up anew at each call, so the second run does not use a table pointer kept from the
  // first.
  CQZDataTable* Matrix() { return static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)); }

  template <class Task>
  Task* AddTask(const std::string& name, int32_t subType) {
    return test::AddLoansTask<Task>(Root(), name, subType);
  }
  // The task's literal setting of the attribute in the cedent type's first
  // partial cedent, made when missing.
  CQZFTLiteralSettings* LiteralSetting(CQZTaskTop& task, CedentType type, int32_t attribute) {
    CSortQZFTCedentSettingsOrderArray& list = task.GetCedentSettingsArray(CodeID(type));
    EXPECT_GT(list.GetSize(), 0);
    auto* cedent = static_cast<CQZFTCedentSettings*>(list.GetAt(0));
    // Several shapes are stored under one task and share attributes: the first makes the
    // antecedent setting for attribute 1, and the next two find it here instead of adding a second
    // one.
    for (int32_t i = 0; i < cedent->GetLiterals().GetSize(); ++i)
      if (cedent->GetLiterals().GetLiteral(i)->GetAttribute() == Attribute(attribute))
        return cedent->GetLiterals().GetLiteral(i);
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  }
  // The cedent copied into the hypothesis as a worker does.
  bool CopyCedent(CQZHypothesis& hypothesis, HypothesisPosition position, CedentType type,
                  const std::vector<ColumnLiteral>& literals) {
    // An empty list leaves the hypothesis cedent as it was made and counts as success, so a shape
    // may omit any of its cedents.
    if (literals.empty())
      return true;
    // A local cedent stands in for a worker's generated one. It has to live until
    // CopyFromGenerated returns, since the literals point to it and the copy is handed its
    // address.
    CQZFTCedent generated;
    for (const ColumnLiteral& l : literals) {
      auto literal =
          std::make_unique<CQZFTLiteral>(&generated, LiteralSetting(*hypothesis.GetTask(), type, l.attribute), 0);
      // The categories of one literal are alternatives: a row needs to be in one of them, while
      // the literals of the cedent must all hold.
      for (int32_t index : l.categories)
        literal->InsertCategory(Attribute(l.attribute)->Categories().GetCategory(index));
      EXPECT_GE(generated.Literals().Add(literal), 0);
    }
    return hypothesis.GetCedent(position).CopyFromGenerated({&generated});
  }
  // The hypothesis added, its cedents copied, valid; its row's ID.
  int32_t Store(std::unique_ptr<CQZHypothesis> made, const ColumnHypothesisShape& shape) {
    CQZHypothesis* hypothesis = AddAndHandOver(std::move(made));
    if (hypothesis == nullptr)
      return -1;
    // The chain stops at the first failure, so the hypothesis is marked valid only after all three
    // cedents were copied. The KL and CF shapes have empty antecedents and succedents, so for them
    // at most the condition is copied.
    const bool stored =
        CopyCedent(*hypothesis, HypothesisPosition::Antecedent, CedentType::Antecedent, shape.antecedent) &&
        CopyCedent(*hypothesis, HypothesisPosition::Succedent, CedentType::Succedent, shape.succedent) &&
        CopyCedent(*hypothesis, HypothesisPosition::Condition, CedentType::Condition, shape.condition) &&
        hypothesis->GetHypothesisRecord()->SetValid(true);
    EXPECT_TRUE(stored) << shape.what;
    return hypothesis->GetHypothesisRecord()->GetID();
  }
  // A hypothesis column row of the Loans matrix over the hypothesis row.
  void AddColumnRow(int32_t id, const std::string& name, int32_t hypothesis) {
    // The row goes straight into the database, past the loaded model, so the column appears only
    // after the next LoadModel. The hypothesis ID is not checked here, which lets a test name one
    // that does not exist.
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "SourceHypothesisID, wSavedCountUsed) VALUES (" +
            std::to_string(id) + ", '" + name + "', 1, 5, 1, " + std::to_string(hypothesis) + ", 0)");
  }
  // Searches the Loans matrix alone; a column of another matrix has to be looked up through its
  // own table.
  CQZDataColumn* ColumnOf(int32_t id) { return static_cast<CQZDataColumn*>(Matrix()->Columns().FindByIDLinear(id)); }

  void GiveCards(int32_t attribute, const std::vector<std::vector<int32_t>>& rows) {
    test::GiveCategoryCards(*Context().Cards(), *Attribute(attribute), rows, kColumnRows);
  }
  // Must follow LoadModel, as the cards go to the attributes of the model loaded at that moment;
  // Values and the reference then rest on the same row lists.
  void GiveAllCards() {
    GiveCards(1, kColumnAgeRows);
    GiveCards(2, kColumnSexRows);
    GiveCards(3, kColumnAge5Rows);
  }

  // The values GetValue gives, "NULL" or the number.
  static std::vector<std::string> Values(CQZDataColumn& column) {
    std::vector<std::string> values;
    // One value object of the column's own subtype is reused for all rows, so GetValue has to set
    // or clear NULL each time; a leftover from the row before would show up in the comparison.
    std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(column.GetValueSubTypeID()), nullptr);
    // Preparation comes before the first GetValue. A failure is recorded but does not end the
    // loop, so the caller still gets eight entries to compare.
    EXPECT_TRUE(column.PrepareSourceData());
    for (int32_t row = 0; row < kColumnRows; ++row) {
      EXPECT_TRUE(column.GetValue(*value, row));
      values.push_back(value->IsNull() ? "NULL" : value->GetText());
    }
    return values;
  }
};

// A conjunction of the literals holds the row; an empty cedent holds all.
bool ColumnCedentHolds(const std::vector<ColumnLiteral>& literals, int32_t row) {
  const std::map<int32_t, const std::vector<std::vector<int32_t>>*> cards = {
      {1, &kColumnAgeRows}, {2, &kColumnSexRows}, {3, &kColumnAge5Rows}};
  // With the literals {1, {0}} and {3, {1}}, row 3 is in Age1 young and Age5 high and holds; row 0
  // is young but not high, so the second literal rejects it.
  for (const ColumnLiteral& l : literals) {
    bool any = false;
    for (int32_t index : l.categories) {
      const std::vector<int32_t>& rows = (*cards.at(l.attribute))[static_cast<size_t>(index)];
      any = any || std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    if (!any)
      return false;
  }
  return true;
}

// The reference: NULL outside the condition, else the variant's number.
std::vector<std::string> ColumnReference(const ColumnHypothesisShape& shape, bool fourFold) {
  // The four-fold number is 2 for the antecedent plus 1 for the succedent, so 3 means both hold
  // and 0 neither. KL and CF have no such split, and a row inside the condition simply gives 1.
  std::vector<std::string> values;
  for (int32_t row = 0; row < kColumnRows; ++row) {
    if (!ColumnCedentHolds(shape.condition, row))
      values.push_back("NULL");
    else if (!fourFold)
      values.push_back("1");
    else
      values.push_back(
          std::to_string(2 * ColumnCedentHolds(shape.antecedent, row) + ColumnCedentHolds(shape.succedent, row)));
  }
  return values;
}

// The first shape yields 2, 2, 0, NULL, 3, 1, NULL, NULL for rows 0 to 7, so it covers every
// outcome. In the second the empty succedent holds for each row, giving 1 for rows 0, 1 and 4 and
// 3 for rows 2 and 5. The third yields 1, 1, 1, 3, 0, 0, 2, 0.
const ColumnHypothesisShape kFourFoldShapes[] = {
    {"antecedent, succedent and condition", {{1, {0, 1}}}, {{2, {1}}}, {{3, {0}}}},
    {"an empty succedent: 2 or 3 in the condition", {{1, {2}}}, {}, {{3, {0}}}},
    {"no condition: every row takes part", {{1, {0}}, {3, {1}}}, {{2, {0}}}, {}},
};
// The KL condition is Sex f, so rows 0 to 3 are NULL and rows 4 to 7 give 1; the CF column gives 1
// everywhere.
const ColumnHypothesisShape kTableShapes[] = {
    {"KL with a condition", {}, {}, {{2, {1}}}},
    {"CF without a condition", {}, {}, {}},
};

TEST_P(HypothesisColumnsTest, EveryRowTellsHowItStandsToTheHypothesis) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTask4ft* fourFold = AddTask<CQZTask4ft>("F", 1);
  CQZTaskKL* kl = AddTask<CQZTaskKL>("K", 6);
  CQZTaskCF* cf = AddTask<CQZTaskCF>("C", 7);
  ASSERT_TRUE(fourFold != nullptr && kl != nullptr && cf != nullptr);
  int32_t column = 50;
  // Holds column IDs and pointers into the constant shape array, both of which outlast the
  // restart, unlike pointers to model objects.
  std::vector<std::pair<int32_t, const ColumnHypothesisShape*>> fourFoldColumns;
  for (const ColumnHypothesisShape& shape : kFourFoldShapes) {
    // The hypothesis number is the current list size plus one, so the three stored hypotheses of
    // this task are numbered in turn.
    const int32_t id = Store(std::make_unique<CQZHypothesis>(fourFold, fourFold->GetHypotheses().GetSize() + 1), shape);
    AddColumnRow(column, std::string("H") + std::to_string(column), id);
    fourFoldColumns.emplace_back(column++, &shape);
  }
  auto klLiteral = [&](CSortQZKLCedentSettingsOrderArray& cedents, int32_t attribute) {
    auto literal = std::make_unique<CQZKLLiteralSettings>(cedents.GetCedent(0), Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  };
  // Three by two, matching the three categories of attribute 1 in the row cedent and the two of
  // attribute 2 in the column cedent. The frequencies have no part in the expected column values,
  // which depend on the condition alone.
  CKLCetnost klTable(3, 2);
  const int32_t klID =
      Store(std::make_unique<CQZHypothesisKL>(
                kl, 1, std::array{klLiteral(kl->GetRowCedents(), 1), klLiteral(kl->GetColumnCedents(), 2)},
                std::array{4, 5}, klTable),
            kTableShapes[0]);
  CQZCFLiteralSettings* cfLiteral =
      AddAndHandOver(std::make_unique<CQZCFLiteralSettings>(cf->GetCedents().GetCedent(0), Attribute(1), -1));
  ASSERT_NE(cfLiteral, nullptr);
  const int32_t cfID = Store(std::make_unique<CQZHypothesisCF>(cf, 1, std::array{cfLiteral}, std::array{3},
                                                               CCFCetnost(std::vector<double>{1, 2, 5})),
                             kTableShapes[1]);
  AddColumnRow(60, "KL", klID);
  AddColumnRow(61, "CF", cfID);

  // From here the task and literal pointers of the first run are no longer used; everything is
  // found again by ID.
  StartProcess();
  LoadModel();
  GiveAllCards();
  for (const auto& [id, shape] : fourFoldColumns) {
    SCOPED_TRACE(shape->what);
    // The cast checks that the factory chose the 4ft kind from the stored hypothesis, as the
    // inserted column row itself does not name the procedure.
    auto* ft = dynamic_cast<CQZDataColumnHypotezaFT*>(ColumnOf(id));
    ASSERT_NE(ft, nullptr);
    EXPECT_TRUE(ft->IsHypoteza());
    EXPECT_TRUE(ft->IsDerived());
    ASSERT_NE(ft->GetSourceHypothesis(), nullptr) << "linked after the tasks";
    EXPECT_EQ(Values(*ft), ColumnReference(*shape, true));
  }
  auto* klColumn = ColumnOf(60);
  auto* cfColumn = ColumnOf(61);
  ASSERT_NE(dynamic_cast<CQZDataColumnHypotezaKL*>(klColumn), nullptr);
  ASSERT_NE(dynamic_cast<CQZDataColumnHypotezaCF*>(cfColumn), nullptr);
  EXPECT_EQ(Values(*klColumn), ColumnReference(kTableShapes[0], false));
  EXPECT_EQ(Values(*cfColumn), ColumnReference(kTableShapes[1], false));
}

TEST_P(HypothesisColumnsTest, ColumnsWithoutAUsableSourceHypothesisComputeNothing) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTask4ft* task = AddTask<CQZTask4ft>("F", 1);
  ASSERT_NE(task, nullptr);
  const int32_t id = Store(std::make_unique<CQZHypothesis>(task, 1), kFourFoldShapes[0]);
  // No hypothesis row has the ID 999, while the next column names the one just stored; the pair
  // separates a missing source from a usable one.
  AddColumnRow(50, "Lost", 999);
  AddColumnRow(51, "Other", id);
  // A second matrix of another row count whose column names the hypothesis.
  Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (2, 'Bigger', 1, 0, 9, 0, 0)");
  // The hypothesis belongs to the Loans matrix with 8 rows, the column to a matrix with 9.
  Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
          "SourceHypothesisID, wSavedCountUsed) VALUES (52, 'Far', 2, 5, 1, " +
          std::to_string(id) + ", 0)");
  StartProcess();
  LoadModel();
  GiveAllCards();

  // This cast would also accept a 4ft column, so the next check is needed to show that the plain
  // kind was made.
  auto* lost = dynamic_cast<CQZDataColumnHypoteza*>(ColumnOf(50));
  ASSERT_NE(lost, nullptr) << "a missing hypothesis row gives the plain column";
  EXPECT_EQ(dynamic_cast<CQZDataColumnHypotezaFT*>(lost), nullptr);
  EXPECT_FALSE(lost->PrepareSourceData());
  std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(1), nullptr);
  EXPECT_FALSE(lost->GetValue(*value, 0));
  CQZValidator validator;
  validator.SetSilent(true);
  test::ErrorLogWatch log;
  // With the column marked ready, the failure of CheckExists can be put down to the hypothesis,
  // and the logged text confirms that.
  lost->SetReady(true); // the column itself stands; its hypothesis does not
  EXPECT_FALSE(lost->CheckExists(validator));
  EXPECT_NE(log.NewText().find("Source hypothesis '999' for attribute 'Lost' is not ready!"), std::string::npos)
      << log.NewText();

  // The hypothesis of a task that was not loaded.
  auto* other = dynamic_cast<CQZDataColumnHypoteza*>(ColumnOf(51));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other->GetSourceHypothesis(), nullptr);
  // The linked column passes first, so the failure after the link is removed comes from the
  // missing hypothesis and not from the column's own state.
  CQZValidator ready;
  EXPECT_TRUE(other->CheckExists(ready));
  other->SetSourceHypothesis(nullptr);
  EXPECT_FALSE(other->CheckExists(validator));
  EXPECT_FALSE(other->PrepareSourceData());

  // The cards of the hypothesis would end before the rows of this matrix.
  auto* bigger = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
  ASSERT_NE(bigger, nullptr);
  // The kind still follows the hypothesis and the link is made across matrices; the differing row
  // counts are caught only on preparation.
  auto* far = dynamic_cast<CQZDataColumnHypotezaFT*>(bigger->Columns().FindByIDLinear(52));
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(far->PrepareSourceData());
  EXPECT_NE(log.NewText().find("Data column 'Far': the matrix of its source hypothesis counts 8 rows, its own "
                               "matrix 9!"),
            std::string::npos)
      << log.NewText();
}

// A TEST_P body runs only once its suite is instantiated, so without this line neither test above
// would be executed.
ZELKOR_ON_BOTH_DRIVERS(HypothesisColumnsTest);

} // namespace
} // namespace zelkor
