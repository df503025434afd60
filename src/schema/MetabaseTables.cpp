// The register of table units, one line per unit, and the fixed lists over
// it: build orders, the tables of each group loader and the sections of the
// text-dump import. A new unit adds its line to the register and its table
// to the lists it belongs to; every list names tables by their table
// classes.
#include "schema/MetabaseTables.h"

#include <array>
#include <cstddef>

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
#include "schema/knowledge/KnowledgebaseTables.h"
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

// Holds 169 units: 63 code lists, the value table and 105 others. They are grouped by subject, and
// no build or load order may be read from their positions: CSortDBActionStateTypeArray stands
// before CSortDBActionTypeArray here but after it in kBaseSteps. Registering a unit puts its table
// into none of the lists below, so a table with only its line here appears in no build order and
// no group loader. The array is constexpr, so UnitOf has to work at compile time for each class
// named.
constexpr TableUnit kMetabaseUnits[] = {
    // code lists
    UnitOf<CSortDBACQuantifierSourceTypeArray>(),
    UnitOf<CSortDBActionStateTypeArray>(),
    UnitOf<CSortDBActionTypeArray>(),
    UnitOf<CSortDBAFQuantifierTypeArray>(),
    UnitOf<CSortDBAFQuantifierValueTypeArray>(),
    UnitOf<CSortDBAggregateTypeArray>(),
    UnitOf<CSortDBDataColumnSubTypeArray>(),
    UnitOf<CSortDBBoolOpTypeArray>(),
    UnitOf<CSortDBBoolTypeArray>(),
    UnitOf<CSortDBBracketTypeArray>(),
    UnitOf<CSortDBCategorySubTypeArray>(),
    UnitOf<CSortDBCedentTypeArray>(),
    UnitOf<CSortDBCFQuantifierHistogramValueTypeArray>(),
    UnitOf<CSortDBCFQuantifierStepCountTypeArray>(),
    UnitOf<CSortDBCFQuantifierStepSizeTypeArray>(),
    UnitOf<CSortDBCFQuantifierTypeArray>(),
    UnitOf<CSortDBCFQuantifierValueTypeArray>(),
    UnitOf<CSortDBFTCoefficientTypeArray>(),
    UnitOf<CSortDBCompareTypeArray>(),
    UnitOf<CSortDBDataCharacterTypeArray>(),
    UnitOf<CSortDBDatePartSubTypeArray>(),
    UnitOf<CSortDBDCQuantifierStepCountTypeArray>(),
    UnitOf<CSortDBDCQuantifierStepSizeTypeArray>(),
    UnitOf<CSortDBDCQuantifierTypeArray>(),
    UnitOf<CSortDBDCQuantifierValueTypeArray>(),
    UnitOf<CSortDBDFQuantifierTypeArray>(),
    UnitOf<CSortDBDFQuantifierValueTypeArray>(),
    UnitOf<CSortDBDKQuantifierTypeArray>(),
    UnitOf<CSortDBDKQuantifierValueTypeArray>(),
    UnitOf<CSortDBFTQuantifierValueTypeArray>(),
    UnitOf<CSortDBFTGaceTypeArray>(),
    UnitOf<CSortDBGeoColumnSubTypeArray>(),
    UnitOf<CSortDBGeoDistanceTypeArray>(),
    UnitOf<CSortDBInfinityTypeArray>(),
    UnitOf<CSortDBIntervalValueTypeArray>(),
    UnitOf<CSortDBKLQuantifierKLTableValueTypeArray>(),
    UnitOf<CSortDBKLQuantifierTypeArray>(),
    UnitOf<CSortDBKLQuantifierValueTypeArray>(),
    UnitOf<CSortDBLaqMapTypeArray>(),
    UnitOf<CSortDBLaqPatternGridFlagTypeArray>(),
    UnitOf<CSortDBLaqTaskTypeArray>(),
    UnitOf<CSortDBFTLiteralTypeArray>(),
    UnitOf<CSortDBDataTableSubTypeArray>(),
    UnitOf<CSortDBMCAlgorithmTypeArray>(),
    UnitOf<CSortDBMCCenterTypeArray>(),
    UnitOf<CSortDBMCDistanceTypeArray>(),
    UnitOf<CSortDBMCLinkageTypeArray>(),
    UnitOf<CSortDBMissingsTypeArray>(),
    UnitOf<CSortDBMutualDepScopeTypeArray>(),
    UnitOf<CSortDBMutualDepTypeArray>(),
    UnitOf<CSortDBMutualDepValidityTypeArray>(),
    UnitOf<CSortDBFTQuantifierTypeArray>(),
    UnitOf<CSortDBAttributeBinarizeTypeArray>(),
    UnitOf<CSortDBRMAssignTypeArray>(),
    UnitOf<CSortDBRMCaseTypeArray>(),
    UnitOf<CSortDBRMCharibTypeArray>(),
    UnitOf<CSortDBRMDistributionTypeArray>(),
    UnitOf<CSortDBRMDiversityTypeArray>(),
    UnitOf<CSortDBSDConstructionTypeArray>(),
    UnitOf<CSortDBSDQuantifierSourceTypeArray>(),
    UnitOf<CSortDBTaskSubTypeArray>(),
    UnitOf<CSortDBTestingTypeArray>(),
    UnitOf<CSortDBValueSubTypeArray>(),
    // values, held by every object database like the shared lists above
    UnitOf<CSortDBValueArray>(),

    // parameters, users and workspace
    UnitOf<CSortDBParamsMBArray>(),
    UnitOf<CSortDBUserGroupArray>(),
    UnitOf<CSortDBUserArray>(),
    UnitOf<CSortDBWintabArray>(),
    UnitOf<CSortDBActivityLogArray>(),
    UnitOf<CSortDBGeodataVectorArray>(),
    UnitOf<CSortDBGeodataBackgroundArray>(),

    // data description
    UnitOf<CSortDBDataTableArray>(),
    UnitOf<CSortDBDataJoinArray>(),
    UnitOf<CSortDBDataColumnArray>(),
    UnitOf<CSortDBRelationshipArray>(),
    UnitOf<CSortDBRelationshipLinkArray>(),
    UnitOf<CSortDBAttributeGroupArray>(),
    UnitOf<CSortDBAttributeArray>(),
    UnitOf<CSortDBCategoryArray>(),
    UnitOf<CSortDBCategoryEnumValueArray>(),
    UnitOf<CSortDBIntervalArray>(),
    UnitOf<CSortDBAttributeInGroupArray>(),
    UnitOf<CSortDBStoredPatternArray>(),
    UnitOf<CSortDBStoredPatternFrequencyArray>(),

    // tasks and pooler queues
    UnitOf<CSortDBTaskGroupArray>(),
    UnitOf<CSortDBTaskArray>(),
    UnitOf<CSortDBTaskFTArray>(),
    UnitOf<CSortDBTaskKLArray>(),
    UnitOf<CSortDBTaskCFArray>(),
    UnitOf<CSortDBTaskDKArray>(),
    UnitOf<CSortDBTaskDFArray>(),
    UnitOf<CSortDBTaskDCArray>(),
    UnitOf<CSortDBTaskAFArray>(),
    UnitOf<CSortDBTaskETArray>(),
    UnitOf<CSortDBTaskMCArray>(),
    UnitOf<CSortDBTaskWaitieArray>(),
    UnitOf<CSortDBTaskGridieArray>(),

    // background knowledge
    UnitOf<CSortDBMutualInfluenceGridGroupArray>(),
    UnitOf<CSortDBMutualInfluenceGridRowArray>(),
    UnitOf<CSortDBMutualInfluenceGridColArray>(),
    UnitOf<CSortDBMutualDepArray>(),
    UnitOf<CSortDBBKFTAARuleArray>(),
    UnitOf<CSortDBBKFTAACedentArray>(),
    UnitOf<CSortDBBKFTAALiteralArray>(),
    UnitOf<CSortDBBKFTAACoefficientArray>(),
    UnitOf<CSortDBBKMICedentArray>(),
    UnitOf<CSortDBBKMILiteralArray>(),
    UnitOf<CSortDBBKMICoefficientArray>(),

    // LAQ groups, patterns and templates
    UnitOf<CSortDBLaqGroupArray>(),
    UnitOf<CSortDBLaqArray>(),
    UnitOf<CSortDBLaqMapArray>(),
    UnitOf<CSortDBLaqPatternGroupArray>(),
    UnitOf<CSortDBLaqPatternArray>(),
    UnitOf<CSortDBLaqPatternMapArray>(),
    UnitOf<CSortDBLaqPatternGridColArray>(),
    UnitOf<CSortDBLaqPatternGridRowArray>(),
    UnitOf<CSortDBLaqPatternGridItemArray>(),

    // 4ft task definitions and quantifiers
    UnitOf<CSortDBFTCedentBagSettingsArray>(),
    UnitOf<CSortDBFTCedentSettingsArray>(),
    UnitOf<CSortDBFTEquivalenceClassArray>(),
    UnitOf<CSortDBFTLiteralSettingsArray>(),
    UnitOf<CSortDBFTQuantifierSettingsArray>(),

    // SD4ft and Ac4ft definitions
    UnitOf<CSortDBDFQuantifierSettingsArray>(),
    UnitOf<CSortDBAFQuantifierSettingsArray>(),

    // KL, CF, SDKL and SDCF definitions
    UnitOf<CSortDBKLQuantifierSettingsArray>(),
    UnitOf<CSortDBKLCedentSettingsArray>(),
    UnitOf<CSortDBKLLiteralSettingsArray>(),
    UnitOf<CSortDBCFQuantifierSettingsArray>(),
    UnitOf<CSortDBCFCedentSettingsArray>(),
    UnitOf<CSortDBCFLiteralSettingsArray>(),
    UnitOf<CSortDBDKQuantifierSettingsArray>(),
    UnitOf<CSortDBDCQuantifierSettingsArray>(),

    // ETree definitions
    UnitOf<CSortDBETCedentSettingsArray>(),
    UnitOf<CSortDBETLiteralSettingsArray>(),

    // MCluster definitions
    UnitOf<CSortDBMCCedentSettingsArray>(),
    UnitOf<CSortDBMCLiteralSettingsArray>(),

    // hypotheses, cedents, literals, coefficients and groups
    UnitOf<CSortDBHypothesisArray>(),
    UnitOf<CSortDBHypothesisGroupArray>(),
    UnitOf<CSortDBHypothesisInGroupArray>(),
    UnitOf<CSortDBHypothesisExtArray>(),
    UnitOf<CSortDBFTCedentArray>(),
    UnitOf<CSortDBFTLiteralArray>(),
    UnitOf<CSortDBFTCoefficientArray>(),

    // SD4ft and Ac4ft results
    UnitOf<CSortDBHypothesisDFArray>(),
    UnitOf<CSortDBHypothesisAFArray>(),

    // KL, CF, SDKL and SDCF results
    UnitOf<CSortDBHypothesisKLArray>(),
    UnitOf<CSortDBKLFrequencyIArray>(),
    UnitOf<CSortDBHypothesisCFArray>(),
    UnitOf<CSortDBCFFrequencyIArray>(),
    UnitOf<CSortDBHypothesisDKArray>(),
    UnitOf<CSortDBDKFrequencyIArray>(),
    UnitOf<CSortDBHypothesisDCArray>(),
    UnitOf<CSortDBDCFrequencyIArray>(),

    // ETree results
    UnitOf<CSortDBHypothesisETArray>(),
    UnitOf<CSortDBETSplitArray>(),
    UnitOf<CSortDBETBranchArray>(),
    UnitOf<CSortDBETTreeArray>(),
    UnitOf<CSortDBETNodeArray>(),
    UnitOf<CSortDBETRuleArray>(),
    UnitOf<CSortDBETCoefficientArray>(),
    UnitOf<CSortDBETTrunkArray>(),

    // MCluster results
    UnitOf<CSortDBHypothesisMCArray>(),
    UnitOf<CSortDBMCClusterArray>(),
    UnitOf<CSortDBMCVectorIArray>(),

    // reverse cases
    UnitOf<CSortDBRMCaseArray>(),
    UnitOf<CSortDBRMCharibArray>(),
    UnitOf<CSortDBRMCharibEnumValueArray>(),
    UnitOf<CSortDBRMTaskInCaseArray>(),
    UnitOf<CSortDBRMDataPresetArray>(),
};

