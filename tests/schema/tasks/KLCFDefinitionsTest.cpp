// The cedents, literals and quantifiers of KL, CF, SDKL and SDCF tasks over
// a real metabase: defaults, the lists they enter, refusals, counters, and
// whole definitions stored, loaded and copied into a new task.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "schema/tasks/KLCFTables.h"
#include "support/AskingWindow.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::kCFAttributeType;
using test::kConditionType;
using test::kFirstSetType;
using test::kKLColType;
using test::kKLRowType;
using test::KLCFMetabase;
using test::kSecondSetType;
using test::kSuccedentType;
using test::TestDriver;

using test::AskingWindow;

// Every listed column of `copy` holds the value it holds in `original`,
// but the named ones.
void ExpectSameColumns(CDBObject& original, CDBObject& copy, std::span<const ColumnSpec> columns,
                       std::initializer_list<std::string_view> except) {
  // Walks the column specs, so a column added to a class's list is compared without a change here.
  // A name in `except` that matches no column has no effect.
  for (const ColumnSpec& column : columns) {
    if (std::find(except.begin(), except.end(), column.name) != except.end())
      continue;
    SCOPED_TRACE(std::string(column.name));
    // One spec binds both objects, so both variants hold the same alternative. The std::get on the
    // right side relies on this; a different alternative would throw std::bad_variant_access.
    const ColumnMember a = column.bind(original);
    const ColumnMember b = column.bind(copy);
    std::visit(
        [&](const auto& left) {
          using Member = std::decay_t<decltype(left)>;
          const auto& right = std::get<Member>(b);
          if constexpr (std::is_same_v<Member, RowRefSlot>) {
            // References are equal when both slots give the same row pointer, not when two rows
            // have equal contents. A reference to a parent that was copied too therefore has to be
            // excepted by the caller.
            EXPECT_EQ(left.Get(), right.Get());
          } else if constexpr (!std::is_same_v<Member, std::monostate>) {
            // The other alternatives are dereferenced, so values are compared rather than
            // addresses. A std::monostate column has no member to compare and falls through both
            // branches.
            EXPECT_EQ(*left, *right);
          }
        },
        a);
  }
}

// These overloads give the four procedure rows one shape, a vector of list pointers, so that
// ExpectCopiedDefinition can walk any of them by index. KL and SDKL rows yield two lists, CF and
// SDCF rows one. The pointers lead into the row itself and last no longer than it does.
std::vector<DBChildList<CDBKLCedentSettings>*> CedentListsOf(CDBTaskKL& row) {
  return {&row.RowCedents(), &row.ColumnCedents()};
}
std::vector<DBChildList<CDBKLCedentSettings>*> CedentListsOf(CDBTaskDK& row) {
  return {&row.RowCedents(), &row.ColumnCedents()};
}
std::vector<DBChildList<CDBCFCedentSettings>*> CedentListsOf(CDBTaskCF& row) { return {&row.Cedents()}; }
std::vector<DBChildList<CDBCFCedentSettings>*> CedentListsOf(CDBTaskDC& row) { return {&row.Cedents()}; }

// Adds copying and comparing to the base fixture. The helpers are templates on the procedure row
// class, which lets the KL, CF, SDKL and SDCF tests share one store, load, copy and compare path.
class KLCFDefinitions : public KLCFMetabase {
protected:
  // Copies `source` as the object model does: the task row, its procedure
  // row, then the procedure's definition.
  template <class ProcedureRow>
  CDBTask* CopyTask(CDBTask* source) {
    // The target must be stored and valid before the procedure row is duplicated onto it, and that
    // row must exist before the definition is copied, since CopyDefinitionFrom is called on it. A
    // null result can leave a partly built target behind, which is the state the fault loop
    // examines.
    CDBTask* target = AddNewRow(source->Clone());
    if (target == nullptr || !target->SetValid(true))
      return nullptr;
    // The source must have a row of this class, as the result of ProcedureRowOf is dereferenced
    // without a check.
    ProcedureRow* row = AddNewRow(ProcedureRow::ProcedureRowOf(source)->Duplicate(target));
    return row != nullptr && row->CopyDefinitionFrom(*source) ? target : nullptr;
  }

