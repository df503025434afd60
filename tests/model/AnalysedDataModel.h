// An object model over a fresh metabase together with the shared analysed
// data of the same driver: a test writes matrix rows into the metabase (or
// lets the catalog synchronisation make them), then Load starts a run that
// builds the source-data objects and connects the analysed data.
#pragma once

#include <memory>
#include <string>

#include "ObjectModelFixture.h"
#include "model/description/CQZDataTable.h"
#include "support/AnalysedData.h"

namespace zelkor::test {

class AnalysedDataModelTest : public ObjectModelTest {
protected:
  void SetUp() override;

  // A new run: the source-data objects loaded, the analysed data connected.
  void Load();
  // The matrix of that name, or null.
  CQZDataTable* Matrix(const std::string& name);
  CDBDataMiningDatabase& Data();

  std::unique_ptr<AnalysedData> m_data;
};

} // namespace zelkor::test
