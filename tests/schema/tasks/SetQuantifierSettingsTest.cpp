// SD4ft and Ac4ft tasks over a real metabase: their own cedents and their
// quantifiers with defaults, the procedure row's list, copies into another
// task, the load and the refusal while the task has hypotheses. Both
// procedures run the same body.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "schema/tasks/FTCedentCopy.h"
#include "schema/tasks/SetProcedureTables.h"
#include "support/AskingWindow.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::SetProcedureMetabase;
using test::TestDriver;

using test::AskingWindow;

// Runs the same checks on two procedures whose row and quantifier types are template arguments.
// One body copies cedents and quantifiers into a task that already has its procedure row, then
// reloads and tests deletion; the other copies a whole task step by step and then makes the last
// step fail. Both start from a source task with one bag, one partial cedent and one literal for
// each cedent type. The tests at the end pass in the code lists, the cedent types and, where
// needed, the copy function or the procedure's name.
class SetQuantifiers : public SetProcedureMetabase {
protected:
  // The procedure's own cedents: a bag and a partial cedent with a literal
  // of each of its cedent types.
  void AddCedents(CDBTask* task, std::initializer_list<int32_t> cedentTypes) {
    // All literals share this one attribute. ASSERT needs a function that returns nothing and
    // leaves only that function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    CDBAttribute* age = AddAttribute("Age");
    ASSERT_NE(age, nullptr);
    for (const int32_t type : cedentTypes) {
      SCOPED_TRACE(type);
      ASSERT_NE(
          AddNewRow(std::make_unique<CDBFTCedentBagSettings>(CDBFTCedentBagSettings::NewID(), task, CedentType(type))),
          nullptr);
      auto* cedent = AddNewRow(
          std::make_unique<CDBFTCedentSettings>(CDBFTCedentSettings::NewID(), task, CedentType(type), "Part", 1));
      ASSERT_NE(cedent, nullptr);
      ASSERT_NE(AddNewRow(std::make_unique<CDBFTLiteralSettings>(CDBFTLiteralSettings::NewID(), cedent, age, 1)),
                nullptr);
    }
  }
  // Copies the bags and then the partial cedents, and gives up at the first failure. What was
  // copied until then is not taken back.
  [[nodiscard]] static bool CopyCedents(CDBTask& target, CDBTask& source) {
    if (!CopyFTCedentBagsToTask(target, source.Bags()))
      return false;
    // Goes through the lists by number, which relies on the values of PartialCedentList running
    // from 0 to kPartialCedentListCount - 1 without a gap.
    for (int list = 0; list < kPartialCedentListCount; ++list)
      if (!CopyFTCedentsToTask(target, source.PartialCedents(static_cast<PartialCedentList>(list))))
        return false;
    return true;
  }

