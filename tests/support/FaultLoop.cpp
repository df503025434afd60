/*
 * Refuses one statement per run of an operation, then compares the rows in memory with those in
 * storage. Each run arranges the start, arms the fault, runs the operation, reads what the fault
 * recorded and disarms it before comparing, because the comparison issues statements of its own.
 * The loop ends at the first run in which nothing was refused.
 */
#include "support/FaultLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/files/CExtStdioFile.h"
#include "db/CDBColumn.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBObject.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBRecordset.h"
#include "support/TempDir.h"

namespace zelkor::test {

namespace {

// A run far beyond any operation's statements means the loop never ends.
constexpr int kMostRuns = 20000;

// The columns of a table's rows, unbound; null for a table that makes no rows.
std::unique_ptr<CDBColumnArray> ColumnsOf(CDBObjectDatabase& database, const CSortDBObjectArray& table) {
  std::unique_ptr<CDBObject> sample = table.NewObject();
  if (sample == nullptr)
    return nullptr;
  auto columns = std::make_unique<CDBColumnArray>(&database);
  sample->DeclareColumns(*columns);
  return columns;
}

bool HoldsRow(const CSortDBObjectArray& table, const CDBObject* row) {
  for (int32_t i = 0; i < table.GetSize(); ++i)
    if (table.GetAt(i) == row)
      return true;
  return false;
}

// The key may arrive as a number or as text, depending on the driver's type for the column. Text
// "17" gives 17; text that does not start with a number leaves -1.
int32_t KeyValue(const DBVariant& value) {
  switch (value.kind) {
    case DBVariantKind::Long: return value.longValue;
    case DBVariantKind::Short: return value.shortValue;
    case DBVariantKind::UChar: return value.ucharValue;
    case DBVariantKind::Double: return static_cast<int32_t>(value.doubleValue);
    default: {
      int32_t key = -1;
      std::from_chars(value.text.data(), value.text.data() + value.text.size(), key);
      return key;
    }
  }
}

void ExpectMemoryMatchesStorage(CDBObjectDatabase& database, const FaultLoopSteps& steps) {
  if (!steps.tables || !steps.reload)
    return;
  std::vector<CSortDBObjectArray*> tables = steps.tables();
  ExpectNoDanglingReferences(database, tables);
  for (const CSortDBObjectArray* table : tables) {
    SCOPED_TRACE(table->GetTableName());
    EXPECT_EQ(KeysInMemory(*table), KeysStored(database, *table));
  }
  // The dump is taken before the reload drops these rows. Afterwards the tables are asked for
  // again, since the pointers collected above may no longer be valid.
  const std::string inMemory = DumpText(tables);
  ASSERT_TRUE(steps.reload()) << "reload";
  EXPECT_EQ(inMemory, DumpText(steps.tables()));
}

} // namespace

int RunFaultLoop(CDBObjectDatabase& database, StatementKind kind, const FaultLoopSteps& steps) {
  return RunFaultLoop([&database]() -> CDBObjectDatabase& { return database; }, kind, steps);
}

int RunFaultLoop(const std::function<CDBObjectDatabase&()>& database, StatementKind kind, const FaultLoopSteps& steps) {
  int runs = 0;
  // With a stride of 3 the statements refused are 1, 4, 7 and so on. The lower bound of 1 keeps a
  // stride of 0 from refusing the first statement forever, and the limit counts runs, not
  // statements.
  for (int nth = 1; runs < kMostRuns; nth += std::max(steps.stride, 1)) {
    ++runs;
    SCOPED_TRACE("statement " + std::to_string(nth) + " refused");
    steps.arrange();
    if (testing::Test::HasFatalFailure())
      return 0;
    // Armed only after arrange, so that the statements building the start are not counted, and on
    // the object asked for now, which arrange may have replaced.
    database().SetStatementFault(kind, nth);
    const bool answered = steps.operation();
    const bool fired = database().GetStatementFault()->HasFired();
    const std::string refused = database().GetStatementFault()->RefusedStatement();
    database().ClearStatementFault();
    SCOPED_TRACE(refused);
    // After a refusal either answer is accepted, as long as memory and storage agree; without one
    // the operation has to succeed.
    if (!fired) {
      EXPECT_TRUE(answered) << "the operation fails without any refusal";
    }
    ExpectMemoryMatchesStorage(database(), steps);
    if (steps.check)
      steps.check(answered, fired);
    if (testing::Test::HasFatalFailure())
      return 0;
    // No refusal means the operation has fewer than nth statements of this kind: with three
    // statements and a stride of 1, the fourth run ends the loop and 4 is returned.
    if (!fired)
      return runs;
  }
  ADD_FAILURE() << "the operation never ran without a refusal";
  return 0;
}

void ExpectNoDanglingReferences(CDBObjectDatabase& database, const std::vector<CSortDBObjectArray*>& tables) {
  for (const CSortDBObjectArray* table : tables) {
    std::unique_ptr<CDBColumnArray> columns = ColumnsOf(database, *table);
    if (columns == nullptr)
      continue;
    for (int32_t i = 0; i < table->GetSize(); ++i) {
      CDBObject* row = table->GetAt(i);
      size_t index = 0;
      // One set of columns serves the whole table and is bound to each row in turn, so the
      // references read below are this row's.
      row->BindColumns(*columns, index);
      for (size_t c = 0; c < columns->GetSize(); ++c) {
        const auto* reference = dynamic_cast<const CDBColumnRef*>(&columns->GetAt(c));
        if (reference == nullptr)
          continue;
        const CDBObject* target = reference->GetRow();
        const auto* targetTable = dynamic_cast<const CSortDBObjectArray*>(reference->GetTable());
        if (target == nullptr || targetTable == nullptr)
          continue;
        // The target is only compared as a pointer, and the message takes its texts from the row
        // and the tables, since the target itself may be freed.
        EXPECT_TRUE(HoldsRow(*targetTable, target))
            << table->GetTableName() << " row " << row->GetID() << " column " << reference->GetName()
            << " points at a row " << targetTable->GetTableName() << " no longer holds";
      }
    }
  }
}

std::vector<int32_t> KeysInMemory(const CSortDBObjectArray& table) {
  std::vector<int32_t> keys;
  for (int32_t i = 0; i < table.GetSize(); ++i)
    keys.push_back(table.GetAt(i)->GetID());
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<int32_t> KeysStored(CDBObjectDatabase& database, const CSortDBObjectArray& table) {
  std::vector<int32_t> keys;
  std::unique_ptr<CDBColumnArray> columns = ColumnsOf(database, table);
  // Without an ID column there is nothing to select, so the keys in memory stand in and the
  // caller's comparison holds.
  if (columns == nullptr || columns->GetIDColumn() == nullptr)
    return KeysInMemory(table);
  DBRecordset records(database.Connection());
  OdbcError error;
  const std::string sql = "SELECT " + columns->GetIDColumn()->GetName() + " FROM " + table.GetTableName();
  EXPECT_TRUE(records.Open(sql, error)) << sql << ": " << error.message;
  DBVariant value;
  while (records.IsOpen() && !records.IsEOF()) {
    if (!records.GetFieldValue(0, value, error))
      break;
    keys.push_back(KeyValue(value));
    if (!records.MoveNext(error))
      break;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::string DumpText(const std::vector<CSortDBObjectArray*>& tables) {
  TempDir dir;
  const std::string path = dir.File("dump.txt");
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::CreateWrite))
    return "(cannot write " + path + ")";
  for (CSortDBObjectArray* table : tables)
    if (!table->ExportText(file))
      return "(cannot dump " + table->GetTableName() + ")";
  // Closed before the file is read back, so that buffered text is in it.
  if (!file.Close())
    return "(cannot close " + path + ")";
  return ReadFileText(path);
}

} // namespace zelkor::test
