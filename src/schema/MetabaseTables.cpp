// The register of table units: one line per unit. A new unit adds its line
// here and nothing else; the metabase builds, creates, loads and imports
// its table by the lists of MetabaseTableLists.cpp.
#include "schema/MetabaseTables.h"

#include "db/CSortDBParamsMBArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBAttributeInGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBDataTable.h"
#include "schema/description/CDBRelationship.h"
#include "schema/description/CDBRelationshipLink.h"
#include "schema/description/CDBStoredPattern.h"
#include "schema/knowledge/CDBBKFTAARule.h"
#include "schema/knowledge/CDBMutualDep.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/CDBLaqGroup.h"
#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternGridLine.h"
#include "schema/laq/CDBLaqPatternGroup.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CDBUserGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskAF.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskET.h"
#include "schema/tasks/CDBTaskFT.h"
#include "schema/tasks/CDBTaskGridie.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/CDBTaskMC.h"
#include "schema/tasks/CDBTaskWaitie.h"

namespace zelkor {

namespace {

constexpr TableUnit kUnits[] = {
    // code lists
    {"tsBoolOpType", &MakeTable<CSortDBBoolOpTypeArray>},
    {"tsBoolType", &MakeTable<CSortDBBoolTypeArray>},
    {"tsCedentType", &MakeTable<CSortDBCedentTypeArray>},
    {"tsCoefficientType", &MakeTable<CSortDBFTCoefficientTypeArray>},
    {"tsGaceType", &MakeTable<CSortDBFTGaceTypeArray>},
    {"tsLiteralType", &MakeTable<CSortDBFTLiteralTypeArray>},
    {"tsTaskSubType", &MakeTable<CSortDBTaskSubTypeArray>},

    // parameters, users and workspace
    {"tpParamsDB", &MakeTable<CSortDBParamsMBArray>},
    {"tpUserGroup", &MakeTable<CSortDBUserGroupArray>},
    {"tpUser", &MakeTable<CSortDBUserArray>},

    // data description
    {"tmMatrix", &MakeTable<CSortDBDataTableArray>},
    {"tmMatrixJoin", &MakeTable<CSortDBDataJoinArray>},
    {"tmAttribute", &MakeTable<CSortDBDataColumnArray>},
    {"tmRelationship", &MakeTable<CSortDBRelationshipArray>},
    {"tmRelationshipAttribute", &MakeTable<CSortDBRelationshipLinkArray>},
    {"tmQuantityGroup", &MakeTable<CSortDBAttributeGroupArray>},
    {"tmQuantity", &MakeTable<CSortDBAttributeArray>},
    {"tmCategory", &MakeTable<CSortDBCategoryArray>},
    {"tmCategoryEnumValue", &MakeTable<CSortDBCategoryEnumValueArray>},
    {"tmInterval", &MakeTable<CSortDBIntervalArray>},
    {"tmQuantityInGroup", &MakeTable<CSortDBAttributeInGroupArray>},
    {"tbStoredPattern", &MakeTable<CSortDBStoredPatternArray>},
    {"tbStoredPatternFrequency", &MakeTable<CSortDBStoredPatternFrequencyArray>},

    // tasks and pooler queues
    {"taTaskGroup", &MakeTable<CSortDBTaskGroupArray>},
    {"taTask", &MakeTable<CSortDBTaskArray>},
    {"taTaskFT", &MakeTable<CSortDBTaskFTArray>},
    {"taTaskKL", &MakeTable<CSortDBTaskKLArray>},
    {"taTaskCF", &MakeTable<CSortDBTaskCFArray>},
    {"taTaskDK", &MakeTable<CSortDBTaskDKArray>},
    {"taTaskDF", &MakeTable<CSortDBTaskDFArray>},
    {"taTaskDC", &MakeTable<CSortDBTaskDCArray>},
    {"taTaskAF", &MakeTable<CSortDBTaskAFArray>},
    {"taTaskET", &MakeTable<CSortDBTaskETArray>},
    {"taTaskMC", &MakeTable<CSortDBTaskMCArray>},
    {"taTaskWaitie", &MakeTable<CSortDBTaskWaitieArray>},
    {"taTaskGridie", &MakeTable<CSortDBTaskGridieArray>},

    // background knowledge
    {"tmQuantityGridGroup", &MakeTable<CSortDBMutualInfluenceGridGroupArray>},
    {"tmQuantityGridRow", &MakeTable<CSortDBMutualInfluenceGridRowArray>},
    {"tmQuantityGridCol", &MakeTable<CSortDBMutualInfluenceGridColArray>},
    {"tmQuantityMutualDep", &MakeTable<CSortDBMutualDepArray>},
    {"tbFTAtomicAssociationRule", &MakeTable<CSortDBBKFTAARuleArray>},
    {"tiBKFTAACedent", &MakeTable<CSortDBBKFTAACedentArray>},
    {"tbFTAALiteral", &MakeTable<CSortDBBKFTAALiteralArray>},
    {"tbFTAtomicAssociationCoefficient", &MakeTable<CSortDBBKFTAACoefficientArray>},

    // LAQ groups, patterns and templates
    {"tqLaqGroup", &MakeTable<CSortDBLaqGroupArray>},
    {"tqLaq", &MakeTable<CSortDBLaqArray>},
    {"tqLaqMap", &MakeTable<CSortDBLaqMapArray>},
    {"tqLaqPatternGroup", &MakeTable<CSortDBLaqPatternGroupArray>},
    {"tqLaqPattern", &MakeTable<CSortDBLaqPatternArray>},
    {"tqLaqPatternMap", &MakeTable<CSortDBLaqPatternMapArray>},
    {"tqLaqPatternGridCol", &MakeTable<CSortDBLaqPatternGridColArray>},
    {"tqLaqPatternGridRow", &MakeTable<CSortDBLaqPatternGridRowArray>},
    {"tqLaqPatternGridItem", &MakeTable<CSortDBLaqPatternGridItemArray>},

    // 4ft task definitions and quantifiers

    // SD4ft and Ac4ft definitions

    // KL, CF, SDKL and SDCF definitions

    // ETree definitions

    // MCluster definitions

    // hypotheses, cedents, literals, coefficients and groups

    // SD4ft and Ac4ft results

    // KL, CF, SDKL and SDCF results

    // ETree results

    // MCluster results

    // reverse cases
};

} // namespace

std::span<const TableUnit> RegisteredTableUnits() { return kUnits; }

const TableUnit* FindTableUnit(std::string_view tableName) {
  for (const TableUnit& unit : kUnits)
    if (unit.tableName == tableName)
      return &unit;
  return nullptr;
}

} // namespace zelkor
