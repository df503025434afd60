// The cedent definitions and quantifiers of 4ft-family tasks over a real
// metabase: defaults, lists, refusals, counters and copies into another task.
#include <gtest/gtest.h>

#include "schema/tasks/FTCedentCopy.h"
#include "schema/tasks/TaskTables.h"
#include "support/AskingWindow.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::TaskMetabase;
using test::TestDriver;

using test::AskingWindow;

// Each helper builds a row under a new ID, hands it to AddNewRow and returns the pointer that
// comes back, or nullptr, so tests check it before use. The pointers lead into the tables behind
// m_tables. Reload discards those tables, so a test that reloads keeps the IDs and finds its rows
// again.
class TaskDefinitions : public TaskMetabase {
protected:
  // cedentType is a row ID in the code list of cedent types. A second cedent of the same type
  // passes its own ord, since the default is 1.
  CDBFTCedentSettings* AddCedent(CDBTask* task, int32_t cedentType, const std::string& name, int32_t ord = 1) {
    return AddNewRow(
        std::make_unique<CDBFTCedentSettings>(CDBFTCedentSettings::NewID(), task, CedentType(cedentType), name, ord));
  }
  // attribute may be nullptr: the literal then names no attribute, which is enough for tests that
  // look at the delete rules.
  CDBFTLiteralSettings* AddLiteral(CDBFTCedentSettings* cedent, CDBAttribute* attribute, int32_t ord = 1) {
    return AddNewRow(std::make_unique<CDBFTLiteralSettings>(CDBFTLiteralSettings::NewID(), cedent, attribute, ord));
  }
  CDBFTEquivalenceClass* AddClass(CDBFTCedentSettings* cedent, const std::string& name) {
    return AddNewRow(std::make_unique<CDBFTEquivalenceClass>(CDBFTEquivalenceClass::NewID(), name, cedent));
  }
  CDBHypothesis* AddHypothesis(CDBTask* task) {
    return AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, 1));
  }
  // The caller names the task, but the quantifier appears in the list of the task's 4ft row, so
  // the task needs that row first; AddTask makes it. Compare type and value type are fixed here,
  // and tests vary the quantifier type alone.
  CDBFTQuantifierSettings* AddQuantifier(CDBTask* task, int32_t type) {
    auto& t = *m_tables;
    return AddNewRow(std::make_unique<CDBFTQuantifierSettings>(
        CDBFTQuantifierSettings::NewID(), task, CodeRow(t.quantifierTypes, type), CodeRow(t.compareTypes, 5),
        CodeRow(t.valueTypes, kFTValueAbs), 1));
  }
};

// Checks what a row holds after construction and insertion alone, before any setter is called on
// it.
TEST_P(TaskDefinitions, NewRowsTakeTheirDefaultsAndEnterTheirLists) {
  CDBTask* task = AddTask("Smokers");
  ASSERT_NE(task, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  ASSERT_NE(age, nullptr);
  auto* bag = AddNewRow(std::make_unique<CDBFTCedentBagSettings>(CDBFTCedentBagSettings::NewID(), task, CedentType(2)));
  CDBFTCedentSettings* cedent = AddCedent(task, 2, "Who");
  ASSERT_NE(bag, nullptr);
  ASSERT_NE(cedent, nullptr);
  CDBFTLiteralSettings* literal = AddLiteral(cedent, age);
  ASSERT_NE(literal, nullptr);

  EXPECT_EQ(bag->GetMinLen(), 0);
  EXPECT_EQ(bag->GetMaxLen(), 5);
  EXPECT_EQ(bag->GetNotice(), "-");
  EXPECT_TRUE(task->Bags().Contains(bag));
  EXPECT_EQ(cedent->GetMaxLen(), 5);
  EXPECT_EQ(cedent->GetBoolOpType(), m_tables->boolOps.FindRow(1));
  EXPECT_FALSE(cedent->GetSequenceOfLiteralsOnly() || cedent->GetLinkedCoefficients());
  // The cedent type decides the list a partial cedent enters: type 2 goes to the antecedent.
  EXPECT_TRUE(task->PartialCedents(PartialCedentList::Antecedent).Contains(cedent));
  EXPECT_EQ(literal->GetMinLen(), 1);
  EXPECT_EQ(literal->GetMaxLen(), 1);
  EXPECT_EQ(literal->GetLiteralType(), m_tables->literalTypes.FindRow(1));
  EXPECT_EQ(literal->GetGaceType(), m_tables->gaceTypes.FindRow(1));
  EXPECT_EQ(literal->GetCoefficientType(), m_tables->coefficientTypes.FindRow(1));
  EXPECT_EQ(literal->GetEquivalenceClass(), nullptr);
  EXPECT_EQ(literal->GetCategory(), nullptr);
  EXPECT_TRUE(cedent->Literals().Contains(literal));
  // One literal is counted in two places: the task counts its own references to the attribute in
  // memory, and the attribute's row carries a stored use count. The second is read by SQL, so it
  // shows that the insert also wrote the counter.
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);
  EXPECT_EQ(Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(age->GetID())), 1);
}