// Short spelling that lets the lists below name a table through its class. A misspelt class name
// stops the compilation, whereas a misspelt string would show only when some lookup missed. The
// name itself is kept in one place, so when it changes there, the lists follow without an edit.
template <class Array>
constexpr std::string_view Table = kTableNameOf<Array>;

// The value table and the twelve code lists that are kept out of kMetabaseTables. The two lists
// must stay disjoint: a table named in both would come up twice for a caller that walks one after
// the other. The position here says nothing about loading. The value table stands first in this
// list, yet its step is in kSourceSteps, while the twelve code lists are loaded by kBaseSteps.
constexpr std::string_view kObjectDatabaseTables[] = {
    Table<CSortDBValueArray>,
    Table<CSortDBBracketTypeArray>,
    Table<CSortDBCategorySubTypeArray>,
    Table<CSortDBFTCoefficientTypeArray>,
    Table<CSortDBInfinityTypeArray>,
    Table<CSortDBIntervalValueTypeArray>,
    Table<CSortDBValueSubTypeArray>,
    Table<CSortDBFTQuantifierTypeArray>,
    Table<CSortDBMutualDepTypeArray>,
    Table<CSortDBMutualDepScopeTypeArray>,
    Table<CSortDBMutualDepValidityTypeArray>,
    Table<CSortDBLaqTaskTypeArray>,
    Table<CSortDBLaqMapTypeArray>,
};

