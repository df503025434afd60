// A hypothesis column over the loans of the analysed data, end to end: the
// source attributes read their cards from the data, a stored 4ft hypothesis
// names them, and an attribute over the column takes its categories and
// cards from the column's row walk; each card counts the rows the
// reference gives the value from the source cards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "../model/AnalysedColumns.h"
#include "core/process/LoadOptions.h"
#include "db/DatabaseSwitches.h"
#include "hypotheses/CQZDataColumnHypoteza.h"
#include "hypotheses/CQZFTLiteral.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZMetabase.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

class HypothesisColumnWalkTest : public test::AnalysedColumnsTest {
protected:
  // A run with the tasks and their 4ft results loaded and the analysed data
  // connected; the loans initialised.
  void LoadWithTasks() {
    StartProcess();
    LoadOptions& options = LoadOptions::Current();
    options.SourceData = options.MainData = options.TaskDescription = options.FTResult = options.Interpretation = true;
    ASSERT_TRUE(Root().LoadData());
    SetDataOfflineMode(false);
    ASSERT_TRUE(m_data->Connect(Data()));
    m_loans = Initialised("loans");
    ASSERT_NE(m_loans, nullptr);
  }
  CQZAttribute* AttributeNamed(const std::string& name) {
    return static_cast<CQZAttribute*>(Root().Attributes().FindByName(name));
  }
  // The hypothesis "paid(first category) => code(first category)" of a new
  // 4ft task over the loans; its row's ID.
  int32_t StoreHypothesis(CQZAttribute& paid, CQZAttribute& code) {
    auto made = std::make_unique<CQZTask4ft>("Walk", Root().TaskGroups().GetDefaultGroup(), m_loans);
    CQZTask4ft* task = test::AddListed(std::move(made));
    task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(1));
    EXPECT_TRUE(task->GetTaskRecord()->Save());
    EXPECT_TRUE(AddTaskLiteral(*task, CodeID(CedentType::Antecedent), &paid));
    EXPECT_TRUE(AddTaskLiteral(*task, CodeID(CedentType::Succedent), &code));
    auto hypothesis = std::make_unique<CQZHypothesis>(task, 1);
    CQZHypothesis* added = test::AddListed(std::move(hypothesis));
    const auto copy = [&](HypothesisPosition position, CedentType type, CQZAttribute& attribute) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(CodeID(type)).GetAt(0));
      CQZFTCedent generated;
      auto literal = std::make_unique<CQZFTLiteral>(&generated, cedent->GetLiterals().GetLiteral(0), 0);
      literal->InsertCategory(attribute.Categories().GetCategory(0));
      static_cast<void>(generated.Literals().Add(literal)); // the only one: always taken
      return added->GetCedent(position).CopyFromGenerated({&generated});
    };
    EXPECT_TRUE(copy(HypothesisPosition::Antecedent, CedentType::Antecedent, paid));
    EXPECT_TRUE(copy(HypothesisPosition::Succedent, CedentType::Succedent, code));
    EXPECT_TRUE(added->GetHypothesisRecord()->SetValid(true));
    return added->GetHypothesisRecord()->GetID();
  }

  CQZDataTable* m_loans = nullptr;
};

TEST_P(HypothesisColumnWalkTest, AnAttributeOverTheColumnCountsTheRowsOfEachValue) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  m_loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(m_loans, nullptr);
  CQZAttribute* paid = EnumAttribute(*m_loans, "paid");
  CQZAttribute* code = EnumAttribute(*m_loans, "code");
  ASSERT_TRUE(paid != nullptr && code != nullptr);
  const int32_t hypothesis = StoreHypothesis(*paid, *code);
  Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
          "SourceHypothesisID, PrimaryKeyPosition, wSavedCountUsed) VALUES (900, 'fit', " +
          std::to_string(m_loans->GetRecord()->GetID()) + ", 5, 1, " + std::to_string(hypothesis) + ", -1, 0)");

  ASSERT_NO_FATAL_FAILURE(LoadWithTasks());
  auto* column = dynamic_cast<CQZDataColumnHypotezaFT*>(Column(*m_loans, "fit"));
  ASSERT_NE(column, nullptr);
  ASSERT_NE(column->GetSourceHypothesis(), nullptr);
  paid = AttributeNamed("paid");
  code = AttributeNamed("code");
  ASSERT_TRUE(paid != nullptr && code != nullptr);
  ASSERT_TRUE(paid->EnsureBitStrings() && code->EnsureBitStrings());
  // The reference: 2 x paid's first category + code's first, row by row.
  std::map<std::string, int32_t> expected;
  for (int32_t row = 0; row < test::kLoanRows; ++row)
    ++expected[std::to_string(2 * paid->Categories().GetCategory(0)->GetKarta()->IsSet(row) +
                              code->Categories().GetCategory(0)->GetKarta()->IsSet(row))];
  ASSERT_GE(expected.size(), 3U) << "the loans take several values";

  CQZAttribute* fit = EnumAttribute(*m_loans, "fit");
  ASSERT_NE(fit, nullptr);
  test::ErrorLogWatch walkLog;
  ASSERT_TRUE(fit->EnsureBitStrings()) << walkLog.NewText();
  std::map<std::string, int32_t> counted;
  for (int32_t i = 0; i < fit->Categories().GetSize(); ++i) {
    const CQZCategory* category = fit->Categories().GetCategory(i);
    counted[category->GetCategoryName()] = category->GetKarta()->Count();
  }
  EXPECT_EQ(counted, expected);
}

ZELKOR_ON_BOTH_DRIVERS(HypothesisColumnWalkTest);

} // namespace
} // namespace zelkor