// Takes the same cedent and literal through the states of their task. The steps build on each
// other, so moving one changes what the later answers prove.
TEST_P(TaskDefinitions, PartialCedentsAndLiteralsGoOnlyWhenTheTaskAllows) {
  CDBTask* task = AddTask("Smokers");
  ASSERT_NE(task, nullptr);
  CDBFTCedentSettings* first = AddCedent(task, 3, "First");
  ASSERT_NE(first, nullptr);
  CDBFTLiteralSettings* literal = AddLiteral(first, nullptr);
  ASSERT_NE(literal, nullptr);
  // A refusal is an ordinary answer, not an error. The watch starts before the first question and
  // is read after the last, so a message logged by any of them fails the test.
  test::ErrorLogWatch log;

  EXPECT_FALSE(first->CanDelete(AskingWindow())); // the last of its cedent type
  // With two cedents of type 3 the first is no longer the last of its type and may go.
  CDBFTCedentSettings* second = AddCedent(task, 3, "Second", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));

  // A hypothesis closes the definition: both rows are refused, although a second cedent of the
  // type is still there.
  ASSERT_NE(AddHypothesis(task), nullptr);
  EXPECT_FALSE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  // An import opens the cedent again but not the literal, so the two rows follow different rules
  // and need separate checks.
  task->SetBeingImported(true);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  // The import flag is taken back first, so that the answers below come from the delete flag
  // alone.
  task->SetBeingImported(false);
  task->SetBeingDeleted(true);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));
  EXPECT_EQ(log.NewText(), "");
}

// The setters must move lists and counters at once: nothing is saved or reloaded between a call
// and its check.
TEST_P(TaskDefinitions, ClassesHoldTheirLiteralsAndSettersMoveCounters) {
  CDBTask* task = AddTask("Smokers");
  ASSERT_NE(task, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBAttribute* weight = AddAttribute("Weight");
  ASSERT_NE(weight, nullptr);
  CDBCategory* young = AddCategory(age, "young");
  ASSERT_NE(young, nullptr);
  CDBFTCedentSettings* cedent = AddCedent(task, 2, "Who");
  ASSERT_NE(cedent, nullptr);
  CDBFTEquivalenceClass* group = AddClass(cedent, "A");
  ASSERT_NE(group, nullptr);
  CDBFTLiteralSettings* literal = AddLiteral(cedent, age);
  ASSERT_NE(literal, nullptr);

  // Setting the class also enters the literal in the list of the class, and a class with a literal
  // in it refuses to be deleted. Setting nullptr takes the literal out and frees the class.
  literal->SetEquivalenceClass(group);
  EXPECT_TRUE(group->GetLiterals().Contains(literal));
  EXPECT_FALSE(group->CanDelete(AskingWindow()));
  literal->SetEquivalenceClass(nullptr);
  EXPECT_TRUE(group->CanDelete(AskingWindow()));

  // The starting count is read and not assumed, because the checks are about the change: no move
  // for the same attribute, exactly one less after the switch.
  const int32_t ageCount = age->UseCounter();
  literal->SetQuantity(age); // unchanged: nothing moves
  EXPECT_EQ(age->UseCounter(), ageCount);
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);
  // One call has to move four numbers: the use counters of both attributes and the task's count
  // for each. For the task, age goes from 1 to 0 and weight from 0 to 1.
  literal->SetQuantity(weight);
  EXPECT_EQ(age->UseCounter(), ageCount - 1);
  EXPECT_EQ(weight->UseCounter(), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 0);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 1);

  // The literal now points to weight while the category belongs to age. The setter is expected to
  // count the category all the same, without matching the two.
  literal->SetCategory(young);
  EXPECT_EQ(young->UseCounter(), 1);
  literal->SetCategory(nullptr);
  EXPECT_EQ(young->UseCounter(), 0);
}