// Names 156 tables, which with the 13 of kObjectDatabaseTables make up the 169 units of the
// register. No assertion checks that sum, so a unit added to the register but to neither list goes
// unnoticed by the compiler. Five tables named here have no step in any group loader:
// CSortDBParamsMBArray, CSortDBHypothesisExtArray, CSortDBFTCedentArray, CSortDBETRuleArray and
// CSortDBETCoefficientArray. Code that needs their rows cannot count on a group's steps to bring
// them in.
constexpr std::string_view kMetabaseTables[] = {
    // tasks
    Table<CSortDBTaskGroupArray>,
    Table<CSortDBTaskArray>,
    Table<CSortDBTaskFTArray>,
    Table<CSortDBTaskKLArray>,
    Table<CSortDBTaskCFArray>,
    Table<CSortDBTaskDKArray>,
    Table<CSortDBTaskDCArray>,
    Table<CSortDBTaskDFArray>,
    Table<CSortDBTaskAFArray>,
    Table<CSortDBTaskETArray>,
    Table<CSortDBTaskMCArray>,
    // LAQ patterns and tasks
    Table<CSortDBLaqGroupArray>,
    Table<CSortDBLaqArray>,
    Table<CSortDBLaqMapArray>,
    Table<CSortDBLaqPatternGroupArray>,
    Table<CSortDBLaqPatternArray>,
    Table<CSortDBLaqPatternMapArray>,
    Table<CSortDBLaqPatternGridColArray>,
    Table<CSortDBLaqPatternGridRowArray>,
    Table<CSortDBLaqPatternGridItemArray>,
    // data description
    Table<CSortDBDataTableArray>,
    Table<CSortDBDataJoinArray>,
    Table<CSortDBDataColumnArray>,
    Table<CSortDBRelationshipArray>,
    Table<CSortDBRelationshipLinkArray>,
    Table<CSortDBAttributeGroupArray>,
    Table<CSortDBAttributeInGroupArray>,
    Table<CSortDBAttributeArray>,
    Table<CSortDBCategoryArray>,
    Table<CSortDBCategoryEnumValueArray>,
    Table<CSortDBIntervalArray>,
    Table<CSortDBStoredPatternArray>,
    Table<CSortDBStoredPatternFrequencyArray>,
    // background knowledge
    Table<CSortDBMutualInfluenceGridGroupArray>,
    Table<CSortDBMutualInfluenceGridRowArray>,
    Table<CSortDBMutualInfluenceGridColArray>,
    Table<CSortDBMutualDepArray>,
    Table<CSortDBBKFTAARuleArray>,
    Table<CSortDBBKFTAACedentArray>,
    Table<CSortDBBKFTAALiteralArray>,
    Table<CSortDBBKFTAACoefficientArray>,
    Table<CSortDBBKMICedentArray>,
    Table<CSortDBBKMILiteralArray>,
    Table<CSortDBBKMICoefficientArray>,
    // task definitions
    Table<CSortDBFTCedentBagSettingsArray>,
    Table<CSortDBFTCedentSettingsArray>,
    Table<CSortDBFTEquivalenceClassArray>,
    Table<CSortDBFTLiteralSettingsArray>,
    Table<CSortDBFTQuantifierSettingsArray>,
    Table<CSortDBKLCedentSettingsArray>,
    Table<CSortDBKLLiteralSettingsArray>,
    Table<CSortDBKLQuantifierSettingsArray>,
    Table<CSortDBCFCedentSettingsArray>,
    Table<CSortDBCFLiteralSettingsArray>,
    Table<CSortDBCFQuantifierSettingsArray>,
    Table<CSortDBDKQuantifierSettingsArray>,
    Table<CSortDBDCQuantifierSettingsArray>,
    Table<CSortDBDFQuantifierSettingsArray>,
    Table<CSortDBAFQuantifierSettingsArray>,
    Table<CSortDBETCedentSettingsArray>,
    Table<CSortDBETLiteralSettingsArray>,
    Table<CSortDBMCCedentSettingsArray>,
    Table<CSortDBMCLiteralSettingsArray>,
    // results
    Table<CSortDBHypothesisArray>,
    Table<CSortDBHypothesisGroupArray>,
    Table<CSortDBHypothesisInGroupArray>,
    Table<CSortDBHypothesisExtArray>,
    Table<CSortDBFTCedentArray>,
    Table<CSortDBFTLiteralArray>,
    Table<CSortDBFTCoefficientArray>,
    Table<CSortDBHypothesisKLArray>,
    Table<CSortDBKLFrequencyIArray>,
    Table<CSortDBHypothesisCFArray>,
    Table<CSortDBCFFrequencyIArray>,
    Table<CSortDBHypothesisDKArray>,
    Table<CSortDBDKFrequencyIArray>,
    Table<CSortDBHypothesisDCArray>,
    Table<CSortDBDCFrequencyIArray>,
    Table<CSortDBHypothesisDFArray>,
    Table<CSortDBHypothesisAFArray>,
    Table<CSortDBHypothesisETArray>,
    Table<CSortDBETBranchArray>,
    Table<CSortDBETSplitArray>,
    Table<CSortDBETTreeArray>,
    Table<CSortDBETNodeArray>,
    Table<CSortDBETRuleArray>,
    Table<CSortDBETCoefficientArray>,
    Table<CSortDBETTrunkArray>,
    Table<CSortDBHypothesisMCArray>,
    Table<CSortDBMCClusterArray>,
    Table<CSortDBMCVectorIArray>,
    // pooler queues
    Table<CSortDBTaskWaitieArray>,
    Table<CSortDBTaskGridieArray>,
    // reverse cases
    Table<CSortDBRMCaseArray>,
    Table<CSortDBRMCharibArray>,
    Table<CSortDBRMCharibEnumValueArray>,
    Table<CSortDBRMTaskInCaseArray>,
    Table<CSortDBRMDataPresetArray>,
    // workspace
    Table<CSortDBWintabArray>,
    Table<CSortDBActivityLogArray>,
    Table<CSortDBGeodataVectorArray>,
    Table<CSortDBGeodataBackgroundArray>,
    // code lists
    Table<CSortDBACQuantifierSourceTypeArray>,
    Table<CSortDBActionTypeArray>,
    Table<CSortDBActionStateTypeArray>,
    Table<CSortDBAFQuantifierTypeArray>,
    Table<CSortDBAFQuantifierValueTypeArray>,
    Table<CSortDBAggregateTypeArray>,
    Table<CSortDBDataColumnSubTypeArray>,
    Table<CSortDBBoolTypeArray>,
    Table<CSortDBBoolOpTypeArray>,
    Table<CSortDBCedentTypeArray>,
    Table<CSortDBCFQuantifierTypeArray>,
    Table<CSortDBCFQuantifierHistogramValueTypeArray>,
    Table<CSortDBCFQuantifierValueTypeArray>,
    Table<CSortDBCFQuantifierStepCountTypeArray>,
    Table<CSortDBCFQuantifierStepSizeTypeArray>,
    Table<CSortDBCompareTypeArray>,
    Table<CSortDBDataCharacterTypeArray>,
    Table<CSortDBDatePartSubTypeArray>,
    Table<CSortDBDCQuantifierTypeArray>,
    Table<CSortDBDCQuantifierValueTypeArray>,
    Table<CSortDBDCQuantifierStepCountTypeArray>,
    Table<CSortDBDCQuantifierStepSizeTypeArray>,
    Table<CSortDBDFQuantifierTypeArray>,
    Table<CSortDBDFQuantifierValueTypeArray>,
    Table<CSortDBDKQuantifierTypeArray>,
    Table<CSortDBDKQuantifierValueTypeArray>,
    Table<CSortDBFTQuantifierValueTypeArray>,
    Table<CSortDBFTGaceTypeArray>,
    Table<CSortDBGeoColumnSubTypeArray>,
    Table<CSortDBGeoDistanceTypeArray>,
    Table<CSortDBKLQuantifierTypeArray>,
    Table<CSortDBKLQuantifierKLTableValueTypeArray>,
    Table<CSortDBKLQuantifierValueTypeArray>,
    Table<CSortDBFTLiteralTypeArray>,
    Table<CSortDBDataTableSubTypeArray>,
    Table<CSortDBMCAlgorithmTypeArray>,
    Table<CSortDBMCDistanceTypeArray>,
    Table<CSortDBMCCenterTypeArray>,
    Table<CSortDBMCLinkageTypeArray>,
    Table<CSortDBMissingsTypeArray>,
    Table<CSortDBAttributeBinarizeTypeArray>,
    Table<CSortDBSDConstructionTypeArray>,
    Table<CSortDBSDQuantifierSourceTypeArray>,
    Table<CSortDBTestingTypeArray>,
    Table<CSortDBTaskSubTypeArray>,
    Table<CSortDBLaqPatternGridFlagTypeArray>,
    Table<CSortDBRMCaseTypeArray>,
    Table<CSortDBRMAssignTypeArray>,
    Table<CSortDBRMCharibTypeArray>,
    Table<CSortDBRMDistributionTypeArray>,
    Table<CSortDBRMDiversityTypeArray>,
    // parameters
    Table<CSortDBParamsMBArray>,
    // users
    Table<CSortDBUserGroupArray>,
    Table<CSortDBUserArray>,
};

