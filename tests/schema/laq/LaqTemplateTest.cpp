// LAQ templates in a knowledge base of their own on each driver: the
// tables stay in the knowledge base, the group tree gets its root row,
// templates and their maps link into their lists, and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "db/CDBColumnArray.h"
#include "db/CDBKnowledgebase.h"
#include "db/TableSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/laq/CDBLaqTemplateMap.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Creates the tables of a knowledge base, loads LAQ templates with their groups and maps into
// them, and checks the links, the refusals to be deleted and the removal of a map. SetUp collects
// the tables in m_tables, and that one order serves both to create and to load them. The rows are
// inserted between the two steps, so the test sees what the load makes of stored data.
class LaqTemplates : public test::DatabaseFixture<CDBKnowledgebase> {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    for (std::string_view name : ObjectDatabaseTableOrder()) {
      CSortDBObjectArray* table = m_db->FindTableByName(name);
      ASSERT_NE(table, nullptr) << name;
      m_tables.push_back(table);
    }
    for (const auto& table : m_db->GetOwnTables())
      m_tables.push_back(table.get());
    // Every table is created before the first INSERT, and a failure names the table it happened
    // on.
    for (const CSortDBObjectArray* table : m_tables)
      ASSERT_TRUE(CreateTableOf(*table)) << table->GetTableName();

    // Template 1 of group 2, counted as used, maps meta-attribute 1.
    Execute("INSERT INTO tmMetrib (MetribID, Name, ParentMetribID, wSavedCountUsed) VALUES (1, 'Body', -1, 0)");
    // Parent group 1 gets no INSERT: the load has to make that row and still link group 2 under
    // it.
    Execute("INSERT INTO tqLaqTemplateGroup (LaqTemplateGroupID, Name, ParentGroupID) VALUES (2, 'T', 1)");
    Execute("INSERT INTO tqLaqTemplateGroup (LaqTemplateGroupID, Name, ParentGroupID) VALUES (3, 'U', 2)");
    Execute("INSERT INTO tqLaqTemplate (LaqTemplateID, Name, LaqTaskTypeID, ParentGroupID, wSavedCountUsed) "
            "VALUES (1, 'Tpl', 4, 2, 1)");
    Execute("INSERT INTO tqLaqTemplateMap (LaqTemplateMapID, LaqTemplateID, LaqMapTypeID, MetribID, "
            "FTQuantifierTypeID) VALUES (1, 1, 1, 1, 1)");
    // The shared code lists first, so that references into them resolve.
    for (CSortDBObjectArray* table : m_tables)
      ASSERT_TRUE(table->Load()) << table->GetTableName();
  }
  // Derives the table from the row class: a new row declares its columns into a list set to insert
  // mode, and the table is created from that list. The test therefore keeps no column list of its
  // own that would have to follow changes to a row.
  bool CreateTableOf(const CSortDBObjectArray& table) {
    const auto row = table.NewObject();
    CDBColumnArray columns(m_db.get());
    columns.SetInsertMode(true);
    row->DeclareColumns(columns);
    return CreateTableFromColumns(*m_db, columns);
  }
  template <class Row>
  Row* Find(int32_t id) {
    return FindDBRow<Row>(id, m_db.get());
  }
  // This is the address of a char, with no WindowContext behind it. It serves as a non-null
  // argument and must never be dereferenced.
  const WindowContext* Window() const { return reinterpret_cast<const WindowContext*>(&m_window); }

  std::vector<CSortDBObjectArray*> m_tables;
  char m_window = 0;
};

TEST_P(LaqTemplates, LoadInTheKnowledgeBaseAndLinkTheirMaps) {
  auto* root = Find<CDBLaqTemplateGroup>(1);
  ASSERT_NE(root, nullptr) << "made by the load";
  EXPECT_EQ(root->GetName(), "Root LAQ Template group");
  EXPECT_EQ(root->GetShortName(), "Root");
  EXPECT_EQ(root->GetNotice(), "Root group of LAQ cannot be deleted!");
  EXPECT_EQ(root->GetDatabase(), m_db.get());

  auto* group = Find<CDBLaqTemplateGroup>(2);
  auto* tpl = Find<CDBLaqTemplate>(1);
  auto* map = Find<CDBLaqTemplateMap>(1);
  auto* metrib = Find<CDBMetrib>(1);
  ASSERT_NE(tpl, nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(root->ChildGroups().Contains(group));
  EXPECT_TRUE(group->Members().Contains(tpl));
  EXPECT_EQ(tpl->GetTaskType()->GetID(), 4);
  EXPECT_EQ(tpl->GetTaskType()->GetDatabase(), m_db.get()) << "the knowledge base's own code list";
  EXPECT_TRUE(tpl->Maps().Contains(map));
  EXPECT_TRUE(metrib->TemplateMaps().Contains(map));
  EXPECT_EQ(map->GetPart(), metrib);
  EXPECT_EQ(map->GetMapType()->GetID(), 1);
  EXPECT_EQ(map->GetQuantifierType()->GetID(), 1);

  struct Case {
    CDBObject* row;
    const char* box; // empty: deletable
  };
  const Case cases[] = {
      {root, "Default item cannot be deleted!"},
      {group, "Group of LAQ Templates cannot be deleted because it is not empty!"},
      {Find<CDBLaqTemplateGroup>(3), ""},
      {tpl, ""}, // used, but Quiet silences its box
      {metrib, "Meta-attribute cannot be deleted because it is used in LAQ-Template mapping!"},
  };
  // The box is read back from stderr. Group 3 holds nothing and is the one row that may go; the
  // template is refused as well, though without a box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row->GetDisplayName());
    test::ErrorLogWatch log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.row->CanDelete(Window()), c.row == Find<CDBLaqTemplateGroup>(3));
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_THAT(shown, testing::HasSubstr(c.box));
    EXPECT_EQ(log.NewText(), "");
  }
  // The options outlast this test, so Quiet is set back below. The check in between is an EXPECT,
  // which does not return on failure, so the reset is reached.
  LoadOptions::Current().Quiet = false;
  testing::internal::CaptureStderr();
  // Template 1 was stored with a count of 1, which is the use that the box reports.
  EXPECT_FALSE(tpl->CanDelete(Window()));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("Laq Template 'Tpl' cannot be deleted because it is used!"));
  LoadOptions::Current().Quiet = true;

  // The removed map leaves both lists; the meta-attribute is free again
  // and its counter never moved.
  ASSERT_TRUE(map->Remove());
  EXPECT_TRUE(tpl->Maps().IsEmpty());
  EXPECT_TRUE(metrib->TemplateMaps().IsEmpty());
  // The map was the reason for the refusal above, so the same call must now answer true.
  EXPECT_TRUE(metrib->CanDelete(Window()));
  EXPECT_EQ(metrib->UseCounter(), 0);
}

ZELKOR_ON_BOTH_DRIVERS(LaqTemplates);

} // namespace
} // namespace zelkor
