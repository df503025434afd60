/*
 * Gives each test a filled metabase and a process context that can be closed and started again on
 * the same database. SetUp creates the schema and loads once through the fixture's own connection
 * m_db, then StartProcess opens the context whose metabase the tests work with. StoredText and
 * Counted read through m_db, so they show what is stored and not what the model holds in memory.
 */
#include "ObjectModelFixture.h"

#include <chrono>

#include "core/process/LoadOptions.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "model/CDBWrap.h"
#include "model/CQZMetabase.h"
#include "schema/MetabaseSchema.h"

namespace zelkor::test {

namespace {

// A switch missing from this list is left as it was by SetLoadSwitches.
bool LoadOptions::* const kLoadSwitches[] = {
    &LoadOptions::SourceData,      &LoadOptions::BackgroundKnowledge,
    &LoadOptions::MainData,        &LoadOptions::LaqData,
    &LoadOptions::TaskDescription, &LoadOptions::Interpretation,
    &LoadOptions::FTResult,        &LoadOptions::KLResult,
    &LoadOptions::CFResult,        &LoadOptions::TaskPooler,
    &LoadOptions::GridPooler,      &LoadOptions::ReverseDredger,
    &LoadOptions::QZWorkspace,
};

// Stands in for the databases' sleeper, so that their pauses take no time in tests.
void NoPause(std::chrono::milliseconds) {}

} // namespace

void ObjectModelTest::SetLoadSwitches(bool on) {
  for (bool LoadOptions::* loadSwitch : kLoadSwitches)
    LoadOptions::Current().*loadSwitch = on;
}

void ObjectModelTest::SetUp() {
  MetabaseFixture::SetUp();
  if (!Ready())
    return;
  // The installation's empty metabase: every table, then a first load of
  // every group writes the parameters and built-in rows.
  ASSERT_TRUE(CreateMetabaseSchema(*m_db));
  SetLoadSwitches(true);
  ASSERT_TRUE(m_db->DBLoadData());
  SetLoadSwitches(false);
  // No analysed data unless a test names a source.
  SetDataSource("");
  StartProcess();
}

// The object model is closed while its context still exists. Without a context this does nothing,
// so StartProcess can call it the first time too.
void ObjectModelTest::EndProcess() {
  if (m_context != nullptr)
    m_maker.CloseObjectModel(*m_context);
  m_context.reset();
}

// The context comes first, since the load options and the metabase set up below belong to it. The
// connect string and the sleeper must be in place before DBInit opens the metabase.
void ObjectModelTest::StartProcess() {
  EndProcess();
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions::Current().Quiet = true;
  m_context->DataMiningDatabase()->SetSleeper(&NoPause);
  Metabase().SetConnectString(m_fresh->ConnectString());
  Metabase().SetSleeper(&NoPause);
  ASSERT_TRUE(Metabase().DBInit());
}

void ObjectModelTest::TearDown() {
  m_context.reset();
  // This flag is static and would otherwise carry over from a test that set it to the next.
  CDBWrap::ActivityLogSuppressed = false;
  MetabaseFixture::TearDown();
}

std::string ObjectModelTest::StoredText(const std::string& table, const std::string& column,
                                        const std::string& condition) {
  // The "?" stays when the query delivers nothing, which tells a missing row from an empty text;
  // the -1 in Counted does the same for numbers.
  std::string text = "?";
  (void)m_db->SelectValue(&text, 8, column, table, condition, "");
  return text;
}

int32_t ObjectModelTest::Counted(const std::string& table, const std::string& expression,
                                 const std::string& condition) {
  int32_t count = -1;
  (void)m_db->SelectValue(&count, 4, expression, table, condition, "");
  return count;
}

void ObjectModelTest::SetDataSource(const std::string& source) {
  Execute("UPDATE tpParamsDB SET strValue = '" + source + "' WHERE Name = 'DSN'");
}

} // namespace zelkor::test