// Covers all 63 code lists of the register, shared or not, and then the users. An entry with a
// table alone leaves the action at the default of LoadStep. The user table comes twice, first
// plainly and then with Resolve, so the second step runs only after the plain steps of both the
// user groups and the users. That makes 66 steps for 65 tables. A new code list needs a line here
// as well as in a build list, or its table would be created but not loaded with this group.
constexpr LoadStep kBaseSteps[] = {
    {Table<CSortDBACQuantifierSourceTypeArray>},
    {Table<CSortDBActionTypeArray>},
    {Table<CSortDBActionStateTypeArray>},
    {Table<CSortDBAggregateTypeArray>},
    {Table<CSortDBDataColumnSubTypeArray>},
    {Table<CSortDBBoolTypeArray>},
    {Table<CSortDBBoolOpTypeArray>},
    {Table<CSortDBBracketTypeArray>},
    {Table<CSortDBCategorySubTypeArray>},
    {Table<CSortDBCedentTypeArray>},
    {Table<CSortDBFTCoefficientTypeArray>},
    {Table<CSortDBCompareTypeArray>},
    {Table<CSortDBDataCharacterTypeArray>},
    {Table<CSortDBDatePartSubTypeArray>},
    {Table<CSortDBFTQuantifierTypeArray>},
    {Table<CSortDBFTQuantifierValueTypeArray>},
    {Table<CSortDBFTGaceTypeArray>},
    {Table<CSortDBGeoColumnSubTypeArray>},
    {Table<CSortDBGeoDistanceTypeArray>},
    {Table<CSortDBInfinityTypeArray>},
    {Table<CSortDBIntervalValueTypeArray>},
    {Table<CSortDBFTLiteralTypeArray>},
    {Table<CSortDBDataTableSubTypeArray>},
    {Table<CSortDBMissingsTypeArray>},
    {Table<CSortDBAttributeBinarizeTypeArray>},
    {Table<CSortDBSDConstructionTypeArray>},
    {Table<CSortDBSDQuantifierSourceTypeArray>},
    {Table<CSortDBTestingTypeArray>},
    {Table<CSortDBTaskSubTypeArray>},
    {Table<CSortDBValueSubTypeArray>},
    {Table<CSortDBMutualDepTypeArray>},
    {Table<CSortDBMutualDepScopeTypeArray>},
    {Table<CSortDBMutualDepValidityTypeArray>},
    {Table<CSortDBLaqTaskTypeArray>},
    {Table<CSortDBLaqMapTypeArray>},
    {Table<CSortDBLaqPatternGridFlagTypeArray>},
    {Table<CSortDBKLQuantifierTypeArray>},
    {Table<CSortDBKLQuantifierKLTableValueTypeArray>},
    {Table<CSortDBKLQuantifierValueTypeArray>},
    {Table<CSortDBCFQuantifierTypeArray>},
    {Table<CSortDBCFQuantifierHistogramValueTypeArray>},
    {Table<CSortDBCFQuantifierValueTypeArray>},
    {Table<CSortDBCFQuantifierStepCountTypeArray>},
    {Table<CSortDBCFQuantifierStepSizeTypeArray>},
    {Table<CSortDBDKQuantifierTypeArray>},
    {Table<CSortDBDKQuantifierValueTypeArray>},
    {Table<CSortDBDCQuantifierTypeArray>},
    {Table<CSortDBDCQuantifierValueTypeArray>},
    {Table<CSortDBDCQuantifierStepCountTypeArray>},
    {Table<CSortDBDCQuantifierStepSizeTypeArray>},
    {Table<CSortDBDFQuantifierTypeArray>},
    {Table<CSortDBDFQuantifierValueTypeArray>},
    {Table<CSortDBAFQuantifierTypeArray>},
    {Table<CSortDBAFQuantifierValueTypeArray>},
    {Table<CSortDBMCAlgorithmTypeArray>},
    {Table<CSortDBMCDistanceTypeArray>},
    {Table<CSortDBMCCenterTypeArray>},
    {Table<CSortDBMCLinkageTypeArray>},
    {Table<CSortDBRMCaseTypeArray>},
    {Table<CSortDBRMAssignTypeArray>},
    {Table<CSortDBRMCharibTypeArray>},
    {Table<CSortDBRMDistributionTypeArray>},
    {Table<CSortDBRMDiversityTypeArray>},
    {Table<CSortDBUserGroupArray>},
    {Table<CSortDBUserArray>},
    {Table<CSortDBUserArray>, LoadAction::Resolve},
};
// The join table has a plain step in second place and a Resolve step in sixth, after the columns,
// the relationships and the relationship links. Keep the second step behind those three, since it
// is the one that runs with them loaded. The value table follows, ahead of the attributes,
// categories and intervals. CSortDBAttributeInGroupArray waits until both the attribute groups and
// the attributes have had their steps, and the stored patterns come before their frequencies.
constexpr LoadStep kSourceSteps[] = {
    {Table<CSortDBDataTableArray>},
    {Table<CSortDBDataJoinArray>},
    {Table<CSortDBDataColumnArray>},
    {Table<CSortDBRelationshipArray>},
    {Table<CSortDBRelationshipLinkArray>},
    {Table<CSortDBDataJoinArray>, LoadAction::Resolve},
    {Table<CSortDBValueArray>},
    {Table<CSortDBAttributeGroupArray>},
    {Table<CSortDBAttributeArray>},
    {Table<CSortDBCategoryArray>},
    {Table<CSortDBCategoryEnumValueArray>},
    {Table<CSortDBIntervalArray>},
    {Table<CSortDBAttributeInGroupArray>},
    {Table<CSortDBStoredPatternArray>},
    {Table<CSortDBStoredPatternFrequencyArray>},
};
// Grid group, rows and columns go first, then the mutual dependencies, then the two families of
// rules. CSortDBBKFTAACedentArray and CSortDBBKFTAALiteralArray are listed with Resolve alone: no
// group has a plain step for either. Whoever changes how the actions are handled must therefore
// not assume that a Resolve step follows a plain step for the same table. The MI family below them
// uses plain steps throughout.
constexpr LoadStep kBackgroundKnowledgeSteps[] = {
    {Table<CSortDBMutualInfluenceGridGroupArray>},
    {Table<CSortDBMutualInfluenceGridRowArray>},
    {Table<CSortDBMutualInfluenceGridColArray>},
    {Table<CSortDBMutualDepArray>},
    {Table<CSortDBBKFTAARuleArray>},
    {Table<CSortDBBKFTAACedentArray>, LoadAction::Resolve},
    {Table<CSortDBBKFTAALiteralArray>, LoadAction::Resolve},
    {Table<CSortDBBKFTAACoefficientArray>},
    {Table<CSortDBBKMICedentArray>},
    {Table<CSortDBBKMILiteralArray>},
    {Table<CSortDBBKMICoefficientArray>},
};
// The task groups come first, then the common task rows, then one table for each of the nine
// procedures. The import keeps the same order by way of kMainSections, but that list is put
// together from kTaskRowSections and not from this one, so a new procedure table has to be added
// in both places.
constexpr LoadStep kMainSteps[] = {
    {Table<CSortDBTaskGroupArray>}, {Table<CSortDBTaskArray>},   {Table<CSortDBTaskFTArray>},
    {Table<CSortDBTaskKLArray>},    {Table<CSortDBTaskCFArray>}, {Table<CSortDBTaskDKArray>},
    {Table<CSortDBTaskDCArray>},    {Table<CSortDBTaskDFArray>}, {Table<CSortDBTaskAFArray>},
    {Table<CSortDBTaskETArray>},    {Table<CSortDBTaskMCArray>},
};
// Patterns are loaded before the groups, rows and maps of CSortDBLaqArray, the reverse of
// kMetabaseTables, which names those three first. Within the patterns the grid rows and the grid
// columns both precede the grid items. The two orders serve different purposes, so do not bring
// one into line with the other.
constexpr LoadStep kLaqSteps[] = {
    {Table<CSortDBLaqPatternGroupArray>},
    {Table<CSortDBLaqPatternArray>},
    {Table<CSortDBLaqPatternMapArray>},
    {Table<CSortDBLaqPatternGridRowArray>},
    {Table<CSortDBLaqPatternGridColArray>},
    {Table<CSortDBLaqPatternGridItemArray>},
    {Table<CSortDBLaqGroupArray>},
    {Table<CSortDBLaqArray>},
    {Table<CSortDBLaqMapArray>},
};
// The 19 settings tables in the order that kTaskDescriptionSections repeats for the import. The
// cedent bag, cedents, equivalence classes and literals go from the outer to the inner level, and
// the KL, CF, ET and MC parts likewise put cedents before literals. The KL and CF quantifiers
// stand ahead of their cedents here, while kMetabaseTables puts them behind. The four quantifier
// tables for DK, DC, DF and AF have no cedent or literal tables beside them.
constexpr LoadStep kTaskDescriptionSteps[] = {
    {Table<CSortDBFTCedentBagSettingsArray>},  {Table<CSortDBFTCedentSettingsArray>},
    {Table<CSortDBFTEquivalenceClassArray>},   {Table<CSortDBFTLiteralSettingsArray>},
    {Table<CSortDBFTQuantifierSettingsArray>}, {Table<CSortDBKLQuantifierSettingsArray>},
    {Table<CSortDBKLCedentSettingsArray>},     {Table<CSortDBKLLiteralSettingsArray>},
    {Table<CSortDBCFQuantifierSettingsArray>}, {Table<CSortDBCFCedentSettingsArray>},
    {Table<CSortDBCFLiteralSettingsArray>},    {Table<CSortDBDKQuantifierSettingsArray>},
    {Table<CSortDBDCQuantifierSettingsArray>}, {Table<CSortDBDFQuantifierSettingsArray>},
    {Table<CSortDBAFQuantifierSettingsArray>}, {Table<CSortDBETCedentSettingsArray>},
    {Table<CSortDBETLiteralSettingsArray>},    {Table<CSortDBMCCedentSettingsArray>},
    {Table<CSortDBMCLiteralSettingsArray>},
};
// The last step returns to a table of another group: the data columns get their plain step in
// kSourceSteps and a Resolve step here, after the hypotheses. For that step to find column rows,
// the source group has to have run before this one. CSortDBHypothesisInGroupArray follows both the
// hypotheses and the groups.
constexpr LoadStep kInterpretationSteps[] = {
    {Table<CSortDBHypothesisArray>},
    {Table<CSortDBHypothesisGroupArray>},
    {Table<CSortDBHypothesisInGroupArray>},
    {Table<CSortDBDataColumnArray>, LoadAction::Resolve},
};
// Literals before their coefficients. The hypothesis rows are not loaded by this group or by the
// other result groups; their step is in kInterpretationSteps, so each result group adds detail to
// rows that come from elsewhere.
constexpr LoadStep kFTResultSteps[] = {
    {Table<CSortDBFTLiteralArray>},
    {Table<CSortDBFTCoefficientArray>},
};
// The detail rows of the hypotheses are loaded before the frequencies, the order that
// kResultSections also keeps for these two tables.
constexpr LoadStep kKLResultSteps[] = {
    {Table<CSortDBHypothesisKLArray>},
    {Table<CSortDBKLFrequencyIArray>},
};
// Detail rows first and frequencies second, as for KL. A group for one procedure stays this small
// so that its results can be loaded without those of the others.
constexpr LoadStep kCFResultSteps[] = {
    {Table<CSortDBHypothesisCFArray>},
    {Table<CSortDBCFFrequencyIArray>},
};
// Two tables as for KL, though the frequencies come from a table of their own,
// CSortDBDKFrequencyIArray, and are not shared with the KL group.
constexpr LoadStep kDKResultSteps[] = {
    {Table<CSortDBHypothesisDKArray>},
    {Table<CSortDBDKFrequencyIArray>},
};
// Loads its own frequency table too, separate from the one in kCFResultSteps, so loading the CF
// group does not stand in for this one.
constexpr LoadStep kDCResultSteps[] = {
    {Table<CSortDBHypothesisDCArray>},
    {Table<CSortDBDCFrequencyIArray>},
};
// One step is enough here: unlike the KL, CF, DK and DC groups, this one has no frequency table to
// load after the detail rows.
constexpr LoadStep kDFResultSteps[] = {
    {Table<CSortDBHypothesisDFArray>},
};
// Also a single detail table. It still has a list of its own because kLoaders needs one row for
// each group and the static_assert counts them.
constexpr LoadStep kAFResultSteps[] = {
    {Table<CSortDBHypothesisAFArray>},
};
// The splits are loaded before the branches and resolved after them, so the second split step runs
// when both tables are filled. Placed earlier, it would run without the branches. Trees, nodes and
// trunks follow, which gives seven steps for six tables. CSortDBETRuleArray and
// CSortDBETCoefficientArray are built with the metabase but have no step here, so running this
// group does not fill them.
constexpr LoadStep kETResultSteps[] = {
    {Table<CSortDBHypothesisETArray>}, {Table<CSortDBETSplitArray>},
    {Table<CSortDBETBranchArray>},     {Table<CSortDBETSplitArray>, LoadAction::Resolve},
    {Table<CSortDBETTreeArray>},       {Table<CSortDBETNodeArray>},
    {Table<CSortDBETTrunkArray>},
};
// The detail rows come first, then the clusters, then the vectors; kResultSections writes the
// three in the same order.
constexpr LoadStep kMCResultSteps[] = {
    {Table<CSortDBHypothesisMCArray>},
    {Table<CSortDBMCClusterArray>},
    {Table<CSortDBMCVectorIArray>},
};
// The task queue is a group by itself, so it can be loaded again without touching the tasks, which
// belong to kMainSteps.
constexpr LoadStep kTaskPoolerSteps[] = {
    {Table<CSortDBTaskWaitieArray>},
};
// Kept apart from the task queue above: each of the two queues has its own group and trace text,
// and loading one leaves the other as it was.
constexpr LoadStep kGridPoolerSteps[] = {
    {Table<CSortDBTaskGridieArray>},
};
// The cases come before the tables that describe them, and CSortDBRMCharibArray before
// CSortDBRMCharibEnumValueArray. The code lists of this part, such as CSortDBRMCaseTypeArray, are
// not loaded here but by kBaseSteps.
constexpr LoadStep kReverseDredgerSteps[] = {
    {Table<CSortDBRMCaseArray>},       {Table<CSortDBRMCharibArray>},     {Table<CSortDBRMCharibEnumValueArray>},
    {Table<CSortDBRMTaskInCaseArray>}, {Table<CSortDBRMDataPresetArray>},
};
// No other group has a step for these four tables. The background table follows the vector table,
// the same order as in the register and in kMetabaseTables.
constexpr LoadStep kQZWorkspaceSteps[] = {
    {Table<CSortDBWintabArray>},
    {Table<CSortDBActivityLogArray>},
    {Table<CSortDBGeodataVectorArray>},
    {Table<CSortDBGeodataBackgroundArray>},
};

