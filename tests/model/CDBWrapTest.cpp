// The wrapper base over real rows: the activity rows of adding, saving,
// removing and copying, the change text, failed statements, renaming and
// the template values of a row and of the rows it refers to.
#include "model/CDBWrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectModelFixture.h"
#include "core/process/CAutoOnOff.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBWintab.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {
namespace {

using test::ObjectModelTest;
using test::TestDriver;

// A workspace tab that the activity log records, as the logged classes of
// the model do.
class LoggedTab : public CQZWintab {
public:
  using CQZWintab::CQZWintab;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 100; }
  int32_t GetLogLevel() const override { return 2; }
};

// The row gets its key here but is in no table yet; a wrapper takes it over, and Add puts it into
// the table.
std::unique_ptr<CDBWintab> NewTabRow(const std::string& name) {
  auto row = std::make_unique<CDBWintab>();
  row->SetID(CDBWintab::NewID());
  row->SetName(name);
  row->winType = 20002;
  return row;
}

// The change items are joined with semicolons in the order they were added, and an empty value
// still leaves its item, "Notice=". With the log off or suppressed nothing is collected, and the
// object does not count as changed either.
TEST(ChangeText, IsRecordedOnlyWithTheActivityLogOnAndNotSuppressed) {
  struct Case {
    bool activityLog;
    bool suppressed;
    const char* text;
  };
  for (const Case& c :
       {Case{false, false, ""}, Case{true, true, ""}, Case{true, false, "Name=Sales;Order=2;Weight=0.125;Notice="}}) {
    SCOPED_TRACE(c.text);
    LoadOptions::Current().ActivityLog = c.activityLog;
    CDBWrap::ActivityLogSuppressed = c.suppressed;
    CQZWintab tab(NewTabRow("Sales"));
    tab.AddChangeText("Name", "Sales");
    tab.AddChangeLong("Order", 2);
    tab.AddChangeDouble("Weight", 0.125);
    tab.AddChangeText("Notice", "");
    EXPECT_EQ(tab.GetChangeText(), c.text);
    // The expected text doubles as the expected flag: an empty text means unchanged.
    EXPECT_EQ(tab.IsChanged(), std::string(c.text) != "");
  }
  // This test has no fixture, and both switches outlive it, so they are put back for the tests
  // that follow.
  LoadOptions::Current().ActivityLog = false;
  CDBWrap::ActivityLogSuppressed = false;
}

// Loads the workspace first, so that Root().Wintabs() is built before a test adds tabs or looks
// them up.
class Wrapper : public ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    LoadOptions::Current().QZWorkspace = true;
    ASSERT_TRUE(Root().LoadData());
  }
  int32_t ActivityRows(int32_t code, int32_t id) {
    return Count("tpActivityLog", "ActivityCode = " + std::to_string(code) + " AND DBObjectID = " + std::to_string(id));
  }
};