  // `target` holds copies of every cedent, literal and quantifier of
  // `source`, in the same lists and order, under keys of their own.
  template <class ProcedureRow>
  void ExpectCopiedDefinition(CDBTask* source, CDBTask* target) {
    // Pairs cedents, literals and quantifiers by position, so a copy in a different order fails
    // even when its contents match. A failed ASSERT here leaves only this helper, not the calling
    // test.
    ProcedureRow* from = ProcedureRow::ProcedureRowOf(source);
    ProcedureRow* to = ProcedureRow::ProcedureRowOf(target);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    auto fromLists = CedentListsOf(*from);
    auto toLists = CedentListsOf(*to);
    for (size_t list = 0; list < fromLists.size(); ++list) {
      SCOPED_TRACE(testing::Message() << "cedent list " << list);
      // Two empty lists would compare equal and prove nothing, so each cedent list of the source
      // must hold a row. For KL and SDKL this means the source needs at least one row cedent and
      // one column cedent.
      ASSERT_FALSE(fromLists[list]->IsEmpty());
      // Sizes are asserted before the inner loop because it indexes both lists with the same i.
      ASSERT_EQ(toLists[list]->GetSize(), fromLists[list]->GetSize());
      for (size_t i = 0; i < fromLists[list]->GetSize(); ++i) {
        auto* original = fromLists[list]->GetAt(i);
        auto* copy = toLists[list]->GetAt(i);
        EXPECT_NE(copy->GetID(), original->GetID());
        EXPECT_EQ(copy->GetTask(), target);
        EXPECT_EQ(copy->GetOrd(), original->GetOrd());
        // "TaskID" differs by design and was compared with the target above; the remaining columns
        // must match.
        ExpectSameColumns(*original, *copy, copy->OwnColumns(), {"TaskID"});
        ASSERT_EQ(copy->Literals().GetSize(), original->Literals().GetSize());
        for (size_t j = 0; j < copy->Literals().GetSize(); ++j) {
          EXPECT_EQ(copy->Literals().GetAt(j)->GetOrd(), original->Literals().GetAt(j)->GetOrd());
          // Both names of the literal's parent column are given so that one call serves KL and CF
          // literals; the name that a class does not have is simply not found.
          ExpectSameColumns(*original->Literals().GetAt(j), *copy->Literals().GetAt(j),
                            copy->Literals().GetAt(j)->OwnColumns(), {"KLCedentDID", "CFCedentDID"});
        }
      }
    }
    // As with the cedents, a source without quantifiers would make the comparison below pass
    // without checking anything.
    ASSERT_FALSE(from->Quantifiers().IsEmpty());
    ASSERT_EQ(to->Quantifiers().GetSize(), from->Quantifiers().GetSize());
    for (size_t i = 0; i < to->Quantifiers().GetSize(); ++i) {
      auto* original = from->Quantifiers().GetAt(i);
      auto* copy = to->Quantifiers().GetAt(i);
      EXPECT_NE(copy->GetID(), original->GetID());
      EXPECT_EQ(copy->GetTask(), target);
      EXPECT_EQ(copy->GetOrd(), original->GetOrd());
      ExpectSameColumns(*original, *copy, copy->OwnColumns(), {"TaskID"});
    }
  }

  // Stores the built task, loads it, copies it into a new task, loads both
  // and compares them; `changeStored` then runs on the stored source first,
  // so values other than the defaults travel too.
  template <class ProcedureRow>
  void ExpectStoredLoadedAndCopied(CDBTask* source, const std::vector<std::string>& changeStored) {
    ASSERT_NE(source, nullptr);
    // The statements change the database behind the loaded rows, so memory is out of date until
    // the ReloadAll below. Saving a row in between could write the old values back.
    for (const std::string& sql : changeStored)
      Execute(sql);
    // The ID is kept because the reload replaces the row objects; `source` must be found again
    // before it is used.
    const int32_t sourceID = source->GetID();
    ASSERT_TRUE(ReloadAll());
    source = m_tables->tasks.FindRow(sourceID);
    ASSERT_NE(source, nullptr);
    CDBTask* target = CopyTask<ProcedureRow>(source);
    ASSERT_NE(target, nullptr);
    const int32_t targetID = target->GetID();
    // The second reload makes the comparison run on what was stored. Without it, a value copied in
    // memory but missing from the insert would go unnoticed.
    ASSERT_TRUE(ReloadAll());
    ExpectCopiedDefinition<ProcedureRow>(m_tables->tasks.FindRow(sourceID), m_tables->tasks.FindRow(targetID));
  }

  // The copy of a task that `build` makes afresh, refused at each of its
  // statements in turn: memory says what is stored after every run.
  template <class ProcedureRow>
  void ExpectCopyRefusedAnywhereLeavesMemoryAsStored(const std::function<CDBTask*()>& build) {
    // A function rather than a fixed vector, because ReloadAll builds a new KLCFTables each time
    // and pointers collected earlier would dangle.
    const auto tables = [this] {
      std::vector<CSortDBObjectArray*> all = m_tables->DataTables();
      for (CSortDBObjectArray* table : m_klcf->DataTables())
        all.push_back(table);
      return all;
    };
    // Shared by reference between the steps: arrange writes it on each run and operation reads it.
    int32_t sourceID = -1;
    test::FaultLoopSteps steps;
    // Every run starts from emptied definition tables and a freshly built source, so rows left by
    // an interrupted copy cannot reach the next run.
    steps.arrange = [&] {
      for (const CSortDBObjectArray* table : tables())
        Execute("DELETE FROM " + table->GetTableName());
      // Memory still holds the deleted rows at this point; reloading brings it in line with the
      // emptied tables before `build` adds to them.
      ASSERT_TRUE(ReloadAll());
      CDBTask* source = build();
      ASSERT_NE(source, nullptr);
      sourceID = source->GetID();
    };
    // The source is looked up by ID inside the step, and success means the entire copy was made,
    // since CopyTask returns null when any part fails.
    steps.operation = [&] { return CopyTask<ProcedureRow>(m_tables->tasks.FindRow(sourceID)) != nullptr; };
    steps.reload = [&] { return ReloadAll(); };
    steps.tables = tables;
    // The lower bound guards against a loop that ends almost at once and so tests next to nothing.
    EXPECT_GT(test::RunFaultLoop(*m_db, StatementKind::Any, steps), 5);
  }

