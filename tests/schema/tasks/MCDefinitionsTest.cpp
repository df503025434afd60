// The cedents and literals of clustering tasks over a real metabase:
// defaults, lists, refusals, counters, loading and copies into another task.
#include <gtest/gtest.h>

#include "schema/tasks/MCTables.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::MCTaskMetabase;
using test::TestDriver;

// Builds clustering tasks row by row and checks them on three levels: the objects in memory, the
// use count stored in the database, and the rows that come back after ReloadAll. A literal's
// attribute is counted twice, once by the task and once in the attribute's stored row, so the
// tests compare both after adding, switching, removing and copying. Rows enter the lists of their
// parents when they are added or loaded, which is why a cedent needs its task's clustering row
// first. ReloadAll builds the tables anew, so the tests keep IDs across it and look their rows up
// again.
class MCDefinitions : public MCTaskMetabase {
protected:
  // Reads the column straight from the table, so it shows what was really written and not what the
  // attribute object holds. The attribute must not be null, because its ID goes into the
  // condition.
  int32_t StoredUseCount(const CDBAttribute* attribute) {
    return Stored("tmQuantity", "wSavedCountUsed", "QuantityID = " + std::to_string(attribute->GetID()));
  }
};

TEST_P(MCDefinitions, NewRowsTakeTheirDefaultsAndEnterTheirLists) {
  CDBTask* task = AddMCTask("Clients");
  ASSERT_NE(task, nullptr);
  CDBMCCedentSettings* cedent = AddMCCedent(task, "Vector");
  ASSERT_NE(cedent, nullptr);
  EXPECT_EQ(cedent->GetMinLen(), 2);
  EXPECT_EQ(cedent->GetMaxLen(), 4);
  EXPECT_EQ(cedent->GetNotice(), "-");
  EXPECT_TRUE(CDBTaskMC::ProcedureRowOf(task)->Cedents().Contains(cedent));

  // Only a nominal attribute gets the modus as its centre.
  const struct {
    const char* name;
    std::optional<DataCharacterType> character;
    bool withAttribute;
    MCCenterType center;
  } kCases[] = {
      {"nominal", DataCharacterType::Nominal, true, MCCenterType::CatModus},
      {"ordinal", DataCharacterType::Ordinal, true, MCCenterType::CatMean},
      {"cardinal", DataCharacterType::Cardinal, true, MCCenterType::CatMean},
      {"character not set", std::nullopt, true, MCCenterType::CatMean},
      {"no attribute", std::nullopt, false, MCCenterType::CatMean},
  };
  // Counts up through the cases, so the five literals stand in the one cedent with orders 1 to 5.
  int32_t ord = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The case name also names the attribute, so each case gets an attribute of its own.
    // "character not set" still has an attribute but no data character, while "no attribute"
    // passes null and skips the counter checks below.
    CDBAttribute* attribute = c.withAttribute ? AddAttributeOf(c.name, c.character) : nullptr;
    CDBMCLiteralSettings* literal = AddMCLiteral(cedent, attribute, ord++);
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->GetCenterType(), CenterType(c.center));
    EXPECT_TRUE(literal->GetCategoryFraction());
    EXPECT_EQ(literal->GetWeight(), 1.0);
    EXPECT_EQ(literal->GetNotice(), "-");
    EXPECT_TRUE(cedent->Literals().Contains(literal));
    if (attribute != nullptr) {
      // The attribute is new in this case and used by this literal alone, so both the task's count
      // and the stored one must be exactly 1.
      EXPECT_EQ(task->GetAttributeRefCount(attribute), 1);
      EXPECT_EQ(StoredUseCount(attribute), 1);
    }
  }
  // Five literals were added but one has no attribute, so four different attributes are in use.
  EXPECT_EQ(task->GetAttributesInUseCount(), 4u);
}

