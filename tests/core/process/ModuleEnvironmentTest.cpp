/*
 * Checks the process-wide state of a module: how the install folder is derived, how a
 * ProcessContext sets up and takes down its own set of switches and objects, and how guards hold a
 * flag for a scope. A recording maker stands in for the real object factory, so a context can be
 * built without databases and the order of its requests can be compared. While a context lives,
 * the Current() accessors lead to its values, so tests change the environment after they build the
 * context and before they call InitModule.
 */
#include "core/process/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/files/AppLog.h"
#include "core/process/CAutoOffOn.h"
#include "core/process/CAutoOnOff.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/DatabaseSwitches.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// Only a last folder named exactly "Tools", in any case, is cut off, so "MyTools" stays. The
// result ends with a separator: '/' is added where none is left, which gives "C:\Sys/" for a path
// with backslashes, while "C:\Sys\Bin\" already has one and stays unchanged. A bare "Tools" has no
// parent in its text and gives "./".
TEST(ModuleEnvironmentTest, InstallRootIsTheParentOfAToolsFolder) {
  struct Case {
    const char* m_programFolder;
    const char* m_installRoot;
  };
  const Case cases[] = {
      {"/sys/Tools/", "/sys/"},
      {"/sys/tools", "/sys/"},
      {"/sys/TOOLS/", "/sys/"},
      {"/sys/Bin/", "/sys/Bin/"},
      {"/sys/Bin", "/sys/Bin/"},
      {"/sys/MyTools/", "/sys/MyTools/"},
      {"/Tools/", "/"},
      {"Tools", "./"},
      {"C:\\Sys\\Tools\\", "C:\\Sys/"},
      {"C:\\Sys\\Bin\\", "C:\\Sys\\Bin\\"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_programFolder);
    EXPECT_EQ(InstallRootFor(entry.m_programFolder), entry.m_installRoot);
  }
}

// A maker that records the order in which the context asks for its objects.
class RecordingMaker : public ProcessObjectMaker {
public:
  ProcessSlot<CAppDatabase> MakeAppDatabase() const override { return Record("app database"); }
  ProcessSlot<Application> MakeApplication() const override { return Record("application"); }
  ProcessSlot<CDBDataMiningDatabase> MakeDataMiningDatabase() const override { return Record("data-mining database"); }
  ProcessSlot<CDBMetabase> MakeMetabase() const override { return Record("metabase"); }
  ProcessSlot<CDBKnowledgebase> MakeKnowledgebase() const override { return Record("knowledge base"); }
  ProcessSlot<CQZMetabase> MakeObjectModel() const override { return Record("object model"); }
  ProcessSlot<CQZKnowledgebase> MakeKnowledgeModel() const override { return Record("knowledge model"); }
  ProcessSlot<CBitStringCache> MakeBitStringCache() const override { return Record("bit-string cache"); }
  ProcessSlot<CKartaVlastnostiArray> MakeCardPool() const override { return Record("card pool"); }
  ProcessSlot<CKartaVlastnostiArrayArray> MakeThreadCardPools() const override { return Record("thread card pools"); }
  ProcessSlot<CLnFaktTab> MakeLnFaktTab() const override { return Record("ln k! table"); }
  // Noted in the same list as the Make calls, so a test can see where closing falls among them.
  void CloseObjectModel(ProcessContext&) const override { m_calls.push_back("close"); }

  // Mutable because the overridden functions are const and still have to add to the list.
  mutable std::vector<std::string> m_calls;

private:
  // An empty slot of whatever type the caller returns.
  struct EmptySlot {
    // The return type of each Make function picks T, so a single Record serves slots of all the
    // different object types.
    template <class T>
    operator ProcessSlot<T>() const {
      return {};
    }
  };
  EmptySlot Record(const char* name) const {
    m_calls.push_back(name);
    return {};
  }
};

class ModuleEnvironmentContextTest : public ::testing::Test {
protected:
  // The variable has to be set before a test builds its context, which takes its settings path
  // from it. The last argument makes setenv replace a value that is already there.
  void SetUp() override { ::setenv("ZELKOR_SETTINGS", m_dir.File("settings.ini").c_str(), 1); }
  void TearDown() override { ::unsetenv("ZELKOR_SETTINGS"); }

