#include "AnalysedColumns.h"

#include "model/CQZDataColumn.h"
#include "model/CQZMetabase.h"

namespace zelkor::test {

void AnalysedColumnsTest::AddEvents() {
  ASSERT_TRUE(
      m_data->Execute("CREATE TABLE events (eventid INTEGER PRIMARY KEY, happened TIMESTAMP, kind VARCHAR(10))"));
  ASSERT_TRUE(m_data->Execute("INSERT INTO events (eventid, happened, kind) VALUES "
                              "(1, '2021-12-31 12:00:00', 'a'), (2, '2021-12-31 18:30:00', 'b'), "
                              "(3, '2022-01-01 00:00:00', 'a'), (4, '2022-03-05 00:00:00', 'c'), "
                              "(5, '2022-01-02 08:15:30', 'b'), (6, '2022-06-30 23:59:59', 'a'), "
                              "(7, '2022-01-01 12:00:00', 'a'), (8, NULL, 'c')"));
}

void AnalysedColumnsTest::LoadWithCatalog() {
  Load();
  ASSERT_TRUE(Root().DataTables().UpdateDataTableArray(Data()));
}

CQZDataTable* AnalysedColumnsTest::Initialised(const std::string& name) {
  CQZDataTable* matrix = Matrix(name);
  EXPECT_NE(matrix, nullptr) << name;
  if (matrix == nullptr)
    return nullptr;
  const bool initialised = matrix->Init(true, false);
  EXPECT_TRUE(initialised) << name;
  return initialised ? matrix : nullptr;
}

CQZDataTable* AnalysedColumnsTest::InitialisedWithKey(const std::string& name, const std::string& keyColumn) {
  CQZDataTable* matrix = Initialised(name);
  CQZDataColumn* key = matrix == nullptr ? nullptr : Column(*matrix, keyColumn);
  EXPECT_NE(key, nullptr) << keyColumn;
  if (key == nullptr)
    return nullptr;
  key->SetPrimaryKeyPosition(0);
  EXPECT_TRUE(key->Save());
  LoadWithCatalog();
  return Initialised(name);
}

CQZDataColumn* AnalysedColumnsTest::Column(const CQZDataTable& matrix, const std::string& name) {
  return static_cast<CQZDataColumn*>(matrix.Columns().FindByName(name));
}

} // namespace zelkor::test