TEST_P(TaskDefinitions, ADefinitionLoadsBackLinkedAndCopiesIntoAnotherTask) {
  // A 4ft, an SD4ft and an Ac4ft shape of cedents in one task: antecedent,
  // the two sets and the variable antecedent.
  CDBTask* source = AddTask("Source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBCategory* old = AddCategory(age, "old");
  ASSERT_NE(old, nullptr);
  for (const int32_t type : {2, 5, 6, 7}) {
    SCOPED_TRACE(type);
    ASSERT_NE(
        AddNewRow(std::make_unique<CDBFTCedentBagSettings>(CDBFTCedentBagSettings::NewID(), source, CedentType(type))),
        nullptr);
    CDBFTCedentSettings* cedent = AddCedent(source, type, "Part " + std::to_string(type));
    ASSERT_NE(cedent, nullptr);
    // Class A stays empty on purpose of the check below: the literal goes into B, the second
    // class, so a copy that simply took the first class would be noticed.
    ASSERT_NE(AddClass(cedent, "A"), nullptr);
    CDBFTEquivalenceClass* classB = AddClass(cedent, "B");
    ASSERT_NE(classB, nullptr);
    CDBFTLiteralSettings* literal = AddLiteral(cedent, age);
    ASSERT_NE(literal, nullptr);
    literal->SetEquivalenceClass(classB);
    literal->SetCategoryVarAfter(old);
    // The literal was stored by AddNewRow before its class and category were set. Without this
    // save the reload would bring it back without them.
    ASSERT_TRUE(literal->Save());
  }
  // IDs are taken while the rows still exist; after Reload the old source and age pointers must
  // not be used.
  const int32_t sourceID = source->GetID();
  const int32_t ageID = age->GetID();
  ASSERT_TRUE(Reload());
  source = m_tables->tasks.FindRow(sourceID);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Bags().GetSize(), 4u);
  // Each of the four cedents has one literal on age, so the count rebuilt by the load is 4.
  EXPECT_EQ(source->GetAttributeRefCount(m_tables->attributes.FindRow(ageID)), 4);

  CDBTask* target = AddTask("Target");
  ASSERT_NE(target, nullptr);
  // Bags and partial cedents are copied by separate calls, and the cedents one list at a time, so
  // all four lists have to be named to get the whole definition.
  ASSERT_TRUE(CopyFTCedentBagsToTask(*target, source->Bags()));
  for (const PartialCedentList list : {PartialCedentList::Antecedent, PartialCedentList::FirstSet,
                                       PartialCedentList::SecondSet, PartialCedentList::AntecedentVar})
    ASSERT_TRUE(CopyFTCedentsToTask(*target, source->PartialCedents(list)));

  EXPECT_EQ(target->Bags().GetSize(), 4u);
  for (const PartialCedentList list : {PartialCedentList::Antecedent, PartialCedentList::FirstSet,
                                       PartialCedentList::SecondSet, PartialCedentList::AntecedentVar}) {
    SCOPED_TRACE(static_cast<int>(list));
    ASSERT_EQ(target->PartialCedents(list).GetSize(), 1u);
    CDBFTCedentSettings* copy = target->PartialCedents(list).GetAt(0);
    CDBFTCedentSettings* original = source->PartialCedents(list).GetAt(0);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->GetName(), original->GetName());
    ASSERT_EQ(copy->EquivalenceClasses().GetSize(), 2u);
    ASSERT_EQ(copy->Literals().GetSize(), 1u);
    const CDBFTLiteralSettings* literal = copy->Literals().GetAt(0);
    // The copied literal must point to class B of its own cedent, at index 1, and not to the class
    // in the source. The category is different: it is no part of the task, so source and copy
    // share the same row.
    EXPECT_EQ(literal->GetEquivalenceClass(), copy->EquivalenceClasses().GetAt(1));
    EXPECT_EQ(literal->GetCategoryVarAfter(), original->Literals().GetAt(0)->GetCategoryVarAfter());
    // The source keeps its literal, so the copy has not moved it.
    EXPECT_EQ(original->Literals().GetSize(), 1u);
  }
  EXPECT_EQ(target->GetAttributeRefCount(m_tables->attributes.FindRow(ageID)), 4);
}