// In the order of MetabaseGroup.
const GroupLoader kLoaders[] = {
    {"CDBMetabase::DBLoadBaseData", kBaseSteps},
    {"CDBMetabase::DBLoadSourceData", kSourceSteps},
    {"CDBMetabase::DBLoadBackgroundKnowledgeData", kBackgroundKnowledgeSteps},
    {"CDBMetabase::DBLoadMainData", kMainSteps},
    {"CDBMetabase::DBLoadLaqData", kLaqSteps},
    {"CDBMetabase::DBLoadTaskDescriptionData", kTaskDescriptionSteps},
    {"CDBMetabase::DBLoadInterpretationData", kInterpretationSteps},
    {"", kFTResultSteps},
    {"", kKLResultSteps},
    {"", kCFResultSteps},
    {"", kDKResultSteps},
    {"", kDCResultSteps},
    {"", kDFResultSteps},
    {"", kAFResultSteps},
    {"", kETResultSteps},
    {"", kMCResultSteps},
    {"CDBMetabase::DBLoadTaskPoolerData", kTaskPoolerSteps},
    {"CDBMetabase::DBLoadGridPoolerData", kGridPoolerSteps},
    {"CDBMetabase::DBLoadReverseDredgerData", kReverseDredgerSteps},
    {"CDBMetabase::DBLoadQZWorkspaceData", kQZWorkspaceSteps},
};
// Guards the count alone. With 20 rows, a group added to MetabaseGroup without its row stops the
// compilation, but a row put in the wrong position does not: the groups from there on would
// quietly run each other's steps. A new group therefore goes into the enumeration and into
// kLoaders at the same position.
static_assert(std::size(kLoaders) == kMetabaseGroupCount);