  // Looks at the counter column in the stored pattern row, so it shows what reached the database
  // and does not depend on a loaded pattern object.
  int32_t PatternCount(int32_t patternID) {
    return Stored("tbStoredPattern", "wSavedCountUsed", "StoredPatternID = " + std::to_string(patternID));
  }
};

TEST_P(KLCFDefinitions, NewRowsTakeTheirDefaults) {
  // The quantifiers in this test are built but not added, so the values checked come from their
  // constructors and not from a load.
  CDBTask* task = AddProcedureTask<CDBTaskKL>("Defaults");
  ASSERT_NE(task, nullptr);
  CDBKLCedentSettings* cedent = AddKLCedent(task, kKLRowType, "Rows");
  ASSERT_NE(cedent, nullptr);
  EXPECT_EQ(cedent->GetMinLen(), 1);
  EXPECT_EQ(cedent->GetMaxLen(), 1);
  EXPECT_EQ(cedent->GetNotice(), "-");
  // A literal can be constructed without a cedent or attribute, which is enough to read its
  // default notice.
  CDBCFLiteralSettings literal(1, nullptr, nullptr, 1);
  EXPECT_EQ(literal.GetNotice(), "-");

  auto kl = NewKLQuantifier(task, 1);
  EXPECT_EQ(kl->GetKLTableValueType(), m_klcf->klTableValueTypes.FindRow(1));
  EXPECT_EQ(kl->GetThreshold(), 1.0);
  EXPECT_EQ(kl->GetValuePar(), 5.0);
  // Comparing vectors checks the four bounds at once and prints them together on failure. The
  // default runs from 0,0 to -100,-100, a range that RangesAreRelativeByTheirBounds expects to be
  // relative.
  EXPECT_EQ((std::vector{kl->GetFromRow(), kl->GetFromCol(), kl->GetToRow(), kl->GetToCol()}),
            (std::vector{0, 0, -100, -100}));
  EXPECT_TRUE(kl->GetKendalAbsValueTauB());
  // The flags are joined with ||, so one flag that is set fails the expectation, though the
  // message does not say which.
  EXPECT_FALSE(kl->GetPatternNormalize() || kl->GetPrimaryIM() || kl->GetPrimaryIMNormalize() ||
               kl->GetGenerationInfoFlag());
  EXPECT_EQ(kl->GetPrimaryIMNormalizeMin(), 0.0);
  EXPECT_EQ(kl->GetPrimaryIMNormalizeMax(), 1.0);
  EXPECT_EQ(kl->GetGenerationInfoValueMin(), -1.0);
  EXPECT_EQ(kl->GetGenerationInfoValueMax(), -1.0);
  EXPECT_EQ(kl->GetStoredPattern(), nullptr);
  EXPECT_EQ(kl->GetFormula(), "");
  EXPECT_EQ(kl->GetNotice(), "-");

  // A CF quantifier has column bounds only, and its step count and step size types default to row
  // 1 of their own code lists.
  auto cf = NewCFQuantifier(task, 1);
  EXPECT_EQ(cf->GetHistogramValueType(), m_klcf->cfHistogramValueTypes.FindRow(1));
  EXPECT_EQ(cf->GetStepCountType(), m_klcf->cfStepCountTypes.FindRow(1));
  EXPECT_EQ(cf->GetStepSizeType(), m_klcf->cfStepSizeTypes.FindRow(1));
  EXPECT_EQ(cf->GetValuePar(), 5.0);
  EXPECT_EQ(cf->GetFromCol(), 0);
  EXPECT_EQ(cf->GetToCol(), -100);
  EXPECT_TRUE(cf->GetStepsConsecutive());
  EXPECT_EQ(cf->GetStepSize(), 1.0);
  EXPECT_FALSE(cf->GetPatternNormalize() || cf->GetPrimaryIM() || cf->GetPrimaryIMNormalize() ||
               cf->GetGenerationInfoFlag());
  EXPECT_EQ(cf->GetPrimaryIMNormalizeMax(), 1.0);
  EXPECT_EQ(cf->GetGenerationInfoValueMin(), -1.0);
  EXPECT_EQ(cf->GetStoredPattern(), nullptr);
  EXPECT_EQ(cf->GetNotice(), "-");

  // Source type 3 is passed in and expected back, which tells the constructor argument apart from
  // a default.
  auto dk = NewDKQuantifier(task, 1, 3);
  EXPECT_EQ(dk->GetSourceType(), m_klcf->sourceTypes.FindRow(3));
  EXPECT_EQ(dk->GetThreshold(), 1.0);
  EXPECT_EQ(dk->GetValuePar(), 5.0);
  EXPECT_EQ((std::vector{dk->GetFromRow(), dk->GetFromCol(), dk->GetToRow(), dk->GetToCol()}),
            (std::vector{0, 0, -100, -100}));
  EXPECT_TRUE(dk->GetKendalAbsValueTauB());
  EXPECT_FALSE(dk->GetPrimaryIM() || dk->GetPrimaryIMNormalize());
  EXPECT_EQ(dk->GetPrimaryIMNormalizeMin(), 0.0);
  EXPECT_EQ(dk->GetPrimaryIMNormalizeMax(), 1.0);
  EXPECT_EQ(dk->GetFormula(), "");
  EXPECT_EQ(dk->GetNotice(), "-");

  auto dc = NewDCQuantifier(task, 1, 5);
  EXPECT_EQ(dc->GetThreshold(), 1.0);
  EXPECT_EQ(dc->GetValuePar(), 5.0);
  EXPECT_EQ(dc->GetFromCol(), 0);
  EXPECT_EQ(dc->GetToCol(), -100);
  // SDCF quantifiers take the step types from their own lists, dcStepCountTypes and
  // dcStepSizeTypes, not from the CF ones.
  EXPECT_EQ(dc->GetStepCountType(), m_klcf->dcStepCountTypes.FindRow(1));
  EXPECT_EQ(dc->GetStepSizeType(), m_klcf->dcStepSizeTypes.FindRow(1));
  EXPECT_TRUE(dc->GetStepsConsecutive());
  EXPECT_EQ(dc->GetStepSize(), 1.0);
  EXPECT_FALSE(dc->GetPrimaryIM() || dc->GetPrimaryIMNormalize());
  EXPECT_EQ(dc->GetPrimaryIMNormalizeMax(), 1.0);
  EXPECT_EQ(dc->GetFormula(), "");
  EXPECT_EQ(dc->GetNotice(), "-");
}

