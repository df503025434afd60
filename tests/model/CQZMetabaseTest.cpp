// The object model's load: which objects each load switch builds, the
// analysed data's source from the metabase parameter "DSN", the opening and
// closing activity rows, and a worker's load from its task description file
// and bit-string cache.
#include "model/CQZMetabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ObjectModelFixture.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/ConnectionText.h"
#include "db/DatabaseSwitches.h"
#include "schema/MetabaseTables.h"
#include "support/WrapNames.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

using test::ObjectModelTest;
using test::TestDriver;

// Sorted so that a test can compare with a plain list of keys, whatever order the array keeps.
std::vector<int32_t> IDsOf(const CSortDBWrapArray& array) {
  std::vector<int32_t> ids;
  for (const CDBWrap* element : array)
    ids.push_back(element->GetRecord()->GetID());
  std::sort(ids.begin(), ids.end());
  return ids;
}

using test::NamesOf;

class ObjectModelLoad : public ObjectModelTest {};

// Users and their group are built with no switch set, and user and group must point at each other:
// the group lists the same accounts, and GetGroup leads back to that very group object.
TEST_P(ObjectModelLoad, WithEverySwitchOffOnlyUsersAndGroupsAreBuilt) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(Root().LoadData());
  ASSERT_EQ(Root().UserGroups().GetSize(), 1);
  EXPECT_EQ(NamesOf(Root().Users()), (std::vector<std::string>{"Admin", "Anonym", "PowerUser"}));
  auto* group = static_cast<CQZUserGroup*>(Root().UserGroups().GetAt(0));
  EXPECT_EQ(NamesOf(group->Users()), NamesOf(Root().Users())) << "each account is in its group's list";
  for (const CDBWrap* user : Root().Users())
    EXPECT_EQ(static_cast<const CQZUser*>(user)->GetGroup(), group);
  for (CSortDBWrapArray* array : std::initializer_list<CSortDBWrapArray*>{
           &Root().TaskGroups(), &Root().Tasks(), &Root().TaskWaities(), &Root().TaskGridies(), &Root().Wintabs(),
           &Root().GeodataVectors(), &Root().GeodataBackgrounds()})
    EXPECT_TRUE(array->IsEmpty());
}

// Turns the switches on together and checks samples of what a fresh metabase brings along: the
// default task group, the workspace tabs and the geodata. The objects in these lists must also be
// registered.
TEST_P(ObjectModelLoad, WithEverySwitchOnTheWorkspaceAndTaskGroupsAreBuiltToo) {
  ASSERT_TRUE(Ready());
  SetLoadSwitches(true);
  ASSERT_TRUE(Root().LoadData());
  EXPECT_EQ(Root().Users().GetSize(), 3);
  CQZTaskGroup* defaultGroup = Root().TaskGroups().GetDefaultGroup();
  ASSERT_NE(defaultGroup, nullptr);
  std::string shortName;
  EXPECT_TRUE(defaultGroup->GetTagValue(shortName, "ShortName"));
  EXPECT_EQ(shortName, "Default");
  EXPECT_EQ(Root().TaskGroups().FindByName(defaultGroup->GetName()), defaultGroup);
  EXPECT_FALSE(Root().Wintabs().IsEmpty());
  EXPECT_NE(Root().Wintabs().FindByID(2), nullptr) << "the attributes tab";
  EXPECT_EQ(Root().GeodataVectors().GetSize(), 7);
  EXPECT_EQ(IDsOf(Root().GeodataBackgrounds()), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
  for (CSortDBWrapArray* array : std::initializer_list<CSortDBWrapArray*>{
           &Root().Wintabs(), &Root().GeodataVectors(), &Root().GeodataBackgrounds(), &Root().TaskGroups()})
    for (const CDBWrap* element : *array)
      EXPECT_TRUE(element->IsRegistered());
}

// Runs two loads over the same queue tables. In the first, tasks are not built as objects, so a
// queue row loads with a null task; in the second, a task loader is set, and a queue row that
// names a task has to find its object.
TEST_P(ObjectModelLoad, QueueRowsLoadAsRowsUntilTasksAreObjectsAndThenNeedTheirTask) {
  ASSERT_TRUE(Ready());
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, TaskID, StubTaskID) VALUES (1, NULL, 0)");
  Execute("INSERT INTO taTaskGridie (TaskGridieID, TaskID, StubTaskID) VALUES (1, NULL, 0)");
  LoadOptions::Current().TaskPooler = LoadOptions::Current().GridPooler = LoadOptions::Current().MainData = true;
  ASSERT_TRUE(Root().LoadData());
  ASSERT_EQ(Root().TaskWaities().GetSize(), 1);
  ASSERT_EQ(Root().TaskGridies().GetSize(), 1);
  EXPECT_EQ(static_cast<CQZTaskWaitie*>(Root().TaskWaities().GetAt(0))->GetTask(), nullptr);

  // Tasks built as objects (here: none): a row naming a task that was not
  // built fails the load, the objects built before it stay.
  Execute("INSERT INTO taTask (TaskID, Name, UserID, TaskGroupID) VALUES (7, 'Churn', 1, 1)");
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, TaskID, StubTaskID) VALUES (2, 7, 0)");
  StartProcess();
  LoadOptions::Current().TaskPooler = LoadOptions::Current().MainData = LoadOptions::Current().QZWorkspace = true;
  // Reports success but builds nothing, so task 7 exists as a row and has no object for queue row
  // 2 to link to.
  Root().SetTaskLoader([](CQZMetabase&) { return true; });
  test::ErrorLogWatch log;
  EXPECT_FALSE(Root().LoadData());
  EXPECT_NE(log.NewText().find("is not loaded"), std::string::npos) << log.NewText();
  EXPECT_EQ(Root().Users().GetSize(), 3);
  // Row 1 names no task and is linked before row 2 fails, so it stays in the list.
  EXPECT_EQ(Root().TaskWaities().GetSize(), 1) << "the row without a task linked before";
  EXPECT_TRUE(Root().Wintabs().IsEmpty()) << "the build stopped at the queue";
}

