// The task wrapper's attribute lists over real clustering and K x L tasks:
// wrappers in the core rows' order, their literals, the list services.
#include "model/ObjectOwnership.h"
#include "workers/common/GridAttributeListModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "MCAttributeRows.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "tasks/CQZTaskKL.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

// One literal helper serves both task kinds: clustering and K x L literals differ in class, but
// both are built from a cedent, an attribute and an Ord.
class GridAttributeListModelTest : public test::ObjectModelTest {
protected:
  // Attributes A1..A3 of a matrix, the model loaded.
  bool LoadAttributeListModel() {
    // The rows go in by SQL first, since LoadData builds the attributes from what the database
    // holds at that moment.
    test::AddMCAttributeRows([this](const std::string& sql) { Execute(sql); });
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    LoadOptions::Current().SourceData = true;
    return Root().LoadData();
  }
  // The result is not checked, so the id must be one of the inserted 1 to 3.
  CQZAttribute* AttributeListAttribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  // A literal of the cedent naming attribute `id` at the given Ord.
  template <class Literal, class Cedent>
  bool AddAttributeListLiteral(Cedent* cedent, int32_t id, int32_t ord) {
    auto literal = std::make_unique<Literal>(cedent, AttributeListAttribute(id), ord);
    if (AddAndHandOver(std::move(literal)) == nullptr)
      return false;
    return true;
  }
};

// Keeps the list's order, so comparing the result with a vector checks the order as well as the
// members.
std::vector<CQZAttribute*> AttributeListAttributesOf(const CMCMCCedentSettings& cedent) {
  std::vector<CQZAttribute*> attributes;
  for (const auto& literal : cedent.GetLiterals())
    attributes.push_back(literal->GetAttribute());
  return attributes;
}

TEST_P(GridAttributeListModelTest, ClusteringCedentsAreWrappedInOrderWithTheirLiterals) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadAttributeListModel());
  auto made = std::make_unique<CQZTaskMC>("Clusters", Root().TaskGroups().GetDefaultGroup(), nullptr);
  CQZTaskMC* task = AddAndHandOver(std::move(made));
  ASSERT_NE(task, nullptr);
  // A new clustering task already has one cedent, so the one made below is the second and the
  // wrapped list has two.
  CQZMCCedentSettings* first = task->GetCedentSettingsArray().GetCedent(0);
  auto second = std::make_unique<CQZMCCedentSettings>(task, FindDBCedentType(14), 0, "Second", -1);
  CQZMCCedentSettings* secondCedent = AddAndHandOver(std::move(second));
  ASSERT_NE(secondCedent, nullptr);
  // Literals added out of their Ord order.
  ASSERT_TRUE((AddAttributeListLiteral<CQZMCLiteralSettings>(first, 3, 7)));
  ASSERT_TRUE((AddAttributeListLiteral<CQZMCLiteralSettings>(first, 1, 2)));
  ASSERT_TRUE((AddAttributeListLiteral<CQZMCLiteralSettings>(secondCedent, 2, -1)));

  CMCTask parent(task);
  CSortMCMCCedentSettingsOrderArray cedents;
  // The wrappers register in the list passed here, which is why unregistering one below takes it
  // out of `cedents`.
  ASSERT_TRUE(CMCMCCedentSettings::CreateAll(&parent, task->GetCedentSettingsArray(), cedents));
  ASSERT_EQ(cedents.GetSize(), 2);
  EXPECT_EQ(cedents.GetAt(0)->GetCore(), first);
  EXPECT_EQ(cedents.GetAt(1)->GetCore(), secondCedent);
  EXPECT_EQ(cedents.GetAt(0)->GetParent(), &parent);
  EXPECT_EQ(AttributeListAttributesOf(*cedents.GetAt(0)),
            (std::vector<CQZAttribute*>{AttributeListAttribute(1), AttributeListAttribute(3)}));
  EXPECT_EQ(cedents.GetAt(0)->GetLiterals().GetAt(0)->GetParent(), cedents.GetAt(0));
  // Two literals in the first cedent and one in the second.
  EXPECT_EQ(TotalChildCount(cedents), 3);

  // Unregistered, the wrapper leaves the list; registered again, it
  // returns to its place. Its literals are registered in it.
  CMCMCCedentSettings* wrapper = cedents.GetAt(0);
  EXPECT_TRUE(wrapper->IsRegistered());
  EXPECT_TRUE(wrapper->GetLiterals().GetAt(1)->IsRegistered());
  // Unregistering does not destroy the wrapper: the same pointer registers again below. Its two
  // literals leave the count with it, from 3 down to 1.
  wrapper->UnregisterFromParent();
  EXPECT_FALSE(wrapper->IsRegistered());
  EXPECT_EQ(cedents.IndexOfElement(wrapper), -1);
  EXPECT_EQ(TotalChildCount(cedents), 1);
  wrapper->RegisterInParent();
  EXPECT_EQ(cedents.GetAt(0), wrapper);

  // The check of each cedent: the first failure ends it unless silent.
  for (const bool silent : {false, true}) {
    CQZValidator validator;
    validator.SetSilent(silent);
    int32_t checked = 0;
    // The callback refuses each cedent it gets. Not silent, the walk stops at the first, with 1
    // checked and false returned; silent, both are checked and the answer is true.
    const bool passed = CheckMCCedentList(cedents, validator, [&checked](CMCMCCedentSettings&, CQZValidator&) {
      ++checked;
      return false;
    });
    EXPECT_EQ(passed, silent);
    EXPECT_EQ(checked, silent ? 2 : 1);
  }

  // The end leaves every cedent inactive; the release drops the cards.
  AttributeListAttribute(2)->SetCardsReady(true);
  DoneCedentLiterals(cedents);
  for (const auto& cedent : cedents)
    EXPECT_FALSE(cedent->IsEnabled());
  // Attribute 2 is used by the second cedent only, so the release has to go past the first one to
  // drop its cards.
  ReleaseCedentLiterals(cedents);
  EXPECT_FALSE(AttributeListAttribute(2)->AreCardsReady());
}