  test::TempDir m_dir;
  // Belongs to the fixture and so outlives the context in the test body, which still calls it
  // during AppExitCleanup.
  RecordingMaker m_maker;
};

TEST_F(ModuleEnvironmentContextTest, ContextBuildsItsObjectsInOrderFromFreshValues) {
  // These three values are set outside any context. The test expects them hidden while the context
  // lives and back again afterwards.
  LoadOptions::Current().Quiet = true;
  ModuleEnvironment::Current().ModuleNumber = 15;
  SetMemoryOnly(true);
  {
    ProcessContext context(m_maker);
    EXPECT_EQ(ProcessContext::Current(), &context);
    EXPECT_FALSE(LoadOptions::Current().Quiet);
    EXPECT_EQ(ModuleEnvironment::Current().ModuleNumber, 20);
    EXPECT_EQ(ModuleEnvironment::Current().MainThreadId, -1);
    EXPECT_TRUE(ModuleEnvironment::Current().AnyThread);
    EXPECT_EQ(context.FontSettings().m_fontName, "Microsoft Sans Serif");
    EXPECT_EQ(context.DataParams().Settings().Path(), m_dir.Path() / "settings.ini");
    EXPECT_FALSE(IsMemoryOnly());
    // Changed inside the context only, to show that the changes end with it.
    LoadOptions::Current().NoProgress = true;
    SetProcessDateOrder(DateOrder::YearMonthDay);
  }
  // The context's switches went with it; the ones outside it are untouched.
  EXPECT_EQ(ProcessContext::Current(), nullptr);
  EXPECT_FALSE(LoadOptions::Current().NoProgress);
  EXPECT_EQ(GetProcessDateOrder(), DateOrder::DayMonthYear);
  EXPECT_TRUE(LoadOptions::Current().Quiet);
  EXPECT_EQ(ModuleEnvironment::Current().ModuleNumber, 15);
  EXPECT_TRUE(IsMemoryOnly());
  // Twelve requests for eleven kinds of object, as the bit-string cache is asked for twice in a
  // row. The list is compared after the context has ended and holds no "close", so destroying a
  // context doesn't by itself call CloseObjectModel.
  EXPECT_EQ(m_maker.m_calls,
            (std::vector<std::string>{"app database", "application", "data-mining database", "metabase",
                                      "knowledge base", "object model", "knowledge model", "bit-string cache",
                                      "bit-string cache",
                                      "card pool", "thread card pools", "ln k! table"}));
}

TEST_F(ModuleEnvironmentContextTest, InitModuleAppliesTheDialogFontSettings) {
  ProcessContext context(m_maker);
  // No settings file exists in the temporary folder, so the load gives the default font values,
  // and InitModule then copies these into FontSettings. The load must come first, or there would
  // be nothing to copy.
  ASSERT_TRUE(context.DataParams().LoadFromRegistry());
  // Has to follow the construction of the context, which starts with a fresh environment and would
  // hide an earlier setting.
  ModuleEnvironment::Current().HelpTopicsEnabled = false;
  InitModule(context, kImporterModule);
  EXPECT_EQ(ModuleEnvironment::Current().ModuleNumber, kImporterModule);
  EXPECT_EQ(context.FontSettings().m_fontName, "MS Shell Dlg");
  EXPECT_DOUBLE_EQ(context.FontSettings().m_zoomFactor, 1.2);
  EXPECT_TRUE(context.FontSettings().m_fontScaling);
  EXPECT_EQ(context.CardPoolLock(), nullptr);
}

// The test doesn't load the settings before InitModule, and the font stays as the context set it
// up. The pooler module gets a card pool lock, which the importer in the test above does not.
TEST_F(ModuleEnvironmentContextTest, WorkerKeepsTheDialogFontAndPoolerGetsItsLock) {
  ProcessContext context(m_maker);
  ModuleEnvironment::Current().HelpTopicsEnabled = false;
  InitModule(context, kSamePoolerModule);
  EXPECT_EQ(context.FontSettings().m_fontName, "Microsoft Sans Serif");
  EXPECT_DOUBLE_EQ(context.FontSettings().m_zoomFactor, 1.0);
  EXPECT_NE(context.CardPoolLock(), nullptr);
  // Cleanup releases the lock and closes the object model through the maker; that close is the
  // maker's last call.
  AppExitCleanup(context);
  EXPECT_EQ(context.CardPoolLock(), nullptr);
  EXPECT_EQ(m_maker.m_calls.back(), "close");
}