// The loader records whether task groups existed when it was called, which fixes its place in the
// build: after the groups and before the workspace. Returning false ends the load there, so no
// tabs follow.
TEST_P(ObjectModelLoad, ATaskLoaderFillsItsStepAndItsFailureEndsTheLoad) {
  ASSERT_TRUE(Ready());
  LoadOptions::Current().MainData = LoadOptions::Current().QZWorkspace = true;
  std::vector<std::string> seen;
  Root().SetTaskLoader([&seen](CQZMetabase& root) {
    seen.push_back(root.TaskGroups().IsEmpty() ? "no groups" : "after groups");
    return false;
  });
  EXPECT_FALSE(Root().LoadData());
  // One entry also shows that the loader ran exactly once.
  EXPECT_EQ(seen, std::vector<std::string>{"after groups"});
  EXPECT_TRUE(Root().Wintabs().IsEmpty());
}

class DataSource : public ObjectModelTest {
protected:
  // A load with the activity log on and the parameter "DSN" set to the
  // source; whether it succeeded.
  bool LoadWithSource(const std::string& source) {
    // The parameter is stored before the run starts, so that LoadData finds it; the activity log
    // is switched on after StartProcess.
    SetDataSource(source);
    StartProcess();
    LoadOptions::Current().ActivityLog = true;
    return Root().LoadData();
  }
  // Counts the rows the root itself writes, which have no object of their own and carry the key
  // -1.
  int32_t RootRows(int32_t code) {
    return Count("tpActivityLog", "ActivityCode = " + std::to_string(code) +
                                      " AND GroupType = 999 AND LogLevel = 2 AND DBObjectID = -1");
  }
  std::string StoredSource() { return StoredText("tpParamsDB", "strValue", "Name = 'DSN'"); }

  // The attributes of the fresh database as lines of an ini section, under
  // the names a data source entry uses.
  std::string IniLines(bool fileDsn) const {
    std::string lines;
    std::string text = m_fresh->ConnectString();
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find(';', at);
      // The last part may lack its semicolon; it then runs to the end of the text, and the next
      // start lies past the end, which stops the loop.
      if (end == std::string::npos)
        end = text.size();
      const std::string part = text.substr(at, end - at);
      at = end + 1;
      const size_t equals = part.find('=');
      // Parts without an equals sign, such as an empty one between two semicolons, give no line.
      if (equals == std::string::npos)
        continue;
      std::string key = part.substr(0, equals);
      std::string value = part.substr(equals + 1);
      // Braces quote a value in a connection string but would be read as part of it in an ini
      // file, so the first and last characters are dropped.
      if (!value.empty() && value.front() == '{')
        value = value.substr(1, value.size() - 2);
      if (!fileDsn && key == "Server")
        key = "Servername";
      if (!fileDsn && key == "UID")
        key = "Username";
      lines += key + "=" + value + "\n";
    }
    return lines;
  }

  test::TempDir m_dir;
};

