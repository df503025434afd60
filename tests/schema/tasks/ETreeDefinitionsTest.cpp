// The tree cedents and literals of ETree tasks over a real metabase:
// defaults, the two cedent lists, refusals, counters, loading back and
// copying into another task.
#include <gtest/gtest.h>

#include "schema/tasks/ETCedentCopy.h"
#include "schema/tasks/ETreeTables.h"
#include "support/AskingWindow.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

using test::AskingWindow;

// Adds a reader for the usage counter that the database keeps with an attribute or category.
// Reading the stored value, not the one in memory, shows whether a change really reached the
// table.
class ETreeDefinitions : public test::ETreeMetabase {
protected:
  int32_t StoredCount(const std::string& table, const CDBObject& row) {
    // The row supplies the name of its own ID column, so the same condition works for attributes
    // and categories.
    return Stored(table, "wSavedCountUsed", row.ColumnIDNameSQL() + " = " + std::to_string(row.GetID()));
  }
};

// The cedent type decides which of the task's two lists a cedent joins: 12 goes to the attribute
// cedents, 13 and also 3 to the class cedents.
TEST_P(ETreeDefinitions, NewRowsTakeTheirDefaultsAndTheListOfTheirCedentType) {
  CDBTask* task = AddETTask("Churn");
  ASSERT_NE(task, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  ASSERT_NE(age, nullptr);
  CDBETCedentSettings* attributes = AddCedent(task, 12, "Attributes");
  CDBETCedentSettings* target = AddCedent(task, 13, "Class");
  CDBETCedentSettings* oldTarget = AddCedent(task, 3, "Old class");
  ASSERT_NE(oldTarget, nullptr);
  CDBETLiteralSettings* literal = AddLiteral(attributes, age, 3);
  ASSERT_NE(literal, nullptr);

  EXPECT_EQ(attributes->GetMinLen(), 1);
  EXPECT_EQ(attributes->GetMaxLen(), 1);
  EXPECT_EQ(attributes->GetNotice(), "-");
  EXPECT_EQ(literal->GetCategory(), nullptr);
  EXPECT_EQ(literal->GetNotice(), "-");
  // The literal was added with binarize type 3 and must point to the very row of the loaded table,
  // not to a copy with equal values.
  EXPECT_EQ(literal->GetBinarizeType(), m_et->binarizeTypes.FindRow(3));
  EXPECT_TRUE(attributes->Literals().Contains(literal));
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);

  CDBTaskET* row = ETRowOf(task);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->AttributeCedents().Contains(attributes));
  EXPECT_TRUE(row->ClassCedents().Contains(target));
  EXPECT_TRUE(row->ClassCedents().Contains(oldTarget));
  // Changing the type moves the cedent to the other list at once, with no Save or reload. The
  // attribute list is then empty and the class list holds 2 + 1 = 3.
  attributes->SetCedentType(CedentType(13));
  EXPECT_TRUE(row->AttributeCedents().IsEmpty());
  EXPECT_EQ(row->ClassCedents().GetSize(), 3u);
}

// A cedent may go if it is not the last of its list and the task has no hypotheses; a literal is
// bound only by the hypotheses. Deleting the whole task lifts both rules, importing only the
// cedent's.
TEST_P(ETreeDefinitions, CedentsAndLiteralsGoOnlyWhenTheTaskAllows) {
  CDBTask* task = AddETTask("Churn");
  ASSERT_NE(task, nullptr);
  CDBETCedentSettings* first = AddCedent(task, 12, "First");
  CDBETCedentSettings* target = AddCedent(task, 13, "Class");
  ASSERT_NE(target, nullptr);
  // A literal may exist without an attribute, so the deletion rules must not depend on one.
  CDBETLiteralSettings* literal = AddLiteral(first, nullptr, 1);
  ASSERT_NE(literal, nullptr);
  test::ErrorLogWatch log;

  // The count is that of the cedent's own list: one class cedent beside one
  // attribute cedent is still the last of its list.
  EXPECT_FALSE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(target->CanDelete(AskingWindow()));
  // A second attribute cedent frees the first one. The class cedent would still be refused,
  // because its own list has not grown.
  ASSERT_NE(AddCedent(task, 12, "Second", 2), nullptr);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  // This is the only literal of its cedent and may still go: literals have no rule that keeps the
  // last one.
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));

  // From here on the results block both deletions, although the attribute list still holds two
  // cedents.
  ASSERT_NE(AddHypothesis(task), nullptr);
  EXPECT_FALSE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  task->SetBeingImported(true);
  // The class cedent is the last of its list and the task has a hypothesis, so importing has to
  // lift both of the cedent's rules at once.
  EXPECT_TRUE(target->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow())) << "importing does not lift the literal's rule";
  task->SetBeingImported(false);
  task->SetBeingDeleted(true);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));
  EXPECT_EQ(log.NewText(), "") << "refusals are never logged";

  // Without its ETree row a task has no list to count.
  task->SetBeingDeleted(false);
  // Only the task row is added, without the ETree row that AddETTask would bring. The cedent must
  // still be added, checked and removed without it.
  CDBTask* bare = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), "Bare", nullptr, nullptr, nullptr));
  ASSERT_NE(bare, nullptr);
  CDBETCedentSettings* lone = AddCedent(bare, 12, "Lone");
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(lone->CanDelete(AskingWindow()));
  ASSERT_TRUE(lone->Remove());
}