TEST_P(KLCFDefinitions, CedentsAndQuantifiersEnterTheListsOfTheirProcedureRows) {
  CDBTask* klTask = AddProcedureTask<CDBTaskKL>("KL");
  CDBTask* dkTask = AddProcedureTask<CDBTaskDK>("SDKL");
  CDBTask* cfTask = AddProcedureTask<CDBTaskCF>("CF");
  ASSERT_NE(cfTask, nullptr);
  CDBTaskKL* klRow = CDBTaskKL::ProcedureRowOf(klTask);
  CDBTaskDK* dkRow = CDBTaskDK::ProcedureRowOf(dkTask);
  ASSERT_NE(klRow, nullptr);
  ASSERT_NE(dkRow, nullptr);
  // `columnList` tells which of the two lists takes the type. Types 11 and 3 belong to the column
  // list; 10, 4 and 5 belong to the row list.
  const struct {
    int32_t type;
    bool columnList;
  } kCases[] = {
      {kKLRowType, false}, {kKLColType, true}, {kSuccedentType, true}, {kConditionType, false}, {kFirstSetType, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    CDBKLCedentSettings* kl = AddKLCedent(klTask, c.type, "KL");
    CDBKLCedentSettings* dk = AddKLCedent(dkTask, c.type, "SDKL");
    ASSERT_NE(dk, nullptr);
    // Both lists are checked for each cedent, so one that entered both lists, or neither, fails.
    EXPECT_EQ(klRow->ColumnCedents().Contains(kl), c.columnList);
    EXPECT_EQ(klRow->RowCedents().Contains(kl), !c.columnList);
    EXPECT_EQ(dkRow->ColumnCedents().Contains(dk), c.columnList);
    EXPECT_EQ(dkRow->RowCedents().Contains(dk), !c.columnList);
  }
  // After the loop the KL row list holds three cedents, of types 10, 4 and 5, so taking the first
  // is valid.
  CDBKLCedentSettings* moved = klRow->RowCedents().GetAt(0);
  // Changing the type must move the cedent between the lists at once, without a save or a reload.
  moved->SetCedentType(CedentType(kKLColType));
  EXPECT_FALSE(klRow->RowCedents().Contains(moved));
  EXPECT_TRUE(klRow->ColumnCedents().Contains(moved));

  CDBCFCedentSettings* condition = AddCFCedent(cfTask, kConditionType, "If");
  ASSERT_NE(condition, nullptr);
  EXPECT_TRUE(CDBTaskCF::ProcedureRowOf(cfTask)->Cedents().Contains(condition));

  // A quantifier enters only the row of its own procedure.
  CDBKLQuantifierSettings* klQuantifier = AddNewRow(NewKLQuantifier(klTask, 1));
  CDBDKQuantifierSettings* dkQuantifier = AddNewRow(NewDKQuantifier(dkTask, 1, 1));
  // A KL quantifier on an SDKL task can be stored, but the task has no KL procedure row to list
  // it. The size check at the end shows that it did not slip into the SDKL row's list.
  CDBKLQuantifierSettings* stray = AddNewRow(NewKLQuantifier(dkTask, 1));
  ASSERT_NE(stray, nullptr);
  EXPECT_TRUE(klRow->Quantifiers().Contains(klQuantifier));
  EXPECT_TRUE(dkRow->Quantifiers().Contains(dkQuantifier));
  EXPECT_EQ(dkRow->Quantifiers().GetSize(), 1u);
}

TEST_P(KLCFDefinitions, KLDefinitionsGoOnlyWhenTheTaskAllows) {
  CDBTask* task = AddProcedureTask<CDBTaskKL>("Guarded");
  ASSERT_NE(task, nullptr);
  CDBKLCedentSettings* rows = AddKLCedent(task, kKLRowType, "Rows");
  ASSERT_NE(rows, nullptr);
  CDBKLLiteralSettings* literal = AddKLLiteral(rows, AddAttribute("Age"));
  CDBKLQuantifierSettings* quantifier = AddNewRow(NewKLQuantifier(task, 1));
  ASSERT_NE(literal, nullptr);
  ASSERT_NE(quantifier, nullptr);
  // Watches the log across all the refusals below; a refused deletion is an answer, not an error,
  // and must leave the log unchanged.
  test::ErrorLogWatch log;
  // With Quiet off, the last-cedent refusal is shown and can be read from the captured stderr.
  LoadOptions::Current().Quiet = false;

  testing::internal::CaptureStderr();
  // `rows` is the single cedent in the row list, so the last-cedent rule refuses even though the
  // task has no hypotheses yet.
  EXPECT_FALSE(rows->CanDelete(AskingWindow()));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("Cannot remove last partial cedent from task!"));
  // A condition (type 4) enters the row list as well, bringing it to two cedents, so either one
  // may now go.
  CDBKLCedentSettings* condition = AddKLCedent(task, kConditionType, "If", 2);
  ASSERT_NE(condition, nullptr);
  EXPECT_TRUE(rows->CanDelete(AskingWindow())) << "the condition shares the row list";
  EXPECT_TRUE(condition->CanDelete(AskingWindow()));

  // With hypotheses the cedent's refusal is shown whatever the caller and
  // "Quiet" say; the others stay silent under "Quiet".
  ASSERT_NE(AddHypothesis(task), nullptr);
  LoadOptions::Current().Quiet = true;
  testing::internal::CaptureStderr();
  // No window is passed and Quiet is on, yet the message has to appear. The three calls share one
  // capture, so the text shows that just the cedent's refusal was printed.
  EXPECT_FALSE(condition->CanDelete(nullptr));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  EXPECT_FALSE(quantifier->CanDelete(AskingWindow()));
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_THAT(boxes, testing::HasSubstr("Cannot remove cedent from task, when there are some hypotheses generated!"));
  EXPECT_THAT(boxes, testing::Not(testing::HasSubstr("quanti"))) << boxes;

  // The import flag does not lift the hypotheses rule for literals and quantifiers.
  task->SetBeingImported(true);
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  EXPECT_FALSE(quantifier->CanDelete(AskingWindow()));
  task->SetBeingImported(false);
  // Deleting the task frees its literals and quantifiers despite the hypotheses, but not its
  // cedents.
  task->SetBeingDeleted(true);
  // The cedent's refusal prints even under Quiet, so it is captured and dropped to keep it out of
  // the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(rows->CanDelete(AskingWindow())) << "never while hypotheses exist";
  (void)testing::internal::GetCapturedStderr();
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));
  EXPECT_TRUE(quantifier->CanDelete(AskingWindow()));
  EXPECT_EQ(log.NewText(), "");

  // Being imported lifts only the last-cedent rule.
  CDBTask* imported = AddProcedureTask<CDBTaskKL>("Imported");
  ASSERT_NE(imported, nullptr);
  // This task has no hypotheses, and its single cedent would be refused by the last-cedent rule
  // were the task not being imported.
  CDBKLCedentSettings* only = AddKLCedent(imported, kKLColType, "Cols");
  ASSERT_NE(only, nullptr);
  imported->SetBeingImported(true);
  EXPECT_TRUE(only->CanDelete(AskingWindow()));
  // Goes beyond CanDelete: the removal has to succeed and take the cedent out of the loaded list
  // too.
  ASSERT_TRUE(only->Remove());
  EXPECT_TRUE(CDBTaskKL::ProcedureRowOf(imported)->ColumnCedents().IsEmpty());
}