TEST_P(GridAttributeListModelTest, RowAndColumnCedentsOfAKLTaskAreWrappedAlike) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadAttributeListModel());
  auto made = std::make_unique<CQZTaskKL>("Tables", Root().TaskGroups().GetDefaultGroup(), nullptr);
  CQZTaskKL* task = AddAndHandOver(std::move(made));
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->GetRowCedents().GetSize(), 1);
  ASSERT_EQ(task->GetColumnCedents().GetSize(), 1);
  ASSERT_TRUE((AddAttributeListLiteral<CQZKLLiteralSettings>(task->GetRowCedents().GetCedent(0), 1, -1)));
  ASSERT_TRUE((AddAttributeListLiteral<CQZKLLiteralSettings>(task->GetRowCedents().GetCedent(0), 2, -1)));
  ASSERT_TRUE((AddAttributeListLiteral<CQZKLLiteralSettings>(task->GetColumnCedents().GetCedent(0), 3, -1)));

  CDKTask parent(task);
  CSortDKKLCedentSettingsOrderArray rows;
  CSortDKKLCedentSettingsOrderArray columns;
  // Both calls share the parent but fill separate lists; the counts 2 and 1 show that neither
  // side's literals land in the other's.
  ASSERT_TRUE(CDKKLCedentSettings::CreateAll(&parent, task->GetRowCedents(), rows));
  ASSERT_TRUE(CDKKLCedentSettings::CreateAll(&parent, task->GetColumnCedents(), columns));
  EXPECT_EQ(TotalChildCount(rows), 2);
  ASSERT_EQ(columns.GetSize(), 1);
  const CSortDKKLLiteralSettingsOrderArray& columnLiterals = columns.GetAt(0)->GetLiterals();
  ASSERT_EQ(columnLiterals.GetSize(), 1);
  EXPECT_EQ(columnLiterals.GetAt(0)->GetAttribute(), AttributeListAttribute(3));
  EXPECT_EQ(columnLiterals.GetAt(0)->GetCore(), task->GetColumnCedents().GetCedent(0)->GetLiterals().GetAt(0));
}

// A TEST_P suite runs nothing until it is instantiated.
ZELKOR_ON_BOTH_DRIVERS(GridAttributeListModelTest);

} // namespace

} // namespace zelkor