TEST_F(ModuleEnvironmentContextTest, InitModuleLoadsHelpTopicsOnlyWhenEnabled) {
  InitLogPaths();
  std::filesystem::create_directories(m_dir.Path() / "Help");
  // The first line isn't counted as a topic, so the file holds one.
  std::ofstream(m_dir.Path() / "Help" / "core_tests.hlp.txt") << "Key\nTopic\tText\n";
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    // A new context for each pass, so that topics from one pass can't count in the other.
    ProcessContext context(m_maker);
    ModuleEnvironment::Current().InstallRoot = m_dir.Path().string() + '/';
    ModuleEnvironment::Current().HelpTopicsEnabled = enabled;
    InitModule(context, kExporterModule);
    EXPECT_EQ(context.HelpTopics().GetSize(), enabled ? 1 : 0);
  }
}

TEST_F(ModuleEnvironmentContextTest, ThreadGateFollowsTheMainThreadAndTheAnyThreadSwitch) {
  ProcessContext context(m_maker);
  // A fresh context has the main thread id -1, which matches no thread. InitModuleEnvironment then
  // records the thread that calls it.
  EXPECT_FALSE(IsMainThread());
  InitLogPaths();
  InitModuleEnvironment();
  EXPECT_TRUE(IsMainThread());
  EXPECT_EQ(ModuleEnvironment::Current().InstallRoot, AppLog::Process().Settings().programDirectory);
  EXPECT_EQ(GetImExFolder(), ModuleEnvironment::Current().InstallRoot + "ImEx/");

  // Each result starts as the opposite of what is expected, so a value the thread failed to write
  // would show up as an error.
  bool otherIsMain = true;
  bool gateWithAnyThread = false;
  bool gateWithoutAnyThread = true;
  std::thread other([&] {
    otherIsMain = IsMainThread();
    gateWithAnyThread = IsThreadGateOpen();
    // The other thread works on the same environment, so the gate closes for it at once. The main
    // thread passes even with AnyThread off, as the last check shows.
    ModuleEnvironment::Current().AnyThread = false;
    gateWithoutAnyThread = IsThreadGateOpen();
  });
  // The results are plain variables, and joining is what makes them ready to read here.
  other.join();
  EXPECT_FALSE(otherIsMain);
  EXPECT_TRUE(gateWithAnyThread);
  EXPECT_FALSE(gateWithoutAnyThread);
  EXPECT_TRUE(IsThreadGateOpen());
}

TEST(CAutoOnOffTest, NestedGuardsLeaveTheFlagOnUntilTheOutermostEnds) {
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    bool flag = before;
    {
      CAutoOnOff outer(flag);
      {
        // The inner guard finds the flag already on and puts back that same state when it ends, so
        // the outer scope doesn't lose it.
        CAutoOnOff inner(flag);
        EXPECT_TRUE(flag);
      }
      EXPECT_TRUE(flag);
    }
    EXPECT_EQ(flag, before);
  }
}

TEST(CAutoOnOffTest, TheMirrorGuardHoldsTheFlagOffAndBringsBackOnlyAnOn) {
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    bool flag = before;
    {
      CAutoOffOn outer(flag);
      {
        // The inner guard finds the flag off and therefore writes nothing when it ends.
        CAutoOffOn inner(flag);
        EXPECT_FALSE(flag);
      }
      EXPECT_FALSE(flag);
    }
    EXPECT_EQ(flag, before);
    {
      CAutoOffOn guard(flag);
      // Switched on inside: a flag that was off is left as the scope left it.
      flag = true;
    }
    // True for both starting values: a flag that was on is switched back on by the guard, and one
    // that was off keeps the value set inside.
    EXPECT_TRUE(flag);
  }
}

} // namespace
} // namespace zelkor
