#include "schema/tasks/TaskProcedure.h"

#include <string>

#include "core/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBObjectArray.h"

namespace zelkor {

namespace {

constexpr ResultTable kInGroup{"tiHypothesisInGroup", 505};
constexpr ResultTable kCoefficient{"tiCoefficient", 503};
constexpr ResultTable kLiteralI{"tiLiteralI", 502};
constexpr ResultTable kHypothesis{"tiHypothesis", 500};
constexpr ResultTable kHypothesisExt{"tiHypothesisExt", 506};

#define ZELKOR_COMMON_RESULTS kCoefficient, kLiteralI, kHypothesis, kHypothesisExt

constexpr ResultTable kFT[] = {kInGroup, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kKL[] = {kInGroup, {"tiKLFrequencyI", 521}, {"tiHypothesisKL", 520}, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kCF[] = {kInGroup, {"tiCFFrequencyI", 531}, {"tiHypothesisCF", 530}, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDK[] = {kInGroup, {"tiDKFrequencyI", 541}, {"tiHypothesisDK", 540}, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDC[] = {kInGroup, {"tiDCFrequencyI", 543}, {"tiHypothesisDC", 542}, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kDF[] = {kInGroup, {"tiHypothesisDF", 550}, ZELKOR_COMMON_RESULTS};
constexpr ResultTable kAF[] = {kInGroup, {"tiHypothesisAF", 560}, ZELKOR_COMMON_RESULTS};
// The stored rules and their coefficients carry the task as well: without
// them here a task's deleted results would leave them behind.
constexpr ResultTable kET[] = {kInGroup,
                               {"tiETCoefficient", 576},
                               {"tiETRule", 575},
                               {"tiETTrunk", 577},
                               {"tiETNode", 574},
                               {"tiETTree", 573},
                               {"tiETBranch", 572},
                               {"tiETSplit", 571},
                               {"tiHypothesisET", 570},
                               ZELKOR_COMMON_RESULTS};
constexpr ResultTable kMC[] = {
    kInGroup, {"tiMCVectorI", 580}, {"tiMCCluster", 579}, {"tiHypothesisMC", 578}, ZELKOR_COMMON_RESULTS};

#undef ZELKOR_COMMON_RESULTS

} // namespace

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
  return kFT;
}

bool DeleteTaskResults(CDBObjectDatabase& database, int32_t taskID, TaskProcedure procedure) {
  if (!ModuleEnvironment::DatabaseAccessEnabled || !IsMainThread())
    return true;
  const std::string condition = "TaskID=" + std::to_string(taskID);
  bool allDeleted = true;
  database.BeginGroupDelete();
  for (const ResultTable& result : TaskResultTables(procedure)) {
    CSortDBObjectArray* table = database.FindTable(result.typeCode);
    if (table != nullptr && table->GetTableName() == result.name && !table->DeleteRows(condition))
      allDeleted = false;
  }
  database.EndGroupDelete();
  return allDeleted;
}

CDBObjectList* FindCodeRow(int32_t typeCode, int32_t id) {
  const CDBMetabase* metabase = GetGlobalMetabase();
  const CSortDBObjectArray* table = metabase == nullptr ? nullptr : metabase->FindTable(typeCode);
  return table == nullptr ? nullptr : dynamic_cast<CDBObjectList*>(table->FindByID(id));
}

} // namespace zelkor
