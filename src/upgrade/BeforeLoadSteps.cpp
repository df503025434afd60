/*
 * Holds the upgrade that runs before the load as data: one table of step records in the order they
 * are to run, with the SQL texts, column lists and failure rules the records refer to. Small
 * constexpr builders turn a short call into a record, so that the table reads as a list of schema
 * changes. The ladder gets the records from BeforeLoadSteps; the other lookup functions answer
 * what a record leaves open: the columns of a code list, the database's word for a type, the text
 * for a driver and the reaction to a failed statement group. None of this data changes at run
 * time.
 */
#include "upgrade/BeforeLoadSteps.h"

#include <array>

#include "db/CDBDatabase.h"
#include "db/CDBParams.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBAttributeInGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBDataTable.h"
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
#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/CDBTaskMC.h"
#include "schema/tasks/CDBTaskWaitie.h"

namespace zelkor {

namespace {

using enum TypeWord;

// Blocks 0 and 1 use this to empty the four hypothesis tables; the tables themselves stay. In
// block 0 the wipes stand before the TaskID columns are added, so no old row is left that would
// need a task it never recorded. Because the rows are gone for good, a wipe placed in a later
// block would destroy results that the current structure can still read.
constexpr UpgradeStep Wipe(int32_t block, const DBTableInfo& table) {
  // Only the block, the table and the kind are set; the remaining fields keep the defaults of
  // UpgradeStep, since emptying a table needs no column, type or text. Wipe(0, kTiCoefficient)
  // becomes the record {0, name of that table, DeleteAllRows}.
  return {block, table.tableName, StepKind::DeleteAllRows};
}
// The usual way to make a table, with an index on its key. The record gives no columns: they
// follow as Add, AddRef or code-list records of the same block, and these must come after it. The
// key column needs no record, as block 20 shows: its insert fills TaskFTID although no step adds
// that column.
constexpr UpgradeStep Create(int32_t block, const DBTableInfo& table) {
  // A table that is there already makes this step fail, and the ladder reports that and passes
  // over it. Block 98 counts on this when it creates the histogram value list that block 55 has
  // made, so that a metabase coming from below 55 gets through both blocks.
  return {block, table.tableName, StepKind::CreateKeyIndex};
}
// For tables that are to have no key index: the activity log of block 89 and kTiHypothesisExt of
// block 146. For other tables use Create. Block 123 later drops a key index of the log, which is
// absent where the log came from block 89, and its statement rule allows for that.
constexpr UpgradeStep CreateWithoutKeyIndex(int32_t block, const DBTableInfo& table) {
  // The kind Create differs from CreateKeyIndex of the builder above just in the index. Mind the
  // crossed names: the builder called Create gives the kind CreateKeyIndex, and this one gives the
  // kind Create.
  return {block, table.tableName, StepKind::Create};
}
// One record stands for the whole column set of a code list, which CodeListColumns supplies from
// the kind. It serves the lists made up to block 79, before the lists had a KeyName; each of them
// gets that column from its own KeyName record in block 83. Moving such a list to KeyedCodeList
// would make its step in block 83 add a column that is there already.
constexpr UpgradeStep CodeList(int32_t block, const DBTableInfo& table) {
  // The columns go to a table that exists, so this record stands directly after the Create of the
  // same list. CodeList(3, kTsTestingType) stands for four columns: Name, ShortName, Ord and
  // Notice.
  return {block, table.tableName, StepKind::AddCodeList};
}
// For lists made after block 83, the first being kTsMCCenterType in block 86. They have no record
// in block 83, so KeyName has to come with the list itself. A new code list belongs here and not
// under CodeList, or it would stay without the names its rows are looked up by.
constexpr UpgradeStep KeyedCodeList(int32_t block, const DBTableInfo& table) {
  // The kind is what CodeListColumns tests to choose the longer column set. KeyedCodeList(86,
  // kTsMCCenterType) therefore stands for five columns, with KeyName between Name and ShortName.
  return {block, table.tableName, StepKind::AddKeyedCodeList};
}
// The default text is a piece of SQL and not a plain value. A number stands as it is, a string
// brings its own quotes, as in "'Cedent'" of block 8, and a bare word is another column of the
// same table: "Name" for ShortName in block 11 fills the short names from the names. An empty text
// means that the record carries no default. A column named as a default must exist by the time the
// step runs.
constexpr UpgradeStep Add(int32_t block, const DBTableInfo& table, std::string_view column, TypeWord type,
                          std::string_view defaultText = {}) {
  // Leaves the index flag at its default; AddRef and AddIndexed are the builders that set it.
  // Add(3, kTaTask, "TestingFolds", Integer, "10") gives a record for an integer column of the
  // task table whose default is 10. The record only views the column name and the default, so both
  // must be literals or other text that lives as long as the program.
  return {block, table.tableName, StepKind::Add, column, type, defaultText};
}
// An added column with an index, as the references have.
constexpr UpgradeStep AddRef(int32_t block, const DBTableInfo& table, std::string_view column,
                             std::string_view defaultText = {}) {
  // The type is fixed to Integer and the last value asks for the index. Whether a column that
  // holds an ID gets one is decided column by column: in block 14 KLCedentDID of kTdKLLiteralD is
  // added with AddRef, while QuantityID of the same table is a plain Add. An ID in the name is
  // thus no sign that the index exists.
  return {block, table.tableName, StepKind::Add, column, Integer, defaultText, true};
}
// An added column of another type with an index.
constexpr UpgradeStep AddIndexed(int32_t block, const DBTableInfo& table, std::string_view column, TypeWord type,
                                 std::string_view defaultText = {}) {
  // Takes the type from the caller, where AddRef always writes Integer. Block 54 needs it for the
  // two StepSize columns, which are Float with the default 1 and stand between indexed integer
  // columns of the same tables.
  return {block, table.tableName, StepKind::Add, column, type, defaultText, true};
}
// For an add that is expected to fail on some metabases. It takes no default, since its one use,
// in block 52, is directly followed by the drop of the same column and no value would outlive
// that.
constexpr UpgradeStep AddQuiet(int32_t block, const DBTableInfo& table, std::string_view column, TypeWord type) {
  // Without this kind the add would be an ordinary one, whose failure is reported like that of
  // other structure steps, although a ShortName already present is a normal state in block 52.
  return {block, table.tableName, StepKind::AddQuiet, column, type};
}
// The type tells what the column held, for whoever undoes the drop.
constexpr UpgradeStep Drop(int32_t block, const DBTableInfo& table, std::string_view column, TypeWord type) {
  // The single drop made as a structure step is the one of block 52. The other columns that go, in
  // blocks 6 and 19, are dropped by fixed statements, because there the drop belongs to a group
  // that first copies the values and must not go on when a copy fails.
  return {block, table.tableName, StepKind::Drop, column, type};
}
// Adds the lookup name to a code list that was made without it. Block 83 has one such record for
// each list made with CodeList, and also for lists that no step here creates, such as kTsBoolType
// or kTsCedentType, as they belong to the structure from before the ladder's first block.
constexpr UpgradeStep KeyName(int32_t block, const DBTableInfo& table) {
  // The same as Add with this column name and type and no default. The column is only made here;
  // the records of block 83 put no key names into it. The name is spelled as in
  // kKeyedCodeListColumns, so that older and newer lists end up with the same column.
  return {block, table.tableName, StepKind::Add, "KeyName", Text};
}
// Makes a step that sends a fixed SQL text. The records of such a run form a statement group, and
// when one of them fails the rule that FindStatementGroupRule gives for the block decides what
// happens. The table is passed as a name, not as a DBTableInfo, because block 17 speaks of tables
// that have no description any more. The SQL text spells its table itself, so a renamed table must
// be changed in both places.
constexpr UpgradeStep Sql(int32_t block, std::string_view table, FixedText text) {
  // The empty column, the type None, the empty default and the false index flag only fill the
  // places before the text, which is the last field. The order of these records matters: block 6
  // sends all five copies before the first drop, since CopyMin reads the column Min that DropMin
  // removes. Its SkipGroupIfNoColumn record stands in front for a metabase where Min no longer
  // exists and the copies would have nothing to read.
  return {block, table, StepKind::Statement, {}, None, {}, false, text};
}

// These five tables are named by plain text as they exist only to be dropped in block 17. Each
// name appears a second time in its DROP TABLE text in kFixedStatements, and the two must agree.
constexpr std::string_view kRetiredTaskPM = "taTaskPM";
// The drops run in the order of the five names, and the group ends at the first table that is
// missing. With taTaskPM already gone, the drop of this table and the three after it are not sent,
// and the ladder goes on with the CF tables of the same block.
constexpr std::string_view kRetiredPMHistogram = "tiPMHistogram";
constexpr std::string_view kRetiredPMHistogramBar = "tiPMHistogramBar";
constexpr std::string_view kRetiredPMLiteralI = "tiPMLiteralI";
constexpr std::string_view kRetiredPMCoefficient = "tiPMCoefficient";

// Blocks must stay in ascending order and steps in their order within a block, because later steps
// build on earlier ones. The insert of block 20 selects TestingTypeID, TestingFolds and
// TestingPercSplit of the task table, which an old metabase gets only in block 3; block 90 adds a
// column to the log that block 89 creates. Metabases already upgraded do not run old blocks again,
// so a new change goes into a new block at the end and not into an existing one. Gaps in the
// numbers are harmless: a block without records simply has no step.
constexpr auto kSteps = std::to_array<UpgradeStep>({
    // Below 1: the hypotheses of the old structure cannot be kept.
    Wipe(0, kTiCoefficient),
    Wipe(0, kTiLiteralI),
    Wipe(0, kTiHypothesisInGroup),
    Wipe(0, kTiHypothesis),
    AddRef(0, kTiCoefficient, "TaskID"),
    AddRef(0, kTiLiteralI, "TaskID"),
    AddRef(0, kTiHypothesisInGroup, "TaskID"),
    Wipe(1, kTiCoefficient),
    Wipe(1, kTiLiteralI),
    Wipe(1, kTiHypothesisInGroup),
    Wipe(1, kTiHypothesis),
    Add(1, kTpUser, "wSavedCountUsed", Integer, "0"),
    Add(1, kTmQuantity, "UserID", Integer, "2"),
    Create(3, kTsTestingType),
    CodeList(3, kTsTestingType),
    Add(3, kTaTask, "TestingTypeID", Integer, "2"),
    Add(3, kTaTask, "TestingFolds", Integer, "10"),
    Add(3, kTaTask, "TestingPercSplit", Integer, "66"),
    Add(4, kTmQuantity, "ItemShift", Integer, "0"),
    // The statistics of the data columns move to new columns.
    Add(6, kTmAttribute, "ValueMin", Float, "0"),
    Add(6, kTmAttribute, "ValueMax", Float, "0"),
    Add(6, kTmAttribute, "ValueAvg", Float, "0"),
    Add(6, kTmAttribute, "ValueModus", Float, "0"),
    Add(6, kTmAttribute, "ValueVariability", Float, "0"),
    {6, kTmAttribute.tableName, StepKind::SkipGroupIfNoColumn, "Min"},
    Sql(6, kTmAttribute.tableName, FixedText::CopyMin),
    Sql(6, kTmAttribute.tableName, FixedText::CopyMax),
    Sql(6, kTmAttribute.tableName, FixedText::CopyAvg),
    Sql(6, kTmAttribute.tableName, FixedText::CopyModus),
    Sql(6, kTmAttribute.tableName, FixedText::CopyVariability),
    Sql(6, kTmAttribute.tableName, FixedText::DropMin),
    Sql(6, kTmAttribute.tableName, FixedText::DropMax),
    Sql(6, kTmAttribute.tableName, FixedText::DropAvg),
    Sql(6, kTmAttribute.tableName, FixedText::DropModus),
    Sql(6, kTmAttribute.tableName, FixedText::DropVariability),
    Add(8, kTdCedentD, "Name", Text, "'Cedent'"),
    Add(8, kTdCedentD, "Ord", Integer, "0"),
    Add(11, kTmQuantity, "ShortName", Text, "Name"),
    Create(13, kTmQuantityGroup),
    Add(13, kTmQuantityGroup, "Name", Text),
    Add(13, kTmQuantityGroup, "ShortName", Text),
    AddRef(13, kTmQuantityGroup, "ParentGroupID"),
    Add(13, kTmQuantityGroup, "Notice", Memo),
    AddRef(13, kTmQuantity, "ParentGroupID", "1"),
    // KL procedure.
    Create(14, kTaTaskKL),
    AddRef(14, kTaTaskKL, "TaskID"),
    Create(14, kTdKLCedentD),
    AddRef(14, kTdKLCedentD, "TaskID"),
    Add(14, kTdKLCedentD, "Name", Text),
    Add(14, kTdKLCedentD, "CedentTypeID", Integer),
    Add(14, kTdKLCedentD, "MinLen", Integer),
    Add(14, kTdKLCedentD, "MaxLen", Integer),
    Add(14, kTdKLCedentD, "Ord", Integer),
    Add(14, kTdKLCedentD, "Notice", Memo),
    Create(14, kTdKLLiteralD),
    AddRef(14, kTdKLLiteralD, "KLCedentDID"),
    Add(14, kTdKLLiteralD, "QuantityID", Integer),
    Add(14, kTdKLLiteralD, "Ord", Integer),
    Add(14, kTdKLLiteralD, "Notice", Memo),
    Create(14, kTiHypothesisKL),
    AddRef(14, kTiHypothesisKL, "HypothesisID"),
    AddRef(14, kTiHypothesisKL, "TaskID"),
    Add(14, kTiHypothesisKL, "Rows", Integer),
    Add(14, kTiHypothesisKL, "Cols", Integer),
    Add(14, kTiHypothesisKL, "KLLiteralDRowID", Integer),
    Add(14, kTiHypothesisKL, "KLLiteralDColID", Integer),
    Add(14, kTiHypothesisKL, "QuantityRowUpdateVer", Integer),
    Add(14, kTiHypothesisKL, "QuantityColUpdateVer", Integer),
    Create(14, kTiKLFrequencyI),
    AddRef(14, kTiKLFrequencyI, "HypothesisKLID"),
    AddRef(14, kTiKLFrequencyI, "TaskID"),
    Add(14, kTiKLFrequencyI, "Row", Integer),
    Add(14, kTiKLFrequencyI, "Col", Integer),
    Add(14, kTiKLFrequencyI, "Frequency", Integer),
    Create(14, kTdKLQuantifier),
    AddRef(14, kTdKLQuantifier, "TaskID"),
    Add(14, kTdKLQuantifier, "KLQuantifierTypeID", Integer),
    Add(14, kTdKLQuantifier, "FromRow", Integer),
    Add(14, kTdKLQuantifier, "FromCol", Integer),
    Add(14, kTdKLQuantifier, "ToRow", Integer),
    Add(14, kTdKLQuantifier, "ToCol", Integer),
    Add(14, kTdKLQuantifier, "CompareTypeID", Integer),
    Add(14, kTdKLQuantifier, "ValuePar", Float),
    Add(14, kTdKLQuantifier, "KLQuantifierValueTypeID", Integer),
    Add(14, kTdKLQuantifier, "Threshold", Float),
    Add(14, kTdKLQuantifier, "Formula", Memo),
    Add(14, kTdKLQuantifier, "Ord", Integer),
    Add(14, kTdKLQuantifier, "Notice", Memo),
    Create(14, kTsCompareType),
    CodeList(14, kTsCompareType),
    Create(14, kTsKLQuantifierType),
    CodeList(14, kTsKLQuantifierType),
    Create(14, kTsKLQuantifierValueType),
    CodeList(14, kTsKLQuantifierValueType),
    Add(14, kTmQuantity, "wUpdateVer", Integer),
    Add(15, kTaTask, "GenerationStartTime", DateTime),
    // The tables of a retired procedure; a table already gone ends the
    // group without a word.
    Sql(17, kRetiredTaskPM, FixedText::DropTaskPM),
    Sql(17, kRetiredPMHistogram, FixedText::DropPMHistogram),
    Sql(17, kRetiredPMHistogramBar, FixedText::DropPMHistogramBar),
    Sql(17, kRetiredPMLiteralI, FixedText::DropPMLiteralI),
    Sql(17, kRetiredPMCoefficient, FixedText::DropPMCoefficient),
    // CF procedure.
    Create(17, kTaTaskCF),
    AddRef(17, kTaTaskCF, "TaskID"),
    Create(17, kTdCFCedentD),
    AddRef(17, kTdCFCedentD, "TaskID"),
    Add(17, kTdCFCedentD, "Name", Text),
    Add(17, kTdCFCedentD, "CedentTypeID", Integer),
    Add(17, kTdCFCedentD, "MinLen", Integer),
    Add(17, kTdCFCedentD, "MaxLen", Integer),
    Add(17, kTdCFCedentD, "Ord", Integer),
    Add(17, kTdCFCedentD, "Notice", Memo),
    Create(17, kTdCFLiteralD),
    AddRef(17, kTdCFLiteralD, "CFCedentDID"),
    Add(17, kTdCFLiteralD, "QuantityID", Integer),
    Add(17, kTdCFLiteralD, "Ord", Integer),
    Add(17, kTdCFLiteralD, "Notice", Memo),
    Create(17, kTdCFQuantifier),
    AddRef(17, kTdCFQuantifier, "TaskID"),
    Add(17, kTdCFQuantifier, "CFQuantifierTypeID", Integer),
    Add(17, kTdCFQuantifier, "FromCol", Integer),
    Add(17, kTdCFQuantifier, "ToCol", Integer),
    Add(17, kTdCFQuantifier, "CompareTypeID", Integer),
    Add(17, kTdCFQuantifier, "ValuePar", Float),
    Add(17, kTdCFQuantifier, "CFQuantifierValueTypeID", Integer),
    Add(17, kTdCFQuantifier, "Threshold", Float),
    Add(17, kTdCFQuantifier, "Formula", Memo),
    Add(17, kTdCFQuantifier, "Ord", Integer),
    Add(17, kTdCFQuantifier, "Notice", Memo),
    Create(17, kTiHypothesisCF),
    AddRef(17, kTiHypothesisCF, "HypothesisID"),
    AddRef(17, kTiHypothesisCF, "TaskID"),
    Add(17, kTiHypothesisCF, "Cols", Integer),
    Add(17, kTiHypothesisCF, "CFLiteralDID", Integer),
    Add(17, kTiHypothesisCF, "QuantityUpdateVer", Integer),
    Create(17, kTiCFFrequencyI),
    AddRef(17, kTiCFFrequencyI, "HypothesisCFID"),
    AddRef(17, kTiCFFrequencyI, "TaskID"),
    Add(17, kTiCFFrequencyI, "Col", Integer),
    Add(17, kTiCFFrequencyI, "Frequency", Integer),
    Create(17, kTsCFQuantifierType),
    CodeList(17, kTsCFQuantifierType),
    Create(17, kTsCFQuantifierValueType),
    CodeList(17, kTsCFQuantifierValueType),
    // The flag Derived becomes the sub-type.
    AddRef(19, kTmAttribute, "AttributeSubTypeID", "1"),
    Add(19, kTmAttribute, "MCPosition", Integer, "0"),
    Add(19, kTmAttribute, "MCLength", Integer, "0"),
    Add(19, kTmAttribute, "MCDelimiter", Text),
    Create(19, kTsAttributeSubType),
    CodeList(19, kTsAttributeSubType),
    {19, kTmAttribute.tableName, StepKind::SkipGroupIfNoColumn, "Derived"},
    Sql(19, kTmAttribute.tableName, FixedText::SetDerivedSubType),
    Sql(19, kTmAttribute.tableName, FixedText::DropDerived),
    // The FT settings of the task row move to their own tables.
    Create(20, kTaTaskFT),
    AddRef(20, kTaTaskFT, "TaskID"),
    Add(20, kTaTaskFT, "MissingsTypeID", Integer),
    Add(20, kTaTaskFT, "Prolong100A", Boolean),
    Add(20, kTaTaskFT, "Prolong100S", Boolean),
    Add(20, kTaTaskFT, "IncludeSymetric", Boolean),
    Add(20, kTaTaskFT, "PerformTest", Boolean),
    Add(20, kTaTaskFT, "ParamP", Float),
    Add(20, kTaTaskFT, "ParamChiAlpha", Float),
    Add(20, kTaTaskFT, "ParamBand", Float),
    Add(20, kTaTaskFT, "TestingTypeID", Integer, "2"),
    Add(20, kTaTaskFT, "TestingFolds", Integer, "10"),
    Add(20, kTaTaskFT, "TestingPercSplit", Integer, "66"),
    Create(20, kTdFTQuantifier),
    AddRef(20, kTdFTQuantifier, "TaskID"),
    Add(20, kTdFTQuantifier, "FTQuantifierTypeID", Integer),
    Add(20, kTdFTQuantifier, "ParamP", Float),
    Add(20, kTdFTQuantifier, "ParamAlfa", Float),
    Add(20, kTdFTQuantifier, "ParamBeta", Float),
    Add(20, kTdFTQuantifier, "ParamDelta", Float),
    Add(20, kTdFTQuantifier, "Ord", Integer),
    Add(20, kTdFTQuantifier, "Notice", Memo),
    Sql(20, kTaTaskFT.tableName, FixedText::MoveTaskFT),
    Sql(20, kTaTask.tableName, FixedText::SwitchQuantifier17),
    Sql(20, kTsQuantifierType.tableName, FixedText::DeleteQuantifierType17),
    Sql(20, kTdFTQuantifier.tableName, FixedText::MoveFTQuantifier),
    Add(21, kTdKLQuantifier, "KendalAbsValueTauB", Boolean, "1"),
    // DK procedure.
    Create(22, kTaTaskDK),
    AddRef(22, kTaTaskDK, "TaskID"),
    Create(22, kTiHypothesisDK),
    AddRef(22, kTiHypothesisDK, "HypothesisID"),
    AddRef(22, kTiHypothesisDK, "TaskID"),
    Add(22, kTiHypothesisDK, "Rows", Integer),
    Add(22, kTiHypothesisDK, "Cols", Integer),
    Add(22, kTiHypothesisDK, "KLLiteralDRowID", Integer),
    Add(22, kTiHypothesisDK, "KLLiteralDColID", Integer),
    Add(22, kTiHypothesisDK, "QuantityRowUpdateVer", Integer),
    Add(22, kTiHypothesisDK, "QuantityColUpdateVer", Integer),
    Create(22, kTiDKFrequencyI),
    AddRef(22, kTiDKFrequencyI, "HypothesisDKID"),
    AddRef(22, kTiDKFrequencyI, "TaskID"),
    Add(22, kTiDKFrequencyI, "CedentTypeID", Integer),
    Add(22, kTiDKFrequencyI, "Row", Integer),
    Add(22, kTiDKFrequencyI, "Col", Integer),
    Add(22, kTiDKFrequencyI, "Frequency", Integer),
    Create(22, kTdDKQuantifier),
    AddRef(22, kTdDKQuantifier, "TaskID"),
    Add(22, kTdDKQuantifier, "DKQuantifierTypeID", Integer),
    Add(22, kTdDKQuantifier, "FromRow", Integer),
    Add(22, kTdDKQuantifier, "FromCol", Integer),
    Add(22, kTdDKQuantifier, "ToRow", Integer),
    Add(22, kTdDKQuantifier, "ToCol", Integer),
    Add(22, kTdDKQuantifier, "CompareTypeID", Integer),
    Add(22, kTdDKQuantifier, "ValuePar", Float),
    Add(22, kTdDKQuantifier, "DKQuantifierValueTypeID", Integer),
    Add(22, kTdDKQuantifier, "Threshold", Float),
    Add(22, kTdDKQuantifier, "Formula", Memo),
    Add(22, kTdDKQuantifier, "KendalAbsValueTauB", Boolean, "1"),
    Add(22, kTdDKQuantifier, "Ord", Integer),
    Add(22, kTdDKQuantifier, "Notice", Memo),
    Create(22, kTsDKQuantifierType),
    CodeList(22, kTsDKQuantifierType),
    Create(22, kTsDKQuantifierValueType),
    CodeList(22, kTsDKQuantifierValueType),
    Create(23, kTsSDQuantifierSourceType),
    CodeList(23, kTsSDQuantifierSourceType),
    Add(23, kTdDKQuantifier, "SDQuantifierSourceTypeID", Integer, "3"),
    // DF procedure.
    Create(24, kTaTaskDF),
    AddRef(24, kTaTaskDF, "TaskID"),
    Add(24, kTaTaskDF, "MissingsTypeID", Integer),
    Create(24, kTiHypothesisDF),
    AddRef(24, kTiHypothesisDF, "HypothesisID"),
    AddRef(24, kTiHypothesisDF, "TaskID"),
    Add(24, kTiHypothesisDF, "FirstFreqA", Integer),
    Add(24, kTiHypothesisDF, "FirstFreqB", Integer),
    Add(24, kTiHypothesisDF, "FirstFreqC", Integer),
    Add(24, kTiHypothesisDF, "FirstFreqD", Integer),
    Add(24, kTiHypothesisDF, "SecondFreqA", Integer),
    Add(24, kTiHypothesisDF, "SecondFreqB", Integer),
    Add(24, kTiHypothesisDF, "SecondFreqC", Integer),
    Add(24, kTiHypothesisDF, "SecondFreqD", Integer),
    Create(24, kTdDFQuantifier),
    AddRef(24, kTdDFQuantifier, "TaskID"),
    Add(24, kTdDFQuantifier, "SDQuantifierSourceTypeID", Integer, "3"),
    Add(24, kTdDFQuantifier, "DFQuantifierTypeID", Integer),
    Add(24, kTdDFQuantifier, "ParamP", Float),
    Add(24, kTdDFQuantifier, "ParamAlfa", Float),
    Add(24, kTdDFQuantifier, "ParamBeta", Float),
    Add(24, kTdDFQuantifier, "ParamDelta", Float),
    Add(24, kTdDFQuantifier, "Ord", Integer),
    Add(24, kTdDFQuantifier, "Notice", Memo),
    Create(24, kTsDFQuantifierType),
    CodeList(24, kTsDFQuantifierType),
    Create(24, kTsDFQuantifierValueType),
    CodeList(24, kTsDFQuantifierValueType),
    // At exactly 25 the columns may be there already.
    {25, kTdDFQuantifier.tableName, StepKind::SkipIfColumnThere, "CompareTypeID"},
    Add(25, kTdDFQuantifier, "CompareTypeID", Integer),
    Add(25, kTdDFQuantifier, "ValuePar", Float),
    Add(25, kTdDFQuantifier, "DFQuantifierValueTypeID", Integer),
    {25, kTpParamsDB.tableName, StepKind::VersionWrite},
    Add(27, kTsValueSubType, "Cardinal", Boolean, "0"),
    Add(27, kTaTaskDF, "JoinedSet", Boolean, "0"),
    Add(27, kTaTaskDK, "JoinedSet", Boolean, "0"),
    Add(27, kTdFTQuantifier, "ParamRelativ", Boolean, "0"),
    Add(27, kTaTaskFT, "ParamBASERelativ", Boolean, "0"),
    Add(27, kTaTaskFT, "ParamBASE", Integer, "0"),
    // The A-quantifier goes: its code row always (the load accepts the
    // quantifier types only without it), the box only where tasks used it.
    {27, kTpParamsDB.tableName, StepKind::ValueProbe, "1", None,
     "EXISTS (SELECT * FROM tdFTQuantifier WHERE FTQuantifierTypeID = 13)"},
    Sql(27, kTdFTQuantifier.tableName, FixedText::DeleteAQuantifiers),
    Sql(27, kTsQuantifierType.tableName, FixedText::DeleteAQuantifierType),
    {27, {}, StepKind::InfoWhenFound, {}, None, {}, false, FixedText::AQuantifiersDeleted},
    // DC procedure.
    Create(28, kTaTaskDC),
    AddRef(28, kTaTaskDC, "TaskID"),
    Add(28, kTaTaskDC, "JoinedSet", Boolean, "0"),
    Create(28, kTiHypothesisDC),
    AddRef(28, kTiHypothesisDC, "HypothesisID"),
    AddRef(28, kTiHypothesisDC, "TaskID"),
    Add(28, kTiHypothesisDC, "Cols", Integer),
    Add(28, kTiHypothesisDC, "CFLiteralDID", Integer),
    Add(28, kTiHypothesisDC, "QuantityUpdateVer", Integer),
    Create(28, kTiDCFrequencyI),
    AddRef(28, kTiDCFrequencyI, "HypothesisDCID"),
    Add(28, kTiDCFrequencyI, "CedentTypeID", Integer),
    AddRef(28, kTiDCFrequencyI, "TaskID"),
    Add(28, kTiDCFrequencyI, "Col", Integer),
    Add(28, kTiDCFrequencyI, "Frequency", Integer),
    Create(28, kTdDCQuantifier),
    AddRef(28, kTdDCQuantifier, "TaskID"),
    Add(28, kTdDCQuantifier, "DCQuantifierTypeID", Integer),
    Add(28, kTdDCQuantifier, "SDQuantifierSourceTypeID", Integer, "3"),
    Add(28, kTdDCQuantifier, "FromCol", Integer),
    Add(28, kTdDCQuantifier, "ToCol", Integer),
    Add(28, kTdDCQuantifier, "CompareTypeID", Integer),
    Add(28, kTdDCQuantifier, "ValuePar", Float),
    Add(28, kTdDCQuantifier, "DCQuantifierValueTypeID", Integer),
    Add(28, kTdDCQuantifier, "Threshold", Float),
    Add(28, kTdDCQuantifier, "Formula", Memo),
    Add(28, kTdDCQuantifier, "Ord", Integer),
    Add(28, kTdDCQuantifier, "Notice", Memo),
    Create(28, kTsDCQuantifierType),
    CodeList(28, kTsDCQuantifierType),
    Create(28, kTsDCQuantifierValueType),
    CodeList(28, kTsDCQuantifierValueType),
    Create(32, kTsBoolOpType),
    CodeList(32, kTsBoolOpType),
    Add(32, kTdCedentD, "BoolOpTypeID", Integer, "1"),
    Create(33, kTdFTCedentBagD),
    AddRef(33, kTdFTCedentBagD, "TaskID"),
    Add(33, kTdFTCedentBagD, "CedentTypeID", Integer),
    Add(33, kTdFTCedentBagD, "MinLen", Integer),
    Add(33, kTdFTCedentBagD, "MaxLen", Integer),
    Add(33, kTdFTCedentBagD, "Notice", Memo),
    Add(34, kTaTaskFT, "PrimeCheckMinLen", Boolean),
    Add(36, kTaTaskDF, "StrictDisjunction", Boolean, "0"),
    Add(36, kTaTaskDK, "StrictDisjunction", Boolean, "0"),
    Add(36, kTaTaskDC, "StrictDisjunction", Boolean, "0"),
    // LAQ tables.
    Add(37, kTmQuantityGroup, "wSavedCountUsed", Integer, "0"),
    Create(37, kTqLaq),
    Add(37, kTqLaq, "Name", Text),
    Add(37, kTqLaq, "ShortName", Text),
    Add(37, kTqLaq, "ShortNameDefault", Boolean, "0"),
    Add(37, kTqLaq, "LaqTaskTypeID", Integer),
    Add(37, kTqLaq, "ParentGroupID", Integer),
    Add(37, kTqLaq, "LaqPatternGridItemID", Integer),
    Add(37, kTqLaq, "SourceText", Memo),
    Add(37, kTqLaq, "MappedText", Memo),
    Add(37, kTqLaq, "Description", Memo),
    Add(37, kTqLaq, "wSavedCountUsed", Integer),
    Add(37, kTqLaq, "wUpdateVer", Integer),
    Add(37, kTqLaq, "Notice", Memo),
    Create(37, kTqLaqGroup),
    Add(37, kTqLaqGroup, "Name", Text),
    Add(37, kTqLaqGroup, "ShortName", Text),
    Add(37, kTqLaqGroup, "ParentGroupID", Integer),
    Add(37, kTqLaqGroup, "Notice", Memo),
    Create(37, kTqLaqMap),
    AddRef(37, kTqLaqMap, "LaqID"),
    Add(37, kTqLaqMap, "LaqMapTypeID", Integer),
    Add(37, kTqLaqMap, "UseTextForMapping", Boolean, "0"),
    Add(37, kTqLaqMap, "TextAlias", Memo),
    Add(37, kTqLaqMap, "QuantityGroupID", Integer),
    Add(37, kTqLaqMap, "FTQuantifierTypeID", Integer),
    Add(37, kTqLaqMap, "FilterScopeBackground", Boolean, "0"),
    Add(37, kTqLaqMap, "FilterScopeDataSpecific", Boolean, "0"),
    Add(37, kTqLaqMap, "FilterValidityProven", Boolean, "0"),
    Add(37, kTqLaqMap, "FilterValidityRejected", Boolean, "0"),
    Add(37, kTqLaqMap, "Notice", Memo),
    Create(37, kTqLaqPattern),
    Add(37, kTqLaqPattern, "Name", Text),
    Add(37, kTqLaqPattern, "ShortName", Text),
    Add(37, kTqLaqPattern, "ShortNameDefault", Boolean, "0"),
    Add(37, kTqLaqPattern, "LaqTaskTypeID", Integer),
    Add(37, kTqLaqPattern, "ParentGroupID", Integer),
    Add(37, kTqLaqPattern, "SourceText", Memo),
    Add(37, kTqLaqPattern, "MappedText", Memo),
    Add(37, kTqLaqPattern, "Description", Memo),
    Add(37, kTqLaqPattern, "wSavedCountUsed", Integer),
    Add(37, kTqLaqPattern, "wUpdateVer", Integer),
    Add(37, kTqLaqPattern, "Notice", Memo),
    Create(37, kTqLaqPatternGridCol),
    Add(37, kTqLaqPatternGridCol, "LaqPatternID", Integer),
    Add(37, kTqLaqPatternGridCol, "ParentGroupID", Integer),
    Add(37, kTqLaqPatternGridCol, "QuantityGroupID", Integer),
    Add(37, kTqLaqPatternGridCol, "Ord", Integer),
    Create(37, kTqLaqPatternGridItem),
    Add(37, kTqLaqPatternGridItem, "LaqPatternID", Integer),
    Add(37, kTqLaqPatternGridItem, "ParentGroupID", Integer),
    Add(37, kTqLaqPatternGridItem, "QuantityGroupRowID", Integer),
    Add(37, kTqLaqPatternGridItem, "QuantityGroupColID", Integer),
    Add(37, kTqLaqPatternGridItem, "LaqPatternGridFlagTypeID", Integer),
    Add(37, kTqLaqPatternGridItem, "Description", Memo),
    Add(37, kTqLaqPatternGridItem, "Notice", Memo),
    Create(37, kTqLaqPatternGridRow),
    Add(37, kTqLaqPatternGridRow, "LaqPatternID", Integer),
    Add(37, kTqLaqPatternGridRow, "ParentGroupID", Integer),
    Add(37, kTqLaqPatternGridRow, "QuantityGroupID", Integer),
    Add(37, kTqLaqPatternGridRow, "Ord", Integer),
    Create(37, kTqLaqPatternGroup),
    Add(37, kTqLaqPatternGroup, "Name", Text),
    Add(37, kTqLaqPatternGroup, "ShortName", Text),
    Add(37, kTqLaqPatternGroup, "ParentGroupID", Integer),
    Add(37, kTqLaqPatternGroup, "Notice", Memo),
    Create(37, kTqLaqPatternMap),
    AddRef(37, kTqLaqPatternMap, "LaqPatternID"),
    Add(37, kTqLaqPatternMap, "LaqMapTypeID", Integer),
    Add(37, kTqLaqPatternMap, "UseTextForMapping", Boolean, "0"),
    Add(37, kTqLaqPatternMap, "TextAlias", Memo),
    Add(37, kTqLaqPatternMap, "QuantityGroupID", Integer),
    Add(37, kTqLaqPatternMap, "FTQuantifierTypeID", Integer),
    Add(37, kTqLaqPatternMap, "FilterScopeBackground", Boolean, "0"),
    Add(37, kTqLaqPatternMap, "FilterScopeDataSpecific", Boolean, "0"),
    Add(37, kTqLaqPatternMap, "FilterValidityProven", Boolean, "0"),
    Add(37, kTqLaqPatternMap, "FilterValidityRejected", Boolean, "0"),
    Add(37, kTqLaqPatternMap, "Notice", Memo),
    Create(37, kTsLaqTaskType),
    CodeList(37, kTsLaqTaskType),
    Create(37, kTsLaqMapType),
    CodeList(37, kTsLaqMapType),
    Create(37, kTsLaqPatternGridFlagType),
    CodeList(37, kTsLaqPatternGridFlagType),
    Add(38, kTaTaskFT, "PrimeCheck", Boolean, "1"),
    // AF procedure, actions and mutual dependencies.
    Create(39, kTaTaskAF),
    AddRef(39, kTaTaskAF, "TaskID"),
    Add(39, kTaTaskAF, "MissingsTypeID", Integer),
    Add(39, kTaTaskAF, "JoinedSet", Boolean, "0"),
    Add(39, kTaTaskAF, "StrictDisjunction", Boolean, "0"),
    Create(39, kTiHypothesisAF),
    AddRef(39, kTiHypothesisAF, "HypothesisID"),
    AddRef(39, kTiHypothesisAF, "TaskID"),
    Add(39, kTiHypothesisAF, "BeforeFreqA", Integer),
    Add(39, kTiHypothesisAF, "BeforeFreqB", Integer),
    Add(39, kTiHypothesisAF, "BeforeFreqC", Integer),
    Add(39, kTiHypothesisAF, "BeforeFreqD", Integer),
    Add(39, kTiHypothesisAF, "AfterFreqA", Integer),
    Add(39, kTiHypothesisAF, "AfterFreqB", Integer),
    Add(39, kTiHypothesisAF, "AfterFreqC", Integer),
    Add(39, kTiHypothesisAF, "AfterFreqD", Integer),
    Create(39, kTdAFQuantifier),
    AddRef(39, kTdAFQuantifier, "TaskID"),
    Add(39, kTdAFQuantifier, "ACQuantifierSourceTypeID", Integer, "3"),
    Add(39, kTdAFQuantifier, "AFQuantifierTypeID", Integer),
    Add(39, kTdAFQuantifier, "ParamP", Float),
    Add(39, kTdAFQuantifier, "ParamAlfa", Float),
    Add(39, kTdAFQuantifier, "ParamBeta", Float),
    Add(39, kTdAFQuantifier, "ParamDelta", Float),
    Add(39, kTdAFQuantifier, "CompareTypeID", Integer),
    Add(39, kTdAFQuantifier, "ValuePar", Float),
    Add(39, kTdAFQuantifier, "AFQuantifierValueTypeID", Integer),
    Add(39, kTdAFQuantifier, "Ord", Integer),
    Add(39, kTdAFQuantifier, "Notice", Memo),
    Create(39, kTsAFQuantifierType),
    CodeList(39, kTsAFQuantifierType),
    Create(39, kTsAFQuantifierValueType),
    CodeList(39, kTsAFQuantifierValueType),
    Create(39, kTsACQuantifierSourceType),
    CodeList(39, kTsACQuantifierSourceType),
    Create(39, kTsActionType),
    CodeList(39, kTsActionType),
    Create(39, kTsActionStateType),
    CodeList(39, kTsActionStateType),
    Add(39, kTiLiteralI, "ActionStateTypeID", Integer, "1"),
    Create(39, kTmQuantityMutualDep),
    Add(39, kTmQuantityMutualDep, "Name", Text),
    AddRef(39, kTmQuantityMutualDep, "RowAttributeID"),
    AddRef(39, kTmQuantityMutualDep, "ColAttributeID"),
    AddRef(39, kTmQuantityMutualDep, "RowCategoryID"),
    // The columns as the row class reads them: without them a metabase
    // older than this block could never be loaded.
    AddRef(39, kTmQuantityMutualDep, "RowQuantityID"),
    AddRef(39, kTmQuantityMutualDep, "ColQuantityID"),
    Add(39, kTmQuantityMutualDep, "MutualDepTypeID", Integer),
    Add(39, kTmQuantityMutualDep, "MutualDepScopeTypeID", Integer),
    Add(39, kTmQuantityMutualDep, "MutualDepValidityTypeID", Integer),
    Add(39, kTmQuantityMutualDep, "Description", Memo),
    Add(39, kTmQuantityMutualDep, "Notice", Memo),
    Create(39, kTsMutualDepScopeType),
    CodeList(39, kTsMutualDepScopeType),
    Create(39, kTsMutualDepValidityType),
    CodeList(39, kTsMutualDepValidityType),
    Create(39, kTsMutualDepType),
    CodeList(39, kTsMutualDepType),
    Create(39, kTmQuantityGridGroup),
    Add(39, kTmQuantityGridGroup, "Name", Text),
    Add(39, kTmQuantityGridGroup, "Description", Memo),
    Add(39, kTmQuantityGridGroup, "Notice", Memo),
    Create(39, kTmQuantityGridRow),
    Add(39, kTmQuantityGridRow, "MutualDepGridGroupID", Integer),
    Add(39, kTmQuantityGridRow, "QuantityID", Integer),
    Add(39, kTmQuantityGridRow, "Ord", Integer),
    Add(39, kTmQuantityGridRow, "QuantityGridGroupID", Integer),
    Create(39, kTmQuantityGridCol),
    Add(39, kTmQuantityGridCol, "MutualDepGridGroupID", Integer),
    Add(39, kTmQuantityGridCol, "QuantityID", Integer),
    Add(39, kTmQuantityGridCol, "Ord", Integer),
    Add(39, kTmQuantityGridCol, "QuantityGridGroupID", Integer),
    Create(39, kTmQuantityInGroup),
    AddRef(39, kTmQuantityInGroup, "QuantityID"),
    AddRef(39, kTmQuantityInGroup, "QuantityGroupID"),
    Add(39, kTmQuantityInGroup, "Description", Memo),
    Add(39, kTmQuantityInGroup, "Notice", Memo),
    Add(39, kTmQuantity, "ActionTypeID", Integer, "1"),
    Add(40, kTaTask, "Description", Memo),
    Create(40, kTsFTQuantifierValueType),
    CodeList(40, kTsFTQuantifierValueType),
    Add(40, kTdFTQuantifier, "CompareTypeID", Integer, "5"),
    Add(40, kTdFTQuantifier, "ValuePar", Float, "0"),
    Add(40, kTdFTQuantifier, "FTQuantifierValueTypeID", Integer, "4"),
    Add(41, kTaTask, "GridProjectIDNumber", Integer, "-1"),
    Add(41, kTaTask, "GridProjectStatus", Integer, "0"),
    Add(41, kTaTask, "GridGridificationType", Integer),
    Add(41, kTaTask, "GridSubTaskMode", Integer),
    Add(41, kTaTask, "GridSubTaskCount", Integer),
    Add(41, kTaTask, "GridJobCount", Integer),
    Add(41, kTaTask, "GridDebugLog", Boolean),
    Add(42, kTaTaskAF, "StrictAction", Boolean, "0"),
    Add(43, kTaTask, "GenerationNrOfTests_Hi", Integer, "0"),
    Add(44, kTaTask, "GridStreamedResultsCount", Integer, "0"),
    Add(45, kTaTask, "HypothesesCountMax", Integer, "1000"),
    Create(47, kTbFTAtomicAssociationRule),
    Add(47, kTbFTAtomicAssociationRule, "MutualDepID", Integer),
    Add(47, kTbFTAtomicAssociationRule, "Notice", Memo),
    Add(47, kTbFTAtomicAssociationRule, "QuantityMutualDepID", Integer),
    Create(47, kTbFTAtomicAssociationCoefficient),
    Add(47, kTbFTAtomicAssociationCoefficient, "FTAtomicAssociationRuleID", Integer),
    Add(47, kTbFTAtomicAssociationCoefficient, "CedentTypeID", Integer),
    Add(47, kTbFTAtomicAssociationCoefficient, "CategoryID", Integer),
    Add(48, kTaTask, "TaskGenerationStatus", Integer),
    // ET procedure.
    Create(49, kTaTaskET),
    AddRef(49, kTaTaskET, "TaskID"),
    Add(49, kTaTaskET, "NodePurityMin", Float),
    Add(49, kTaTaskET, "NodeFreqMin", Float),
    Add(49, kTaTaskET, "TreeQualityMin", Float),
    Add(49, kTaTaskET, "PerformChiSqTest", Boolean, "0"),
    Add(49, kTaTaskET, "SplitSignificanceAlpha", Float),
    Add(49, kTaTaskET, "SplitAttributesMax", Integer),
    Add(49, kTaTaskET, "TreeDepthMax", Integer),
    Add(49, kTaTaskET, "TreeCountMax", Integer),
    Add(49, kTaTaskET, "FullDepthTreesOnly", Boolean, "0"),
    Add(49, kTaTaskET, "GenerationTreeCountTotal", Integer),
    Create(49, kTdETCedentD),
    AddRef(49, kTdETCedentD, "TaskID"),
    Add(49, kTdETCedentD, "Name", Text),
    Add(49, kTdETCedentD, "CedentTypeID", Integer),
    Add(49, kTdETCedentD, "MinLen", Integer),
    Add(49, kTdETCedentD, "MaxLen", Integer),
    Add(49, kTdETCedentD, "Ord", Integer),
    Add(49, kTdETCedentD, "Notice", Memo),
    Create(49, kTdETLiteralD),
    AddRef(49, kTdETLiteralD, "ETCedentDID"),
    Add(49, kTdETLiteralD, "QuantityID", Integer),
    Add(49, kTdETLiteralD, "Ord", Integer),
    Add(49, kTdETLiteralD, "Notice", Memo),
    Create(49, kTiHypothesisET),
    AddRef(49, kTiHypothesisET, "HypothesisID"),
    AddRef(49, kTiHypothesisET, "TaskID"),
    Add(49, kTiHypothesisET, "FreqTree", Integer),
    Add(49, kTiHypothesisET, "FreqQuality", Integer),
    AddRef(49, kTiHypothesisET, "ClassCategoryID"),
    Add(49, kTiHypothesisET, "FreqClass", Integer),
    Create(49, kTiETTree),
    AddRef(49, kTiETTree, "HypothesisETID"),
    AddRef(49, kTiETTree, "TaskID"),
    Add(49, kTiETTree, "FreqQuality", Integer),
    Add(49, kTiETTree, "Ord", Integer),
    Create(49, kTiETSplit),
    AddRef(49, kTiETSplit, "HypothesisETID"),
    AddRef(49, kTiETSplit, "TaskID"),
    Add(49, kTiETSplit, "ETParentBranchID", Integer),
    Add(49, kTiETSplit, "SplitLevel", Integer),
    Add(49, kTiETSplit, "SplitIndex", Integer),
    Add(49, kTiETSplit, "FreqQuality", Integer),
    AddRef(49, kTiETSplit, "ETLiteralDID"),
    Add(49, kTiETSplit, "SplitSignificanceCoef", Float),
    Create(49, kTiETBranch),
    AddRef(49, kTiETBranch, "ETSplitID"),
    AddRef(49, kTiETBranch, "TaskID"),
    Add(49, kTiETBranch, "BranchCategoryID", Integer),
    Add(49, kTiETBranch, "FreqBranch", Integer),
    AddRef(49, kTiETBranch, "ClassCategoryID"),
    Add(49, kTiETBranch, "FreqClass", Integer),
    Create(49, kTiETNode),
    AddRef(49, kTiETNode, "ETTreeID"),
    AddRef(49, kTiETNode, "TaskID"),
    Add(49, kTiETNode, "ETParentNodeID", Integer),
    Add(49, kTiETNode, "ETBranchID", Integer),
    Add(49, kTiETNode, "FreqQuality", Integer),
    // Tasks waiting for the grid.
    Create(51, kTaTaskWaitie),
    AddRef(51, kTaTaskWaitie, "TaskID"),
    Add(51, kTaTaskWaitie, "WaitieTimeStamp", DateTime),
    // Whatever the table held, the column goes: the add makes sure the drop
    // finds it, and its failure on a column already there is only logged.
    AddQuiet(52, kTiHypothesisGroup, "ShortName", Text),
    Drop(52, kTiHypothesisGroup, "ShortName", Text),
    Add(53, kTaTaskET, "StoreDecisionTrees", Boolean),
    AddRef(54, kTdCFQuantifier, "CFQuantifierStepCountTypeID", "1"),
    AddIndexed(54, kTdCFQuantifier, "StepSize", Float, "1"),
    AddRef(54, kTdCFQuantifier, "CFQuantifierStepSizeTypeID", "1"),
    AddRef(54, kTdDCQuantifier, "DCQuantifierStepCountTypeID", "1"),
    AddIndexed(54, kTdDCQuantifier, "StepSize", Float, "1"),
    AddRef(54, kTdDCQuantifier, "DCQuantifierStepSizeTypeID", "1"),
    Create(54, kTsCFQuantifierStepCountType),
    CodeList(54, kTsCFQuantifierStepCountType),
    Create(54, kTsCFQuantifierStepSizeType),
    CodeList(54, kTsCFQuantifierStepSizeType),
    Create(54, kTsDCQuantifierStepCountType),
    CodeList(54, kTsDCQuantifierStepCountType),
    Create(54, kTsDCQuantifierStepSizeType),
    CodeList(54, kTsDCQuantifierStepSizeType),
    AddRef(55, kTdCFQuantifier, "CFQuantifierHistogramValueTypeID", "1"),
    Create(55, kTsCFQuantifierHistogramValueType),
    CodeList(55, kTsCFQuantifierHistogramValueType),
    Add(56, kTaTaskWaitie, "StubTaskID", Integer, "-1"),
    Add(56, kTaTaskWaitie, "StubTaskName", Text, "-1"),
    Add(57, kTdLiteralD, "CategoryVarAfterID", Integer),
    Add(58, kTaTaskFT, "ProlongSameFreqCoefficient", Boolean),
    Add(58, kTaTaskFT, "ProlongSameFreqLiteral", Boolean),
    Add(59, kTdETLiteralD, "CategoryID", Integer),
    // Reverse-mining cases.
    Create(60, kRmRMCase),
    Add(60, kRmRMCase, "Name", Text),
    Add(60, kRmRMCase, "UserID", Integer),
    Add(60, kRmRMCase, "MatrixID", Integer),
    Add(60, kRmRMCase, "TargetDataRows", Integer),
    Add(60, kRmRMCase, "InitialDataType", Integer),
    Add(60, kRmRMCase, "EAIterationsMax", Integer),
    Add(60, kRmRMCase, "EATimeMax", Integer),
    Add(60, kRmRMCase, "EAPopulationSize", Integer),
    Add(60, kRmRMCase, "EAPopulationSizeInit", Integer),
    Add(60, kRmRMCase, "EATournamentSize", Integer),
    Add(60, kRmRMCase, "EACrossoverProbPerc", Integer),
    Add(60, kRmRMCase, "EAMutationProbPerc", Integer),
    Add(60, kRmRMCase, "RandSeedInit", Integer),
    Add(60, kRmRMCase, "WorkingDir", Text),
    Add(60, kRmRMCase, "ProcessingMode", Integer),
    Add(60, kRmRMCase, "CaseGenerationStatus", Integer),
    Add(60, kRmRMCase, "GenerationStartTime", DateTime),
    Add(60, kRmRMCase, "GenerationTotalTime", Integer),
    Add(60, kRmRMCase, "GenerationNrOfIterations", Integer),
    Add(60, kRmRMCase, "GenerationBestFitness", Float),
    Add(60, kRmRMCase, "Description", Memo),
    Add(60, kRmRMCase, "Notice", Memo),
    Create(60, kRmRMCharib),
    Add(60, kRmRMCharib, "RMCaseID", Integer),
    Add(60, kRmRMCharib, "AttributeID", Integer),
    Add(60, kRmRMCharib, "RMCharibTypeID", Integer),
    Add(60, kRmRMCharib, "ValueMin", Float),
    Add(60, kRmRMCharib, "ValueMax", Float),
    Add(60, kRmRMCharib, "RMDistributionTypeID", Integer),
    Add(60, kRmRMCharib, "RMDiversityTypeID", Integer),
    Add(60, kRmRMCharib, "DistributionFixed", Boolean),
    Add(60, kRmRMCharib, "DistributionGaussMean", Float),
    Add(60, kRmRMCharib, "DistributionGaussStDev", Float),
    Add(60, kRmRMCharib, "DistributionCheckTimeout", Boolean),
    Add(60, kRmRMCharib, "Ord", Integer),
    Add(60, kRmRMCharib, "Description", Memo),
    Add(60, kRmRMCharib, "Notice", Memo),
    Create(60, kRmRMCharibEnumValue),
    Add(60, kRmRMCharibEnumValue, "RMCharibID", Integer),
    Add(60, kRmRMCharibEnumValue, "ValueID", Integer),
    Add(60, kRmRMCharibEnumValue, "Frequency", Integer),
    Add(60, kRmRMCharibEnumValue, "Notice", Memo),
    Create(60, kRmRMTaskInCase),
    Add(60, kRmRMTaskInCase, "RMCaseID", Integer),
    Add(60, kRmRMTaskInCase, "TaskID", Integer),
    Add(60, kRmRMTaskInCase, "TargetHypothesisCountMin", Integer),
    Add(60, kRmRMTaskInCase, "TargetHypothesisCountMax", Integer),
    Add(60, kRmRMTaskInCase, "Weight", Float),
    Create(60, kTsRMDistributionType),
    CodeList(60, kTsRMDistributionType),
    Create(60, kTsRMDiversityType),
    CodeList(60, kTsRMDiversityType),
    Create(60, kTsRMCharibType),
    CodeList(60, kTsRMCharibType),
    Add(61, kTaTask, "wSavedCountUsed", Integer),
    Add(61, kRmRMCase, "EAFitnessTolerance", Float),
    Add(61, kRmRMCharib, "FloatPrec", Integer, "3"),
    Add(61, kRmRMTaskInCase, "RealHypothesisCount", Integer, "-1"),
    Add(62, kRmRMCase, "EACrossoverColumnProbPerc", Integer, "50"),
    Add(62, kRmRMCase, "EAMutationSwapProbPerc", Integer, "50"),
    Add(62, kRmRMCase, "EAMutationSwapLengthMax", Integer, "400"),
    Add(62, kRmRMCase, "EAMutationSwapCountMax", Integer, "1"),
    Add(62, kRmRMCase, "EAMutationFillLengthMax", Integer, "10"),
    Add(62, kRmRMCase, "EAMutationFillCountMax", Integer, "1"),
    // Tasks sent to the grid.
    Create(63, kTaTaskGridie),
    AddRef(63, kTaTaskGridie, "TaskID"),
    Add(63, kTaTaskGridie, "GridieTimeStamp", DateTime),
    AddRef(63, kTaTaskGridie, "JobsCompletedProc"),
    AddRef(63, kTaTaskGridie, "PartialResultsCount"),
    Add(63, kTaTaskGridie, "StubTaskID", Integer, "-1"),
    Add(63, kTaTaskGridie, "StubTaskName", Text, "-1"),
    Add(64, kTdFTQuantifier, "PrimaryIM", Boolean),
    Add(64, kTdFTQuantifier, "PrimaryIMNormalize", Boolean),
    Add(64, kTdFTQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(64, kTdFTQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(64, kRmRMTaskInCase, "RealHypothesisCountWeight", Float, "-1"),
    Add(65, kTdCFQuantifier, "PrimaryIM", Boolean),
    Add(65, kTdCFQuantifier, "PrimaryIMNormalize", Boolean),
    Add(65, kTdCFQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(65, kTdCFQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(65, kTdKLQuantifier, "PrimaryIM", Boolean),
    Add(65, kTdKLQuantifier, "PrimaryIMNormalize", Boolean),
    Add(65, kTdKLQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(65, kTdKLQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(66, kRmRMCase, "EACrossoverRowRandomProbPerc", Integer, "0"),
    Add(67, kTdDFQuantifier, "PrimaryIM", Boolean),
    Add(67, kTdDFQuantifier, "PrimaryIMNormalize", Boolean),
    Add(67, kTdDFQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(67, kTdDFQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(67, kTdAFQuantifier, "PrimaryIM", Boolean),
    Add(67, kTdAFQuantifier, "PrimaryIMNormalize", Boolean),
    Add(67, kTdAFQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(67, kTdAFQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(67, kTdDCQuantifier, "PrimaryIM", Boolean),
    Add(67, kTdDCQuantifier, "PrimaryIMNormalize", Boolean),
    Add(67, kTdDCQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(67, kTdDCQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(67, kTdDKQuantifier, "PrimaryIM", Boolean),
    Add(67, kTdDKQuantifier, "PrimaryIMNormalize", Boolean),
    Add(67, kTdDKQuantifier, "PrimaryIMNormalizeMin", Float, "0"),
    Add(67, kTdDKQuantifier, "PrimaryIMNormalizeMax", Float, "1"),
    Add(68, kTaTask, "GenerationPlatformType", Integer, "0"),
    Add(69, kTaTaskET, "ETSplitPrunePermutationFull", Boolean, "1"),
    Add(70, kTaTaskET, "ETTrunkCountMax", Integer, "9999"),
    Add(70, kTaTaskET, "ETSplitPruneSameClassLeaves", Boolean, "1"),
    Add(70, kTaTaskET, "SplitLevelMax", Integer, "1"),
    Add(70, kTaTaskET, "SplitMaxDecreasePerLevel", Integer, "1"),
    Add(70, kTaTaskET, "StoreETTrunk", Boolean, "0"),
    Add(70, kTaTaskET, "GenerationETTrunkCountTotal", Integer, "0"),
    Create(71, kTiETTrunk),
    Add(71, kTiETTrunk, "HypothesisETID", Integer),
    Add(71, kTiETTrunk, "ETBranchID", Integer),
    Add(71, kTiETTrunk, "Weight", Float),
    Add(71, kTiETTrunk, "TaskID", Integer),
    Add(72, kTmMatrix, "LocalDataCache", Boolean, "0"),
    Add(73, kTaTaskET, "TestingTypeID", Integer, "1"),
    Add(73, kTaTaskET, "TestingFolds", Integer, "10"),
    Add(73, kTaTaskET, "TestingPercSplit", Integer, "66"),
    Add(74, kTaTask, "GenerationMsg", Text),
    Add(74, kTaTaskET, "TestingTruePositiveCount", Integer, "0"),
    Add(74, kTaTaskET, "TestingNotPredictedCount", Integer, "0"),
    Add(75, kTaTask, "GenerationVersionTag", Text),
    // MC procedure.
    Create(76, kTaTaskMC),
    AddRef(76, kTaTaskMC, "TaskID"),
    Add(76, kTaTaskMC, "TargetClusterMin", Integer),
    Add(76, kTaTaskMC, "TargetClusterMax", Integer),
    Add(76, kTaTaskMC, "FreqTotalMin", Integer),
    Add(76, kTaTaskMC, "FreqClusterMin", Integer),
    Add(76, kTaTaskMC, "IntraExtraDistanceRatioMax", Float),
    Add(76, kTaTaskMC, "MCAlgorithmTypeID", Integer),
    Add(76, kTaTaskMC, "MCDistanceTypeID", Integer),
    Add(76, kTaTaskMC, "IterationCountMax", Integer),
    Add(76, kTaTaskMC, "ClusterCountMax", Integer),
    Add(76, kTaTaskMC, "RandSeedInit", Integer),
    Add(76, kTaTaskMC, "GenerationClusterCountTotal", Integer),
    Create(76, kTdMCCedentD),
    AddRef(76, kTdMCCedentD, "TaskID"),
    Add(76, kTdMCCedentD, "Name", Text),
    Add(76, kTdMCCedentD, "CedentTypeID", Integer),
    Add(76, kTdMCCedentD, "MinLen", Integer),
    Add(76, kTdMCCedentD, "MaxLen", Integer),
    Add(76, kTdMCCedentD, "Ord", Integer),
    Add(76, kTdMCCedentD, "Notice", Memo),
    Create(76, kTdMCLiteralD),
    AddRef(76, kTdMCLiteralD, "MCCedentDID"),
    Add(76, kTdMCLiteralD, "QuantityID", Integer),
    Add(76, kTdMCLiteralD, "Ord", Integer),
    Add(76, kTdMCLiteralD, "Notice", Memo),
    Create(76, kTiHypothesisMC),
    AddRef(76, kTiHypothesisMC, "HypothesisID"),
    AddRef(76, kTiHypothesisMC, "TaskID"),
    Add(76, kTiHypothesisMC, "Freq", Integer),
    Add(76, kTiHypothesisMC, "ExtraDistanceAvgW", Float),
    Create(76, kTiMCCluster),
    AddRef(76, kTiMCCluster, "HypothesisMCID"),
    AddRef(76, kTiMCCluster, "MCParentClusterID"),
    AddRef(76, kTiMCCluster, "TaskID"),
    Add(76, kTiMCCluster, "ClusterIndex", Integer),
    Add(76, kTiMCCluster, "Freq", Integer),
    Add(76, kTiMCCluster, "IntraDistanceAvg", Float),
    Add(76, kTiMCCluster, "IntraDistanceMin", Float),
    Add(76, kTiMCCluster, "IntraDistanceMax", Float),
    Create(76, kTiMCVectorI),
    Add(76, kTiMCVectorI, "MCClusterID", Integer),
    Add(76, kTiMCVectorI, "MCLiteralDID", Integer),
    AddRef(76, kTiMCVectorI, "TaskID"),
    Add(76, kTiMCVectorI, "ValuePar", Float),
    Create(76, kTsMCAlgorithmType),
    CodeList(76, kTsMCAlgorithmType),
    Create(76, kTsMCDistanceType),
    CodeList(76, kTsMCDistanceType),
    Add(77, kTmAttribute, "DatePartSubTypeID", Integer, "1"),
    Create(77, kTsDatePartSubType),
    CodeList(77, kTsDatePartSubType),
    Add(78, kTmMatrix, "ParentMatrixID", Integer, "-1"),
    Add(78, kTmMatrix, "MatrixSubTypeID", Integer, "1"),
    Create(78, kTmMatrixJoin),
    Add(78, kTmMatrixJoin, "MatrixID", Integer),
    Add(78, kTmMatrixJoin, "RelationshipID", Integer),
    Add(78, kTmAttribute, "ParentAttributeID", Integer, "-1"),
    Add(78, kTdLiteralD, "HideCoefficient", Boolean),
    Create(78, kTsMatrixSubType),
    CodeList(78, kTsMatrixSubType),
    Add(79, kRmRMCharib, "RMAssignTypeID", Integer, "1"),
    Add(79, kRmRMCharib, "Formula", Memo),
    Create(79, kTsRMAssignType),
    CodeList(79, kTsRMAssignType),
    Add(80, kRmRMCharib, "DataFixed", Boolean),
    // Block 81 removed installation files of another platform, which never
    // exist here: it has no step.
    Add(82, kRmRMCharib, "RandomizationIndividualsPerc", Integer, "0"),
    Add(82, kRmRMCharib, "RandomizationRowsPerc", Integer, "0"),
    // The code lists get the names their rows are looked up by.
    KeyName(83, kTsACQuantifierSourceType),
    KeyName(83, kTsActionType),
    KeyName(83, kTsActionStateType),
    KeyName(83, kTsAFQuantifierType),
    KeyName(83, kTsAFQuantifierValueType),
    KeyName(83, kTsAttributeSubType),
    KeyName(83, kTsBoolType),
    KeyName(83, kTsBoolOpType),
    KeyName(83, kTsCedentType),
    KeyName(83, kTsCFQuantifierType),
    KeyName(83, kTsCFQuantifierHistogramValueType),
    KeyName(83, kTsCFQuantifierValueType),
    KeyName(83, kTsCFQuantifierStepCountType),
    KeyName(83, kTsCFQuantifierStepSizeType),
    KeyName(83, kTsCompareType),
    KeyName(83, kTsDatePartSubType),
    KeyName(83, kTsDCQuantifierType),
    KeyName(83, kTsDCQuantifierValueType),
    KeyName(83, kTsDCQuantifierStepCountType),
    KeyName(83, kTsDCQuantifierStepSizeType),
    KeyName(83, kTsDFQuantifierType),
    KeyName(83, kTsDFQuantifierValueType),
    KeyName(83, kTsDKQuantifierType),
    KeyName(83, kTsDKQuantifierValueType),
    KeyName(83, kTsFTQuantifierValueType),
    KeyName(83, kTsGaceType),
    KeyName(83, kTsKLQuantifierType),
    KeyName(83, kTsKLQuantifierValueType),
    KeyName(83, kTsLiteralType),
    KeyName(83, kTsMatrixSubType),
    KeyName(83, kTsMCAlgorithmType),
    KeyName(83, kTsMCDistanceType),
    KeyName(83, kTsMissingsType),
    KeyName(83, kTsSDQuantifierSourceType),
    KeyName(83, kTsTestingType),
    KeyName(83, kTsTaskSubType),
    KeyName(83, kTsLaqPatternGridFlagType),
    KeyName(83, kTsRMAssignType),
    KeyName(83, kTsRMCharibType),
    KeyName(83, kTsRMDistributionType),
    KeyName(83, kTsRMDiversityType),
    KeyName(83, kTsBracketType),
    KeyName(83, kTsCategorySubType),
    KeyName(83, kTsCoefficientType),
    KeyName(83, kTsInfinityType),
    KeyName(83, kTsIntervalValueType),
    KeyName(83, kTsValueSubType),
    KeyName(83, kTsQuantifierType),
    KeyName(83, kTsMutualDepType),
    KeyName(83, kTsMutualDepScopeType),
    KeyName(83, kTsMutualDepValidityType),
    KeyName(83, kTsLaqTaskType),
    KeyName(83, kTsLaqMapType),
    Add(84, kRmRMCharibEnumValue, "RandomValue", Boolean, "0"),
    Add(85, kTaTask, "DBObjectValid", Boolean, "1"),
    Add(85, kTiHypothesis, "DBObjectValid", Boolean, "1"),
    Add(86, kTdMCLiteralD, "MCCenterTypeID", Integer, "1"),
    Add(86, kTdMCLiteralD, "CategoryFractionFlag", Boolean, "1"),
    Add(86, kTdMCLiteralD, "Weight", Float, "1.0"),
    Create(86, kTsMCCenterType),
    KeyedCodeList(86, kTsMCCenterType),
    Add(87, kTmQuantity, "DataCharacterTypeID", Integer, "1"),
    Create(87, kTsDataCharacterType),
    KeyedCodeList(87, kTsDataCharacterType),
    // The windows' layout and the activity log; the log has no key index.
    Create(88, kTpWintab),
    Add(88, kTpWintab, "Name", Text),
    Add(88, kTpWintab, "WinType", Integer),
    Add(88, kTpWintab, "DBObjectID", Integer),
    Add(88, kTpWintab, "ListBoxDBObjectID", Integer),
    Add(88, kTpWintab, "TreeCtrlDBObjectID", Integer),
    Add(88, kTpWintab, "ComboBoxDBObjectID", Integer),
    Add(88, kTpWintab, "FiltrFlag", Boolean),
    Add(88, kTpWintab, "FiltrText", Memo),
    Add(88, kTpWintab, "TabOrder", Integer),
    Add(88, kTpWintab, "Notice", Memo),
    Add(88, kTaTaskET, "TreeQualityMinTestFlag", Boolean),
    CreateWithoutKeyIndex(89, kTpActivityLog),
    Add(89, kTpActivityLog, "Name", Text),
    Add(89, kTpActivityLog, "LogDate", DateTime),
    Add(89, kTpActivityLog, "Modul", Integer),
    Add(89, kTpActivityLog, "GroupType", Integer),
    Add(89, kTpActivityLog, "ActivityCode", Integer),
    Add(89, kTpActivityLog, "SubTypeCode", Integer),
    Add(89, kTpActivityLog, "DBObjectID", Integer),
    Add(89, kTpActivityLog, "LogLevel", Integer),
    Add(89, kTpActivityLog, "ParamText", Memo),
    Add(89, kTpActivityLog, "Notice", Memo),
    Add(90, kTpActivityLog, "DBObjectType", Integer, "-1"),
    Add(91, kTpActivityLog, "ParentDBObjectID", Integer, "-1"),
    Add(92, kTaTask, "GenerationIterationIndex", Integer, "0"),
    Add(94, kTaTaskMC, "IntraExtraDistanceRatioMaxTestFlag", Boolean),
    Add(95, kTaTaskMC, "ClassQuantityID", Integer),
    Add(95, kTiMCCluster, "ClassCategoryID", Integer),
    Add(95, kTiMCCluster, "ClassFreq", Integer),
    Add(96, kTdCFQuantifier, "StepsConsecutiveFlag", Boolean),
    Add(96, kTdDCQuantifier, "StepsConsecutiveFlag", Boolean),
    Add(97, kTmAttribute, "SourceHypothesisID", Integer, "-1"),
    Add(97, kTiHypothesis, "wSavedCountUsed", Integer, "0"),
    Sql(97, kTmMatrix.tableName, FixedText::WidenMatrixName),
    Sql(97, kTmAttribute.tableName, FixedText::WidenAttributeName),
    Sql(97, kTmCategory.tableName, FixedText::WidenCategoryName),
    // Block 55 made this column and its list already: both steps fail as
    // work found done, and the failed add copies nothing.
    Add(98, kTdCFQuantifier, "CFQuantifierHistogramValueTypeID", Integer, "CFQuantifierSourceTypeID"),
    Create(98, kTsCFQuantifierHistogramValueType),
    KeyedCodeList(98, kTsCFQuantifierHistogramValueType),
    Add(99, kRmRMCase, "EAEliteSize", Integer, "1"),
    Add(99, kRmRMCase, "EAEliteRMTaskInCase", Boolean, "0"),
    Add(102, kTmMatrix, "ShortName", Text, "Name"),
    Add(102, kTmMatrix, "ColumnMatrixPrefix", Boolean, "0"),
    Create(104, kTsAggregateType),
    KeyedCodeList(104, kTsAggregateType),
    Add(104, kTaTaskCF, "AggregateQuantityID", Integer),
    Add(104, kTaTaskCF, "AggregateTypeID", Integer, "1"),
    Add(105, kTmMatrix, "WhereRestrictionStr", Text),
    Add(106, kTaTaskMC, "FreqQualityMinTestFlag", Boolean, "0"),
    Add(106, kTaTaskMC, "FreqQualityMin", Float, "0.9"),
    Add(106, kTiHypothesisMC, "FreqClass", Integer, "-1"),
    Add(107, kTmAttribute, "PCAParams", Memo),
    Add(107, kTaTaskKL, "AggregateQuantityID", Integer),
    Add(107, kTaTaskKL, "AggregateTypeID", Integer, "1"),
    Add(107, kTaTaskDC, "AggregateQuantityID", Integer),
    Add(107, kTaTaskDC, "AggregateTypeID", Integer, "1"),
    Add(107, kTaTaskDK, "AggregateQuantityID", Integer),
    Add(107, kTaTaskDK, "AggregateTypeID", Integer, "1"),
    Create(108, kTsQuantityBinarizeType),
    KeyedCodeList(108, kTsQuantityBinarizeType),
    Add(108, kTdETLiteralD, "QuantityBinarizeTypeID", Integer, "1"),
    Add(108, kTiETBranch, "CategoryCompareTypeID", Integer, "1"),
    Add(108, kTaTaskCF, "AggregateIndexNormalizeFlag", Boolean, "1"),
    Add(108, kTaTaskKL, "AggregateIndexNormalizeFlag", Boolean, "1"),
    Add(108, kTaTaskDC, "AggregateIndexNormalizeFlag", Boolean, "1"),
    Add(108, kTaTaskDK, "AggregateIndexNormalizeFlag", Boolean, "1"),
    Add(110, kTaTask, "DisabledFlag", Boolean),
    // Blocks 112 and 114 removed executables of another platform's
    // installation, which never exist here: they have no step.
    Create(115, kTpGeodataLayer),
    Add(115, kTpGeodataLayer, "Name", Text),
    Add(115, kTpGeodataLayer, "PathName", Text),
    Add(115, kTpGeodataLayer, "LineWidth", Integer),
    Add(115, kTpGeodataLayer, "LineColorStr", Text),
    Add(115, kTpGeodataLayer, "FillColorStr", Text),
    Add(115, kTpGeodataLayer, "Notice", Memo),
    Create(116, kTpGeodataBackground),
    Add(116, kTpGeodataBackground, "Name", Text),
    Add(116, kTpGeodataBackground, "BackgroundType", Integer),
    Add(116, kTpGeodataBackground, "PathName", Text),
    Add(116, kTpGeodataBackground, "ptCornerTLx", Float),
    Add(116, kTpGeodataBackground, "ptCornerTLy", Float),
    Add(116, kTpGeodataBackground, "ptCornerBLx", Float),
    Add(116, kTpGeodataBackground, "ptCornerBLy", Float),
    Add(116, kTpGeodataBackground, "ptCornerBRx", Float),
    Add(116, kTpGeodataBackground, "ptCornerBRy", Float),
    Add(116, kTpGeodataBackground, "ptCornerTRx", Float),
    Add(116, kTpGeodataBackground, "ptCornerTRy", Float),
    Add(116, kTpGeodataBackground, "Notice", Memo),
    Add(117, kRmRMCharib, "LookupValueFlag", Boolean),
    Add(117, kRmRMCharib, "LookupAttributeSrcID", Integer),
    Add(117, kRmRMCharib, "LookupAttributeDestID", Integer),
    Add(118, kTaTask, "PrimeCheck", Boolean),
    Add(118, kTaTask, "PrimeCheckMinLen", Boolean, "1"),
    Add(118, kTaTask, "IncludeSameFreqExtensionCoefficient", Boolean, "1"),
    Add(118, kTaTask, "IncludeSameFreqExtensionLiteral", Boolean, "1"),
    Add(118, kTaTask, "IncludeWorseExtensionCondition", Boolean, "1"),
    Add(119, kTdFTQuantifier, "GenerationInfoFlag", Boolean),
    Add(119, kTdFTQuantifier, "GenerationInfoValueMin", Float),
    Add(119, kTdFTQuantifier, "GenerationInfoValueMax", Float),
    Add(119, kTdCFQuantifier, "GenerationInfoFlag", Boolean),
    Add(119, kTdCFQuantifier, "GenerationInfoValueMin", Float),
    Add(119, kTdCFQuantifier, "GenerationInfoValueMax", Float),
    Add(119, kTdKLQuantifier, "GenerationInfoFlag", Boolean),
    Add(119, kTdKLQuantifier, "GenerationInfoValueMin", Float),
    Add(119, kTdKLQuantifier, "GenerationInfoValueMax", Float),
    Add(120, kTaTask, "RMFrequencyGuidingRuleFlag", Boolean),
    Create(122, kRmRMDataPreset),
    Add(122, kRmRMDataPreset, "RMCaseID", Integer),
    Add(122, kRmRMDataPreset, "RMCaseBestID", Integer),
    Add(122, kRmRMDataPreset, "EAElitePresetFlag", Boolean),
    // The log was made without a key index: the drop usually finds none.
    Sql(123, kTpActivityLog.tableName, FixedText::DropActivityLogKeyIndex),
    Add(124, kRmRMCase, "AbandondedFlag", Boolean),
    Add(124, kRmRMTaskInCase, "Description", Memo),
    Add(125, kRmRMCase, "EABreedProbPerc", Integer),
    Add(125, kRmRMCase, "EABreedCopyLengthMax", Integer, "10"),
    Add(125, kRmRMCase, "EABreedCopyCountMax", Integer, "1"),
    Add(126, kRmRMCharib, "IncludeInExportFlag", Boolean, "1"),
    Add(127, kRmRMCharib, "LookupFormula", Text),
    // Unquoted, IsNULL reads as the operator of that name; the stored
    // name is the one the driver folded it to.
    Add(128, kTmValue, "IsNULLValue", Boolean, "\"isnull\""),
    // Block 129 removed folders and executables of another platform's
    // installation: it has no step either.
    Add(130, kRmRMDataPreset, "EAPopulateMasterFlag", Boolean),
    Add(132, kRmRMDataPreset, "EAPopulateMasterFallbackFlag", Boolean),
    Add(132, kRmRMDataPreset, "Notice", Memo),
    Create(133, kTsRMCaseType),
    KeyedCodeList(133, kTsRMCaseType),
    Add(133, kRmRMCase, "RMCaseTypeID", Integer, "1"),
    Add(134, kRmRMTaskInCase, "Tolerance", Float),
    Add(134, kRmRMCase, "EARandomizerValueMinProc", Float, "1"),
    Add(136, kRmRMCase, "EAMutationModifyProbPerc", Integer, "0"),
    Add(136, kRmRMCase, "EAMutationModifyLengthMax", Integer, "1"),
    Add(136, kRmRMCase, "EAMutationModifyCountMax", Integer, "1"),
    Add(136, kRmRMCharib, "MutationModifyDelta", Integer, "1"),
    Create(137, kTsSDConstructionType),
    KeyedCodeList(137, kTsSDConstructionType),
    Add(137, kTaTaskDF, "SDConstructionTypeID", Integer, "1"),
    Add(137, kTaTaskDC, "SDConstructionTypeID", Integer, "1"),
    Add(137, kTaTaskDK, "SDConstructionTypeID", Integer, "1"),
    Add(140, kTaTask, "HypothesesInTxtFlag", Boolean),
    Add(140, kTaTask, "HypothesesInTxtCount", Integer),
    // Every existing data column handles its missing values.
    {141, kTmAttribute.tableName, StepKind::AddTrueDefault, "AutoHandleNULLFlag", Boolean},
    Add(142, kTmRelationshipAttribute, "ParentExpression", Text),
    Add(142, kTmRelationshipAttribute, "SonExpression", Text),
    Create(144, kTbStoredPattern),
    Add(144, kTbStoredPattern, "Name", Text),
    Add(144, kTbStoredPattern, "Notice", Memo),
    Add(144, kTbStoredPattern, "Rows", Integer),
    Add(144, kTbStoredPattern, "Cols", Integer),
    Add(144, kTbStoredPattern, "RowLabel", Text),
    Add(144, kTbStoredPattern, "ColLabel", Text),
    Add(144, kTbStoredPattern, "RowItemsNames", Text),
    Add(144, kTbStoredPattern, "ColItemsNames", Text),
    Add(144, kTbStoredPattern, "UserID", Integer, "2"),
    Add(144, kTbStoredPattern, "wSavedCountUsed", Integer, "0"),
    Create(144, kTbStoredPatternFrequency),
    AddRef(144, kTbStoredPatternFrequency, "StoredPatternID"),
    Add(144, kTbStoredPatternFrequency, "Row", Integer),
    Add(144, kTbStoredPatternFrequency, "Col", Integer),
    Add(144, kTbStoredPatternFrequency, "Frequency", Integer),
    Add(144, kTdCFQuantifier, "StoredPatternID", Integer),
    Add(144, kTdCFQuantifier, "PatternNormalizeFlag", Boolean, "1"),
    Add(144, kTdKLQuantifier, "StoredPatternID", Integer),
    Add(144, kTdKLQuantifier, "PatternNormalizeFlag", Boolean, "1"),
    AddRef(145, kTdKLQuantifier, "KLQuantifierKLTableValueTypeID", "1"),
    Create(145, kTsKLQuantifierKLTableValueType),
    KeyedCodeList(145, kTsKLQuantifierKLTableValueType),
    CreateWithoutKeyIndex(146, kTiHypothesisExt),
    Add(146, kTiHypothesisExt, "TaskID", Integer),
    Add(146, kTiHypothesisExt, "JSONTxt", Memo),
    Add(147, kTmQuantityMutualDep, "UserID", Integer, "2"),
    Add(147, kTmQuantityMutualDep, "Ord", Integer),
    Add(147, kTpWintab, "TabIndex", Integer),
    Create(148, kTiBKMICedent),
    Add(148, kTiBKMICedent, "MutualDepID", Integer),
    Add(148, kTiBKMICedent, "CedentTypeID", Integer),
    Add(148, kTiBKMICedent, "Notice", Memo),
    Create(148, kTbBKMILiteral),
    Add(148, kTbBKMILiteral, "BKMICedentID", Integer),
    Add(148, kTbBKMILiteral, "QuantityID", Integer),
    Create(148, kTbBKMICoefficient),
    Add(148, kTbBKMICoefficient, "BKMILiteralID", Integer),
    Add(148, kTbBKMICoefficient, "CategoryID", Integer),
    Add(149, kTmAttribute, "GeoXAttributeID", Integer, "-1"),
    Add(149, kTmAttribute, "GeoYAttributeID", Integer, "-1"),
    Add(149, kTmAttribute, "GeoPathName", Memo),
    Add(150, kTaTaskMC, "MCLinkageTypeID", Integer, "3"),
    Add(150, kTiMCCluster, "RowIndexStr", Memo),
    Create(150, kTsMCLinkageType),
    KeyedCodeList(150, kTsMCLinkageType),
    Add(152, kTmAttribute, "GeoColumnSubTypeID", Integer, "1"),
    Add(152, kTmAttribute, "GeoDistanceTypeID", Integer, "1"),
    Create(152, kTsGeoColumnSubType),
    KeyedCodeList(152, kTsGeoColumnSubType),
    Create(152, kTsGeoDistanceType),
    KeyedCodeList(152, kTsGeoDistanceType),
    Add(153, kTmAttribute, "GeoThresholdValue", Float, "1"),
    Add(154, kTdFTQuantifier, "StoredPatternID", Integer),
    Add(154, kTdFTQuantifier, "PatternNormalizeFlag", Boolean),
    Add(154, kTdFTQuantifier, "HistogramOnConditionFlag", Boolean),
    Add(156, kTdCedentD, "SequenceOfLiteralsOnlyFlag", Boolean),
    Add(156, kTdCedentD, "LinkedCoefficientsFlag", Boolean),
});

// The columns of a code list without lookup names, in the order they are added. The key column is
// missing from the list because it comes with the table. All lists of this kind share the set, so
// an entry added here would reach each list made up to block 79 but none of a metabase already
// past those blocks; such a column needs steps in a new block as well.
constexpr auto kCodeListColumns = std::to_array<CodeListColumn>({
    {"Name", Text},
    {"ShortName", Text},
    {"Ord", Integer},
    {"Notice", Memo},
});

// The same set with KeyName as second column. In a list that started with the shorter set, block
// 83 adds KeyName after Notice, so the physical order of the columns differs between older and
// newer lists. Code that reads these tables should therefore go by column names and not by
// positions.
constexpr auto kKeyedCodeListColumns = std::to_array<CodeListColumn>({
    {"Name", Text},
    {"KeyName", Text},
    {"ShortName", Text},
    {"Ord", Integer},
    {"Notice", Memo},
});

// Ties a FixedText to the SQL it stands for, in up to two dialects. The statements of a block
// depend on each other. In block 20 a task 7 of sub-type 1 with quantifier type 17 first gets its
// taTaskFT row with key 7; then its type becomes 15, the code row 17 is deleted, and the last
// insert writes a tdFTQuantifier row with key 7, type 15 and Ord 1. With the switch after that
// insert, the new row would keep type 17, whose code row is gone.
struct FixedStatement {
  // The key of the search. Both lookups stop at the first record that matches, so each FixedText
  // should have one record. Not each of them is SQL: AQuantifiersDeleted is the message of the
  // InfoWhenFound step in block 27, kept here so that its wording is found the same way.
  FixedText text;
  // Serves the drivers other than SQLite and PostgreSQL, and these two as well where portable is
  // empty. A portable form is needed where the syntax differs: SQLite and PostgreSQL take no table
  // name before the column that SET assigns, so SwitchQuantifier17 has "SET QuantifierTypeID = 15"
  // there. For SetDerivedSubType the bare condition DERIVED becomes "Derived <> 0". Whoever
  // changes one form must make the same change in the other, as in the two long texts of
  // MoveFTQuantifier, which differ only in the alias of the constant 1.
  std::string_view original;
  // For SQLite and PostgreSQL; empty where the original serves.
  std::string_view portable = {};
  // SQLite has no use for the statement.
  bool noneOnSQLite = false;
};

// Texts 1 and 2 of the FT move insert only the rows whose key is not there
// yet, so that a ladder stopped after them can run again.
constexpr auto kFixedStatements = std::to_array<FixedStatement>({
    {FixedText::CopyMin, "UPDATE tmAttribute SET ValueMin= Min"},
    {FixedText::CopyMax, "UPDATE tmAttribute SET ValueMax= Max"},
    {FixedText::CopyAvg, "UPDATE tmAttribute SET ValueAvg= Avg"},
    {FixedText::CopyModus, "UPDATE tmAttribute SET ValueModus= Modus"},
    {FixedText::CopyVariability, "UPDATE tmAttribute SET ValueVariability= Variability"},
    {FixedText::DropMin, "ALTER TABLE tmAttribute DROP COLUMN Min"},
    {FixedText::DropMax, "ALTER TABLE tmAttribute DROP COLUMN Max"},
    {FixedText::DropAvg, "ALTER TABLE tmAttribute DROP COLUMN Avg"},
    {FixedText::DropModus, "ALTER TABLE tmAttribute DROP COLUMN Modus"},
    {FixedText::DropVariability, "ALTER TABLE tmAttribute DROP COLUMN Variability"},
    {FixedText::DropTaskPM, "DROP TABLE taTaskPM"},
    {FixedText::DropPMHistogram, "DROP TABLE tiPMHistogram"},
    {FixedText::DropPMHistogramBar, "DROP TABLE tiPMHistogramBar"},
    {FixedText::DropPMLiteralI, "DROP TABLE tiPMLiteralI"},
    {FixedText::DropPMCoefficient, "DROP TABLE tiPMCoefficient"},
    {FixedText::SetDerivedSubType, "UPDATE tmAttribute SET AttributeSubTypeID= 2 WHERE DERIVED",
     "UPDATE tmAttribute SET AttributeSubTypeID= 2 WHERE Derived <> 0"},
    {FixedText::DropDerived, "ALTER TABLE tmAttribute DROP COLUMN Derived"},
    {FixedText::MoveTaskFT,
     "INSERT INTO taTaskFT (TaskFTID, TaskID, MissingsTypeID, Prolong100A, Prolong100S, IncludeSymetric, PerformTest, "
     "ParamP, ParamChiAlpha, ParamBand, TestingTypeID, TestingFolds, TestingPercSplit) SELECT taTask.TaskID, "
     "taTask.TaskID, taTask.MissingsTypeID, taTask.Prolong100A, taTask.Prolong100S, taTask.IncludeSymetric, "
     "taTask.PerformTest, taTask.ParamP, taTask.ParamAlfa, taTask.ParamBeta, taTask.TestingTypeID, "
     "taTask.TestingFolds, taTask.TestingPercSplit FROM taTask WHERE (((taTask.TaskSubTypeID) In (1,2,3))) AND NOT "
     "EXISTS (SELECT * FROM taTaskFT WHERE taTaskFT.TaskFTID = taTask.TaskID);"},
    {FixedText::SwitchQuantifier17,
     "UPDATE taTask SET taTask.QuantifierTypeID = 15 WHERE (taTask.QuantifierTypeID = 17);",
     "UPDATE taTask SET QuantifierTypeID = 15 WHERE (taTask.QuantifierTypeID = 17);"},
    {FixedText::DeleteQuantifierType17,
     "DELETE FROM tsQuantifierType WHERE (tsQuantifierType.QuantifierTypeID = 17);"},
    {FixedText::MoveFTQuantifier,
     "INSERT INTO tdFTQuantifier (FTQuantifierID, TaskID, FTQuantifierTypeID, ParamP, ParamAlfa, ParamBeta, "
     "ParamDelta, Ord) SELECT taTask.TaskID, taTask.TaskID, taTask.QuantifierTypeID, taTask.ParamP, "
     "taTask.ParamAlfa, taTask.ParamBeta, taTask.ParamDelta, 1 AS Výraz1 FROM taTask WHERE "
     "(((taTask.TaskSubTypeID) In (1,2,3))) AND NOT EXISTS (SELECT * FROM tdFTQuantifier WHERE "
     "tdFTQuantifier.FTQuantifierID = taTask.TaskID);",
     "INSERT INTO tdFTQuantifier (FTQuantifierID, TaskID, FTQuantifierTypeID, ParamP, ParamAlfa, ParamBeta, "
     "ParamDelta, Ord) SELECT taTask.TaskID, taTask.TaskID, taTask.QuantifierTypeID, taTask.ParamP, "
     "taTask.ParamAlfa, taTask.ParamBeta, taTask.ParamDelta, 1 AS Vyraz1 FROM taTask WHERE "
     "(((taTask.TaskSubTypeID) In (1,2,3))) AND NOT EXISTS (SELECT * FROM tdFTQuantifier WHERE "
     "tdFTQuantifier.FTQuantifierID = taTask.TaskID);"},
    {FixedText::DeleteAQuantifiers, "DELETE FROM tdFTQuantifier WHERE FTQuantifierTypeID = 13;"},
    {FixedText::DeleteAQuantifierType, "DELETE FROM tsQuantifierType WHERE QuantifierTypeID = 13;"},
    {FixedText::AQuantifiersDeleted, "All occurences of the A-quantifier were deleted!"},
    // SQLite's text has no length to widen.
    {FixedText::WidenMatrixName, "ALTER TABLE tmMatrix ALTER COLUMN Name Text(255)",
     "ALTER TABLE tmMatrix ALTER COLUMN Name TYPE VARCHAR(255)", true},
    {FixedText::WidenAttributeName, "ALTER TABLE tmAttribute ALTER COLUMN Name Text(255)",
     "ALTER TABLE tmAttribute ALTER COLUMN Name TYPE VARCHAR(255)", true},
    {FixedText::WidenCategoryName, "ALTER TABLE tmCategory ALTER COLUMN Name Text(255)",
     "ALTER TABLE tmCategory ALTER COLUMN Name TYPE VARCHAR(255)", true},
    // The index is dropped by its own name: the form with ON belongs to
    // another dialect.
    {FixedText::DropActivityLogKeyIndex, "DROP INDEX tpActivityLog_pk_idx ON tpActivityLog",
     "DROP INDEX tpActivityLog_pk_idx"},
});

// Says for each block with Sql steps what a failure in its group leads to. The number is given
// only where the reaction uses a fixed one, as in blocks 6 and 97; the reactions of blocks 19, 20
// and 27 name the working version instead, and Discard needs no number. The reaction fits what the
// group does: blocks 6, 19 and 20 move data that later tables rely on, whereas blocks 17 and 123
// only remove things that may be gone already.
constexpr auto kStatementGroups = std::to_array<StatementGroupRule>({
    {6, GroupReaction::ShowNumber, 6},
    {17, GroupReaction::Discard},
    {19, GroupReaction::ShowWorkingVersion},
    {20, GroupReaction::ShowWorkingVersionPlusOne},
    {27, GroupReaction::ShowWorkingVersionPlusOne},
    // The widened names are a convenience: the upgrade goes on without them.
    {97, GroupReaction::ReportAndGoOn, 97},
    // A log without the key index leaves nothing to drop.
    {123, GroupReaction::Discard},
});

} // namespace

// Gives a view of the whole table without copying it. The records have static storage, so the span
// and the texts in it stay valid for the whole run of the program. A caller may also pass a part
// of it to the ladder's second Run; such a part should not begin inside a block, since a statement
// would then lose the skip or probe record that stands before it.
std::span<const UpgradeStep> BeforeLoadSteps() { return kSteps; }

// Chooses the column set for one of the two code-list kinds. The span points to static data and
// may be kept. Callers add the columns in the order given, after the table has been created.
std::span<const CodeListColumn> CodeListColumns(StepKind kind) {
  // This is the one kind that is tested. For the list of block 86 the result has five entries, for
  // the list of block 3 it has four.
  if (kind == StepKind::AddKeyedCodeList)
    return kKeyedCodeListColumns;
  // Any other kind ends here too, so the function does not tell a caller that it was asked about a
  // step that is no code list. Ask it only for AddCodeList and AddKeyedCodeList, and add a test
  // above when a third kind of list comes.
  return kCodeListColumns;
}

// Turns the neutral type word of a record into the name the connected database uses for it. The
// step table can thus be constexpr and the same for each driver, while the names are asked for
// only when a column is made. As the ladder reads the type names from the parameter rows, these
// must be loaded before the first call.
std::string TypeWordName(const CDBDatabase& database, TypeWord type) {
  // The switch has no default label on purpose of checking: a compiler that warns about unhandled
  // enumerators can then point here when TypeWord gets a new word. Until it has a case of its own,
  // such a word would end at the last line and make an integer column.
  switch (type) {
  // Names, short names, labels and paths use this word. Its length is the database's affair: the
  // steps carry none, and a column that has to be longer needs a statement of its own, as the
  // three Name columns widened to 255 in block 97.
  case TypeWord::Text:
    return database.GetSQLTextName();
  // Used for measured values, thresholds and parameters. Their defaults are written as SQL numbers
  // with a point, such as "0.9" for FreqQualityMin in block 106.
  case TypeWord::Float:
    return database.GetSQLFloatName();
  // How a database stores a flag differs, and so may the text for true. Most flag columns with a
  // default give it as "0" or "1"; the column of block 141 uses the kind AddTrueDefault instead,
  // which takes its default from the TRUEStr setting.
  case TypeWord::Boolean:
    return database.GetSQLBooleanName();
  // For the time stamps, such as GenerationStartTime in block 15. No record gives a default for a
  // column of this type, so no date literal, whose form depends on the driver, has to be written
  // in the table.
  case TypeWord::DateTime:
    return database.GetSQLDateTimeName();
  // For texts of open length. The Notice and Description columns of the table all use it, and so
  // does JSONTxt of block 146; changing one of them to Text would put it under whatever length
  // limit the database has for that type.
  case TypeWord::Memo:
    return database.GetSQLMemoName();
  // Integer shares the way out with None, the word of records that describe no column, such as
  // those made by Sql. A None that still gets here yields the integer name and not an empty
  // string, so the result can stand in a column definition in either case.
  case TypeWord::Integer:
  case TypeWord::None:
    break;
  }
  // Reached by break from the two cases above, and also by a value outside the enumeration, for
  // which no case fits. Having the return after the switch gives the function a result on each
  // path.
  return database.GetSQLIntegerName();
}

// Finds the text to send for a driver. On PostgreSQL WidenMatrixName gives the form "ALTER COLUMN
// Name TYPE VARCHAR(255)", on a driver outside the two portable ones the form "Text(255)". For
// SQLite the same call returns the PostgreSQL form, because this function does not look at
// noneOnSQLite; IsFixedStatementSent has to be asked before a text is sent. The view points to a
// literal and needs no copy to stay valid.
std::string_view FixedStatementText(FixedText text, DriverKind kind) {
  // SQLite and PostgreSQL share one alternative text, so a portable form must be valid for both,
  // unless the record keeps it from SQLite with noneOnSQLite. A driver kind added later gets the
  // originals until it is named here.
  const bool portable = kind == DriverKind::SQLite || kind == DriverKind::PostgreSQL;
  // A plain search from the front is enough: the table is short and a statement is looked up once
  // or so per step of an upgrade. When the record is found the portable form wins only if the
  // driver is one of the two and the form is not empty, so CopyMin, which has none, gives its
  // original on SQLite too.
  for (const FixedStatement& statement : kFixedStatements)
    if (statement.text == text)
      return portable && !statement.portable.empty() ? statement.portable : statement.original;
  // A FixedText without a record gives an empty view and no error. Each text named in kSteps has
  // its record, and a new enumerator needs one before a step may use it.
  return {};
}

// Tells whether a statement is meant for the driver at all, so that a step can be passed over
// without counting as a failure. The answer is false only for the three widening statements of
// block 97 on SQLite. For WidenCategoryName both halves of the condition are true there and the
// negation gives false; on PostgreSQL the second half is false and the statement is sent.
bool IsFixedStatementSent(FixedText text, DriverKind kind) {
  // Goes through the same table as FixedStatementText and stops at the first match as well, so
  // both functions speak of the same record for a given text.
  for (const FixedStatement& statement : kFixedStatements)
    if (statement.text == text)
      return !(statement.noneOnSQLite && kind == DriverKind::SQLite);
  // Sending is the normal case, and a text without a record gets the same answer, although
  // FixedStatementText has nothing to send for it. The two functions agree only as long as each
  // text in use has a record.
  return true;
}

// Gives the failure rule of a block. For 97 the result is {97, ReportAndGoOn, 97}, and the ladder
// goes on to the histogram step of block 98. For 17 it is Discard with the number left at its
// default. The rule is returned as a copy, so a caller may keep or change it freely.
StatementGroupRule FindStatementGroupRule(int32_t block) {
  // The key is the block alone: a block has one rule for all its statements, even where other
  // steps stand between them. Statements that need different reactions therefore belong in
  // different blocks. With two rows for one block, the first would win.
  for (const StatementGroupRule& rule : kStatementGroups)
    if (rule.block == block)
      return rule;
  // A block without a row is treated like block 6: its failure is shown with a number, here its
  // own. A block 160 with statements but no row would get {160, ShowNumber, 160}. A forgotten row
  // thus makes a failure visible and does not hide it; a group that may fail as a matter of course
  // has to be entered in kStatementGroups.
  return {block, GroupReaction::ShowNumber, block};
}

} // namespace zelkor