TEST_P(MCDefinitions, DeletesAreRefusedWhileTheTaskNeedsTheRows) {
  CDBTask* task = AddMCTask("Clients");
  ASSERT_NE(task, nullptr);
  CDBMCCedentSettings* first = AddMCCedent(task, "First");
  ASSERT_NE(first, nullptr);
  CDBMCLiteralSettings* literal = AddMCLiteral(first, AddAttribute("Age"));
  ASSERT_NE(literal, nullptr);
  // Watches from before the first refusal to the check of its text below, so it covers the
  // refusals of both the cedent and the literal.
  test::ErrorLogWatch log;

  EXPECT_FALSE(first->CanDelete(AskingWindow())); // the last cedent of the task
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));
  // With two cedents the task still keeps one after a delete, so the refusal above no longer
  // applies to the first.
  ASSERT_NE(AddMCCedent(task, "Second", 2), nullptr);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));

  // A hypothesis is a result that rests on the definition. From here both rows refuse, even though
  // the task has two cedents.
  ASSERT_NE(AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, 1)), nullptr);
  EXPECT_FALSE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  task->SetBeingImported(true); // lifts the cedent's rules only
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  EXPECT_FALSE(literal->CanDelete(AskingWindow()));
  // The import flag is cleared first, so the permissions that follow come from the deletion flag
  // alone. That flag lifts the literal's rule as well as the cedent's.
  task->SetBeingImported(false);
  task->SetBeingDeleted(true);
  EXPECT_TRUE(first->CanDelete(AskingWindow()));
  EXPECT_TRUE(literal->CanDelete(AskingWindow()));
  EXPECT_EQ(log.NewText(), ""); // refusals are never logged

  // Without its clustering row the task has no list to count.
  CDBTask* bare = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), "Bare", nullptr, nullptr, nullptr));
  ASSERT_NE(bare, nullptr);
  CDBMCCedentSettings* only = AddMCCedent(bare, "Only");
  ASSERT_NE(only, nullptr);
  EXPECT_TRUE(only->CanDelete(AskingWindow()));

  task->SetBeingDeleted(true);
  // The hypothesis is still there, so the removal relies on the deletion flag set above. It must
  // take the literal off its cedent's list and bring both counters from 1 back to 0.
  ASSERT_TRUE(literal->Remove());
  EXPECT_FALSE(first->Literals().Contains(literal));
  EXPECT_EQ(StoredUseCount(literal->GetQuantity()), 0);
  EXPECT_EQ(task->GetAttributesInUseCount(), 0u);
}

TEST_P(MCDefinitions, SetQuantityMovesCountersAndKeepsTheCentre) {
  CDBTask* task = AddMCTask("Clients");
  ASSERT_NE(task, nullptr);
  CDBAttribute* region = AddAttributeOf("Region", DataCharacterType::Nominal);
  CDBAttribute* income = AddAttributeOf("Income", DataCharacterType::Cardinal);
  CDBMCCedentSettings* cedent = AddMCCedent(task, "Vector");
  ASSERT_NE(cedent, nullptr);
  CDBMCLiteralSettings* literal = AddMCLiteral(cedent, region);
  ASSERT_NE(literal, nullptr);

  // The centre was set to the modus when the literal was made with a nominal attribute, and a
  // switch to a cardinal one does not work it out again. The counters do move at once, without a
  // Save here: region goes from 1 to 0 and income from 0 to 1, in the table and in the task.
  literal->SetQuantity(income);
  EXPECT_EQ(literal->GetCenterType(), CenterType(MCCenterType::CatModus));
  EXPECT_EQ(StoredUseCount(region), 0);
  EXPECT_EQ(StoredUseCount(income), 1);
  EXPECT_EQ(task->GetAttributeRefCount(region), 0);
  EXPECT_EQ(task->GetAttributeRefCount(income), 1);
  // Taking the attribute away only releases the old one. Nothing is counted in its place, so the
  // task ends with no attribute in use.
  literal->SetQuantity(nullptr);
  EXPECT_EQ(StoredUseCount(income), 0);
  EXPECT_EQ(task->GetAttributesInUseCount(), 0u);

  // A literal not yet added only changes its member: its Add counts once.
  auto pending = std::make_unique<CDBMCLiteralSettings>(CDBMCLiteralSettings::NewID(), cedent, nullptr, 2);
  pending->SetQuantity(region);
  EXPECT_EQ(StoredUseCount(region), 0);
  // Ownership passes to AddNewRow, so pending must not be used afterwards. The stored count goes
  // from 0 to 1 here; had SetQuantity counted too, it would be 2.
  ASSERT_NE(AddNewRow(std::move(pending)), nullptr);
  EXPECT_EQ(StoredUseCount(region), 1);
  EXPECT_EQ(task->GetAttributeRefCount(region), 1);
}