TEST_P(TaskDefinitions, AWholeTaskCopiesItsBagsCedentsAndQuantifiers) {
  CDBTask* source = AddTask("Source");
  ASSERT_NE(source, nullptr);
  // No bag was added before this call: GetBag makes the missing one, with the usual maximum length
  // of 5. Three calls for two types therefore leave two bags.
  CDBFTCedentBagSettings* bag = source->GetBag(CedentType(2));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetMaxLen(), 5);
  EXPECT_EQ(source->GetBag(CedentType(2)), bag) << "a second call finds the bag";
  ASSERT_NE(source->GetBag(CedentType(4)), nullptr);
  EXPECT_EQ(source->Bags().GetSize(), 2u);
  CDBAttribute* age = AddAttribute("Age");
  for (const int32_t type : {2, 4}) {
    CDBFTCedentSettings* cedent = AddCedent(source, type, "Part " + std::to_string(type));
    ASSERT_NE(cedent, nullptr);
    ASSERT_NE(AddLiteral(cedent, age), nullptr);
  }
  ASSERT_NE(AddQuantifier(source, 1), nullptr);
  // The order of the two quantifiers matters: the copy is expected to hold type 19 at index 1.
  ASSERT_NE(AddQuantifier(source, 19), nullptr);

  // The order the object model copies a task in.
  CDBTask* target = AddNewRow(source->Clone());
  ASSERT_NE(target, nullptr);
  // The target must already be in its table here, since the copied bags and cedents refer to it as
  // their task.
  ASSERT_TRUE(target->CopyFTCedentSettings(*source));
  // GetProcedureRow is asked for the 4ft row, which is what makes the cast to CDBTaskFT valid.
  // Another procedure would need another type.
  auto* sourceRow = static_cast<CDBTaskFT*>(source->GetProcedureRow(TaskProcedure::FT));
  CDBTaskFT* targetRow = AddNewRow(sourceRow->Duplicate(target));
  ASSERT_NE(targetRow, nullptr);
  ASSERT_TRUE(targetRow->CopyDefinitionFrom(*source));

  EXPECT_EQ(target->Bags().GetSize(), 2u);
  // GetBag would make a bag that was missing, so a non-null answer proves little. The count after
  // it does: had the copy left out type 4, it would now differ from what it was.
  EXPECT_NE(target->GetBag(CedentType(4)), source->GetBag(CedentType(4)));
  EXPECT_EQ(target->Bags().GetSize(), 2u) << "the copied bags are found";
  for (const PartialCedentList list : {PartialCedentList::Antecedent, PartialCedentList::Other}) {
    SCOPED_TRACE(static_cast<int>(list));
    ASSERT_EQ(target->PartialCedents(list).GetSize(), 1u);
    EXPECT_EQ(target->PartialCedents(list).GetAt(0)->Literals().GetSize(), 1u);
  }
  // Two copied literals, one in each cedent, both on age.
  EXPECT_EQ(target->GetAttributeRefCount(age), 2);
  ASSERT_EQ(targetRow->Quantifiers().GetSize(), 2u);
  EXPECT_EQ(targetRow->Quantifiers().GetAt(1)->GetQuantifierTypeID(), 19);
  EXPECT_EQ(sourceRow->Quantifiers().GetSize(), 2u);

  // A task without a 4ft row has no definition to copy.
  CDBTask* bare = AddNewRow(source->Clone());
  ASSERT_NE(bare, nullptr);
  test::ErrorLogWatch log;
  // The refused copy must leave the target as it was: the two quantifiers from the earlier copy
  // are still there afterwards.
  EXPECT_FALSE(targetRow->CopyDefinitionFrom(*bare));
  EXPECT_NE(log.NewText().find("it has no 4ft row"), std::string::npos);
  EXPECT_EQ(targetRow->Quantifiers().GetSize(), 2u);
}