TEST_P(KLCFDefinitions, TheLastCFCedentOfTheTaskStays) {
  CDBTask* task = AddProcedureTask<CDBTaskDC>("Histograms");
  ASSERT_NE(task, nullptr);
  // SDCF rows keep one cedent list for all types, so the histogram and the condition count
  // together. With two in the list either may go; once the histogram is removed, the condition is
  // the last and is refused. In a KL task the row and column lists are counted separately.
  CDBCFCedentSettings* histogram = AddCFCedent(task, kCFAttributeType, "Attributes");
  CDBCFCedentSettings* condition = AddCFCedent(task, kConditionType, "If");
  ASSERT_NE(condition, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(histogram->CanDelete(AskingWindow()));
  EXPECT_TRUE(condition->CanDelete(AskingWindow()));
  ASSERT_TRUE(histogram->Remove());
  EXPECT_FALSE(condition->CanDelete(AskingWindow()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "silent under Quiet";
}

TEST_P(KLCFDefinitions, ACFLiteralsAttributeMovesItsCountAndTaskReference) {
  CDBTask* task = AddProcedureTask<CDBTaskCF>("Moved");
  ASSERT_NE(task, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBAttribute* weight = AddAttribute("Weight");
  ASSERT_NE(weight, nullptr);
  CDBCFCedentSettings* cedent = AddCFCedent(task, kCFAttributeType, "Attributes");
  CDBCFLiteralSettings* literal = AddCFLiteral(cedent, age);
  ASSERT_NE(literal, nullptr);
  // Two counts are followed through this test: the usage counter stored with the attribute, read
  // here from the database, and the task's own reference count in memory. They have to change
  // together.
  const auto counted = [&](const CDBAttribute* attribute) {
    return Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(attribute->GetID()));
  };
  EXPECT_EQ(counted(age), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);

  // Setting the attribute it already has must not count a second time, nor drop the count to 0.
  literal->SetQuantity(age);
  EXPECT_EQ(counted(age), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);
  // A change gives up the old attribute and takes the new one: age goes from 1 to 0 and weight
  // from 0 to 1.
  literal->SetQuantity(weight);
  EXPECT_EQ(counted(age), 0);
  EXPECT_EQ(counted(weight), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 0);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 1);
  // Null releases the attribute without taking another, so weight returns to 0.
  literal->SetQuantity(nullptr);
  EXPECT_EQ(counted(weight), 0);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 0);

  // A literal not yet added only changes its member: its Add counts once.
  auto pending = std::make_unique<CDBCFLiteralSettings>(CDBCFLiteralSettings::NewID(), cedent, nullptr, 2);
  pending->SetQuantity(weight);
  EXPECT_EQ(counted(weight), 0);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 0);
  ASSERT_NE(AddNewRow(std::move(pending)), nullptr);
  EXPECT_EQ(counted(weight), 1);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 1);
}