TEST_P(MCDefinitions, ADefinitionLoadsBackLinkedAndCopiesIntoAnotherTask) {
  CDBTask* source = AddMCTask("Source");
  ASSERT_NE(source, nullptr);
  CDBAttribute* region = AddAttributeOf("Region", DataCharacterType::Nominal);
  CDBAttribute* income = AddAttributeOf("Income", DataCharacterType::Cardinal);
  // An older cedent type that the upgrade turns into the clustering one.
  CDBMCCedentSettings* older = AddMCCedent(source, "Older", 1, static_cast<int32_t>(CedentType::Antecedent));
  CDBMCCedentSettings* vector = AddMCCedent(source, "Vector", 2);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(vector, nullptr);
  // Lengths 1 and 3 and the notice differ from the defaults 2, 4 and "-", so a copy that fell back
  // to the defaults would fail the checks at the end.
  vector->SetLengths(1, 3);
  vector->SetNotice("main");
  ASSERT_TRUE(vector->Save());
  CDBMCLiteralSettings* byRegion = AddMCLiteral(vector, region, 1);
  ASSERT_NE(byRegion, nullptr);
  // A new literal of a nominal attribute starts with the modus, fraction true and weight 1. All
  // three are changed, so both the load and the copy have to carry stored values.
  byRegion->SetCenterType(CenterType(MCCenterType::CatMean));
  byRegion->SetCategoryFraction(false);
  byRegion->SetWeight(2.5);
  ASSERT_TRUE(byRegion->Save());
  ASSERT_NE(AddMCLiteral(vector, income, 2), nullptr);
  ASSERT_NE(AddMCLiteral(older, income), nullptr);
  // The type changes only after the cedent has a literal, and Save writes it, so the reload finds
  // a clustering cedent with its literal in place.
  older->SetCedentType(CedentType(static_cast<int32_t>(CedentType::MCAttribute)));
  ASSERT_TRUE(older->Save());
  // IDs are taken now because the row pointers do not carry over the reload.
  const int32_t sourceID = source->GetID();
  const int32_t regionID = region->GetID();
  const int32_t incomeID = income->GetID();

  ASSERT_TRUE(ReloadAll());
  source = m_tables->tasks.FindRow(sourceID);
  region = m_tables->attributes.FindRow(regionID);
  income = m_tables->attributes.FindRow(incomeID);
  ASSERT_NE(source, nullptr);
  CDBTaskMC* sourceRow = CDBTaskMC::ProcedureRowOf(source);
  ASSERT_NE(sourceRow, nullptr);
  ASSERT_EQ(sourceRow->Cedents().GetSize(), 2u);
  EXPECT_EQ(sourceRow->Cedents().GetAt(0)->GetCedentType()->GetID(), static_cast<int32_t>(CedentType::MCAttribute));
  EXPECT_EQ(source->GetAttributeRefCount(region), 1);
  // Income is used by a literal of each cedent, which makes 2; region is used only in "Vector".
  EXPECT_EQ(source->GetAttributeRefCount(income), 2);
  EXPECT_EQ(StoredUseCount(income), 2);

  // The order matters: the task row comes first, then its clustering row, which is made for that
  // task, and only then the definition, whose cedents go into that row's list.
  CDBTask* target = AddNewRow(source->Clone());
  ASSERT_NE(target, nullptr);
  CDBTaskMC* targetRow = AddNewRow(sourceRow->Duplicate(target));
  ASSERT_NE(targetRow, nullptr);
  ASSERT_TRUE(targetRow->CopyDefinitionFrom(*source));
  ASSERT_TRUE(target->SetValid(true)); // the copy is finished
  const int32_t targetID = target->GetID();

  ASSERT_TRUE(ReloadAll());
  // The same checks run on the source and on the copy, so they also show that copying left the
  // source as it was.
  for (const int32_t id : {sourceID, targetID}) {
    SCOPED_TRACE(id);
    CDBTask* task = m_tables->tasks.FindRow(id);
    ASSERT_NE(task, nullptr);
    DBChildList<CDBMCCedentSettings>& cedents = CDBTaskMC::ProcedureRowOf(task)->Cedents();
    ASSERT_EQ(cedents.GetSize(), 2u);
    EXPECT_EQ(cedents.GetAt(0)->GetName(), "Older");
    CDBMCCedentSettings* copied = cedents.GetAt(1);
    EXPECT_EQ(copied->GetName(), "Vector");
    EXPECT_EQ(copied->GetOrd(), 2);
    EXPECT_EQ(copied->GetMinLen(), 1);
    EXPECT_EQ(copied->GetMaxLen(), 3);
    EXPECT_EQ(copied->GetNotice(), "main");
    ASSERT_EQ(copied->Literals().GetSize(), 2u);
    const CDBMCLiteralSettings* first = copied->Literals().GetAt(0);
    EXPECT_EQ(first->GetQuantity(), m_tables->attributes.FindRow(regionID));
    EXPECT_EQ(first->GetCenterType(), CenterType(MCCenterType::CatMean)); // kept, though nominal
    EXPECT_FALSE(first->GetCategoryFraction());
    EXPECT_EQ(first->GetWeight(), 2.5);
    EXPECT_EQ(task->GetAttributeRefCount(m_tables->attributes.FindRow(incomeID)), 2);
  }
  // Each of the two tasks uses income twice, which gives 4. The tables likewise hold 2 times 2
  // cedents and 2 times 3 literals.
  EXPECT_EQ(StoredUseCount(m_tables->attributes.FindRow(incomeID)), 4);
  EXPECT_EQ(m_mc->cedents.GetSize(), 4);
  EXPECT_EQ(m_mc->literals.GetSize(), 6);
}

