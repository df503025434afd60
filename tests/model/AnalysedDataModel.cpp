/*
 * Joins the object model of a fresh metabase with analysed data on the same driver. SetUp prepares
 * the data, and Load starts the run and connects it, so Load comes before Matrix.
 */
#include "AnalysedDataModel.h"

#include "core/process/LoadOptions.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DatabaseSwitches.h"
#include "model/CQZMetabase.h"

namespace zelkor::test {

void AnalysedDataModelTest::SetUp() {
  ObjectModelTest::SetUp();
  if (!Ready())
    return;
  m_data = std::make_unique<AnalysedData>(GetParam());
  ASSERT_TRUE(m_data->IsAvailable()) << m_data->Problem();
}

void AnalysedDataModelTest::Load() {
  StartProcess();
  // Set between StartProcess and LoadData, so that this run's load sees the switch.
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  // The metabase names no source; the tests connect theirs directly.
  SetDataOfflineMode(false);
  ASSERT_TRUE(m_data->Connect(Data()));
}

CQZDataTable* AnalysedDataModelTest::Matrix(const std::string& name) {
  return static_cast<CQZDataTable*>(Root().DataTables().FindByName(name));
}

CDBDataMiningDatabase& AnalysedDataModelTest::Data() { return *Context().DataMiningDatabase(); }

} // namespace zelkor::test
