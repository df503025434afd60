/*
 * Maps each procedure to a fixed list of result tables and uses that list to delete one task's
 * results. The lists are built at compile time from the table descriptions, and their order is the
 * order of the deletes. DeleteTaskResults walks the list within one grouped delete and carries on
 * past a failure. FindCodeRow stands apart from this and reads a code list of the global metabase.
 */
#include "schema/tasks/TaskProcedure.h"

#include <string>

#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBObjectArray.h"
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisAF.h"
#include "schema/results/CDBHypothesisCF.h"
#include "schema/results/CDBHypothesisDC.h"
#include "schema/results/CDBHypothesisDF.h"
#include "schema/results/CDBHypothesisDK.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/CDBHypothesisExt.h"
#include "schema/results/CDBHypothesisGroup.h"
#include "schema/results/CDBHypothesisKL.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/results/CDBMCVectorI.h"

namespace zelkor {

namespace {

constexpr ResultTable ResultOf(const DBTableInfo& table) { return {table.tableName, table.typeCode}; }

constexpr ResultTable kInGroup = ResultOf(kTiHypothesisInGroup);
constexpr ResultTable kCoefficient = ResultOf(kTiCoefficient);
constexpr ResultTable kLiteralI = ResultOf(kTiLiteralI);
constexpr ResultTable kHypothesis = ResultOf(kTiHypothesis);
constexpr ResultTable kHypothesisExt = ResultOf(kTiHypothesisExt);

// Expands to four list elements, so it can only stand inside an initialiser; placed last, it puts
// the common tables after the procedure's own.
#define ZELKOR_COMMON_RESULTS kCoefficient, kLiteralI, kHypothesis, kHypothesisExt

constexpr ResultTable kFT[] = {kInGroup, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kKL[] = {kInGroup, ResultOf(kTiKLFrequencyI), ResultOf(kTiHypothesisKL), ZELKOR_COMMON_RESULTS};
constexpr ResultTable kCF[] = {kInGroup, ResultOf(kTiCFFrequencyI), ResultOf(kTiHypothesisCF), ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDK[] = {kInGroup, ResultOf(kTiDKFrequencyI), ResultOf(kTiHypothesisDK), ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDC[] = {kInGroup, ResultOf(kTiDCFrequencyI), ResultOf(kTiHypothesisDC), ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDF[] = {kInGroup, ResultOf(kTiHypothesisDF), ZELKOR_COMMON_RESULTS};
constexpr ResultTable kAF[] = {kInGroup, ResultOf(kTiHypothesisAF), ZELKOR_COMMON_RESULTS};
// The stored rules and their coefficients carry the task as well: without
// them here a task's deleted results would leave them behind.
constexpr ResultTable kET[] = {kInGroup,
                               ResultOf(kTiETCoefficient),
                               ResultOf(kTiETRule),
                               ResultOf(kTiETTrunk),
                               ResultOf(kTiETNode),
                               ResultOf(kTiETTree),
                               ResultOf(kTiETBranch),
                               ResultOf(kTiETSplit),
                               ResultOf(kTiHypothesisET),
                               ZELKOR_COMMON_RESULTS};
constexpr ResultTable kMC[] = {kInGroup, ResultOf(kTiMCVectorI), ResultOf(kTiMCCluster), ResultOf(kTiHypothesisMC),
                               ZELKOR_COMMON_RESULTS};

#undef ZELKOR_COMMON_RESULTS

} // namespace

// The returned span points at constant arrays that live as long as the program, so callers may
// keep it.
std::span<const ResultTable> TaskResultTables(TaskProcedure procedure) {
  switch (procedure) {
    case TaskProcedure::FT: return kFT;
    case TaskProcedure::KL: return kKL;
    case TaskProcedure::CF: return kCF;
    case TaskProcedure::DK: return kDK;
    case TaskProcedure::DC: return kDC;
    case TaskProcedure::DF: return kDF;
    case TaskProcedure::AF: return kAF;
    case TaskProcedure::ET: return kET;
    case TaskProcedure::MC: return kMC;
  }
  // Reached only by a value outside the enumeration; it gets the 4ft list, which holds no table
  // special to one procedure.
  return kFT;
}

bool DeleteTaskResults(CDBObjectDatabase& database, int32_t taskID, TaskProcedure procedure) {
  // True here means that nothing was attempted, not that the rows are gone.
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || !IsMainThread())
    return true;
  // Task 42 gives "TaskID=42", used unchanged for every table in the list.
  const std::string condition = "TaskID=" + std::to_string(taskID);
  bool allDeleted = true;
  // Nothing between this call and EndGroupDelete returns early, which keeps the pair balanced when
  // a delete fails.
  database.BeginGroupDelete();
  for (const ResultTable& result : TaskResultTables(procedure)) {
    CSortDBObjectArray* table = database.FindTable(result.typeCode);
    // The type code and the name must both match before rows are deleted. A table found under the
    // code but with another name is passed over and does not count as a failure.
    if (table != nullptr && table->GetTableName() == result.name && !table->DeleteRows(condition))
      allDeleted = false;
  }
  database.EndGroupDelete();
  return allDeleted;
}

// Null covers a missing metabase, table or row, and also a row that is not a CDBObjectList, which
// the cast turns into null.
CDBObjectList* FindCodeRow(int32_t typeCode, int32_t id) {
  const CDBMetabase* metabase = GetGlobalMetabase();
  const CSortDBObjectArray* table = metabase == nullptr ? nullptr : metabase->FindTable(typeCode);
  return table == nullptr ? nullptr : dynamic_cast<CDBObjectList*>(table->FindByID(id));
}

} // namespace zelkor