// One list of sections after the other.
template <size_t N, size_t M>
constexpr std::array<std::string_view, N + M> JoinSections(const std::array<std::string_view, N>& first,
                                                           const std::array<std::string_view, M>& second) {
  // Starts as N + M empty views; the two loops below overwrite each of them, so no empty name is
  // left in the result.
  std::array<std::string_view, N + M> joined{};
  for (size_t i = 0; i < N; ++i)
    joined[i] = first[i];
  // The second list starts at index N. For kMainSections N is 1 and M is 10, so second[0] lands at
  // index 1 and second[9] at index 10, the last. Order is kept within both lists, and a name
  // present in both would appear twice, because nothing here removes duplicates.
  for (size_t i = 0; i < M; ++i)
    joined[N + i] = second[i];
  // The array holds views and copies no characters, so the names it refers to must live as long as
  // the result; the table names used here are compile-time constants.
  return joined;
}

// Seven of the 14 tables that kSourceSteps loads, in the same relative order: tables, columns,
// values, attributes, categories with their enumerated values, and intervals. Joins,
// relationships, attribute groups and stored patterns are loaded by the group but are no sections
// of the import. A table added to the source steps is thus not imported until it is named here
// too.
constexpr std::string_view kSourceSections[] = {
    Table<CSortDBDataTableArray>, Table<CSortDBDataColumnArray>, Table<CSortDBValueArray>,
    Table<CSortDBAttributeArray>, Table<CSortDBCategoryArray>,   Table<CSortDBCategoryEnumValueArray>,
    Table<CSortDBIntervalArray>,
};
// The task rows of every procedure, as the main sections hold them.
constexpr std::array<std::string_view, 10> kTaskRowSections = {
    Table<CSortDBTaskArray>,   Table<CSortDBTaskFTArray>, Table<CSortDBTaskKLArray>, Table<CSortDBTaskCFArray>,
    Table<CSortDBTaskDKArray>, Table<CSortDBTaskDCArray>, Table<CSortDBTaskDFArray>, Table<CSortDBTaskAFArray>,
    Table<CSortDBTaskETArray>, Table<CSortDBTaskMCArray>,
};
// The task group goes in front of the ten task rows, which gives eleven sections in the order of
// kMainSteps. The rows are shared with kTaskDefinitionSections, which leaves the group out, so a
// new procedure table added to kTaskRowSections reaches both lists. The length written there, 10,
// has to grow with it.
constexpr auto kMainSections =
    JoinSections(std::array<std::string_view, 1>{Table<CSortDBTaskGroupArray>}, kTaskRowSections);
// An std::array and not a plain array because JoinSections takes its length from the type. Element
// type and length, 19, are deduced from the initializers, so a new name needs no count changed,
// and kTaskDefinitionSections grows with it: 10 task rows and 19 settings make 29 sections today.
// Keep the order in step with kTaskDescriptionSteps.
constexpr std::array kTaskDescriptionSections = {
    std::string_view{Table<CSortDBFTCedentBagSettingsArray>},  Table<CSortDBFTCedentSettingsArray>,
    Table<CSortDBFTEquivalenceClassArray>,   Table<CSortDBFTLiteralSettingsArray>,
    Table<CSortDBFTQuantifierSettingsArray>, Table<CSortDBKLQuantifierSettingsArray>,
    Table<CSortDBKLCedentSettingsArray>,     Table<CSortDBKLLiteralSettingsArray>,
    Table<CSortDBCFQuantifierSettingsArray>, Table<CSortDBCFCedentSettingsArray>,
    Table<CSortDBCFLiteralSettingsArray>,    Table<CSortDBDKQuantifierSettingsArray>,
    Table<CSortDBDCQuantifierSettingsArray>, Table<CSortDBDFQuantifierSettingsArray>,
    Table<CSortDBAFQuantifierSettingsArray>, Table<CSortDBETCedentSettingsArray>,
    Table<CSortDBETLiteralSettingsArray>,    Table<CSortDBMCCedentSettingsArray>,
    Table<CSortDBMCLiteralSettingsArray>,
};

