/*
 * Gives tests the steps they chain to reach the analysed data as columns and values. Rows added
 * through m_data belong in the database before LoadWithCatalog, which starts a run and brings the
 * matrices in line with the tables; Initialised then readies one matrix, and Column, EnumAttribute
 * and ForEachReadValue work on it. LoadWithCatalog begins a new run, so matrices and columns are
 * looked up again after it.
 */
#include "AnalysedColumns.h"

#include <memory>
#include <vector>

#include "core/arrays/CExtObArray.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor::test {

void AnalysedColumnsTest::AddEvents() {
  ASSERT_TRUE(
      m_data->Execute("CREATE TABLE events (eventid INTEGER PRIMARY KEY, happened TIMESTAMP, kind VARCHAR(10))"));
  // Row order and time order differ on purpose: row 5 (2 January) follows row 4 (5 March). Kind
  // 'a' occurs four times, 'b' and 'c' twice each, and the row count must stay equal to
  // kEventRows.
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
  // A function that returns a value cannot use the ASSERT macros, so the failure is recorded and
  // null handed back.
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
  // The key position has to be saved before the reload, because the new run builds its columns
  // from the metabase. Neither matrix nor key is used after that.
  key->SetPrimaryKeyPosition(0);
  EXPECT_TRUE(key->Save());
  LoadWithCatalog();
  return Initialised(name);
}

CQZAttributeColumn* AnalysedColumnsTest::EnumAttribute(CQZDataTable& matrix, const std::string& column) {
  CQZDataColumn* data = Column(matrix, column);
  if (data == nullptr)
    return nullptr;
  // Takes the first attribute group, so the metabase must hold at least one.
  auto* group = static_cast<CDBAttributeGroup*>(Metabase().FindTableByName("tmQuantityGroup")->GetAt(0));
  auto row = std::make_unique<CDBAttribute>(CDBAttribute::NewID(), column, data->GetColumnRecord(), group);
  CQZAttributeColumn* attribute = AddAndHandOver(std::make_unique<CQZAttributeColumn>(std::move(row), data));
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  if (attribute == nullptr || !attribute->CreateEnumCategories(values, counts, true, "", 100, 0, 0, false))
    return nullptr;
  return attribute;
}

bool AnalysedColumnsTest::AddTaskLiteral(CQZTask& task, int32_t cedentType, CQZAttribute* attribute) {
  auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
  auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, attribute, -1);
  if (AddAndHandOver(std::move(literal)) == nullptr)
    return false;
  return true;
}

void AnalysedColumnsTest::ForEachReadValue(CQZDataColumn& column, const std::function<void(const CQZValue&)>& take) {
  Owning<CExtObArray<CQZValue>> values;
  bool tooMany = false;
  bool interrupted = false;
  // A failed read is recorded without leaving the method, so whatever was read is still handed on.
  EXPECT_TRUE(column.ReadAllValues(values, false, 0, tooMany, interrupted));
  for (const CQZValue* value : values)
    take(*value);
}

CQZDataColumn* AnalysedColumnsTest::Column(const CQZDataTable& matrix, const std::string& name) {
  return static_cast<CQZDataColumn*>(matrix.Columns().FindByName(name));
}

} // namespace zelkor::test
