// The structure-version gate of the metabase's load with the upgrade hook
// of the process context: which versions reach the upgrade stages, which
// are refused, and that a refused metabase stays as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CSortDBParamsMBArray.h"
#include "schema/MetabaseSchema.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"
#include "upgrade/MetabaseUpgrade.h"

namespace zelkor {
namespace {

// What the recording stages saw.
struct StageCalls {
  int beforeLoad = 0;
  int afterLoad = 0;
  std::optional<int32_t> versionSeen; // the version row the before stage found loaded
};
StageCalls g_calls;

bool RecordBeforeLoad(CDBMetabase& metabase) {
  ++g_calls.beforeLoad;
  if (const CDBParams* row = metabase.GetParams().GetVersionRow())
    g_calls.versionSeen = row->longValue;
  return true;
}

bool RecordAfterLoad(CDBMetabase&) {
  ++g_calls.afterLoad;
  return true;
}

// BeforeOnly: the real ladder without an after-load stage.
enum class Stages { Recording, BeforeOnly };

struct GateCase {
  std::optional<int32_t> stored; // none: no VersionDB row
  Stages stages;
  bool loads;
  bool upgrades;
  const char* message; // in the error log; empty for none
};

class VersionGate : public test::MetabaseFixture {
protected:
  void SetUp() override {
    test::MetabaseFixture::SetUp();
    if (!Ready())
      return;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
    // Every group once, as an upgrade loads them: their built-in rows are
    // then in place.
    for (bool LoadOptions::* option :
         {&LoadOptions::SourceData, &LoadOptions::BackgroundKnowledge, &LoadOptions::MainData, &LoadOptions::LaqData,
          &LoadOptions::TaskDescription, &LoadOptions::Interpretation, &LoadOptions::TaskPooler,
          &LoadOptions::GridPooler, &LoadOptions::ReverseDredger, &LoadOptions::QZWorkspace})
      LoadOptions::Current().*option = true;
    ASSERT_TRUE(m_db->DBLoadData());
  }
};

TEST_P(VersionGate, OnlyAnOlderVersionReachesTheUpgradeAndOnlyWithBothStages) {
  const char* obsolete = "The Zelkor module you are using is obsolete. Please download a new version!";
  const char* cannot = "cannot upgrade it yet. The metabase was not changed.";
  for (const GateCase& c : {
           GateCase{157, Stages::Recording, true, false, ""},
           GateCase{158, Stages::Recording, false, false, obsolete},
           GateCase{std::nullopt, Stages::Recording, true, false, ""},
           GateCase{0, Stages::Recording, true, true, ""},
           GateCase{-3, Stages::Recording, true, true, ""},
           GateCase{0, Stages::BeforeOnly, false, false, cannot},
           GateCase{-3, Stages::BeforeOnly, false, false, cannot},
       }) {
    SCOPED_TRACE(testing::Message() << (c.stored ? std::to_string(*c.stored) : "no row")
                                    << (c.stages == Stages::BeforeOnly ? ", no after-load stage" : ""));
    Execute("DELETE FROM tpParamsDB WHERE Name = 'VersionDB' OR Name = 'Verbalix_Lang'");
    if (c.stored)
      Execute("INSERT INTO tpParamsDB (ParamsID, Name, longValue) VALUES (1000, 'VersionDB', " +
              std::to_string(*c.stored) + ")");
    const int32_t rows = Count("tpParamsDB");

    ProcessObjectMaker maker;
    ProcessContext context(maker);
    LoadOptions::Current().Quiet = true;
    context.SetUpgradeHook(c.stages == Stages::BeforeOnly ? MetabaseUpgradeHook{&UpdateBeforeLoad, nullptr}
                                                          : MetabaseUpgradeHook{&RecordBeforeLoad, &RecordAfterLoad});
    g_calls = {};
    test::ErrorLogWatch watch;
    auto other = Connect();
    EXPECT_EQ(other->DBLoadData(), c.loads) << watch.NewText();
    SetGlobalMetabase(m_db.get());
    if (*c.message != '\0') {
      EXPECT_NE(watch.NewText().find(c.message), std::string::npos) << watch.NewText();
    }
    EXPECT_EQ(g_calls.beforeLoad, c.upgrades ? 1 : 0);
    EXPECT_EQ(g_calls.afterLoad, c.upgrades ? 1 : 0);
    if (c.upgrades) {
      EXPECT_EQ(g_calls.versionSeen, c.stored) << "the parameter rows are loaded before the ladder";
    }
    if (!c.loads) {
      EXPECT_EQ(Count("tpParamsDB"), rows) << "a refused metabase stays as it was";
      EXPECT_FALSE(other->IsGroupLoaded(MetabaseGroup::Base));
    }
    EXPECT_EQ(Stored("tpParamsDB", "longValue", "Name = 'VersionDB'"), c.stored.value_or(157));
  }
}

ZELKOR_ON_BOTH_DRIVERS(VersionGate);

} // namespace
} // namespace zelkor