// The order of a grid job's result file: each table after those its rows
// refer to by row (the tree tables' parent links are numbers).
constexpr std::string_view kResultSections[] = {
    Table<CSortDBHypothesisArray>,   Table<CSortDBFTLiteralArray>,    Table<CSortDBFTCoefficientArray>,
    Table<CSortDBHypothesisKLArray>, Table<CSortDBKLFrequencyIArray>, Table<CSortDBHypothesisCFArray>,
    Table<CSortDBCFFrequencyIArray>, Table<CSortDBHypothesisDKArray>, Table<CSortDBDKFrequencyIArray>,
    Table<CSortDBHypothesisDCArray>, Table<CSortDBDCFrequencyIArray>, Table<CSortDBHypothesisDFArray>,
    Table<CSortDBHypothesisAFArray>, Table<CSortDBHypothesisETArray>, Table<CSortDBETSplitArray>,
    Table<CSortDBETBranchArray>,     Table<CSortDBETTreeArray>,       Table<CSortDBETNodeArray>,
    Table<CSortDBETTrunkArray>,      Table<CSortDBHypothesisMCArray>, Table<CSortDBMCClusterArray>,
    Table<CSortDBMCVectorIArray>,
};

// A task's definition: its task and procedure rows (not its group: a task
// joins a group of the metabase it is stored into), then its settings.
constexpr auto kTaskDefinitionSections = JoinSections(kTaskRowSections, kTaskDescriptionSections);

// Every metabase table in the order of the metabase schema script.
constexpr std::string_view kSchemaScriptTables[] = {
    Table<CSortDBUserArray>,
    Table<CSortDBUserGroupArray>,
    Table<CSortDBACQuantifierSourceTypeArray>,
    Table<CSortDBActionTypeArray>,
    Table<CSortDBActionStateTypeArray>,
    Table<CSortDBAFQuantifierTypeArray>,
    Table<CSortDBAFQuantifierValueTypeArray>,
    Table<CSortDBAggregateTypeArray>,
    Table<CSortDBDataColumnSubTypeArray>,
    Table<CSortDBBoolTypeArray>,
    Table<CSortDBBoolOpTypeArray>,
    Table<CSortDBBracketTypeArray>,
    Table<CSortDBCategorySubTypeArray>,
    Table<CSortDBCedentTypeArray>,
    Table<CSortDBCFQuantifierTypeArray>,
    Table<CSortDBCFQuantifierHistogramValueTypeArray>,
    Table<CSortDBCFQuantifierValueTypeArray>,
    Table<CSortDBCFQuantifierStepCountTypeArray>,
    Table<CSortDBCFQuantifierStepSizeTypeArray>,
    Table<CSortDBFTCoefficientTypeArray>,
    Table<CSortDBCompareTypeArray>,
    Table<CSortDBDataCharacterTypeArray>,
    Table<CSortDBDatePartSubTypeArray>,
    Table<CSortDBDCQuantifierTypeArray>,
    Table<CSortDBDCQuantifierValueTypeArray>,
    Table<CSortDBDCQuantifierStepCountTypeArray>,
    Table<CSortDBDCQuantifierStepSizeTypeArray>,
    Table<CSortDBDFQuantifierTypeArray>,
    Table<CSortDBDFQuantifierValueTypeArray>,
    Table<CSortDBDKQuantifierTypeArray>,
    Table<CSortDBDKQuantifierValueTypeArray>,
    Table<CSortDBFTQuantifierTypeArray>,
    Table<CSortDBFTQuantifierValueTypeArray>,
    Table<CSortDBFTGaceTypeArray>,
    Table<CSortDBGeoColumnSubTypeArray>,
    Table<CSortDBGeoDistanceTypeArray>,
    Table<CSortDBInfinityTypeArray>,
    Table<CSortDBIntervalValueTypeArray>,
    Table<CSortDBKLQuantifierTypeArray>,
    Table<CSortDBKLQuantifierKLTableValueTypeArray>,
    Table<CSortDBKLQuantifierValueTypeArray>,
    Table<CSortDBFTLiteralTypeArray>,
    Table<CSortDBDataTableSubTypeArray>,
    Table<CSortDBMCAlgorithmTypeArray>,
    Table<CSortDBMCDistanceTypeArray>,
    Table<CSortDBMCCenterTypeArray>,
    Table<CSortDBMCLinkageTypeArray>,
    Table<CSortDBMissingsTypeArray>,
    Table<CSortDBAttributeBinarizeTypeArray>,
    Table<CSortDBSDConstructionTypeArray>,
    Table<CSortDBSDQuantifierSourceTypeArray>,
    Table<CSortDBTestingTypeArray>,
    Table<CSortDBTaskSubTypeArray>,
    Table<CSortDBValueSubTypeArray>,
    Table<CSortDBMutualDepTypeArray>,
    Table<CSortDBMutualDepScopeTypeArray>,
    Table<CSortDBMutualDepValidityTypeArray>,
    Table<CSortDBLaqTaskTypeArray>,
    Table<CSortDBLaqMapTypeArray>,
    Table<CSortDBLaqPatternGridFlagTypeArray>,
    Table<CSortDBRMCaseTypeArray>,
    Table<CSortDBRMAssignTypeArray>,
    Table<CSortDBRMCharibTypeArray>,
    Table<CSortDBRMDistributionTypeArray>,
    Table<CSortDBRMDiversityTypeArray>,
    Table<CSortDBParamsMBArray>,
    Table<CSortDBDataTableArray>,
    Table<CSortDBDataJoinArray>,
    Table<CSortDBDataColumnArray>,
    Table<CSortDBRelationshipArray>,
    Table<CSortDBRelationshipLinkArray>,
    Table<CSortDBAttributeGroupArray>,
    Table<CSortDBAttributeArray>,
    Table<CSortDBCategoryArray>,
    Table<CSortDBIntervalArray>,
    Table<CSortDBCategoryEnumValueArray>,
    Table<CSortDBValueArray>,
    Table<CSortDBAttributeInGroupArray>,
    Table<CSortDBStoredPatternArray>,
    Table<CSortDBStoredPatternFrequencyArray>,
    Table<CSortDBGeodataVectorArray>,
    Table<CSortDBGeodataBackgroundArray>,
    Table<CSortDBTaskGroupArray>,
    Table<CSortDBTaskArray>,
    Table<CSortDBTaskFTArray>,
    Table<CSortDBTaskCFArray>,
    Table<CSortDBTaskKLArray>,
    Table<CSortDBTaskMCArray>,
    Table<CSortDBTaskETArray>,
    Table<CSortDBTaskAFArray>,
    Table<CSortDBTaskDFArray>,
    Table<CSortDBTaskDCArray>,
    Table<CSortDBTaskDKArray>,
    Table<CSortDBFTCedentBagSettingsArray>,
    Table<CSortDBFTCedentSettingsArray>,
    Table<CSortDBFTEquivalenceClassArray>,
    Table<CSortDBFTLiteralSettingsArray>,
    Table<CSortDBFTQuantifierSettingsArray>,
    Table<CSortDBCFCedentSettingsArray>,
    Table<CSortDBCFLiteralSettingsArray>,
    Table<CSortDBCFQuantifierSettingsArray>,
    Table<CSortDBKLCedentSettingsArray>,
    Table<CSortDBKLLiteralSettingsArray>,
    Table<CSortDBKLQuantifierSettingsArray>,
    Table<CSortDBMCCedentSettingsArray>,
    Table<CSortDBMCLiteralSettingsArray>,
    Table<CSortDBETCedentSettingsArray>,
    Table<CSortDBETLiteralSettingsArray>,
    Table<CSortDBAFQuantifierSettingsArray>,
    Table<CSortDBDFQuantifierSettingsArray>,
    Table<CSortDBDCQuantifierSettingsArray>,
    Table<CSortDBDKQuantifierSettingsArray>,
    Table<CSortDBTaskWaitieArray>,
    Table<CSortDBTaskGridieArray>,
    Table<CSortDBHypothesisArray>,
    Table<CSortDBHypothesisGroupArray>,
    Table<CSortDBHypothesisInGroupArray>,
    Table<CSortDBHypothesisExtArray>,
    Table<CSortDBFTCedentArray>,
    Table<CSortDBFTLiteralArray>,
    Table<CSortDBFTCoefficientArray>,
    Table<CSortDBHypothesisCFArray>,
    Table<CSortDBCFFrequencyIArray>,
    Table<CSortDBHypothesisKLArray>,
    Table<CSortDBKLFrequencyIArray>,
    Table<CSortDBHypothesisMCArray>,
    Table<CSortDBMCClusterArray>,
    Table<CSortDBMCVectorIArray>,
    Table<CSortDBHypothesisETArray>,
    Table<CSortDBETBranchArray>,
    Table<CSortDBETSplitArray>,
    Table<CSortDBETTreeArray>,
    Table<CSortDBETNodeArray>,
    Table<CSortDBETTrunkArray>,
    Table<CSortDBETRuleArray>,
    Table<CSortDBETCoefficientArray>,
    Table<CSortDBHypothesisAFArray>,
    Table<CSortDBHypothesisDFArray>,
    Table<CSortDBHypothesisDCArray>,
    Table<CSortDBDCFrequencyIArray>,
    Table<CSortDBHypothesisDKArray>,
    Table<CSortDBDKFrequencyIArray>,
    Table<CSortDBLaqGroupArray>,
    Table<CSortDBLaqArray>,
    Table<CSortDBLaqMapArray>,
    Table<CSortDBLaqPatternArray>,
    Table<CSortDBLaqPatternMapArray>,
    Table<CSortDBLaqPatternGridRowArray>,
    Table<CSortDBLaqPatternGridColArray>,
    Table<CSortDBLaqPatternGridItemArray>,
    Table<CSortDBLaqPatternGroupArray>,
    Table<CSortDBMutualDepArray>,
    Table<CSortDBBKFTAARuleArray>,
    Table<CSortDBBKFTAACedentArray>,
    Table<CSortDBBKFTAALiteralArray>,
    Table<CSortDBBKFTAACoefficientArray>,
    Table<CSortDBBKMICedentArray>,
    Table<CSortDBBKMILiteralArray>,
    Table<CSortDBBKMICoefficientArray>,
    Table<CSortDBMutualInfluenceGridGroupArray>,
    Table<CSortDBMutualInfluenceGridRowArray>,
    Table<CSortDBMutualInfluenceGridColArray>,
    Table<CSortDBWintabArray>,
    Table<CSortDBActivityLogArray>,
    Table<CSortDBRMCaseArray>,
    Table<CSortDBRMCharibArray>,
    Table<CSortDBRMCharibEnumValueArray>,
    Table<CSortDBRMTaskInCaseArray>,
    Table<CSortDBRMDataPresetArray>,
};

} // namespace

