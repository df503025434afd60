// The fixed lists over the register of table units: build orders, the
// tables of each group loader and the sections of the text-dump import.
// Each list names every table of its kind, registered yet or not.
#include "schema/MetabaseTables.h"

namespace zelkor {

namespace {

// These 13 tables, tmValue and twelve type lists, stand apart from the rest. None of them recurs
// in kMetabaseTables, so whoever wants the whole metabase must take both lists.
constexpr std::string_view kObjectDatabaseTables[] = {
    "tmValue",
    "tsBracketType", "tsCategorySubType", "tsCoefficientType", "tsInfinityType", "tsIntervalValueType",
    "tsValueSubType", "tsQuantifierType", "tsMutualDepType", "tsMutualDepScopeType", "tsMutualDepValidityType",
    "tsLaqTaskType", "tsLaqMapType",
};

// Build order is not load order: tqLaqGroup comes before tqLaqPatternGroup here, while kLaqSteps
// takes the patterns first. A name in this list is not loaded by that alone; tpParamsDB,
// tiHypothesisExt, tiCedentI, tiETRule and tiETCoefficient have no step in any group loader below.
constexpr std::string_view kMetabaseTables[] = {
    // tasks
    "taTaskGroup", "taTask", "taTaskFT", "taTaskKL", "taTaskCF", "taTaskDK", "taTaskDC", "taTaskDF", "taTaskAF",
    "taTaskET", "taTaskMC",
    // LAQ patterns and tasks
    "tqLaqGroup", "tqLaq", "tqLaqMap", "tqLaqPatternGroup", "tqLaqPattern", "tqLaqPatternMap",
    "tqLaqPatternGridCol", "tqLaqPatternGridRow", "tqLaqPatternGridItem",
    // data description
    "tmMatrix", "tmMatrixJoin", "tmAttribute", "tmRelationship", "tmRelationshipAttribute", "tmQuantityGroup",
    "tmQuantityInGroup", "tmQuantity", "tmCategory", "tmCategoryEnumValue", "tmInterval", "tbStoredPattern",
    "tbStoredPatternFrequency",
    // background knowledge
    "tmQuantityGridGroup", "tmQuantityGridRow", "tmQuantityGridCol", "tmQuantityMutualDep",
    "tbFTAtomicAssociationRule", "tiBKFTAACedent", "tbFTAALiteral", "tbFTAtomicAssociationCoefficient",
    "tiBKMICedent", "tbBKMILiteral", "tbBKMICoefficient",
    // task definitions
    "tdFTCedentBagD", "tdCedentD", "tdEquivalenceClass", "tdLiteralD", "tdFTQuantifier", "tdKLCedentD",
    "tdKLLiteralD", "tdKLQuantifier", "tdCFCedentD", "tdCFLiteralD", "tdCFQuantifier", "tdDKQuantifier",
    "tdDCQuantifier", "tdDFQuantifier", "tdAFQuantifier", "tdETCedentD", "tdETLiteralD", "tdMCCedentD",
    "tdMCLiteralD",
    // results
    "tiHypothesis", "tiHypothesisGroup", "tiHypothesisInGroup", "tiHypothesisExt", "tiCedentI", "tiLiteralI",
    "tiCoefficient", "tiHypothesisKL", "tiKLFrequencyI", "tiHypothesisCF", "tiCFFrequencyI", "tiHypothesisDK",
    "tiDKFrequencyI", "tiHypothesisDC", "tiDCFrequencyI", "tiHypothesisDF", "tiHypothesisAF", "tiHypothesisET",
    "tiETBranch", "tiETSplit", "tiETTree", "tiETNode", "tiETRule", "tiETCoefficient", "tiETTrunk",
    "tiHypothesisMC", "tiMCCluster", "tiMCVectorI",
    // pooler queues
    "taTaskWaitie", "taTaskGridie",
    // reverse cases
    "rmRMCase", "rmRMCharib", "rmRMCharibEnumValue", "rmRMTaskInCase", "rmRMDataPreset",
    // workspace
    "tpWintab", "tpActivityLog", "tpGeodataLayer", "tpGeodataBackground",
    // code lists
    "tsACQuantifierSourceType", "tsActionType", "tsActionStateType", "tsAFQuantifierType",
    "tsAFQuantifierValueType", "tsAggregateType", "tsAttributeSubType", "tsBoolType", "tsBoolOpType",
    "tsCedentType", "tsCFQuantifierType", "tsCFQuantifierHistogramValueType", "tsCFQuantifierValueType",
    "tsCFQuantifierStepCountType", "tsCFQuantifierStepSizeType", "tsCompareType", "tsDataCharacterType",
    "tsDatePartSubType", "tsDCQuantifierType", "tsDCQuantifierValueType", "tsDCQuantifierStepCountType",
    "tsDCQuantifierStepSizeType", "tsDFQuantifierType", "tsDFQuantifierValueType", "tsDKQuantifierType",
    "tsDKQuantifierValueType", "tsFTQuantifierValueType", "tsGaceType", "tsGeoColumnSubType",
    "tsGeoDistanceType", "tsKLQuantifierType", "tsKLQuantifierKLTableValueType", "tsKLQuantifierValueType",
    "tsLiteralType", "tsMatrixSubType", "tsMCAlgorithmType", "tsMCDistanceType", "tsMCCenterType",
    "tsMCLinkageType", "tsMissingsType", "tsQuantityBinarizeType", "tsSDConstructionType",
    "tsSDQuantifierSourceType", "tsTestingType", "tsTaskSubType", "tsLaqPatternGridFlagType", "tsRMCaseType",
    "tsRMAssignType", "tsRMCharibType", "tsRMDistributionType", "tsRMDiversityType",
    // parameters
    "tpParamsDB",
    // users
    "tpUserGroup", "tpUser",
};

// A step that gives only a name leaves its action at the default of LoadStep. The 63 type lists
// come from both build lists, the twelve shared ones included, and the two user tables close the
// group. The shared tmValue is not among them; it has its step in kSourceSteps.
constexpr LoadStep kBaseSteps[] = {
    {"tsACQuantifierSourceType"}, {"tsActionType"}, {"tsActionStateType"}, {"tsAggregateType"},
    {"tsAttributeSubType"}, {"tsBoolType"}, {"tsBoolOpType"}, {"tsBracketType"}, {"tsCategorySubType"},
    {"tsCedentType"}, {"tsCoefficientType"}, {"tsCompareType"}, {"tsDataCharacterType"}, {"tsDatePartSubType"},
    {"tsQuantifierType"}, {"tsFTQuantifierValueType"}, {"tsGaceType"}, {"tsGeoColumnSubType"},
    {"tsGeoDistanceType"}, {"tsInfinityType"}, {"tsIntervalValueType"}, {"tsLiteralType"}, {"tsMatrixSubType"},
    {"tsMissingsType"}, {"tsQuantityBinarizeType"}, {"tsSDConstructionType"}, {"tsSDQuantifierSourceType"},
    {"tsTestingType"}, {"tsTaskSubType"}, {"tsValueSubType"}, {"tsMutualDepType"}, {"tsMutualDepScopeType"},
    {"tsMutualDepValidityType"}, {"tsLaqTaskType"}, {"tsLaqMapType"}, {"tsLaqPatternGridFlagType"},
    {"tsKLQuantifierType"}, {"tsKLQuantifierKLTableValueType"}, {"tsKLQuantifierValueType"},
    {"tsCFQuantifierType"}, {"tsCFQuantifierHistogramValueType"}, {"tsCFQuantifierValueType"},
    {"tsCFQuantifierStepCountType"}, {"tsCFQuantifierStepSizeType"}, {"tsDKQuantifierType"},
    {"tsDKQuantifierValueType"}, {"tsDCQuantifierType"}, {"tsDCQuantifierValueType"},
    {"tsDCQuantifierStepCountType"}, {"tsDCQuantifierStepSizeType"}, {"tsDFQuantifierType"},
    {"tsDFQuantifierValueType"}, {"tsAFQuantifierType"}, {"tsAFQuantifierValueType"}, {"tsMCAlgorithmType"},
    {"tsMCDistanceType"}, {"tsMCCenterType"}, {"tsMCLinkageType"}, {"tsRMCaseType"}, {"tsRMAssignType"},
    {"tsRMCharibType"}, {"tsRMDistributionType"}, {"tsRMDiversityType"}, {"tpUserGroup"}, {"tpUser"},
};
// tmMatrixJoin has two steps: a plain one early, and a Resolve once tmAttribute, tmRelationship
// and tmRelationshipAttribute have had theirs. Moving the second step up would run it before those
// three are loaded. The 15 steps therefore cover 14 tables.
constexpr LoadStep kSourceSteps[] = {
    {"tmMatrix"}, {"tmMatrixJoin"}, {"tmAttribute"}, {"tmRelationship"}, {"tmRelationshipAttribute"},
    {"tmMatrixJoin", LoadAction::Resolve}, {"tmValue"}, {"tmQuantityGroup"}, {"tmQuantity"}, {"tmCategory"},
    {"tmCategoryEnumValue"}, {"tmInterval"}, {"tmQuantityInGroup"}, {"tbStoredPattern"},
    {"tbStoredPatternFrequency"},
};
// tiBKFTAACedent and tbFTAALiteral appear with Resolve alone and have no plain step in any group,
// so a Resolve step is not always the second half of a pair.
constexpr LoadStep kBackgroundKnowledgeSteps[] = {
    {"tmQuantityGridGroup"}, {"tmQuantityGridRow"}, {"tmQuantityGridCol"}, {"tmQuantityMutualDep"},
    {"tbFTAtomicAssociationRule"}, {"tiBKFTAACedent", LoadAction::Resolve},
    {"tbFTAALiteral", LoadAction::Resolve}, {"tbFTAtomicAssociationCoefficient"}, {"tiBKMICedent"},
    {"tbBKMILiteral"}, {"tbBKMICoefficient"},
};
// The group table and the common task table come before the nine procedure tables. kMainSections
// repeats these eleven names in the same order for the import.
constexpr LoadStep kMainSteps[] = {
    {"taTaskGroup"}, {"taTask"}, {"taTaskFT"}, {"taTaskKL"}, {"taTaskCF"}, {"taTaskDK"}, {"taTaskDC"},
    {"taTaskDF"}, {"taTaskAF"}, {"taTaskET"}, {"taTaskMC"},
};
// Six pattern steps run before the three for tqLaqGroup, tqLaq and tqLaqMap, and the grid rows and
// columns both precede the grid items.
constexpr LoadStep kLaqSteps[] = {
    {"tqLaqPatternGroup"}, {"tqLaqPattern"}, {"tqLaqPatternMap"}, {"tqLaqPatternGridRow"},
    {"tqLaqPatternGridCol"}, {"tqLaqPatternGridItem"}, {"tqLaqGroup"}, {"tqLaq"}, {"tqLaqMap"},
};
// Holds the same 19 names in the same order as kTaskDescriptionSections. A new settings table
// needs an entry in both, or it would be loaded but not imported, or the reverse.
constexpr LoadStep kTaskDescriptionSteps[] = {
    {"tdFTCedentBagD"}, {"tdCedentD"}, {"tdEquivalenceClass"}, {"tdLiteralD"}, {"tdFTQuantifier"},
    {"tdKLQuantifier"}, {"tdKLCedentD"}, {"tdKLLiteralD"}, {"tdCFQuantifier"}, {"tdCFCedentD"},
    {"tdCFLiteralD"}, {"tdDKQuantifier"}, {"tdDCQuantifier"}, {"tdDFQuantifier"}, {"tdAFQuantifier"},
    {"tdETCedentD"}, {"tdETLiteralD"}, {"tdMCCedentD"}, {"tdMCLiteralD"},
};
// tiHypothesisInGroup comes last, when hypotheses and groups have both had their steps.
constexpr LoadStep kInterpretationSteps[] = {
    {"tiHypothesis"}, {"tiHypothesisGroup"}, {"tiHypothesisInGroup"},
};
constexpr LoadStep kFTResultSteps[] = {
    {"tiLiteralI"}, {"tiCoefficient"},
};
// The detail table goes before its frequency table; the CF, DK and DC lists below keep the same
// order.
constexpr LoadStep kKLResultSteps[] = {
    {"tiHypothesisKL"}, {"tiKLFrequencyI"},
};
constexpr LoadStep kCFResultSteps[] = {
    {"tiHypothesisCF"}, {"tiCFFrequencyI"},
};
constexpr LoadStep kDKResultSteps[] = {
    {"tiHypothesisDK"}, {"tiDKFrequencyI"},
};
constexpr LoadStep kDCResultSteps[] = {
    {"tiHypothesisDC"}, {"tiDCFrequencyI"},
};
constexpr LoadStep kDFResultSteps[] = {
    {"tiHypothesisDF"},
};
constexpr LoadStep kAFResultSteps[] = {
    {"tiHypothesisAF"},
};
// tiETSplit is taken twice, plainly before tiETBranch and with Resolve after it, so the second
// step finds the branches already loaded. Seven steps cover six tables.
constexpr LoadStep kETResultSteps[] = {
    {"tiHypothesisET"}, {"tiETSplit"}, {"tiETBranch"}, {"tiETSplit", LoadAction::Resolve}, {"tiETTree"},
    {"tiETNode"}, {"tiETTrunk"},
};
constexpr LoadStep kMCResultSteps[] = {
    {"tiHypothesisMC"}, {"tiMCCluster"}, {"tiMCVectorI"},
};
constexpr LoadStep kTaskPoolerSteps[] = {
    {"taTaskWaitie"},
};
constexpr LoadStep kGridPoolerSteps[] = {
    {"taTaskGridie"},
};
constexpr LoadStep kReverseDredgerSteps[] = {
    {"rmRMCase"}, {"rmRMCharib"}, {"rmRMCharibEnumValue"}, {"rmRMTaskInCase"}, {"rmRMDataPreset"},
};
constexpr LoadStep kQZWorkspaceSteps[] = {
    {"tpWintab"}, {"tpActivityLog"}, {"tpGeodataLayer"}, {"tpGeodataBackground"},
};

// One row of kLoaders: the text traced for a group and the steps it runs. The span only points at
// a step array, which must outlive it; the arrays here are static.
struct GroupLoader {
  std::string_view traceText;
  std::span<const LoadStep> steps;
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
// Checks the number of rows, 20, but not their order: two swapped rows would compile and give each
// group the other's steps.
static_assert(std::size(kLoaders) == kMetabaseGroupCount);

// Seven of the 14 tables that kSourceSteps loads, in the same relative order. The joins,
// relationships, quantity groups and stored patterns are not import sections.
constexpr std::string_view kSourceSections[] = {
    "tmMatrix", "tmAttribute", "tmValue", "tmQuantity", "tmCategory", "tmCategoryEnumValue", "tmInterval",
};
constexpr std::string_view kMainSections[] = {
    "taTaskGroup", "taTask", "taTaskFT", "taTaskKL", "taTaskCF", "taTaskDK", "taTaskDC", "taTaskDF", "taTaskAF",
    "taTaskET", "taTaskMC",
};
// The order is that of kTaskDescriptionSteps, with the KL and CF quantifiers ahead of their
// cedents, and not that of kMetabaseTables, where the quantifiers follow.
constexpr std::string_view kTaskDescriptionSections[] = {
    "tdFTCedentBagD", "tdCedentD", "tdEquivalenceClass", "tdLiteralD", "tdFTQuantifier", "tdKLQuantifier",
    "tdKLCedentD", "tdKLLiteralD", "tdCFQuantifier", "tdCFCedentD", "tdCFLiteralD", "tdDKQuantifier",
    "tdDCQuantifier", "tdDFQuantifier", "tdAFQuantifier", "tdETCedentD", "tdETLiteralD", "tdMCCedentD",
    "tdMCLiteralD",
};

} // namespace

std::span<const std::string_view> ObjectDatabaseTableOrder() { return kObjectDatabaseTables; }
std::span<const std::string_view> MetabaseTableOrder() { return kMetabaseTables; }

// The enumerator's value is the row number, with no range check: value 4 selects the LAQ row and
// value 19, the last, the workspace row.
std::span<const LoadStep> GroupLoadSteps(MetabaseGroup group) { return kLoaders[static_cast<int>(group)].steps; }
// Empty for the nine result groups, from kFTResultSteps to kMCResultSteps, so a caller must expect
// a group without a trace text.
std::string_view GroupTraceText(MetabaseGroup group) { return kLoaders[static_cast<int>(group)].traceText; }

// The switch has no default, which lets a compiler warn when a new reader has no case.
std::span<const std::string_view> ImportSections(ImportReader reader) {
  switch (reader) {
    case ImportReader::Source: return kSourceSections;
    case ImportReader::Main: return kMainSections;
    case ImportReader::TaskDescription: return kTaskDescriptionSections;
  }
  // Reached only by a value outside the three readers; the caller then gets an empty span and has
  // no sections to read.
  return {};
}

} // namespace zelkor