// The same copy with any one of its statements refused: it answers false
// and what it copied so far is in memory as it is stored, half-linked
// nowhere.
TEST_P(TaskDefinitions, AWholeTaskCopyRefusedAtAnyStatementLeavesMemoryAsStored) {
  // Kept outside the steps because arrange sets it and operation reads it. A pointer would not do,
  // as StartAfresh replaces the tables.
  int32_t sourceID = -1;
  test::FaultLoopSteps steps;
  steps.arrange = [&] {
    StartAfresh(m_tables->DataTables());
    // The matrix keeps its stored record count, so memory starts as stored.
    CDBTask* source = AddTask("Source", -1);
    // ASSERT macros return from the enclosing function, so a failure here leaves this lambda and
    // not the test. They also require that it returns void.
    ASSERT_NE(source, nullptr);
    CDBAttribute* age = AddAttribute("Age");
    ASSERT_NE(age, nullptr);
    for (const int32_t type : {2, 4}) {
      ASSERT_NE(source->GetBag(CedentType(type)), nullptr);
      CDBFTCedentSettings* cedent = AddCedent(source, type, "Part " + std::to_string(type));
      ASSERT_NE(cedent, nullptr);
      CDBFTEquivalenceClass* equivalence = AddClass(cedent, "A");
      ASSERT_NE(equivalence, nullptr);
      CDBFTLiteralSettings* literal = AddLiteral(cedent, age);
      ASSERT_NE(literal, nullptr);
      literal->SetEquivalenceClass(equivalence);
      // Saved so that memory and the database agree on the class before the copy begins.
      ASSERT_TRUE(literal->Save());
    }
    ASSERT_NE(AddQuantifier(source, 1), nullptr);
    ASSERT_NE(AddQuantifier(source, 19), nullptr);
    sourceID = source->GetID();
  };
  steps.operation = [&] {
    CDBTask* source = m_tables->tasks.FindRow(sourceID);
    CDBTask* target = AddNewRow(source->Clone());
    // A refused insert gives nullptr, which is tested before target is used. Every step that fails
    // ends the operation with false, so no later step runs on half a copy.
    if (target == nullptr || !target->CopyFTCedentSettings(*source))
      return false;
    auto* sourceRow = static_cast<CDBTaskFT*>(source->GetProcedureRow(TaskProcedure::FT));
    CDBTaskFT* targetRow = AddNewRow(sourceRow->Duplicate(target));
    return targetRow != nullptr && targetRow->CopyDefinitionFrom(*source);
  };
  steps.reload = [&] { return Reload(); };
  // Asked for anew on each call, because the pointers lead into m_tables and a reload replaces it.
  steps.tables = [&] { return m_tables->DataTables(); };
  EXPECT_GT(test::RunFaultLoop(*m_db, StatementKind::Any, steps), 10);
}