// No analysed data is a valid state: the load succeeds, the opening row is written, offline mode
// is on, and the placeholder name is not stored back into the parameter.
TEST_P(DataSource, AnEmptyParameterMeansNoAnalysedDataAndNoLogin) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadWithSource(""));
  const CDBDataMiningDatabase& data = *Context().DataMiningDatabase();
  EXPECT_EQ(data.GetDSN(), "<Analyzed data not available>");
  EXPECT_FALSE(data.IsConnected());
  EXPECT_TRUE(IsDataOfflineMode());
  EXPECT_EQ(RootRows(90001), 1);
  EXPECT_EQ(StoredSource(), "");
}

TEST_P(DataSource, AGoodSourceConnectsWhetherANamedOrAFileDataSource) {
  ASSERT_TRUE(Ready());
  // The SQLite driver, once unloaded, leaves behind what it read of a data
  // source entry, which the leak check cannot tell from ours.
  if (!OnPostgres())
    GTEST_SKIP() << "named data sources are tried on PostgreSQL";
  const std::string iniPath = m_dir.File("odbc.ini");
  const std::string filePath = m_dir.File("analysed.dsn");
  // unixODBC reads its user data sources once per process: a name of its own
  // for each driver.
  const std::string dsn = "ZelkorAnalysed" + test::TestDriverName(GetParam());
  std::ofstream(iniPath) << "[" << dsn << "]\n" << IniLines(false);
  std::ofstream(filePath) << "[ODBC]\n" << IniLines(true);
  const char* previousIni = std::getenv("ODBCINI");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string keptIni = previousIni == nullptr ? "" : previousIni;
  ::setenv("ODBCINI", iniPath.c_str(), 1);
  // The same database is reached in two ways, by name through the ini file and by a file source,
  // and only the second counts as a connection string.
  for (const std::string& source : {dsn, "FILEDSN=" + filePath}) {
    SCOPED_TRACE(source);
    test::ErrorLogWatch log;
    ASSERT_TRUE(LoadWithSource(source)) << log.NewText();
    const CDBDataMiningDatabase& data = *Context().DataMiningDatabase();
    EXPECT_TRUE(data.IsConnected());
    EXPECT_FALSE(IsDataOfflineMode());
    EXPECT_EQ(data.UsesConnectString(), source.starts_with("FILEDSN"));
    // The parameter must keep the source as it was given, not the completed connection text.
    EXPECT_EQ(StoredSource(), source);
    if (GetParam() == TestDriver::PostgreSQL) {
      // A source named without its driver still gets the driver's settings.
      CDBDataMiningDatabase& connected = *Context().DataMiningDatabase();
      EXPECT_NE(connected.Connection().CompletedConnectString().find("BoolsAsChar=0"), std::string::npos)
          << connected.Connection().CompletedConnectString();
    }
  }
  ::setenv("ODBCINI", keptIni.c_str(), 1);
  // Both loads wrote to the same metabase, so the opening rows add up to one per source.
  EXPECT_EQ(RootRows(90001), 2);
}

// The opening row must not appear when the connection fails, although the metabase itself is open
// and the log is on. The parameter keeps its value, and the error log names the source.
TEST_P(DataSource, AFailingSourceFailsTheLoadAndChangesNothing) {
  ASSERT_TRUE(Ready());
  test::ErrorLogWatch log;
  EXPECT_FALSE(LoadWithSource("ZelkorNoSuchSource"));
  EXPECT_FALSE(Context().DataMiningDatabase()->IsConnected());
  EXPECT_EQ(StoredSource(), "ZelkorNoSuchSource");
  EXPECT_EQ(RootRows(90001), 0);
  EXPECT_NE(log.NewText().find("ZelkorNoSuchSource"), std::string::npos);
}

// Follows one session from opening to closing. The connection text goes into both root rows, so
// the added password shows whether it was masked before it was stored.
TEST_P(DataSource, OneRowAtLoadAndOneAtCloseWithTheConnectionMasked) {
  ASSERT_TRUE(Ready());
  // A password the drivers ignore here, but which must never be stored.
  Metabase().DBDone();
  // The new text takes effect at the next DBInit, so the connection was closed first and is opened
  // again below.
  Metabase().SetConnectString(m_fresh->ConnectString() + "PWD=sesame;");
  ASSERT_TRUE(Metabase().DBInit());
  LoadOptions::Current().ActivityLog = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_EQ(RootRows(90001), 1);
  EXPECT_EQ(RootRows(90002), 0);
  Root().WriteCloseActivity();
  EXPECT_FALSE(Metabase().IsOpen());
  // WriteCloseActivity also closes the metabase, so it has to be opened again before the rows can
  // be counted.
  ASSERT_TRUE(Metabase().DBInit());
  EXPECT_EQ(RootRows(90001), 1);
  EXPECT_EQ(RootRows(90002), 1);
  EXPECT_EQ(Count("tpActivityLog", "Name LIKE '%sesame%'"), 0);
  // One match from the opening row and one from the closing row. This shows that the text was
  // stored, so the zero count for the password is not just an empty result.
  EXPECT_EQ(Count("tpActivityLog", "Name LIKE '%ODBCConnectionString%'"), 2);
  EXPECT_EQ(Count("tpActivityLog", "ActivityCode <> 90001 AND ActivityCode <> 90002"), 0)
      << "users, groups and the other objects of this load are not logged";
  // A close without a connected metabase writes nothing.
  Metabase().DBDone();
  Root().WriteCloseActivity();
  ASSERT_TRUE(Metabase().DBInit());
  // Still one closing row: the second close found no connection and added nothing.
  EXPECT_EQ(RootRows(90002), 1);
}

