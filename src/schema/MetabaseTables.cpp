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
#include "schema/knowledge/CDBBKMICedent.h"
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
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBFTCedent.h"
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
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMCharib.h"
#include "schema/reverse/CDBRMDataPreset.h"
#include "schema/reverse/CDBRMTaskInCase.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CDBGeodataBackground.h"
#include "schema/system/CDBGeodataVector.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CDBUserGroup.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CDBWintab.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBAFQuantifierSettings.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFLiteralSettings.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLLiteralSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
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
    {"tsACQuantifierSourceType", &MakeTable<CSortDBACQuantifierSourceTypeArray>},
    {"tsActionStateType", &MakeTable<CSortDBActionStateTypeArray>},
    {"tsActionType", &MakeTable<CSortDBActionTypeArray>},
    {"tsAFQuantifierType", &MakeTable<CSortDBAFQuantifierTypeArray>},
    {"tsAFQuantifierValueType", &MakeTable<CSortDBAFQuantifierValueTypeArray>},
    {"tsAggregateType", &MakeTable<CSortDBAggregateTypeArray>},
    {"tsAttributeSubType", &MakeTable<CSortDBDataColumnSubTypeArray>},
    {"tsBoolOpType", &MakeTable<CSortDBBoolOpTypeArray>},
    {"tsBoolType", &MakeTable<CSortDBBoolTypeArray>},
    {"tsBracketType", &MakeTable<CSortDBBracketTypeArray>},
    {"tsCategorySubType", &MakeTable<CSortDBCategorySubTypeArray>},
    {"tsCedentType", &MakeTable<CSortDBCedentTypeArray>},
    {"tsCFQuantifierHistogramValueType", &MakeTable<CSortDBCFQuantifierHistogramValueTypeArray>},
    {"tsCFQuantifierStepCountType", &MakeTable<CSortDBCFQuantifierStepCountTypeArray>},
    {"tsCFQuantifierStepSizeType", &MakeTable<CSortDBCFQuantifierStepSizeTypeArray>},
    {"tsCFQuantifierType", &MakeTable<CSortDBCFQuantifierTypeArray>},
    {"tsCFQuantifierValueType", &MakeTable<CSortDBCFQuantifierValueTypeArray>},
    {"tsCoefficientType", &MakeTable<CSortDBFTCoefficientTypeArray>},
    {"tsCompareType", &MakeTable<CSortDBCompareTypeArray>},
    {"tsDataCharacterType", &MakeTable<CSortDBDataCharacterTypeArray>},
    {"tsDatePartSubType", &MakeTable<CSortDBDatePartSubTypeArray>},
    {"tsDCQuantifierStepCountType", &MakeTable<CSortDBDCQuantifierStepCountTypeArray>},
    {"tsDCQuantifierStepSizeType", &MakeTable<CSortDBDCQuantifierStepSizeTypeArray>},
    {"tsDCQuantifierType", &MakeTable<CSortDBDCQuantifierTypeArray>},
    {"tsDCQuantifierValueType", &MakeTable<CSortDBDCQuantifierValueTypeArray>},
    {"tsDFQuantifierType", &MakeTable<CSortDBDFQuantifierTypeArray>},
    {"tsDFQuantifierValueType", &MakeTable<CSortDBDFQuantifierValueTypeArray>},
    {"tsDKQuantifierType", &MakeTable<CSortDBDKQuantifierTypeArray>},
    {"tsDKQuantifierValueType", &MakeTable<CSortDBDKQuantifierValueTypeArray>},
    {"tsFTQuantifierValueType", &MakeTable<CSortDBFTQuantifierValueTypeArray>},
    {"tsGaceType", &MakeTable<CSortDBFTGaceTypeArray>},
    {"tsGeoColumnSubType", &MakeTable<CSortDBGeoColumnSubTypeArray>},
    {"tsGeoDistanceType", &MakeTable<CSortDBGeoDistanceTypeArray>},
    {"tsInfinityType", &MakeTable<CSortDBInfinityTypeArray>},
    {"tsIntervalValueType", &MakeTable<CSortDBIntervalValueTypeArray>},
    {"tsKLQuantifierKLTableValueType", &MakeTable<CSortDBKLQuantifierKLTableValueTypeArray>},
    {"tsKLQuantifierType", &MakeTable<CSortDBKLQuantifierTypeArray>},
    {"tsKLQuantifierValueType", &MakeTable<CSortDBKLQuantifierValueTypeArray>},
    {"tsLaqMapType", &MakeTable<CSortDBLaqMapTypeArray>},
    {"tsLaqPatternGridFlagType", &MakeTable<CSortDBLaqPatternGridFlagTypeArray>},
    {"tsLaqTaskType", &MakeTable<CSortDBLaqTaskTypeArray>},
    {"tsLiteralType", &MakeTable<CSortDBFTLiteralTypeArray>},
    {"tsMatrixSubType", &MakeTable<CSortDBDataTableSubTypeArray>},
    {"tsMCAlgorithmType", &MakeTable<CSortDBMCAlgorithmTypeArray>},
    {"tsMCCenterType", &MakeTable<CSortDBMCCenterTypeArray>},
    {"tsMCDistanceType", &MakeTable<CSortDBMCDistanceTypeArray>},
    {"tsMCLinkageType", &MakeTable<CSortDBMCLinkageTypeArray>},
    {"tsMissingsType", &MakeTable<CSortDBMissingsTypeArray>},
    {"tsMutualDepScopeType", &MakeTable<CSortDBMutualDepScopeTypeArray>},
    {"tsMutualDepType", &MakeTable<CSortDBMutualDepTypeArray>},
    {"tsMutualDepValidityType", &MakeTable<CSortDBMutualDepValidityTypeArray>},
    {"tsQuantifierType", &MakeTable<CSortDBFTQuantifierTypeArray>},
    {"tsQuantityBinarizeType", &MakeTable<CSortDBAttributeBinarizeTypeArray>},
    {"tsRMAssignType", &MakeTable<CSortDBRMAssignTypeArray>},
    {"tsRMCaseType", &MakeTable<CSortDBRMCaseTypeArray>},
    {"tsRMCharibType", &MakeTable<CSortDBRMCharibTypeArray>},
    {"tsRMDistributionType", &MakeTable<CSortDBRMDistributionTypeArray>},
    {"tsRMDiversityType", &MakeTable<CSortDBRMDiversityTypeArray>},
    {"tsSDConstructionType", &MakeTable<CSortDBSDConstructionTypeArray>},
    {"tsSDQuantifierSourceType", &MakeTable<CSortDBSDQuantifierSourceTypeArray>},
    {"tsTaskSubType", &MakeTable<CSortDBTaskSubTypeArray>},
    {"tsTestingType", &MakeTable<CSortDBTestingTypeArray>},
    {"tsValueSubType", &MakeTable<CSortDBValueSubTypeArray>},
    // values, held by every object database like the shared lists above
    {"tmValue", &MakeTable<CSortDBValueArray>},

    // parameters, users and workspace
    {"tpParamsDB", &MakeTable<CSortDBParamsMBArray>},
    {"tpUserGroup", &MakeTable<CSortDBUserGroupArray>},
    {"tpUser", &MakeTable<CSortDBUserArray>},
    {"tpWintab", &MakeTable<CSortDBWintabArray>},
    {"tpActivityLog", &MakeTable<CSortDBActivityLogArray>},
    {"tpGeodataLayer", &MakeTable<CSortDBGeodataVectorArray>},
    {"tpGeodataBackground", &MakeTable<CSortDBGeodataBackgroundArray>},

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
    {"tiBKMICedent", &MakeTable<CSortDBBKMICedentArray>},
    {"tbBKMILiteral", &MakeTable<CSortDBBKMILiteralArray>},
    {"tbBKMICoefficient", &MakeTable<CSortDBBKMICoefficientArray>},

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
    {"tdFTCedentBagD", &MakeTable<CSortDBFTCedentBagSettingsArray>},
    {"tdCedentD", &MakeTable<CSortDBFTCedentSettingsArray>},
    {"tdEquivalenceClass", &MakeTable<CSortDBFTEquivalenceClassArray>},
    {"tdLiteralD", &MakeTable<CSortDBFTLiteralSettingsArray>},
    {"tdFTQuantifier", &MakeTable<CSortDBFTQuantifierSettingsArray>},

    // SD4ft and Ac4ft definitions
    {"tdDFQuantifier", &MakeTable<CSortDBDFQuantifierSettingsArray>},
    {"tdAFQuantifier", &MakeTable<CSortDBAFQuantifierSettingsArray>},

    // KL, CF, SDKL and SDCF definitions
    {"tdKLQuantifier", &MakeTable<CSortDBKLQuantifierSettingsArray>},
    {"tdKLCedentD", &MakeTable<CSortDBKLCedentSettingsArray>},
    {"tdKLLiteralD", &MakeTable<CSortDBKLLiteralSettingsArray>},
    {"tdCFQuantifier", &MakeTable<CSortDBCFQuantifierSettingsArray>},
    {"tdCFCedentD", &MakeTable<CSortDBCFCedentSettingsArray>},
    {"tdCFLiteralD", &MakeTable<CSortDBCFLiteralSettingsArray>},
    {"tdDKQuantifier", &MakeTable<CSortDBDKQuantifierSettingsArray>},
    {"tdDCQuantifier", &MakeTable<CSortDBDCQuantifierSettingsArray>},

    // ETree definitions
    {"tdETCedentD", &MakeTable<CSortDBETCedentSettingsArray>},
    {"tdETLiteralD", &MakeTable<CSortDBETLiteralSettingsArray>},

    // MCluster definitions
    {"tdMCCedentD", &MakeTable<CSortDBMCCedentSettingsArray>},
    {"tdMCLiteralD", &MakeTable<CSortDBMCLiteralSettingsArray>},

    // hypotheses, cedents, literals, coefficients and groups
    {"tiHypothesis", &MakeTable<CSortDBHypothesisArray>},
    {"tiHypothesisGroup", &MakeTable<CSortDBHypothesisGroupArray>},
    {"tiHypothesisInGroup", &MakeTable<CSortDBHypothesisInGroupArray>},
    {"tiHypothesisExt", &MakeTable<CSortDBHypothesisExtArray>},
    {"tiCedentI", &MakeTable<CSortDBFTCedentArray>},
    {"tiLiteralI", &MakeTable<CSortDBFTLiteralArray>},
    {"tiCoefficient", &MakeTable<CSortDBFTCoefficientArray>},

    // SD4ft and Ac4ft results
    {"tiHypothesisDF", &MakeTable<CSortDBHypothesisDFArray>},
    {"tiHypothesisAF", &MakeTable<CSortDBHypothesisAFArray>},

    // KL, CF, SDKL and SDCF results
    {"tiHypothesisKL", &MakeTable<CSortDBHypothesisKLArray>},
    {"tiKLFrequencyI", &MakeTable<CSortDBKLFrequencyIArray>},
    {"tiHypothesisCF", &MakeTable<CSortDBHypothesisCFArray>},
    {"tiCFFrequencyI", &MakeTable<CSortDBCFFrequencyIArray>},
    {"tiHypothesisDK", &MakeTable<CSortDBHypothesisDKArray>},
    {"tiDKFrequencyI", &MakeTable<CSortDBDKFrequencyIArray>},
    {"tiHypothesisDC", &MakeTable<CSortDBHypothesisDCArray>},
    {"tiDCFrequencyI", &MakeTable<CSortDBDCFrequencyIArray>},

    // ETree results
    {"tiHypothesisET", &MakeTable<CSortDBHypothesisETArray>},
    {"tiETSplit", &MakeTable<CSortDBETSplitArray>},
    {"tiETBranch", &MakeTable<CSortDBETBranchArray>},
    {"tiETTree", &MakeTable<CSortDBETTreeArray>},
    {"tiETNode", &MakeTable<CSortDBETNodeArray>},
    {"tiETRule", &MakeTable<CSortDBETRuleArray>},
    {"tiETCoefficient", &MakeTable<CSortDBETCoefficientArray>},
    {"tiETTrunk", &MakeTable<CSortDBETTrunkArray>},

    // MCluster results
    {"tiHypothesisMC", &MakeTable<CSortDBHypothesisMCArray>},
    {"tiMCCluster", &MakeTable<CSortDBMCClusterArray>},
    {"tiMCVectorI", &MakeTable<CSortDBMCVectorIArray>},

    // reverse cases
    {"rmRMCase", &MakeTable<CSortDBRMCaseArray>},
    {"rmRMCharib", &MakeTable<CSortDBRMCharibArray>},
    {"rmRMCharibEnumValue", &MakeTable<CSortDBRMCharibEnumValueArray>},
    {"rmRMTaskInCase", &MakeTable<CSortDBRMTaskInCaseArray>},
    {"rmRMDataPreset", &MakeTable<CSortDBRMDataPresetArray>},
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