TEST_P(TaskDefinitions, QuantifierDefaultsAreThoseOfTheirTypeOnRealRows) {
  // The fields after typeID stand in the order of the initialisers below: {2, 0, 0.9, 0.05, 0, 0}
  // expects P 0.9, alfa 0.05 and zero for the rest.
  struct Case {
    int32_t typeID;
    double valuePar, paramP, paramAlfa, paramBeta, paramDelta;
  };
  static constexpr Case kCases[] = {
      {1, 0, 0.9, 0, 0, 0},    {4, 0, 0.9, 0, 0, 0},    {2, 0, 0.9, 0.05, 0, 0}, {3, 0, 0.9, 0.05, 0, 0},
      {5, 0, 0.9, 0.05, 0, 0}, {6, 0, 0.9, 0.05, 0, 0}, {8, 0, 0.9, 0.05, 0, 0}, {9, 0, 0.9, 0.05, 0, 0},
      {7, 0, 0, 0, 0, 0},      {10, 0, 0, 0, 0, 0},     {11, 0, 0, 0, 0, 0},     {12, 0, 0, 0, 0, 0},
      {14, 0, 0, 0.01, 0, 0},  {15, 0, 0, 0, 0, 0.5},   {16, 0, 0, 0, 0, 0.1},   {31, 0, 0, 0, 0, 0.1},
      {32, 0, 0, 0, 0, 0.1},   {17, 0, 0.05, 0, 0, 0},  {18, 0, 0, 30, 5, 0},    {19, 0, 0, 1234, 50, 0},
      {20, 1, 0, 0, 0, 0},     {27, 1, 0, 0, 0, 0},     {30, 1, 0, 0, 0, 0},     {33, 1, 0, 0, 0, 0},
      {39, 1, 0, 0, 0, 0},     {40, 0, 20, 0, 0, 100},  {41, 0, 0, 0, 0, 0},     {42, 0, 0, 0, 0, 0},
  };
  // The record count matters to the table above: type 19 expects 1234 as its alfa, the same number
  // as the rows of the matrix. Change both together.
  CDBTask* task = AddTask("Quantified", 1234);
  ASSERT_NE(task, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typeID);
    CDBFTQuantifierSettings* quantifier = AddQuantifier(task, c.typeID);
    ASSERT_NE(quantifier, nullptr);
    // A new quantifier starts with 5 whatever its type. The 0 or 1 expected below therefore shows
    // that SetDefaultParams replaced it.
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ValuePar), 5.0);
    // Turned on beforehand so that the checks below can see the defaults turn it off and bring
    // back the absolute value type.
    quantifier->SetParamRelativ(true);
    quantifier->SetDefaultParams();
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ValuePar), c.valuePar);
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ParamP), c.paramP);
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ParamAlfa), c.paramAlfa);
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ParamBeta), c.paramBeta);
    EXPECT_EQ(quantifier->GetParam(FTQuantifierParam::ParamDelta), c.paramDelta);
    EXPECT_FALSE(quantifier->GetParamRelativ());
    EXPECT_EQ(quantifier->GetFTQuantifierValueTypeID(), kFTValueAbs);
  }
}

TEST_P(TaskDefinitions, QuantifierThresholdsAndValueTypesFollowParamRelativ) {
  CDBTask* task = AddTask("Counted");
  ASSERT_NE(task, nullptr);
  CDBFTQuantifierSettings* count = AddQuantifier(task, 19);
  ASSERT_NE(count, nullptr);
  auto* procedureRow = static_cast<CDBTaskFT*>(task->GetProcedureRow(TaskProcedure::FT));
  ASSERT_NE(procedureRow, nullptr);
  EXPECT_TRUE(procedureRow->Quantifiers().Contains(count));

  // Relative cases use beta as a percentage: 5 of 200 rows gives 10, and 2.5 of 3 rows gives
  // 0.075, which becomes a count of 1. Absolute cases use alfa: 30.7 is cut to 30 for the count,
  // but the share keeps the fraction, 30.7 / 200. With no rows the absolute share is 0 instead of
  // a division by zero, and the relative count is 0 while its share stays 0.05.
  const struct {
    bool relative;
    double alfa, beta;
    int32_t total, count;
    double share;
  } kCases[] = {
      {true, 0, 5, 200, 10, 0.05}, {true, 0, 2.5, 3, 1, 0.025}, {false, 30.7, 0, 200, 30, 30.7 / 200},
      {false, 30, 0, 0, 30, 0.0},  {true, 0, 5, 0, 0, 0.05},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.total);
    // The same row serves all cases, so each one sets the flag and both parameters; a value left
    // over from the case before would spoil the result.
    count->SetParamRelativ(c.relative);
    count->SetParam(FTQuantifierParam::ParamAlfa, c.alfa);
    count->SetParam(FTQuantifierParam::ParamBeta, c.beta);
    EXPECT_EQ(count->GetThresholdCount(c.total), c.count);
    EXPECT_DOUBLE_EQ(count->GetRelativeThreshold(c.total), c.share);
  }

  // Stored relative with an absolute value type: the load puts it right.
  count->SetParamRelativ(true);
  ASSERT_TRUE(count->Save());
  // Plain SQL goes past the row object and changes a single column, so the stored flag and value
  // type no longer agree.
  Execute("UPDATE tdFTQuantifier SET FTQuantifierValueTypeID = 4 WHERE FTQuantifierID = " +
          std::to_string(count->GetID()));
  const int32_t id = count->GetID();
  ASSERT_TRUE(Reload());
  EXPECT_EQ(m_tables->quantifiers.FindRow(id)->GetFTQuantifierValueTypeID(), kFTValueRelAll);
}

