#include "ObjectModelFixture.h"

#include <chrono>

#include "core/LoadOptions.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/DatabaseSwitches.h"
#include "model/CDBWrap.h"
#include "model/CQZMetabase.h"
#include "schema/MetabaseSchema.h"

namespace zelkor::test {

namespace {

bool* const kLoadSwitches[] = {
    &LoadOptions::SourceData,  &LoadOptions::BackgroundKnowledge, &LoadOptions::MainData,
    &LoadOptions::LaqData,     &LoadOptions::TaskDescription,     &LoadOptions::Interpretation,
    &LoadOptions::FTResult,    &LoadOptions::KLResult,            &LoadOptions::CFResult,
    &LoadOptions::TaskPooler,  &LoadOptions::GridPooler,          &LoadOptions::ReverseDredger,
    &LoadOptions::QZWorkspace,
};

void NoPause(std::chrono::milliseconds) {}

} // namespace

void ObjectModelTest::SetLoadSwitches(bool on) {
  for (bool* loadSwitch : kLoadSwitches)
    *loadSwitch = on;
}

bool ObjectModelTest::ConnectMetabase(CDBMetabase& metabase) {
  metabase.SetConnectString(m_fresh->ConnectString());
  metabase.SetSleeper(&NoPause);
  return metabase.DBInit();
}

void ObjectModelTest::SetUp() {
  m_fresh = MakeFreshDatabase(GetParam());
  ZELKOR_REQUIRE_DATABASE(*m_fresh);
  LoadOptions::Quiet = true;
  {
    // The installation's empty metabase: every table, then a first load of
    // every group writes the parameters and built-in rows.
    CDBMetabase first;
    SetGlobalMetabase(&first);
    ASSERT_TRUE(ConnectMetabase(first));
    ASSERT_TRUE(CreateMetabaseSchema(first));
    SetLoadSwitches(true);
    ASSERT_TRUE(first.DBLoadData());
    SetLoadSwitches(false);
    first.DBDone();
    SetGlobalMetabase(nullptr);
  }
  StartProcess();
  // No analysed data unless a test names a source.
  SetDataSource("");
}

void ObjectModelTest::StartProcess() {
  if (m_context != nullptr)
    m_maker.CloseObjectModel(*m_context);
  m_context.reset();
  SetDataOfflineMode(false);
  SetDataDatabaseInUse(true);
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions::Quiet = true;
  m_context->DataMiningDatabase()->SetSleeper(&NoPause);
  ASSERT_TRUE(ConnectMetabase(Metabase()));
}

void ObjectModelTest::TearDown() {
  m_context.reset();
  CDBWrap::ActivityLogSuppressed = false;
  SetDataOfflineMode(false);
  SetDataDatabaseInUse(true);
}

void ObjectModelTest::Execute(const std::string& sql) {
  ASSERT_TRUE(Metabase().ExecuteWithRetries(sql)) << sql;
}

int32_t ObjectModelTest::CountRows(const std::string& table, const std::string& condition) {
  int32_t count = -1;
  EXPECT_TRUE(Metabase().SelectValue(&count, 4, "COUNT(*)", table, condition, ""));
  return count;
}

std::string ObjectModelTest::StoredText(const std::string& table, const std::string& column,
                                        const std::string& condition) {
  std::string text = "?";
  (void)Metabase().SelectValue(&text, 8, column, table, condition, "");
  return text;
}

void ObjectModelTest::SetDataSource(const std::string& source) {
  Execute("UPDATE tpParamsDB SET strValue = '" + source + "' WHERE Name = 'DSN'");
}

} // namespace zelkor::test