  // Copies a task of the procedure as a whole, in the order the object
  // model takes: the task row, its cedents, the procedure row, then the
  // procedure's definition; and the failures of the last step.
  template <class Settings, class ProcedureRow>
  void CopiesAWholeTask(CSortDBObjectArray& types, CSortDBObjectArray& sources, CSortDBObjectArray& valueTypes,
                        std::initializer_list<int32_t> cedentTypes, const std::string& procedureName) {
    CDBTask* source = AddSetTask<ProcedureRow>("Source");
    ASSERT_NE(source, nullptr);
    ASSERT_NO_FATAL_FAILURE(AddCedents(source, cedentTypes));
    Settings* quantifiers[2] = {};
    // Order 1 goes to index 0 and order 2 to index 1, the same places they are expected to take in
    // the copied list.
    for (int32_t ord : {1, 2}) {
      quantifiers[ord - 1] =
          AddNewRow(std::make_unique<Settings>(Settings::NewID(), source, CodeRow(types, 1), CodeRow(sources, 3),
                                               CodeRow(m_tables->compareTypes, 5), CodeRow(valueTypes, 1), ord));
      ASSERT_NE(quantifiers[ord - 1], nullptr);
    }
    // Only the second quantifier departs from the defaults, so the two differ in value and a
    // swapped order in the copy would show. The fourth argument is beta, checked below as 1.5.
    quantifiers[1]->SetParams(2.5, 0.8, 0.05, 1.5, 0.2);
    ASSERT_TRUE(quantifiers[1]->Save());

    CDBTask* target = AddNewRow(source->Clone());
    ASSERT_NE(target, nullptr);
    // The cedents hang on the task and not on the procedure row, so they can be copied before that
    // row exists.
    ASSERT_TRUE(target->CopyFTCedentSettings(*source));
    // The row must be added before its definition is copied, since the quantifiers find their
    // place in the list through the target's procedure row.
    ProcedureRow* row = AddNewRow(ProcedureRow::ProcedureRowOf(source)->Duplicate(target));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->CopyDefinitionFrom(*source));
    EXPECT_EQ(ProcedureRow::ProcedureRowOf(target), row);
    ASSERT_EQ(row->Quantifiers().GetSize(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(row->Quantifiers().GetAt(i)->GetTask(), target);
      // A copy is a row of its own with a new ID; only its values match the source.
      EXPECT_NE(row->Quantifiers().GetAt(i)->GetID(), quantifiers[i]->GetID());
      EXPECT_EQ(row->Quantifiers().GetAt(i)->GetValuePar(), quantifiers[i]->GetValuePar());
    }
    EXPECT_EQ(row->Quantifiers().GetAt(1)->GetParamBeta(), 1.5);
    EXPECT_EQ(ProcedureRow::ProcedureRowOf(source)->Quantifiers().GetSize(), 2u) << "the source keeps its own";
    for (const int32_t type : cedentTypes)
      EXPECT_EQ(target->GetPartialCedentList(type).GetSize(), 1u) << type;

    // A source without this procedure's row, and a quantifier table that
    // cannot take the copies: FALSE, logged, nothing copied.
    CDBTask* foreign = AddTask("4ft");
    ASSERT_NE(foreign, nullptr);
    {
      // The braces end this watch before the second one starts, so the text of each failure is
      // checked by itself.
      test::ErrorLogWatch log;
      EXPECT_FALSE(row->CopyDefinitionFrom(*foreign));
      EXPECT_THAT(log.NewText(), testing::HasSubstr("the task has no " + procedureName + " row."));
    }
    CDBTask* second = AddSetTask<ProcedureRow>("Second");
    ASSERT_NE(second, nullptr);
    // The table is gone for the rest of the test, so this has to be the last scenario. The
    // source's quantifiers are still in memory, so the copy gets as far as the insert and fails
    // there.
    Execute("DROP TABLE " + std::string(Settings::kTable.tableName));
    test::ErrorLogWatch log;
    EXPECT_FALSE(ProcedureRow::ProcedureRowOf(second)->CopyDefinitionFrom(*source));
    EXPECT_NE(log.NewText(), "");
    // A quantifier that could not be stored must not stay behind in the list in memory.
    EXPECT_TRUE(ProcedureRow::ProcedureRowOf(second)->Quantifiers().IsEmpty());
  }