TEST_P(TaskDefinitions, QuantifiersCountTheirPatternRefuseWithHypothesesAndCopy) {
  CDBTask* task = AddTask("Patterned");
  ASSERT_NE(task, nullptr);
  auto* pattern = AddNewRow(std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), "P", 2, 2));
  ASSERT_NE(pattern, nullptr);
  auto& t = *m_tables;
  // Built by hand instead of through AddQuantifier, which inserts at once: the pattern has to be
  // set before the insert for the insert to count it.
  auto row =
      std::make_unique<CDBFTQuantifierSettings>(CDBFTQuantifierSettings::NewID(), task, CodeRow(t.quantifierTypes, 20),
                                                CodeRow(t.compareTypes, 5), CodeRow(t.valueTypes, kFTValueAbs), 1);
  row->SetStoredPattern(pattern);
  CDBFTQuantifierSettings* quantifier = AddNewRow(std::move(row));
  ASSERT_NE(quantifier, nullptr);
  EXPECT_EQ(Stored("tbStoredPattern", "wSavedCountUsed", "StoredPatternID = " + std::to_string(pattern->GetID())), 1);

  CDBTask* target = AddTask("Copy");
  ASSERT_NE(target, nullptr);
  auto* sourceRow = static_cast<CDBTaskFT*>(task->GetProcedureRow(TaskProcedure::FT));
  ASSERT_TRUE(CopyFTQuantifiersToTask(*target, sourceRow->Quantifiers()));
  auto* targetRow = static_cast<CDBTaskFT*>(target->GetProcedureRow(TaskProcedure::FT));
  ASSERT_EQ(targetRow->Quantifiers().GetSize(), 1u);
  // The pattern is shared and not duplicated, so the copy adds a second use to the same stored
  // row.
  EXPECT_EQ(targetRow->Quantifiers().GetAt(0)->GetStoredPattern(), pattern);
  EXPECT_EQ(Stored("tbStoredPattern", "wSavedCountUsed", "StoredPatternID = " + std::to_string(pattern->GetID())), 2);

  ASSERT_NE(AddHypothesis(task), nullptr);
  // Unlike a partial cedent, a quantifier stays closed during an import once there are hypotheses.
  // Deleting the whole task opens it, even with the import flag still set.
  task->SetBeingImported(true);
  EXPECT_FALSE(quantifier->CanDelete(AskingWindow()));
  task->SetBeingDeleted(true);
  ASSERT_TRUE(quantifier->CanDelete(AskingWindow()));
  ASSERT_TRUE(quantifier->Remove());
  // Removal gives back one use, from 2 to 1; the other belongs to the copy in the target task.
  EXPECT_EQ(Stored("tbStoredPattern", "wSavedCountUsed", "StoredPatternID = " + std::to_string(pattern->GetID())), 1);
}

// Tests written with TEST_P run when their suite is instantiated, so without this line none of the
// above would be executed.
ZELKOR_ON_BOTH_DRIVERS(TaskDefinitions);

} // namespace
} // namespace zelkor