TEST_P(KLCFDefinitions, RangesAreRelativeByTheirBounds) {
  CDBTask* task = AddProcedureTask<CDBTaskKL>("Ranges");
  ASSERT_NE(task, nullptr);
  // In these cases a KL range is relative when one of its column bounds is negative, while row
  // bounds do not matter: 0,0..-100,4 is not relative, but 2,3..4,-5 is. An SDKL range is relative
  // only where both end bounds are negative, so 0,0..-50,-50 is relative and 2,3..4,-5 is not.
  const struct {
    int32_t fromRow, fromCol, toRow, toCol;
    bool kl, dk;
  } kTables[] = {
      {0, -10, 2, 3, true, false},  {-10, 0, 2, 3, false, false},   {0, 0, -100, 4, false, false},
      {0, 0, -50, -50, true, true}, {0, 0, -100, -100, true, true}, {2, 3, 4, -5, true, false},
  };
  // One quantifier of each kind is reused for every case; SetRange replaces all four bounds, so
  // nothing carries over.
  auto kl = NewKLQuantifier(task, 1);
  auto dk = NewDKQuantifier(task, 1, 1);
  for (const auto& c : kTables) {
    SCOPED_TRACE(testing::Message() << c.fromRow << "," << c.fromCol << ".." << c.toRow << "," << c.toCol);
    kl->SetRange(c.fromRow, c.fromCol, c.toRow, c.toCol);
    dk->SetRange(c.fromRow, c.fromCol, c.toRow, c.toCol);
    EXPECT_EQ(kl->IsRelativeRange(), c.kl);
    EXPECT_EQ(dk->IsRelativeRange(), c.dk);
  }
  // For histograms the end column decides: 0..-50 is relative, while -10..3 is not, although its
  // start is negative. CF and SDCF agree in all three cases.
  const struct {
    int32_t fromCol, toCol;
    bool relative;
  } kHistograms[] = {{0, -50, true}, {-10, 3, false}, {0, -100, true}};
  auto cf = NewCFQuantifier(task, 1);
  auto dc = NewDCQuantifier(task, 1, 1);
  for (const auto& c : kHistograms) {
    SCOPED_TRACE(testing::Message() << c.fromCol << ".." << c.toCol);
    cf->SetRange(c.fromCol, c.toCol);
    dc->SetRange(c.fromCol, c.toCol);
    EXPECT_EQ(cf->IsRelativeRange(), c.relative);
    EXPECT_EQ(dc->IsRelativeRange(), c.relative);
  }
}

TEST_P(KLCFDefinitions, AKLTaskIsStoredLoadedAndCopiedWithItsPatternCounted) {
  CDBTask* source = AddProcedureTask<CDBTaskKL>("KL source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBAttribute* weight = AddAttribute("Weight");
  ASSERT_NE(weight, nullptr);
  // Taken now because `age` points into tables that the reloads below replace.
  const int32_t ageID = age->GetID();
  ASSERT_NE(AddKLLiteral(AddKLCedent(source, kKLRowType, "Rows"), age), nullptr);
  // Order 3 on the cedent's one literal leaves a gap, so a copy that renumbered literals from 1
  // would fail the order check.
  ASSERT_NE(AddKLLiteral(AddKLCedent(source, kConditionType, "If", 2), weight, 3), nullptr);
  // Two literals in one cedent let the comparison catch a copy that reverses them or stops after
  // the first.
  CDBKLCedentSettings* cols = AddKLCedent(source, kKLColType, "Cols");
  ASSERT_NE(AddKLLiteral(cols, weight), nullptr);
  ASSERT_NE(AddKLLiteral(cols, age, 2), nullptr);
  auto* pattern = AddNewRow(std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), "P", 2, 2));
  ASSERT_NE(pattern, nullptr);
  const int32_t patternID = pattern->GetID();
  auto patterned = NewKLQuantifier(source, 2, 1);
  // The pattern is set before the quantifier is added, so the add has to count it; the stored
  // counter is expected at 1 below.
  patterned->SetStoredPattern(pattern);
  CDBKLQuantifierSettings* quantifier = AddNewRow(std::move(patterned));
  ASSERT_NE(quantifier, nullptr);
  ASSERT_NE(AddNewRow(NewKLQuantifier(source, 3, 2)), nullptr);
  EXPECT_EQ(PatternCount(patternID), 1);

  // Only the patterned quantifier is changed; the second keeps its defaults, so both kinds of
  // values travel. The cedent and literal updates have no WHERE clause and reach all rows, which
  // at this point belong to the source alone.
  ExpectStoredLoadedAndCopied<CDBTaskKL>(
      source, {"UPDATE tdKLQuantifier SET Threshold = 2.5, Formula = 'x*y', FromRow = 1, FromCol = 2, ToRow = -60, "
               "ToCol = 3, ValuePar = 0.25, PatternNormalizeFlag = 1, KendalAbsValueTauB = 0, PrimaryIM = 1, "
               "PrimaryIMNormalize = 1, PrimaryIMNormalizeMin = -2, PrimaryIMNormalizeMax = 7.5, "
               "GenerationInfoFlag = 1, GenerationInfoValueMin = 0.125, GenerationInfoValueMax = 9, Notice = 'n' "
               "WHERE KLQuantifierID = " +
                   std::to_string(quantifier->GetID()),
               "UPDATE tdKLCedentD SET MinLen = 2, MaxLen = 3, Notice = 'c'", "UPDATE tdKLLiteralD SET Notice = 'l'"});
  // One use by the source's quantifier and one by its copy. A copy that carried the reference
  // without counting it would leave 1.
  EXPECT_EQ(PatternCount(patternID), 2);
  // Age is used by two source literals, one in a row cedent and one in a column cedent. The copy
  // doubles that to 4.
  EXPECT_EQ(Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(ageID)), 4);
}