// Each attribute and category stores how many rows use it, and the task keeps a count per
// attribute in memory. Adding, changing and removing a literal must keep all of them in step,
// otherwise a row in use would look unused.
TEST_P(ETreeDefinitions, LiteralsCountTheirAttributeAndCategory) {
  CDBTask* task = AddETTask("Churn");
  ASSERT_NE(task, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBAttribute* weight = AddAttribute("Weight");
  CDBCategory* young = AddCategory(age, "young");
  ASSERT_NE(young, nullptr);
  ASSERT_NE(weight, nullptr);
  CDBETCedentSettings* target = AddCedent(task, 13, "Class");
  ASSERT_NE(target, nullptr);
  CDBETLiteralSettings* literal = AddLiteral(target, age, 1);
  ASSERT_NE(literal, nullptr);
  literal->SetCategory(young);
  ASSERT_TRUE(literal->Save());
  EXPECT_EQ(StoredCount("tmQuantity", *age), 1);
  EXPECT_EQ(StoredCount("tmCategory", *young), 1);

  // The setters of an added literal move the stored counters straight away: no Save follows, yet
  // Age falls to 0 and Weight rises to 1. The task's own count has to move with them.
  literal->SetQuantity(weight);
  EXPECT_EQ(StoredCount("tmQuantity", *age), 0);
  EXPECT_EQ(StoredCount("tmQuantity", *weight), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 0);
  EXPECT_EQ(task->GetAttributeRefCount(weight), 1);
  literal->SetCategory(nullptr);
  EXPECT_EQ(StoredCount("tmCategory", *young), 0);
  EXPECT_EQ(StoredCount("tmQuantity", *weight), 1) << "only the category moves";
  // Puts the category back so that the removal below has two counters to release, one for the
  // attribute and one for the category.
  literal->SetCategory(young);

  ASSERT_TRUE(literal->Remove());
  EXPECT_EQ(StoredCount("tmQuantity", *weight), 0);
  EXPECT_EQ(StoredCount("tmCategory", *young), 0);
  EXPECT_FALSE(target->Literals().Contains(literal));
  EXPECT_EQ(task->GetAttributeRefCount(weight), 0);

  // A literal not yet added only changes its members: its Add counts once.
  auto pending = std::make_unique<CDBETLiteralSettings>(CDBETLiteralSettings::NewID(), target, nullptr, nullptr, 2);
  pending->SetQuantity(age);
  pending->SetCategory(young);
  EXPECT_EQ(StoredCount("tmQuantity", *age), 0);
  EXPECT_EQ(StoredCount("tmCategory", *young), 0);
  EXPECT_EQ(task->GetAttributeRefCount(age), 0);
  ASSERT_NE(AddNewRow(std::move(pending)), nullptr);
  EXPECT_EQ(StoredCount("tmQuantity", *age), 1);
  EXPECT_EQ(StoredCount("tmCategory", *young), 1);
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);
}

