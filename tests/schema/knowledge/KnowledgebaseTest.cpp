// The knowledge base in a database of its own on each driver: its code
// lists get their built-in rows, meta-attributes load with their lists and
// refuse deletion in the order of their rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/process/LoadOptions.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsKBArray.h"
#include "schema/MetabaseSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/knowledge/CDBMetrib.h"
#include "schema/knowledge/CDBMetribMutualDep.h"
#include "schema/knowledge/KnowledgebaseCodeLists.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

class Knowledgebase : public test::DatabaseFixture<CDBKnowledgebase> {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    ASSERT_TRUE(CreateKnowledgebaseSchema(*m_db));
  }
  int32_t Count(const std::string& table) {
    int32_t count = -1;
    EXPECT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", table, "", ""));
    return count;
  }
  [[nodiscard]] bool LoadOwnTables() {
    for (const auto& table : m_db->GetOwnTables())
      if (!table->Load())
        return false;
    return true;
  }
  template <class Row>
  Row* Find(int32_t id) {
    return FindDBRow<Row>(id, m_db.get());
  }
  const WindowContext* Window() const { return reinterpret_cast<const WindowContext*>(&m_window); }

  char m_window = 0;
};

TEST_P(Knowledgebase, HoldsItsOwnCodeListsAndTablesApartFromTheMetabase) {
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  for (std::string_view name :
       {"tmMetrib", "tmMecat", "tmMelev", "tmMetribMutualDep", "tmMetribGridGroup", "tmMetribGridRow",
        "tmMetribGridCol", "tsMecatType", "tsMelevType", "tsMetribValueType", "tsMetribVariabilityType"}) {
    SCOPED_TRACE(name);
    const CSortDBObjectArray* table = m_db->FindTableByName(name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDatabase(), m_db.get());
    EXPECT_EQ(table->NewObject()->GetDatabase(), m_db.get()) << "never the process-wide metabase";
    EXPECT_EQ(metabase.FindTableByName(name), nullptr);
  }
  SetGlobalMetabase(nullptr);

  // An edited built-in row gets its text back, a missing one comes back;
  // a further row fails the load.
  Execute("INSERT INTO tsMelevType (MelevTypeID, Name, KeyName, ShortName, Ord) "
          "VALUES (2, 'edited', 'LowestValue', 'LOWEST', 20)");
  ASSERT_TRUE(LoadOwnTables());
  auto* lowest = Find<CDBMelevType>(2);
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(lowest->GetName(), "Lowest possible value");
  EXPECT_NE(Find<CDBMelevType>(3), nullptr);
  EXPECT_EQ(m_db->FindTableByName("tsMetribValueType")->GetSize(), 4u);
  Execute("INSERT INTO tsMetribVariabilityType (MetribVariabilityTypeID, Name) VALUES (3, 'extra')");
  test::ErrorLogWatch log;
  EXPECT_FALSE(m_db->FindTableByName("tsMetribVariabilityType")->Load());
}

// Created like a metabase, the knowledge base has its parameter table,
// tmValue and the shared code lists beside its own tables; loaded, they hold
// its own parameters and built-in rows, and its rows refer to its own lists.
TEST_P(Knowledgebase, HoldsItsParametersValuesAndSharedCodeLists) {
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  ASSERT_TRUE(m_db->GetParams().Load());
  EXPECT_EQ(Count("tpParamsDB"), 10);
  ASSERT_NE(m_db->GetParams().FindByName("VersionDB"), nullptr);
  EXPECT_EQ(m_db->GetParams().FindByName("VersionDB")->longValue, 5);
  EXPECT_NE(m_db->GetParams().FindByName("LastKBaseChange"), nullptr);
  EXPECT_EQ(m_db->GetParams().FindByName("DSN"), nullptr) << "no parameter of the metabase";

  for (std::string_view name : ObjectDatabaseTableOrder()) {
    SCOPED_TRACE(name);
    CSortDBObjectArray* table = m_db->FindTableByName(name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDatabase(), m_db.get());
    EXPECT_NE(table, metabase.FindTableByName(name));
    ASSERT_TRUE(table->Load());
    EXPECT_EQ(table->GetSize(), FindBuiltInRows(name).size());
    EXPECT_EQ(Count(std::string(name)), static_cast<int32_t>(FindBuiltInRows(name).size()));
  }
  EXPECT_EQ(Count("tsQuantifierType"), 41);
  EXPECT_EQ(FindDBFTQuantifierType(2, m_db.get())->GetUsedParamsText(), "p;;Alpha");

  // A value of the knowledge base is stored in its own tmValue.
  auto value = std::make_unique<CDBValue>(FindDBValueSubType(3, m_db.get()));
  value->valueString = "blue";
  CDBValue* added = AddNewRow(std::move(value));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetDatabase(), m_db.get());
  EXPECT_EQ(Count("tmValue"), 1);

  // A meta-attribute refers to the knowledge base's own rows of the lists
  // read before it.
  Execute("INSERT INTO tmMetrib (MetribID, Name, ValueSubTypeID, MetribValueTypeID, ParentMetribID, "
          "wSavedCountUsed) VALUES (1, 'Age', 1, 4, -1, 0)");
  ASSERT_TRUE(m_db->FindTableByName("tsMetribValueType")->Load());
  ASSERT_TRUE(m_db->FindTableByName("tmMetrib")->Load());
  const CDBMetrib* age = Find<CDBMetrib>(1);
  ASSERT_NE(age, nullptr);
  EXPECT_EQ(age->GetValueSubType(), FindDBValueSubType(1, m_db.get()));
  ASSERT_NE(age->GetValueType(), nullptr);
  EXPECT_EQ(age->GetValueType()->GetName(), "Cardinal");
}