TEST_P(MCDefinitions, RowsWhoseReferencesMatchNothingLoadAsNone) {
  CDBTask* task = AddMCTask("Clients");
  ASSERT_NE(task, nullptr);
  CDBMCCedentSettings* cedent = AddMCCedent(task, "Vector");
  ASSERT_NE(cedent, nullptr);
  CDBMCLiteralSettings* orphan = AddMCLiteral(cedent, AddAttribute("Age"), 1);
  CDBMCLiteralSettings* unattributed = AddMCLiteral(cedent, AddAttribute("Sex"), 2);
  ASSERT_NE(orphan, nullptr);
  ASSERT_NE(unattributed, nullptr);
  const int32_t taskID = task->GetID();
  const int32_t orphanID = orphan->GetID();
  const int32_t unattributedID = unattributed->GetID();
  // Plain SQL goes past the row objects, so the broken references are seen only by the load that
  // follows.
  Execute("UPDATE tdMCLiteralD SET MCCedentDID = 999 WHERE MCLiteralDID = " + std::to_string(orphanID));
  Execute("UPDATE tdMCLiteralD SET QuantityID = 999, MCCenterTypeID = NULL WHERE MCLiteralDID = " +
          std::to_string(unattributedID));

  ASSERT_TRUE(ReloadAll());
  orphan = m_mc->literals.FindRow(orphanID);
  unattributed = m_mc->literals.FindRow(unattributedID);
  ASSERT_NE(orphan, nullptr);
  ASSERT_NE(unattributed, nullptr);
  // A literal needs its cedent, so the one whose cedent is not found loads as an invalid row. An
  // attribute is optional: the other literal stays valid and merely has none.
  EXPECT_FALSE(orphan->IsValid());
  EXPECT_TRUE(unattributed->IsValid());
  EXPECT_EQ(unattributed->GetQuantity(), nullptr);
  // A centre stored as NULL stays null; the default of a new row is not filled in on load.
  EXPECT_EQ(unattributed->GetCenterType(), nullptr);
  cedent = CDBTaskMC::ProcedureRowOf(m_tables->tasks.FindRow(taskID))->Cedents().GetAt(0);
  ASSERT_EQ(cedent->Literals().GetSize(), 1u);
  EXPECT_EQ(cedent->Literals().GetAt(0), unattributed);
  // Neither literal counts: one has lost its attribute, and the other, though its attribute Age
  // still exists, belongs to no cedent of the task.
  EXPECT_EQ(m_tables->tasks.FindRow(taskID)->GetAttributesInUseCount(), 0u);
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so this line must stay
// for the tests above to run at all.
ZELKOR_ON_BOTH_DRIVERS(MCDefinitions);

} // namespace
} // namespace zelkor
