// One metabase holding every kind of knowledge object at once loads with
// every switch on: dependencies with conditions and rules, an influence
// grid, a LAQ tree with a pattern, its map, grid and cell and a LAQ, and a
// reverse case with every child kind.
#include <gtest/gtest.h>

#include <string>

#include "../ObjectModelFixture.h"
#include "model/CQZMetabase.h"
#include "model/laq/CQZLaq.h"
#include "model/laq/CQZLaqPattern.h"
#include "model/reverse/CQZRMCase.h"

namespace zelkor {
namespace {

// Adds nothing to the fixture. The class exists to give the suite a name of its own, which the
// test and the driver macro at the end both use.
class KnowledgeLoad : public test::ObjectModelTest {};

// Fills the tables with plain SQL, loads once, and then walks from the root object down to the
// children. A kind that was stored but not built shows up as a wrong count or a null link.
TEST_P(KnowledgeLoad, EveryKindLoadsTogetherWithEverySwitchOn) {
  ASSERT_TRUE(Ready());
  // The order matters: a row comes after the rows of this list that its IDs point at, so matrix,
  // attribute, quantities and category come first, and the LAQ follows the grid item it names. A
  // new row has to keep to this. Parent group 1, user 1 and task group 1 are referred to but not
  // inserted here, so they must already be in the metabase.
  const char* const rows[] = {
      "INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
      "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)",
      "INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, wSavedCountUsed) "
      "VALUES (1, 'c', 1, 1, 1, 0)",
      "INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
      "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (1, 'a1', 1, 1, 1, 2, 1, 0, 0, 0)",
      "INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
      "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (2, 'a2', 1, 1, 1, 2, 1, 0, 0, 0)",
      "INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (1, 'k1', 1, 1, 1)",
      // Background knowledge.
      "INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, RowCategoryID, "
      "UserID, Ord) VALUES (1, 'd', 1, 2, 1, 1, 0)",
      "INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (1, 1, 15)",
      "INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (1, 1, 1)",
      "INSERT INTO tbBKMICoefficient (BKMICoefficientID, BKMILiteralID, CategoryID) VALUES (1, 1, 1)",
      "INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (1, 1)",
      "INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, FTAtomicAssociationRuleID, "
      "CedentTypeID, CategoryID) VALUES (1, 1, 2, 1)",
      "INSERT INTO tmQuantityGridGroup (QuantityGridGroupID, Name) VALUES (1, 'G')",
      "INSERT INTO tmQuantityGridRow (QuantityGridRowID, QuantityGridGroupID, QuantityID, Ord) VALUES (1, 1, 1, 0)",
      "INSERT INTO tmQuantityGridCol (QuantityGridColID, QuantityGridGroupID, QuantityID, Ord) VALUES (1, 1, 2, 0)",
      // LAQs.
      "INSERT INTO tmQuantityGroup (QuantityGroupID, Name, ParentGroupID, wSavedCountUsed) VALUES (2, 'Age', 1, 0)",
      "INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (2, 'B', 1)",
      "INSERT INTO tqLaqPattern (LaqPatternID, Name, LaqTaskTypeID, ShortName, ParentGroupID, SourceText, "
      "wSavedCountUsed) VALUES (1, 'P', 1, 'P', 2, 'x', 0)",
      "INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID) VALUES (1, 1, 1)",
      "INSERT INTO tqLaqPatternGridRow (LaqPatternGridRowID, LaqPatternID, QuantityGroupID, Ord) VALUES (1, 1, 2, 0)",
      "INSERT INTO tqLaqPatternGridCol (LaqPatternGridColID, LaqPatternID, QuantityGroupID, Ord) VALUES (1, 1, 2, 0)",
      "INSERT INTO tqLaqPatternGridItem (LaqPatternGridItemID, LaqPatternID, QuantityGroupRowID, "
      "QuantityGroupColID, LaqPatternGridFlagTypeID) VALUES (1, 1, 2, 2, 1)",
      "INSERT INTO tqLaqGroup (LaqGroupID, Name, ParentGroupID) VALUES (2, 'G', 1)",
      "INSERT INTO tqLaq (LaqID, Name, LaqTaskTypeID, ShortName, ParentGroupID, LaqPatternGridItemID, SourceText, "
      "wSavedCountUsed) VALUES (1, 'L', 1, 'L', 2, 1, 'x', 0)",
      "INSERT INTO tqLaqMap (LaqMapID, LaqID, LaqMapTypeID, QuantityGroupID) VALUES (1, 1, 1, 2)",
      // A reverse case with every child kind, its preset drawing on case 2.
      "INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID, MatrixID, DBObjectValid) VALUES (1, 'T', 1, 1, 1, 1)",
      "INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, ValueFloat, InfinityTypeID, IsNULLValue) "
      "VALUES (1, 1, 18, 0, 1, 0)",
      "INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, CaseGenerationStatus, GenerationStartTime) "
      "VALUES (1, 'Source', 1, 1, 0, '2026-01-02 03:04:05')",
      "INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, CaseGenerationStatus, GenerationStartTime) "
      "VALUES (2, 'Best', 1, 1, 0, '2026-01-02 03:04:05')",
      "INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, Ord) VALUES (1, 1, 1, 0)",
      "INSERT INTO rmRMCharibEnumValue (RMCharibEnumValueID, RMCharibID, ValueID, RandomValue, Frequency, Notice) "
      "VALUES (1, 1, 1, 0, 1, 'n')",
      "INSERT INTO rmRMTaskInCase (RMTaskInCaseID, RMCaseID, TaskID) VALUES (1, 1, 1)",
      "INSERT INTO rmRMDataPreset (RMDataPresetID, RMCaseID, RMCaseBestID) VALUES (1, 1, 2)",
  };
  for (const char* row : rows)
    Execute(row);
  // The switches have to be set before LoadData, because they decide which kinds of object the
  // load builds.
  SetLoadSwitches(true);
  // Everything below reads what the load built, so a failed load ends the test here.
  ASSERT_TRUE(Root().LoadData());

  EXPECT_EQ(Root().MutualDeps().GetSize(), 1);
  EXPECT_EQ(Root().BKFTAARules().GetSize(), 1);
  EXPECT_EQ(Root().MutualDepGridGroups().GetSize(), 1);
  // An assertion and not an expectation, since GetAt(0) on the next line needs an element to be
  // there.
  ASSERT_EQ(Root().LaqPatterns().GetSize(), 1);
  auto* pattern = static_cast<CQZLaqPattern*>(Root().LaqPatterns().GetAt(0));
  EXPECT_EQ(pattern->Maps().GetSize(), 1);
  // Quantity group 2 is both the one row and the one column of the pattern's grid, so the grid has
  // a single cell, the stored item 1.
  EXPECT_EQ(pattern->GridItems().GetSize(), 1);
  ASSERT_EQ(Root().Laqs().GetSize(), 1);
  // The LAQ row carries LaqPatternGridItemID 1. The load must turn that number into a pointer to
  // the pattern's cell, and a null here would mean the link was not resolved.
  EXPECT_NE(static_cast<CQZLaq*>(Root().Laqs().GetAt(0))->GetGridItem(), nullptr);
  // Two cases are stored, so the one with the children is looked up by its ID and not by its place
  // in the list. Case 2 has no children of its own and serves as the target of the preset.
  auto* source = static_cast<CQZRMCase*>(Root().RMCases().FindByID(1));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Charibs().GetSize(), 1);
  // Goes one level deeper: enum value 1 must hang under charib 1, which itself hangs under case 1.
  EXPECT_EQ(static_cast<CQZRMCharib*>(source->Charibs().GetAt(0))->Values().GetSize(), 1);
  EXPECT_EQ(source->TasksInCase().GetSize(), 1);
  ASSERT_EQ(source->DataPresets().GetSize(), 1);
  // Compares pointers, not IDs: the preset's RMCaseBestID 2 must lead to the same object that the
  // root's list holds, not to a second copy of the case.
  EXPECT_EQ(static_cast<CQZRMDataPreset*>(source->DataPresets().GetAt(0))->GetPresetCase(),
            Root().RMCases().FindByID(2));
}

} // namespace

// A parameterised suite runs only where it is instantiated, so without this line the test above
// would not run on a driver at all.
ZELKOR_ON_BOTH_DRIVERS(KnowledgeLoad);

} // namespace zelkor