// Takes one tab through its whole life per switch setting: add, save unchanged, save changed,
// copy, remove. The activity rows are counted after the steps, so a row written too early or twice
// shows at its own step.
TEST_P(Wrapper, AddSaveRemoveAndCopyWriteTheirActivityRowsAsTheSwitchesSay) {
  ASSERT_TRUE(Ready());
  struct Case {
    bool activityLog;
    bool suppressed;
    int32_t rows;     // of 101, 103 and 102 each
    int32_t copyRows; // of 104
  };
  // Suppression silences adding, saving and removing but not copying: with the log on and
  // suppressed, the first three leave 0 rows and the copy still leaves 1. With the log off, the
  // copy is silent too.
  for (const Case& c : {Case{false, false, 0, 0}, Case{true, true, 0, 1}, Case{true, false, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.activityLog) + std::to_string(c.suppressed));
    Execute("DELETE FROM tpActivityLog"); // the key of the new tab comes again
    LoadOptions::Current().ActivityLog = c.activityLog;
    CDBWrap::ActivityLogSuppressed = c.suppressed;
    auto tab = std::make_unique<LoggedTab>(NewTabRow("Sales"));
    // Read now because Remove leaves the wrapper without a record, while the key is still needed
    // for the last counts.
    const int32_t id = tab->GetRecord()->GetID();
    ASSERT_TRUE(tab->Add());
    EXPECT_FALSE(tab->OwnsRecord()) << "the table holds the added row";
    EXPECT_TRUE(tab->IsRegistered());
    EXPECT_EQ(Count("tpWintab", "WintabID = " + std::to_string(id)), 1);
    EXPECT_EQ(ActivityRows(101, id), c.rows);
    // The contents are checked once, in the round that logs: group and level come from LoggedTab's
    // overrides, the name from the row and the module from the environment.
    if (c.rows == 1) {
      const std::string where = "ActivityCode = 101 AND DBObjectID = " + std::to_string(id);
      EXPECT_EQ(Count("tpActivityLog", where +
                                           " AND GroupType = 100 AND LogLevel = 2 AND DBObjectType = 3000 "
                                           "AND ParentDBObjectID = -1 AND Name = 'Sales' AND Modul = " +
                                           std::to_string(ModuleEnvironment::Current().ModuleNumber)),
                1);
    }
    ASSERT_TRUE(tab->Save());
    EXPECT_EQ(ActivityRows(103, id), 0) << "nothing changed, nothing logged";
    tab->AddChangeText("Order", "2");
    ASSERT_TRUE(tab->Save());
    EXPECT_EQ(ActivityRows(103, id), c.rows);
    // Counted without the object's key, which works because the log was emptied at the start of
    // the round. A successful save stores the collected text in its row and then clears it.
    EXPECT_EQ(Count("tpActivityLog", "ActivityCode = 103 AND ParamText = 'Order=2'"), c.rows);
    EXPECT_EQ(tab->GetChangeText(), "");
    tab->LogCopy();
    EXPECT_EQ(ActivityRows(104, id), c.copyRows);
    ASSERT_TRUE(tab->Remove());
    EXPECT_EQ(ActivityRows(102, id), c.rows);
    EXPECT_EQ(Count("tpWintab", "WintabID = " + std::to_string(id)), 0);
    EXPECT_FALSE(tab->IsRegistered());
    EXPECT_EQ(tab->GetRecord(), nullptr);
    // The row must be gone from the metabase's rows in memory as well as from the database table.
    EXPECT_EQ(FindDBRow<CDBWintab>(id, &Metabase()), nullptr);
  }
}

// Uses one tab for both faults: a failed Save has to leave it registered with its row, so that
// Remove can be tried on it next, and a failed Remove must leave the same state again.
TEST_P(Wrapper, AFailedUpdateOrDeleteAnswersFalseAndLeavesTheObjectAsItWas) {
  ASSERT_TRUE(Ready());
  LoadOptions::Current().ActivityLog = true;
  auto tab = std::make_unique<LoggedTab>(NewTabRow("Sales"));
  ASSERT_TRUE(tab->Add());
  CDBObject* row = tab->GetRecord();
  const int32_t id = row->GetID();
  Metabase().SetStatementFault(StatementKind::Update, 1);
  tab->AddChangeText("Order", "2");
  EXPECT_FALSE(tab->Save());
  EXPECT_EQ(ActivityRows(103, id), 0);
  // If the text were cleared before the UPDATE succeeded, the change would be missing from the log
  // of a later save.
  EXPECT_EQ(tab->GetChangeText(), "Order=2") << "kept for the next save";
  EXPECT_TRUE(tab->IsChanged());

  Metabase().SetStatementFault(StatementKind::Delete, 1);
  EXPECT_FALSE(tab->Remove());
  EXPECT_EQ(ActivityRows(102, id), 0);
  EXPECT_EQ(tab->GetRecord(), row);
  EXPECT_TRUE(tab->IsRegistered());
  // Compares pointers, so the very same row object must still be in the table, not a copy read
  // again.
  EXPECT_EQ(FindDBRow<CDBWintab>(id, &Metabase()), row);
  EXPECT_EQ(Count("tpWintab", "WintabID = " + std::to_string(id)), 1);
  Metabase().ClearStatementFault();

  // Without database access (a worker) nothing is written, so nothing fails.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  // The text "Order=2" is still pending from the failed save; this save succeeds and clears it
  // although nothing reaches the database.
  EXPECT_TRUE(tab->Save());
  EXPECT_EQ(tab->GetChangeText(), "");
  EXPECT_TRUE(tab->Remove());
  EXPECT_FALSE(tab->IsRegistered());
  // Put back before the last check, whose ASSERT could otherwise leave the test with access still
  // off.
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  ASSERT_TRUE(tab->GetRecord() == nullptr);
}