// Writes a task description from this metabase, then loads it as a worker would, with database
// access off. The four rounds differ in the cache file alone, so the outcome depends on that file.
TEST_P(DataSource, AWorkerLoadsItsTaskDescriptionWithoutConnectingAndNeedsItsCache) {
  ASSERT_TRUE(Ready());
  // The task description as a worker gets it: the sections of the three
  // readers written from this metabase.
  LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
  // Reads the rows without building objects, which is enough for exporting the tables as text.
  ASSERT_TRUE(Metabase().DBLoadData());
  const std::string dump = m_dir.File("task.txt");
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(dump, CExtStdioFile::Mode::CreateWrite));
    // Writes the sections in the order of the three readers; a section without a table in this
    // metabase is skipped.
    for (ImportReader reader : {ImportReader::Source, ImportReader::Main, ImportReader::TaskDescription})
      for (std::string_view name : ImportSections(reader))
        if (CSortDBObjectArray* table = Metabase().FindTableByName(name)) {
          ASSERT_TRUE(table->ExportText(file));
        }
    ASSERT_TRUE(file.Close());
  }
  // A cache file of no attribute, and one that is not a cache file.
  const std::string cache = m_dir.File("cards.bin");
  std::ofstream(cache, std::ios::binary) << std::string(4, '\0');
  const std::string notCache = m_dir.File("text.bin");
  std::ofstream(notCache, std::ios::binary) << "cards";
  struct Case {
    std::string cacheFile;
    bool loads;
  };
  SetDataSource("ZelkorNoSuchSource");
  // An empty name means that no cache is wanted and the load succeeds, as it does with the cache
  // that holds no attribute. A file of another kind and a missing file must both fail the load.
  for (const Case& c : {Case{"", true}, Case{cache, true}, Case{notCache, false}, Case{m_dir.File("missing.bin"), false}}) {
    SCOPED_TRACE(c.cacheFile);
    // A new run for each case, so that objects built in the round before cannot satisfy the
    // checks.
    StartProcess();
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
    LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = LoadOptions::Current().SharedOpen = true;
    LoadOptions::Current().ActivityLog = true;
    LoadOptions::Current().BitStringCacheFile = c.cacheFile;
    Metabase().DBDone(); // a worker never sees a database
    // With access off, the metabase's source name is the path of the description file, and the
    // rows are read from there.
    Metabase().SetDSN(dump);
    test::ErrorLogWatch log;
    EXPECT_EQ(Root().LoadData(), c.loads) << log.NewText();
    // A load that fails on the file names it.
    EXPECT_EQ(log.NewText().find("the bit-string cache file '" + c.cacheFile + "' cannot be read!") != std::string::npos,
              !c.loads);
    const CDBDataMiningDatabase& data = *Context().DataMiningDatabase();
    EXPECT_EQ(data.GetDSN(), "<NoConnect>");
    EXPECT_FALSE(data.IsConnected());
    // Holds for the failing cases too: users and task groups are in place even when the cache file
    // cannot be read.
    EXPECT_EQ(Root().Users().GetSize(), 3);
    EXPECT_FALSE(Root().TaskGroups().IsEmpty());
    // Switched back on in each round, so that the DBInit after the loop can reach the database
    // again.
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  }
  ASSERT_TRUE(Metabase().DBInit());
  // Without a condition this counts the whole log, which must be empty even though each round had
  // the activity log on.
  EXPECT_EQ(Count("tpActivityLog", ""), 0) << "a worker writes nothing";
}

ZELKOR_ON_BOTH_DRIVERS(ObjectModelLoad);
ZELKOR_ON_BOTH_DRIVERS(DataSource);

} // namespace
} // namespace zelkor