// Saves a definition with two attribute cedents and one class cedent, reloads all tables and
// copies the definition. The reload comes first so that the copy works on rows linked by loading,
// not on those linked while they were created.
TEST_P(ETreeDefinitions, ADefinitionLoadsBackLinkedAndCopiesIntoAnotherTask) {
  CDBTask* source = AddETTask("Source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* age = AddAttribute("Age");
  CDBAttribute* churn = AddAttribute("Churn");
  CDBCategory* yes = AddCategory(churn, "yes");
  ASSERT_NE(yes, nullptr);
  CDBETCedentSettings* who = AddCedent(source, 12, "Who", 1);
  CDBETCedentSettings* how = AddCedent(source, 12, "How", 2);
  CDBETCedentSettings* target = AddCedent(source, 13, "Class", 3);
  ASSERT_NE(target, nullptr);
  // The maximum length of 2 and the notice differ from the defaults 1 and "-". With default
  // values, a copy that forgot these fields would pass unnoticed.
  who->SetLengths(1, 2);
  who->SetNotice("people");
  ASSERT_TRUE(who->Save());
  ASSERT_NE(AddLiteral(who, age, 2, 1), nullptr);
  ASSERT_NE(AddLiteral(how, age, 3, 2), nullptr);
  CDBETLiteralSettings* classLiteral = AddLiteral(target, churn, 1, 1);
  ASSERT_NE(classLiteral, nullptr);
  classLiteral->SetCategory(yes);
  classLiteral->SetNotice("target");
  ASSERT_TRUE(classLiteral->Save());

  // The IDs are taken before the reload because the rows are looked up again by ID afterwards. The
  // earlier row pointers are not used past that point.
  const int32_t sourceID = source->GetID();
  const int32_t ageID = age->GetID();
  const int32_t yesID = yes->GetID();
  ASSERT_TRUE(ReloadAll());
  source = m_tables->tasks.FindRow(sourceID);
  ASSERT_NE(source, nullptr);
  CDBTaskET* from = ETRowOf(source);
  ASSERT_NE(from, nullptr);
  ASSERT_EQ(from->AttributeCedents().GetSize(), 2u);
  ASSERT_EQ(from->ClassCedents().GetSize(), 1u);
  // Two literals, one in each attribute cedent, use Age, so loading alone must bring the count to
  // 2.
  EXPECT_EQ(source->GetAttributeRefCount(m_tables->attributes.FindRow(ageID)), 2);
  EXPECT_EQ(from->ClassCedents().GetAt(0)->Literals().GetAt(0)->GetCategory(), m_tables->categories.FindRow(yesID));

  // A whole task copy: task row, procedure row, then its definition.
  CDBTask* copy = AddNewRow(source->Clone());
  ASSERT_NE(copy, nullptr);
  CDBTaskET* into = AddNewRow(from->Duplicate(copy));
  ASSERT_NE(into, nullptr);
  // Copies cedents and literals only, so the task row and the procedure row of the copy have to
  // exist before this call.
  ASSERT_TRUE(into->CopyDefinitionFrom(*source));

  // Pointers to the two list getters let the same checks run over both lists, each with its
  // expected size.
  const struct {
    DBChildList<CDBETCedentSettings>& (CDBTaskET::*list)();
    size_t size;
  } kLists[] = {{&CDBTaskET::AttributeCedents, 2}, {&CDBTaskET::ClassCedents, 1}};
  for (const auto& list : kLists) {
    // The parentheses are needed because a call binds more tightly than the member pointer
    // operator.
    ASSERT_EQ((into->*list.list)().GetSize(), list.size);
    for (size_t i = 0; i < list.size; ++i) {
      SCOPED_TRACE(i);
      CDBETCedentSettings* original = (from->*list.list)().GetAt(i);
      CDBETCedentSettings* cedent = (into->*list.list)().GetAt(i);
      // The copy must own new cedents. Shared ones would change together with the source task.
      EXPECT_NE(cedent, original);
      EXPECT_EQ(cedent->GetTask(), copy);
      EXPECT_EQ(cedent->GetCedentType(), original->GetCedentType());
      EXPECT_EQ(cedent->GetName(), original->GetName());
      EXPECT_EQ(cedent->GetOrd(), original->GetOrd());
      EXPECT_EQ(cedent->GetMaxLen(), original->GetMaxLen());
      EXPECT_EQ(cedent->GetNotice(), original->GetNotice());
      ASSERT_EQ(cedent->Literals().GetSize(), 1u);
      const CDBETLiteralSettings* literal = cedent->Literals().GetAt(0);
      const CDBETLiteralSettings* before = original->Literals().GetAt(0);
      // A copied literal gets its own ID but points to the same attribute, category and binarize
      // type rows as the original, because a copied task does not duplicate those.
      EXPECT_NE(literal->GetID(), before->GetID());
      EXPECT_EQ(literal->GetQuantity(), before->GetQuantity());
      EXPECT_EQ(literal->GetCategory(), before->GetCategory());
      EXPECT_EQ(literal->GetBinarizeType(), before->GetBinarizeType());
      EXPECT_EQ(literal->GetOrd(), before->GetOrd());
      EXPECT_EQ(literal->GetNotice(), before->GetNotice());
      // The source must keep exactly its own literal; one linked to the wrong cedent while copying
      // would make this 2.
      EXPECT_EQ(original->Literals().GetSize(), 1u);
    }
  }
  // The count in memory belongs to one task, so the copy has 2 for Age just like the source. The
  // stored counters below cover both tasks: 2 + 2 = 4 for Age and 1 + 1 = 2 for the category.
  EXPECT_EQ(copy->GetAttributeRefCount(m_tables->attributes.FindRow(ageID)), 2);
  EXPECT_EQ(Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(ageID)), 4);
  EXPECT_EQ(Stored("tmCategory", "wSavedCountUsed", "CategoryID = " + std::to_string(yesID)), 2);
  // Counts the stored cedents of the copy, two for attributes and one for the class, so a copy
  // made only in memory would fail here.
  EXPECT_EQ(Stored("tdETCedentD", "COUNT(*)", "TaskID = " + std::to_string(copy->GetID())), 3);
}

ZELKOR_ON_BOTH_DRIVERS(ETreeDefinitions);

} // namespace
} // namespace zelkor