TEST_P(Wrapper, RenameMovesTheObjectToItsPlaceAndRefusesTheSameName) {
  ASSERT_TRUE(Ready());
  LoadOptions::Current().ActivityLog = true;
  for (const char* name : {"Beta", "Delta"})
    ASSERT_NE(AddAndHandOver(std::make_unique<CQZWintab>(NewTabRow(name))), nullptr) << name;
  auto* beta = static_cast<CQZWintab*>(Root().Wintabs().FindByName("Beta"));
  CDBWrap* delta = Root().Wintabs().FindByName("Delta");
  ASSERT_NE(beta, nullptr);
  ASSERT_NE(delta, nullptr);
  struct Case {
    const char* newName;
    bool renamed;
    bool beforeDelta;
  };
  // The cases build on one another, as the same tab is renamed in turn. "Beta" is its own name and
  // is refused; "beta" differs in case and is accepted. It still sorts before "Delta", which holds
  // only when case is ignored, since a byte comparison would put 'b' after 'D'. "Epsilon" moves it
  // behind "Delta" and "Alpha" brings it back to the front.
  for (const Case& c :
       {Case{"Beta", false, true}, Case{"beta", true, true}, Case{"Epsilon", true, false}, Case{"Alpha", true, true}}) {
    SCOPED_TRACE(c.newName);
    EXPECT_EQ(beta->Rename(c.newName), c.renamed);
    // Only the first case is refused, so the name a refusal leaves is still "Beta".
    EXPECT_EQ(beta->GetName(), c.renamed ? c.newName : "Beta");
    EXPECT_EQ(beta->GetChangeText(), "") << "a rename records no item";
    const int32_t at = Root().Wintabs().IndexOfElement(beta);
    ASSERT_GE(at, 0);
    EXPECT_EQ(at < Root().Wintabs().IndexOfElement(delta), c.beforeDelta);
    // The lookup by name must find the tab at its new place, so the list has to be put in order
    // again by the rename itself.
    EXPECT_EQ(Root().Wintabs().FindByName(c.newName), beta);
  }
  // The changed flag is not derived from the change text: it is set here while the text is empty.
  EXPECT_TRUE(beta->IsChanged());
}

TEST_P(Wrapper, TemplateValuesComeFromTheRowAndTheRowsItRefersToButNeverAPassword) {
  ASSERT_TRUE(Ready());
  // Inserted by SQL ahead of the new run, so that its load reads the task and the metabase can
  // find the row.
  Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID) VALUES (1, 'Churn', 1, 1)");
  StartProcess();
  LoadOptions::Current().MainData = true;
  ASSERT_TRUE(Root().LoadData());
  CDBWrap* admin = Root().Users().FindByID(1);
  ASSERT_NE(admin, nullptr);
  CDBTask* taskRow = FindDBRow<CDBTask>(1, &Metabase());
  ASSERT_NE(taskRow, nullptr);
  // Wraps the bare task row, so no task object has to be built to follow the references that start
  // from it.
  CDBWrapName task(taskRow);
  struct Case {
    CDBWrap* object;
    const char* name;
    bool answered;
    const char* text;
  };
  // An empty tag gives the name, and column names ignore case. A reference written without "ID"
  // gives the name of the row referred to, and dots follow references, over two steps in
  // "UserID.UserGroupID.Name". Unknown names answer false with a message as the text. A password
  // answers false with an empty text, in whatever case it is written and wherever it stands in the
  // path, even as a middle step.
  for (const Case& c : {
           Case{admin, "", true, "Admin"},
           Case{admin, "ID", true, "1"},
           Case{admin, "name", true, "Admin"},
           Case{admin, "ReadOnly", true, "No"},
           Case{admin, "UserGroup", true, "Default user-group"},
           Case{admin, "UserGroupID.Name", true, "Default user-group"},
           Case{admin, "Password", false, ""},
           Case{admin, "PASSWORD", false, ""},
           Case{admin, "Nonsense", false, "Unknown column name - Nonsense"},
           Case{admin, "UserGroupID.Nonsense", false, "Unknown referenced QZObject - UserGroupID.Nonsense"},
           Case{&task, "UserID.Name", true, "Admin"},
           Case{&task, "UserID.UserGroupID.Name", true, "Default user-group"},
           Case{&task, "UserID.Password", false, ""},
           Case{&task, "UserID.password.Name", false, ""},
       }) {
    SCOPED_TRACE(c.name);
    // Starts non-empty so that a refusal that left the text untouched would be noticed.
    std::string text = "before";
    EXPECT_EQ(c.object->GetTagValue(text, c.name), c.answered);
    EXPECT_EQ(text, c.text);
  }
}

ZELKOR_ON_BOTH_DRIVERS(Wrapper);

} // namespace
} // namespace zelkor