TEST_P(Knowledgebase, MetaAttributesLinkTheirPartsAndRefuseDeletionInOrder) {
  // 1 has children 2 and 3 whose names differ only in case; 2 is the
  // column side of a dependency naming a meta-category of 1; 4 names a
  // parent that is not there.
  Execute("INSERT INTO tmMetrib (MetribID, Name, ParentMetribID, wSavedCountUsed) VALUES (1, 'Body', -1, 1)");
  Execute("INSERT INTO tmMetrib (MetribID, Name, ParentMetribID, wSavedCountUsed) VALUES (2, 'weight', 1, 0)");
  Execute("INSERT INTO tmMetrib (MetribID, Name, ParentMetribID, wSavedCountUsed) VALUES (3, 'Weight', 1, 0)");
  Execute("INSERT INTO tmMetrib (MetribID, Name, ParentMetribID, wSavedCountUsed) VALUES (4, 'Lost', 77, 0)");
  Execute("INSERT INTO tmMecat (MecatID, Name, MetribID, MecatTypeID, FromValueID) VALUES (1, 'm', 1, 2, 1)");
  Execute("INSERT INTO tmMelev (MelevID, Name, MetribID, MelevTypeID, ValueID) VALUES (1, 'l', 1, 1, 1)");
  Execute("INSERT INTO tmMetribMutualDep (MetribMutualDepID, Name, RowMetribID, ColMetribID, RowMecatID) "
          "VALUES (1, 'd', 1, 2, 1)");
  Execute("INSERT INTO tmMetribGridGroup (MetribGridGroupID, Name) VALUES (1, 'g')");
  Execute("INSERT INTO tmMetribGridRow (MetribGridRowID, MetribGridGroupID, MetribID, Ord) VALUES (1, 1, 1, 1)");
  Execute("INSERT INTO tmMetribGridCol (MetribGridColID, MetribGridGroupID, MetribID, Ord) VALUES (1, 1, 2, 1)");
  ASSERT_TRUE(LoadOwnTables());

  CDBMetrib* body = Find<CDBMetrib>(1);
  CDBMetrib* lower = Find<CDBMetrib>(2);
  CDBMetrib* upper = Find<CDBMetrib>(3);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->Children().GetSize(), 2u);
  EXPECT_EQ(body->Children().GetAt(0), lower) << "equal names without case keep both, by key";
  EXPECT_EQ(body->Children().GetAt(1), upper);
  EXPECT_EQ(body->Mecats().GetSize(), 1u);
  EXPECT_EQ(body->Melevs().GetSize(), 1u);
  EXPECT_TRUE(Find<CDBMecat>(1)->MutualDeps().Contains(Find<CDBMetribMutualDep>(1)));
  EXPECT_EQ(Find<CDBMetribGridGroup>(1)->Rows().GetSize(), 1u);
  EXPECT_EQ(Find<CDBMetribGridGroup>(1)->Cols().GetSize(), 1u);
  EXPECT_TRUE(Find<CDBMetrib>(4)->CanDelete(Window())) << "an absent parent links nothing";

  struct Case {
    CDBMetrib* metrib;
    const char* box;
  };
  // Under Quiet only the "is used" box stays silent.
  const Case cases[] = {
      {body, "Meta-attribute cannot be deleted because it contains some children!"},
      {lower, "Meta-attribute cannot be deleted because it is used in mutual influence grid!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metrib->GetName());
    test::ErrorLogWatch log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.metrib->CanDelete(Window()));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.box));
    EXPECT_EQ(log.NewText(), "") << "told in a box only";
  }
  EXPECT_TRUE(upper->CanDelete(Window()));

  // The removed dependency leaves every list that held it.
  CDBMetribMutualDep* dep = Find<CDBMetribMutualDep>(1);
  ASSERT_TRUE(dep->Remove());
  EXPECT_TRUE(body->RowMutualDeps().IsEmpty());
  EXPECT_TRUE(lower->ColMutualDeps().IsEmpty());
  EXPECT_TRUE(Find<CDBMecat>(1)->MutualDeps().IsEmpty());
  EXPECT_TRUE(lower->CanDelete(Window()));
  ASSERT_TRUE(lower->Remove());
  ASSERT_TRUE(upper->Remove());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(body->CanDelete(Window())) << "its stored counter is 1";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the one box that Quiet silences";
}

ZELKOR_ON_BOTH_DRIVERS(Knowledgebase);

} // namespace
} // namespace zelkor