// Bundles the register and the lists of this unit with the units of the knowledge base, so that
// code can work from one object and need not know the single arrays. The accessors at the end of
// the file return the same arrays, and ImportSections reads its answer from this catalog.
const TableCatalog& MetabaseCatalog() {
  // Built on the first call and kept until the program ends; since C++11 the initialization of a
  // local static is safe when several threads arrive at once. The values are matched by position
  // and several of them have the same type, so swapping two table orders, for example
  // kResultSections and kTaskDefinitionSections, would compile and exchange their meaning. Check
  // the member order of TableCatalog before adding or moving an entry.
  static const TableCatalog catalog{
      kMetabaseUnits,
      kObjectDatabaseTables,
      kMetabaseTables,
      kLoaders,
      {kSourceSections, kMainSections, kTaskDescriptionSections},
      KnowledgebaseTableUnits(),
      kResultSections,
      kTaskDefinitionSections,
      kSchemaScriptTables,
  };
  // The reference stays valid for the rest of the program, so callers may keep it or the lists
  // they take from it.
  return catalog;
}

// Gives the metabase units alone. Those of the knowledge base come from KnowledgebaseTableUnits()
// and are reached through the catalog.
std::span<const TableUnit> RegisteredTableUnits() { return kMetabaseUnits; }

// Hands the metabase register to the overload that takes a list of units, so a table that only the
// knowledge base registers is not searched for here. A caller interested in both has to use the
// other overload with each list.
const TableUnit* FindTableUnit(std::string_view tableName) { return FindTableUnit(kMetabaseUnits, tableName); }

// The shared part of the build order. It has to be combined with MetabaseTableOrder() to cover a
// whole metabase: 13 names here and 156 there.
std::span<const std::string_view> ObjectDatabaseTableOrder() { return kObjectDatabaseTables; }
// Leaves out the 13 shared tables, so a name missing from this span may still be a metabase table.
std::span<const std::string_view> MetabaseTableOrder() { return kMetabaseTables; }

// Uses the numeric value of the group as the row of kLoaders and does not check its range, so only
// real enumerators may be passed. Value 0 gives the base steps, value 6 the interpretation steps
// and value 7 the first of the nine result groups. The steps are meant to be run from front to
// back, as the Resolve entries depend on the plain ones before them.
std::span<const LoadStep> GroupLoadSteps(MetabaseGroup group) { return kLoaders[static_cast<int>(group)].steps; }
// The nine result groups, rows 7 to 15, have an empty text. A caller has to allow for that and
// must not use the text to tell groups apart.
std::string_view GroupTraceText(MetabaseGroup group) { return kLoaders[static_cast<int>(group)].traceText; }

// The same three lists that the catalog carries, so the import and code that reads the catalog
// directly cannot disagree about the sections.
std::span<const std::string_view> ImportSections(ImportReader reader) {
  // The reader's numeric value is the index, which ties the enumerators to the order inside
  // MetabaseCatalog(): Source is 0, Main is 1 and TaskDescription is 2. A new reader needs its
  // list at the matching position there. The range is not checked, so a value without a list must
  // not be passed.
  return MetabaseCatalog().importSections[static_cast<int>(reader)];
}

} // namespace zelkor