  template <class Settings, class ProcedureRow>
  void ChecksOneProcedure(CSortDBObjectArray& types, CSortDBObjectArray& sources, CSortDBObjectArray& valueTypes,
                          bool (*copy)(CDBTask&, const DBChildList<Settings>&),
                          std::initializer_list<int32_t> cedentTypes) {
    CDBTask* source = AddSetTask<ProcedureRow>("Source");
    ASSERT_NE(source, nullptr);
    ASSERT_NO_FATAL_FAILURE(AddCedents(source, cedentTypes));
    // The quantifiers made here differ only in task and order, so every later difference comes
    // from the setters.
    auto add = [&](CDBTask* task, int32_t ord) {
      return AddNewRow(std::make_unique<Settings>(Settings::NewID(), task, CodeRow(types, 1), CodeRow(sources, 3),
                                                  CodeRow(m_tables->compareTypes, 5), CodeRow(valueTypes, 1), ord));
    };
    Settings* first = add(source, 1);
    Settings* second = add(source, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(add(source, 3), nullptr);
    EXPECT_EQ(first->GetValuePar(), 5.0);
    EXPECT_EQ(first->GetParamP(), 0.9);
    EXPECT_EQ(first->GetParamAlfa() + first->GetParamBeta() + first->GetParamDelta(), 0.0);
    EXPECT_FALSE(first->GetPrimaryIM());
    EXPECT_FALSE(first->GetPrimaryIMNormalize());
    EXPECT_EQ(first->GetPrimaryIMNormalizeMin(), 0.0);
    EXPECT_EQ(first->GetPrimaryIMNormalizeMax(), 1.0);
    EXPECT_EQ(first->GetNotice(), "-");
    ProcedureRow* sourceRow = ProcedureRow::ProcedureRowOf(source);
    ASSERT_NE(sourceRow, nullptr);
    EXPECT_EQ(sourceRow->Quantifiers().GetSize(), 3u);
    second->SetParams(2.5, 0.8, 0.05, 1.5, 0.2);
    second->SetPrimaryIM(true);
    second->SetPrimaryIMNormalize(true, -1, 3);
    second->SetNotice("kept");
    // Without this Save the changes would live only in memory, and the checks after the reload
    // would find the defaults.
    ASSERT_TRUE(second->Save());

    CDBTask* target = AddSetTask<ProcedureRow>("Target");
    ASSERT_NE(target, nullptr);
    // Unlike the whole-task copy, the target already has its procedure row here, so the copy
    // functions are called directly and each one is tested alone.
    ASSERT_TRUE(CopyCedents(*target, *source));
    ASSERT_TRUE(copy(*target, sourceRow->Quantifiers()));
    DBChildList<Settings>& copies = ProcedureRow::ProcedureRowOf(target)->Quantifiers();
    ASSERT_EQ(copies.GetSize(), 3u);
    for (size_t i = 0; i < copies.GetSize(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(copies.GetAt(i)->GetTask(), target);
      // The copies keep the source's orders: index 0 holds order 1 and index 2 holds order 3.
      EXPECT_EQ(copies.GetAt(i)->GetOrd(), static_cast<int32_t>(i + 1));
      EXPECT_NE(copies.GetAt(i)->GetID(), sourceRow->Quantifiers().GetAt(i)->GetID());
      // Compares pointers: source and copy refer to the same row of the code list, which is not
      // duplicated.
      EXPECT_EQ(copies.GetAt(i)->GetSourceType(), sourceRow->Quantifiers().GetAt(i)->GetSourceType());
    }
    EXPECT_EQ(copies.GetAt(1)->GetParamBeta(), 1.5);
    EXPECT_TRUE(copies.GetAt(1)->GetPrimaryIM());
    EXPECT_EQ(copies.GetAt(1)->GetPrimaryIMNormalizeMin(), -1.0);
    EXPECT_EQ(copies.GetAt(1)->GetNotice(), "kept");

    // A quantifier of a task without this procedure's row stands in no list.
    CDBTask* foreign = AddTask("4ft");
    ASSERT_NE(foreign, nullptr);
    Settings* stray = add(foreign, 1);
    ASSERT_NE(stray, nullptr);

    // Only the IDs outlast the reload; every pointer used after it is fetched again.
    const int32_t sourceID = source->GetID();
    const int32_t targetID = target->GetID();
    const int32_t secondID = second->GetID();
    const int32_t strayID = stray->GetID();
    ASSERT_TRUE(ReloadAll());
    source = m_tables->tasks.FindRow(sourceID);
    sourceRow = ProcedureRow::ProcedureRowOf(source);
    ASSERT_NE(sourceRow, nullptr);
    ASSERT_EQ(sourceRow->Quantifiers().GetSize(), 3u);
    // The list is sorted by order again after the load, so index 1 is the second quantifier, the
    // one with the changed values.
    Settings* loaded = sourceRow->Quantifiers().GetAt(1);
    EXPECT_EQ(loaded->GetID(), secondID);
    EXPECT_EQ(loaded->GetValuePar(), 2.5);
    EXPECT_EQ(loaded->GetParamDelta(), 0.2);
    EXPECT_TRUE(loaded->GetPrimaryIMNormalize());
    EXPECT_EQ(loaded->GetPrimaryIMNormalizeMax(), 3.0);
    ASSERT_NE(loaded->GetSourceType(), nullptr);
    EXPECT_EQ(loaded->GetSourceType()->GetID(), 3);
    ASSERT_NE(loaded->GetCompareType(), nullptr);
    EXPECT_EQ(loaded->GetCompareType()->GetID(), 5);
    target = m_tables->tasks.FindRow(targetID);
    // One bag was made for each cedent type, so three types give three bags in the target.
    EXPECT_EQ(target->Bags().GetSize(), cedentTypes.size());
    EXPECT_EQ(ProcedureRow::ProcedureRowOf(target)->Quantifiers().GetSize(), 3u);
    for (const int32_t type : cedentTypes) {
      SCOPED_TRACE(type);
      DBChildList<CDBFTCedentSettings>& copied = target->GetPartialCedentList(type);
      ASSERT_EQ(copied.GetSize(), 1u);
      EXPECT_EQ(copied.GetAt(0)->GetCedentTypeID(), type);
      EXPECT_EQ(copied.GetAt(0)->Literals().GetSize(), 1u);
    }
    // No list leads to the stray quantifier, so it is looked up in the table that a listed one
    // belongs to. That table holds only Settings rows, which makes the cast right.
    auto* reloadedStray = static_cast<Settings*>(loaded->GetTable()->FindByID(strayID));
    ASSERT_NE(reloadedStray, nullptr);
    // A missing procedure row keeps the quantifier out of a list but does not make it invalid, as
    // its task was found.
    EXPECT_TRUE(reloadedStray->IsValid());

    // Hypotheses keep the quantifiers unless the task is being deleted.
    ASSERT_NE(AddValidHypothesis(source, 1), nullptr);
    EXPECT_FALSE(loaded->CanDelete(AskingWindow()));
    // The hypothesis is still there; the flag alone turns the refusal into permission. The removal
    // then takes the list from 3 to 2.
    source->SetBeingDeleted(true);
    EXPECT_TRUE(loaded->CanDelete(AskingWindow()));
    ASSERT_TRUE(loaded->Remove());
    EXPECT_EQ(sourceRow->Quantifiers().GetSize(), 2u);
  }
};

TEST_P(SetQuantifiers, SD4ftTaskCopiesItsCedentsAndQuantifiersAndLoadsThemBack) {
  // Cedent types 4, 5 and 6 give the source three bags, three partial cedents and three literals.
  ChecksOneProcedure<CDBDFQuantifierSettings, CDBTaskDF>(m_sets->dfTypes, m_sets->sdSources, m_sets->dfValueTypes,
                                                         &CopyDFQuantifiersToTask, {4, 5, 6});
}

TEST_P(SetQuantifiers, Ac4ftTaskCopiesItsCedentsAndQuantifiersAndLoadsThemBack) {
  // Shares cedent type 4 with the other procedure but has 7 and 8 in place of 5 and 6, so other
  // partial cedent lists are covered.
  ChecksOneProcedure<CDBAFQuantifierSettings, CDBTaskAF>(m_sets->afTypes, m_sets->acSources, m_sets->afValueTypes,
                                                         &CopyAFQuantifiersToTask, {4, 7, 8});
}

TEST_P(SetQuantifiers, AWholeSD4ftTaskCopyCarriesTheProcedureRowAndItsQuantifiers) {
  // The name at the end goes into the expected log text, here "the task has no SD4ft row.".
  CopiesAWholeTask<CDBDFQuantifierSettings, CDBTaskDF>(m_sets->dfTypes, m_sets->sdSources, m_sets->dfValueTypes,
                                                       {4, 5, 6}, "SD4ft");
}

TEST_P(SetQuantifiers, AWholeAc4ftTaskCopyCarriesTheProcedureRowAndItsQuantifiers) {
  CopiesAWholeTask<CDBAFQuantifierSettings, CDBTaskAF>(m_sets->afTypes, m_sets->acSources, m_sets->afValueTypes,
                                                       {4, 7, 8}, "Ac4ft");
}

// Each of the four tests runs once per driver, so a failure under one driver alone points to that
// driver's handling.
ZELKOR_ON_BOTH_DRIVERS(SetQuantifiers);

} // namespace
} // namespace zelkor
