// The settings the metabase's tables read: the date order of "DateFormat"
// and the password of a new "Admin" account. Without database access the
// tables make their rows in memory only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DatabaseSwitches.h"
#include "schema/MetabaseSchema.h"
#include "schema/system/CDBUser.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

// Each test writes its own settings file, starts a ProcessContext that reads it, and then loads a
// metabase under those settings. The environment variable, the database switch and the date order
// belong to the whole process, so TearDown puts them back for the next test.
class MetabaseSettings : public testing::Test {
protected:
  void TearDown() override {
    m_context.reset();
    ::unsetenv("ZELKOR_SETTINGS");
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    SetProcessDateOrder(DateOrder::DayMonthYear);
  }

  // A process whose settings file holds the given [General] lines.
  void StartProcess(const std::string& general) {
    const std::string path = m_dir.File("Zelkor Common.ini");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFromRegistry runs below.
    std::ofstream(path) << "[General]\n" << general;
    ::setenv("ZELKOR_SETTINGS", path.c_str(), 1);
    // The assignment builds the new context before it destroys an old one, so tests that call this
    // in a loop reset m_context at the end of each round.
    m_context = std::make_unique<ProcessContext>(m_maker);
    (void)m_context->DataParams().LoadFromRegistry();
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  }

  test::TempDir m_dir;
  // Declared before m_context, which is built from it, so that it is destroyed after it.
  ProcessObjectMaker m_maker;
  std::unique_ptr<ProcessContext> m_context;
};

TEST_F(MetabaseSettings, DateFormatChoosesTheDateOrderWhereTheDialectLeavesItOpen) {
  struct Case {
    const char* setting;
    DateOrder order;
  };
  // The parameters made in memory say day, month, year.
  for (const Case& c :
       {Case{"", DateOrder::DayMonthYear}, Case{"DateFormat=1\n", DateOrder::DayMonthYear},
        Case{"DateFormat=2\n", DateOrder::MonthDayYear}, Case{"DateFormat=3\n", DateOrder::YearMonthDay}}) {
    SCOPED_TRACE(c.setting);
    StartProcess(c.setting);
    // Start from an order other than the expected one, so that the check passes only if Load sets
    // it: "DateFormat=2" starts at YearMonthDay and must end at MonthDayYear.
    SetProcessDateOrder(DateOrder::YearMonthDay == c.order ? DateOrder::DayMonthYear : DateOrder::YearMonthDay);
    CDBMetabase metabase;
    ASSERT_TRUE(metabase.GetParams().Load());
    EXPECT_EQ(GetProcessDateOrder(), c.order);
    m_context.reset();
  }
}

TEST_F(MetabaseSettings, DayOrMonthFirstIsReportedOnceWhereTheDialectIsYearFirst) {
  for (const char* setting : {"DateFormat=1\n", "DateFormat=2\n"}) {
    SCOPED_TRACE(setting);
    StartProcess(setting);
    // StartProcess switched database access off, but this test needs the dialect of a real
    // connection.
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    LoadOptions::Current().Quiet = true;
    test::FreshSQLiteDatabase fresh;
    ZELKOR_REQUIRE_DATABASE(fresh);
    CDBMetabase metabase;
    metabase.SetConnectString(fresh.ConnectString());
    ASSERT_TRUE(metabase.DBInit());
    ASSERT_TRUE(CreateMetabaseSchema(metabase));
    test::ErrorLogWatch watch;
    ASSERT_TRUE(metabase.GetParams().Load());
    // The second load is the one that could repeat the message.
    ASSERT_TRUE(metabase.GetParams().Load());
    const std::string& log = watch.NewText();
    const size_t first = log.find("is not supported for this database");
    EXPECT_NE(first, std::string::npos);
    // Searching from one past the first hit finds a second copy of the message if there is one.
    EXPECT_EQ(log.find("is not supported for this database", first + 1), std::string::npos);
    EXPECT_EQ(metabase.GetDateOrder(), DateOrder::YearMonthDay);
    metabase.DBDone();
    m_context.reset();
  }
}

TEST_F(MetabaseSettings, AdminPasswordComesFromTheSettingAndIsNeverLogged) {
  StartProcess("AdminInitialPassword=Kv3tinaZ\n");
  test::ErrorLogWatch watch;
  CDBMetabase metabase;
  // The global pointer refers to a local object, so it is cleared at the end of the test before
  // the metabase is destroyed.
  SetGlobalMetabase(&metabase);
  ASSERT_TRUE(metabase.DBLoadBaseData());
  ASSERT_NE(FindDBRow<CDBUser>(1, &metabase), nullptr);
  EXPECT_EQ(FindDBRow<CDBUser>(1, &metabase)->GetPassword(), "Kv3tinaZ");
  // The setting applies to account 1 alone; account 2, the current user after the load, keeps an
  // empty password.
  EXPECT_EQ(FindDBRow<CDBUser>(2, &metabase)->GetPassword(), "");
  ASSERT_NE(GetCurrentUser(), nullptr);
  EXPECT_EQ(GetCurrentUser()->GetName(), "PowerUser");
  EXPECT_EQ(watch.NewText().find("Kv3tinaZ"), std::string::npos);
  SetGlobalMetabase(nullptr);
}

} // namespace
} // namespace zelkor