TEST_P(KLCFDefinitions, AnSDKLTaskIsStoredLoadedAndCopied) {
  CDBTask* source = AddProcedureTask<CDBTaskDK>("SDKL source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  // The first two types fill the row list and the column list, which ExpectCopiedDefinition
  // requires to be non-empty. All four cedents keep order 1, so orders may repeat within a task.
  for (const int32_t type : {kKLRowType, kKLColType, kFirstSetType, kSecondSetType})
    ASSERT_NE(AddKLLiteral(AddKLCedent(source, type, "Cedent " + std::to_string(type)), age), nullptr);
  // The quantifiers differ in type, source and order; the update below changes the one with order
  // 1 and leaves the other at its defaults.
  ASSERT_NE(AddNewRow(NewDKQuantifier(source, 9, 5, 1)), nullptr);
  ASSERT_NE(AddNewRow(NewDKQuantifier(source, 1, 2, 2)), nullptr);
  ExpectStoredLoadedAndCopied<CDBTaskDK>(
      source, {"UPDATE tdDKQuantifier SET Threshold = 40, Formula = 'f', FromRow = 1, FromCol = 1, ToRow = 3, "
               "ToCol = -50, ValuePar = 12.5, KendalAbsValueTauB = 0, PrimaryIM = 1, PrimaryIMNormalizeMin = 0.5, "
               "Notice = 'q' WHERE Ord = 1"});
}

TEST_P(KLCFDefinitions, ACFTaskIsStoredLoadedAndCopiedWithItsPatternCounted) {
  CDBTask* source = AddProcedureTask<CDBTaskCF>("CF source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBCFCedentSettings* histogram = AddCFCedent(source, kCFAttributeType, "Attributes");
  ASSERT_NE(AddCFLiteral(histogram, age), nullptr);
  ASSERT_NE(AddCFLiteral(histogram, AddAttribute("Weight"), 2), nullptr);
  ASSERT_NE(AddCFLiteral(AddCFCedent(source, kConditionType, "If", 2), age), nullptr);
  auto* pattern = AddNewRow(std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), "P", 1, 4));
  ASSERT_NE(pattern, nullptr);
  const int32_t patternID = pattern->GetID();
  // Order 1 carries the pattern and order 2 the step settings, so the update with Ord = 2 changes
  // the steps quantifier alone.
  auto patterned = NewCFQuantifier(source, 2, 1);
  patterned->SetStoredPattern(pattern);
  ASSERT_NE(AddNewRow(std::move(patterned)), nullptr);
  CDBCFQuantifierSettings* steps = AddNewRow(NewCFQuantifier(source, 5, 2));
  ASSERT_NE(steps, nullptr);
  steps->SetStepSizeType(m_klcf->cfStepSizeTypes.FindRow(2));
  // The step size type is changed after the add, so it has to be saved; the reload would otherwise
  // bring back row 1 and the copy would be tested with the default.
  ASSERT_TRUE(steps->Save());
  ExpectStoredLoadedAndCopied<CDBTaskCF>(
      source, {"UPDATE tdCFQuantifier SET Formula = 'g', FromCol = 1, ToCol = -40, ValuePar = 3.5, "
               "StepsConsecutiveFlag = 0, StepSize = 0.75, PatternNormalizeFlag = 1, PrimaryIM = 1, "
               "PrimaryIMNormalizeMax = 4, GenerationInfoFlag = 1, GenerationInfoValueMax = 6.5, Notice = 's' "
               "WHERE Ord = 2"});
  // The source and its copy each count the pattern once.
  EXPECT_EQ(PatternCount(patternID), 2);
}

TEST_P(KLCFDefinitions, AnSDCFTaskIsStoredLoadedAndCopied) {
  CDBTask* source = AddProcedureTask<CDBTaskDC>("SDCF source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  // Type 9 and the two set types share the single cedent list of the SDCF row, so this source
  // compares three cedents in one list.
  for (const int32_t type : {kCFAttributeType, kFirstSetType, kSecondSetType})
    ASSERT_NE(AddCFLiteral(AddCFCedent(source, type, "Cedent " + std::to_string(type)), age), nullptr);
  ASSERT_NE(AddNewRow(NewDCQuantifier(source, 3, 6, 1)), nullptr);
  ASSERT_NE(AddNewRow(NewDCQuantifier(source, 1, 1, 2)), nullptr);
  // The step count and step size types are moved to row 2 by SQL, so the load has to resolve these
  // references afresh before they are copied.
  ExpectStoredLoadedAndCopied<CDBTaskDC>(
      source, {"UPDATE tdDCQuantifier SET Threshold = 20, Formula = 'h', FromCol = 2, ToCol = 5, ValuePar = 1.5, "
               "DCQuantifierStepCountTypeID = 2, StepsConsecutiveFlag = 0, StepSize = 2.25, "
               "DCQuantifierStepSizeTypeID = 2, PrimaryIMNormalize = 1, Notice = 'd' WHERE Ord = 1"});
}

TEST_P(KLCFDefinitions, ACopyStopsAtTheFirstFailedAdd) {
  CDBTask* source = AddProcedureTask<CDBTaskKL>("Source");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(AddKLCedent(source, kKLRowType, "Rows"), nullptr);
  ASSERT_NE(AddKLCedent(source, kKLColType, "Cols"), nullptr);
  ASSERT_NE(AddNewRow(NewKLQuantifier(source, 1)), nullptr);
  // The target gets an empty procedure row of its own, so CopyDefinitionFrom can be called
  // directly, without CopyTask.
  CDBTask* target = AddProcedureTask<CDBTaskKL>("Target");
  ASSERT_NE(target, nullptr);
  // The quantifiers cannot be stored: the cedents copied before them stay.
  Execute("DROP TABLE tdKLQuantifier");
  test::ErrorLogWatch log;
  EXPECT_FALSE(CDBTaskKL::ProcedureRowOf(target)->CopyDefinitionFrom(*source));
  // Unlike a refused deletion, a failed add must leave a trace in the error log.
  EXPECT_NE(log.NewText(), "");
  CDBTaskKL* row = CDBTaskKL::ProcedureRowOf(target);
  // The copy does not roll back: both cedents were stored before the failure and remain in the
  // target's lists, while the quantifier that failed must not be listed. A caller that gets false
  // has to deal with the partial definition.
  EXPECT_EQ(row->RowCedents().GetSize(), 1u);
  EXPECT_EQ(row->ColumnCedents().GetSize(), 1u);
  EXPECT_TRUE(row->Quantifiers().IsEmpty());
  EXPECT_FALSE(CDBTaskKL::ProcedureRowOf(target)->CopyDefinitionFrom(*AddTask("4ft"))) << "a source without a KL row";
}

TEST_P(KLCFDefinitions, KLAndSDCFCopiesRefusedAnywhereLeaveMemoryAsStored) {
  {
    SCOPED_TRACE("KL");
    // The return type is spelled out because the lambda returns both nullptr and a CDBTask*, from
    // which no common type is deduced. The builder makes two cedents with a literal each and one
    // quantifier, so refusals can fall on every kind of row in the definition.
    ExpectCopyRefusedAnywhereLeavesMemoryAsStored<CDBTaskKL>([this]() -> CDBTask* {
      CDBTask* source = AddProcedureTask<CDBTaskKL>("Source");
      CDBAttribute* age = AddAttribute("Age");
      if (source == nullptr || age == nullptr)
        return nullptr;
      for (const int32_t type : {kKLRowType, kKLColType})
        if (AddKLLiteral(AddKLCedent(source, type, "Cedent " + std::to_string(type)), age) == nullptr)
          return nullptr;
      // A source that is only partly built is reported as null, which arrange asserts against, so
      // the fault loop does not run on an incomplete definition.
      return AddNewRow(NewKLQuantifier(source, 1)) == nullptr ? nullptr : source;
    });
  }
  {
    SCOPED_TRACE("SDCF");
    ExpectCopyRefusedAnywhereLeavesMemoryAsStored<CDBTaskDC>([this]() -> CDBTask* {
      CDBTask* source = AddProcedureTask<CDBTaskDC>("Source");
      CDBAttribute* age = AddAttribute("Age");
      if (source == nullptr || age == nullptr)
        return nullptr;
      // One histogram cedent and one set cedent are enough here: both enter the same list and each
      // brings a literal.
      for (const int32_t type : {kCFAttributeType, kFirstSetType})
        if (AddCFLiteral(AddCFCedent(source, type, "Cedent " + std::to_string(type)), age) == nullptr)
          return nullptr;
      return AddNewRow(NewDCQuantifier(source, 1, 1)) == nullptr ? nullptr : source;
    });
  }
}

// TEST_P cases run only once they are instantiated; this does so for both database drivers.
ZELKOR_ON_BOTH_DRIVERS(KLCFDefinitions);

} // namespace
} // namespace zelkor
