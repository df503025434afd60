/*
 * Holds the fixed rows of the code lists as compile-time arrays and finds them by table name. Data
 * passes through three layers: a private array with the rows, a named span over it, and an entry
 * in one lookup table that pairs the span with its table name. Most arrays come from list macros
 * of the header, and a few are written out by hand. Three lists also have a second array for extra
 * columns, matched to the rows by ID. Nothing is built or changed at run time, so no call has to
 * come first.
 */
#include "schema/system/BuiltInRows.h"

#include "schema/knowledge/KnowledgebaseCodeLists.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {
namespace {

// Each X-macro list of the header expands here into its rows (and, for three lists, into the
// table of their extra columns).
#define ZELKOR_LIST_ROW(id, keyName, name, shortName, ord, notice, ...) {id, #keyName, name, shortName, ord, notice},
// Takes the same entries as the row macro but keeps only the ID and the extra field. Its
// parameters must match the entries of the quantifier list one for one, since it has no variadic
// tail to absorb a further field.
#define ZELKOR_USED_PARAMS(id, keyName, name, shortName, ord, notice, usedParams) {id, usedParams},
// The ID is repeated beside the flag so that a reader of this table can match it to a list row
// without relying on position.
#define ZELKOR_CARDINAL(id, keyName, name, shortName, ord, notice, cardinal) {id, cardinal},
// Two extra fields here, left before right; swapping them in a list entry would still compile if
// both have the same type, and would turn the brackets round.
#define ZELKOR_BRACKETS(id, keyName, name, shortName, ord, notice, left, right) {id, left, right},

// The array takes its length from the number of entries, so adding one to the list macro is enough
// to lengthen it. The comma that ends each expanded row is allowed after the last one too. A list
// must keep at least one entry, because C++ has no arrays of length zero.
constexpr BuiltInListRow kTaskSubType[] = {ZELKOR_TS_TASK_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCedentType[] = {ZELKOR_TS_CEDENT_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kBoolOpType[] = {ZELKOR_TS_BOOL_OP_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kBoolType[] = {ZELKOR_TS_BOOL_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kLiteralType[] = {ZELKOR_TS_LITERAL_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kGaceType[] = {ZELKOR_TS_GACE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCoefficientType[] = {ZELKOR_TS_COEFFICIENT_TYPE(ZELKOR_LIST_ROW)};
// These entries carry a seventh field, which the variadic tail of the row macro swallows; it
// reappears in kQuantifierTypeUsedParams below.
constexpr BuiltInListRow kQuantifierType[] = {ZELKOR_TS_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kFTQuantifierValueType[] = {ZELKOR_TS_FT_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kKLQuantifierType[] = {ZELKOR_TS_KL_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kKLQuantifierValueType[] = {ZELKOR_TS_KL_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kKLQuantifierKLTableValueType[] = {
    ZELKOR_TS_KL_QUANTIFIER_KL_TABLE_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCFQuantifierType[] = {ZELKOR_TS_CF_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCFQuantifierValueType[] = {ZELKOR_TS_CF_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCFQuantifierHistogramValueType[] = {
    ZELKOR_TS_CF_QUANTIFIER_HISTOGRAM_VALUE_TYPE(ZELKOR_LIST_ROW)};
// Two spans below view this array, one for the CF table and one for the DC table, so a changed
// entry shows up in both.
constexpr BuiltInListRow kCFQuantifierStepSizeType[] = {ZELKOR_TS_CF_QUANTIFIER_STEP_SIZE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCFQuantifierStepCountType[] = {ZELKOR_TS_CF_QUANTIFIER_STEP_COUNT_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kSDQuantifierSourceType[] = {ZELKOR_TS_SD_QUANTIFIER_SOURCE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kSDConstructionType[] = {ZELKOR_TS_SD_CONSTRUCTION_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDKQuantifierType[] = {ZELKOR_TS_DK_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDKQuantifierValueType[] = {ZELKOR_TS_DK_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDFQuantifierType[] = {ZELKOR_TS_DF_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDFQuantifierValueType[] = {ZELKOR_TS_DF_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
// The DC family has arrays of its own for quantifier and value types only; for its step lists it
// borrows those of CF.
constexpr BuiltInListRow kDCQuantifierType[] = {ZELKOR_TS_DC_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDCQuantifierValueType[] = {ZELKOR_TS_DC_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCompareType[] = {ZELKOR_TS_COMPARE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kAFQuantifierType[] = {ZELKOR_TS_AF_QUANTIFIER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kAFQuantifierValueType[] = {ZELKOR_TS_AF_QUANTIFIER_VALUE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kACQuantifierSourceType[] = {ZELKOR_TS_AC_QUANTIFIER_SOURCE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kActionStateType[] = {ZELKOR_TS_ACTION_STATE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kActionType[] = {ZELKOR_TS_ACTION_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMatrixSubType[] = {ZELKOR_TS_MATRIX_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kAttributeSubType[] = {ZELKOR_TS_ATTRIBUTE_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDatePartSubType[] = {ZELKOR_TS_DATE_PART_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kDataCharacterType[] = {ZELKOR_TS_DATA_CHARACTER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kGeoDistanceType[] = {ZELKOR_TS_GEO_DISTANCE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kGeoColumnSubType[] = {ZELKOR_TS_GEO_COLUMN_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kQuantityBinarizeType[] = {ZELKOR_TS_QUANTITY_BINARIZE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMissingsType[] = {ZELKOR_TS_MISSINGS_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kAggregateType[] = {ZELKOR_TS_AGGREGATE_TYPE(ZELKOR_LIST_ROW)};
// The cardinal flag of each entry is dropped here and kept in kValueSubTypeCardinal.
constexpr BuiltInListRow kValueSubType[] = {ZELKOR_TS_VALUE_SUB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kInfinityType[] = {ZELKOR_TS_INFINITY_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kCategorySubType[] = {ZELKOR_TS_CATEGORY_SUB_TYPE(ZELKOR_LIST_ROW)};
// Both brackets of an entry are dropped here and kept in kBracketTypeBrackets.
constexpr BuiltInListRow kBracketType[] = {ZELKOR_TS_BRACKET_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMCAlgorithmType[] = {ZELKOR_TS_MC_ALGORITHM_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMCDistanceType[] = {ZELKOR_TS_MC_DISTANCE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMCCenterType[] = {ZELKOR_TS_MC_CENTER_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMCLinkageType[] = {ZELKOR_TS_MC_LINKAGE_TYPE(ZELKOR_LIST_ROW)};
// The constructor of CDBRMCharib asks for number 1 among the diversity, distribution and
// assignment types, so in these three lists that number stands for the default of a new
// characteristic.
constexpr BuiltInListRow kRMDiversityType[] = {ZELKOR_TS_RM_DIVERSITY_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kRMDistributionType[] = {ZELKOR_TS_RM_DISTRIBUTION_TYPE(ZELKOR_LIST_ROW)};
// A new characteristic picks its entry from this list by the kind of its column, through the Range
// and Enumeration codes.
constexpr BuiltInListRow kRMCharibType[] = {ZELKOR_TS_RM_CHARIB_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kRMAssignType[] = {ZELKOR_TS_RM_ASSIGN_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kRMCaseType[] = {ZELKOR_TS_RM_CASE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kLaqPatternGridFlagType[] = {ZELKOR_TS_LAQ_PATTERN_GRID_FLAG_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kTestingType[] = {ZELKOR_TS_TESTING_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kLaqTaskType[] = {ZELKOR_TS_LAQ_TASK_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMutualDepValidityType[] = {ZELKOR_TS_MUTUAL_DEP_VALIDITY_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMutualDepScopeType[] = {ZELKOR_TS_MUTUAL_DEP_SCOPE_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kMutualDepType[] = {ZELKOR_TS_MUTUAL_DEP_TYPE(ZELKOR_LIST_ROW)};
constexpr BuiltInListRow kLaqMapType[] = {ZELKOR_TS_LAQ_MAP_TYPE(ZELKOR_LIST_ROW)};

// The lists whose IDs no code tests.
constexpr BuiltInListRow kIntervalValueType[] = {
    {1, "From", "From", "FROM", 10, "Left border value"},
    {2, "To", "To", "TO", 20, "Right border value"},
    {3, "FuzzyFromMin", "Fuzzy from (min)", "FROMMin", 30, "First left fuzzy border value"},
    {4, "FuzzyFromMax", "Fuzzy from (max)", "FROMMax", 40, "Second left fuzzy border value"},
    {5, "FuzzyToMin", "Fuzzy to (min)", "TOMin", 50, "First right fuzzy border value"},
    {6, "FuzzyToMax", "Fuzzy to (max)", "TOMax", 60, "Second right fuzzy border value"},
};

// Fields stand in the order of ZELKOR_LIST_ROW: ID, key name, name, short name, ord, notice. The
// key name is typed as a string here, where the macro makes it from an identifier with the #
// operator. The ord values step by ten, so a row with ord 15 would fit between the first two
// without renumbering the others.
constexpr BuiltInListRow kMecatType[] = {
    {1, "Enumeration", "Enumeration", "ENUM", 10, "Autocreate categories as enumeration"},
    {2, "IntervalEquidistant", "Interval - equidistant", "INTDIST", 20,
     "Autocreate categories as equidistant intervals"},
    {3, "IntervalEquifrequency", "Interval - equifrequency", "INTFREQ", 30,
     "Autocreate categories as equifrequency intervals"},
};

// The IDs run in their own sequence in each list, so 1 means an important value here and an
// enumeration in the list above. An ID says nothing without its table.
constexpr BuiltInListRow kMelevType[] = {
    {1, "ImportantValue", "Important value", "VALUE", 10,
     "An important value (e.g. 100 dgC for temperature of boiling water)"},
    {2, "LowestValue", "Lowest possible value", "LOWEST", 20, "Lowest possible value for attribute (e.g. 0 for age)"},
    {3, "HighestValue", "Highest possible value", "HIGHEST", 30,
     "Highest possible value for attribute (e.g. 366 for day of year)"},
};

// Nominal and Boolean share the same two properties and differ only as kinds; Ordinal adds
// sorting, and Cardinal adds counting on top of that.
constexpr BuiltInListRow kMetribValueType[] = {
    {1, "Nominal", "Nominal", "Nominal", 10, "Nominal values (not countable, not sortable)"},
    {2, "Boolean", "Boolean", "Bool", 20, "Boolean values (not countable, not sortable)"},
    {3, "Ordinal", "Ordinal", "Ordinal", 30, "Ordinal values (not countable, sortable)"},
    {4, "Cardinal", "Cardinal", "Cardinal", 40, "Cardinal values (countable, sortable)"},
};

constexpr BuiltInListRow kMetribVariabilityType[] = {
    {1, "Stable", "Stable", "Stable", 10, "Values are not supposed to change (e.g. place of birth, sex...)"},
    {2, "Variable", "Variable", "Variable", 20, "Values could change (e.g. weight, city of residence...)"},
};

// Expands the quantifier list a second time. As both arrays come from the same entries, they have
// equal length and order: the element at index 2 here belongs to the row at index 2 of
// kQuantifierType, and the two carry the same ID.
constexpr BuiltInQuantifierTypeParams kQuantifierTypeUsedParams[] = {ZELKOR_TS_QUANTIFIER_TYPE(ZELKOR_USED_PARAMS)};
// Built from the list that fills kValueSubType, so a new value kind cannot enter one array and
// miss the other.
constexpr BuiltInValueSubTypeCardinal kValueSubTypeCardinal[] = {ZELKOR_TS_VALUE_SUB_TYPE(ZELKOR_CARDINAL)};
// Each element holds an ID and a pair of brackets, so a single lookup by ID gives both sides.
constexpr BuiltInBracketTypeBrackets kBracketTypeBrackets[] = {ZELKOR_TS_BRACKET_TYPE(ZELKOR_BRACKETS)};

#undef ZELKOR_LIST_ROW
#undef ZELKOR_USED_PARAMS
#undef ZELKOR_CARDINAL
#undef ZELKOR_BRACKETS

} // namespace

// The spans from here on are the named way to the arrays, which are themselves private to this
// unit. A span copies nothing; it holds a pointer and a length, and the arrays live as long as the
// program. In C++ a constexpr variable at namespace scope is local to its unit unless an earlier
// declaration makes it extern, so other units can use these names only through such a declaration
// in the included header.
constexpr std::span<const BuiltInListRow> kTsTaskSubTypeRows{kTaskSubType};
constexpr std::span<const BuiltInListRow> kTsCedentTypeRows{kCedentType};
constexpr std::span<const BuiltInListRow> kTsBoolOpTypeRows{kBoolOpType};
constexpr std::span<const BuiltInListRow> kTsBoolTypeRows{kBoolType};
constexpr std::span<const BuiltInListRow> kTsLiteralTypeRows{kLiteralType};
constexpr std::span<const BuiltInListRow> kTsGaceTypeRows{kGaceType};
constexpr std::span<const BuiltInListRow> kTsCoefficientTypeRows{kCoefficientType};
constexpr std::span<const BuiltInListRow> kTsQuantifierTypeRows{kQuantifierType};
constexpr std::span<const BuiltInListRow> kTsFTQuantifierValueTypeRows{kFTQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsKLQuantifierTypeRows{kKLQuantifierType};
constexpr std::span<const BuiltInListRow> kTsKLQuantifierValueTypeRows{kKLQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsKLQuantifierKLTableValueTypeRows{kKLQuantifierKLTableValueType};
constexpr std::span<const BuiltInListRow> kTsCFQuantifierTypeRows{kCFQuantifierType};
constexpr std::span<const BuiltInListRow> kTsCFQuantifierValueTypeRows{kCFQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsCFQuantifierHistogramValueTypeRows{kCFQuantifierHistogramValueType};
constexpr std::span<const BuiltInListRow> kTsCFQuantifierStepSizeTypeRows{kCFQuantifierStepSizeType};
constexpr std::span<const BuiltInListRow> kTsCFQuantifierStepCountTypeRows{kCFQuantifierStepCountType};
constexpr std::span<const BuiltInListRow> kTsSDQuantifierSourceTypeRows{kSDQuantifierSourceType};
constexpr std::span<const BuiltInListRow> kTsSDConstructionTypeRows{kSDConstructionType};
constexpr std::span<const BuiltInListRow> kTsDKQuantifierTypeRows{kDKQuantifierType};
constexpr std::span<const BuiltInListRow> kTsDKQuantifierValueTypeRows{kDKQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsDFQuantifierTypeRows{kDFQuantifierType};
constexpr std::span<const BuiltInListRow> kTsDFQuantifierValueTypeRows{kDFQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsDCQuantifierTypeRows{kDCQuantifierType};
constexpr std::span<const BuiltInListRow> kTsDCQuantifierValueTypeRows{kDCQuantifierValueType};
// The SDCF step lists hold the rows of the CF step lists.
constexpr std::span<const BuiltInListRow> kTsDCQuantifierStepSizeTypeRows{kCFQuantifierStepSizeType};
// Two table names thus lead to one array. Looking up the CF and the DC step count table gives
// spans with the same address and length, and if the lists should ever differ, DC needs an array
// of its own.
constexpr std::span<const BuiltInListRow> kTsDCQuantifierStepCountTypeRows{kCFQuantifierStepCountType};
constexpr std::span<const BuiltInListRow> kTsCompareTypeRows{kCompareType};
constexpr std::span<const BuiltInListRow> kTsAFQuantifierTypeRows{kAFQuantifierType};
constexpr std::span<const BuiltInListRow> kTsAFQuantifierValueTypeRows{kAFQuantifierValueType};
constexpr std::span<const BuiltInListRow> kTsACQuantifierSourceTypeRows{kACQuantifierSourceType};
constexpr std::span<const BuiltInListRow> kTsActionStateTypeRows{kActionStateType};
constexpr std::span<const BuiltInListRow> kTsActionTypeRows{kActionType};
constexpr std::span<const BuiltInListRow> kTsMatrixSubTypeRows{kMatrixSubType};
constexpr std::span<const BuiltInListRow> kTsAttributeSubTypeRows{kAttributeSubType};
constexpr std::span<const BuiltInListRow> kTsDatePartSubTypeRows{kDatePartSubType};
constexpr std::span<const BuiltInListRow> kTsDataCharacterTypeRows{kDataCharacterType};
constexpr std::span<const BuiltInListRow> kTsGeoDistanceTypeRows{kGeoDistanceType};
constexpr std::span<const BuiltInListRow> kTsGeoColumnSubTypeRows{kGeoColumnSubType};
constexpr std::span<const BuiltInListRow> kTsQuantityBinarizeTypeRows{kQuantityBinarizeType};
constexpr std::span<const BuiltInListRow> kTsMissingsTypeRows{kMissingsType};
constexpr std::span<const BuiltInListRow> kTsAggregateTypeRows{kAggregateType};
constexpr std::span<const BuiltInListRow> kTsValueSubTypeRows{kValueSubType};
// The array behind this span is written by hand, but the element type is the same, so users of the
// span see no difference from the lists made by macros.
constexpr std::span<const BuiltInListRow> kTsIntervalValueTypeRows{kIntervalValueType};
constexpr std::span<const BuiltInListRow> kTsInfinityTypeRows{kInfinityType};
constexpr std::span<const BuiltInListRow> kTsCategorySubTypeRows{kCategorySubType};
constexpr std::span<const BuiltInListRow> kTsBracketTypeRows{kBracketType};
constexpr std::span<const BuiltInListRow> kTsMCAlgorithmTypeRows{kMCAlgorithmType};
constexpr std::span<const BuiltInListRow> kTsMCDistanceTypeRows{kMCDistanceType};
constexpr std::span<const BuiltInListRow> kTsMCCenterTypeRows{kMCCenterType};
constexpr std::span<const BuiltInListRow> kTsMCLinkageTypeRows{kMCLinkageType};
constexpr std::span<const BuiltInListRow> kTsRMDiversityTypeRows{kRMDiversityType};
constexpr std::span<const BuiltInListRow> kTsRMDistributionTypeRows{kRMDistributionType};
constexpr std::span<const BuiltInListRow> kTsRMCharibTypeRows{kRMCharibType};
constexpr std::span<const BuiltInListRow> kTsRMAssignTypeRows{kRMAssignType};
constexpr std::span<const BuiltInListRow> kTsRMCaseTypeRows{kRMCaseType};
constexpr std::span<const BuiltInListRow> kTsLaqPatternGridFlagTypeRows{kLaqPatternGridFlagType};
constexpr std::span<const BuiltInListRow> kTsTestingTypeRows{kTestingType};
constexpr std::span<const BuiltInListRow> kTsLaqTaskTypeRows{kLaqTaskType};
constexpr std::span<const BuiltInListRow> kTsMutualDepValidityTypeRows{kMutualDepValidityType};
constexpr std::span<const BuiltInListRow> kTsMutualDepScopeTypeRows{kMutualDepScopeType};
constexpr std::span<const BuiltInListRow> kTsMutualDepTypeRows{kMutualDepType};
constexpr std::span<const BuiltInListRow> kTsLaqMapTypeRows{kLaqMapType};
// This span and the three after it view hand-written arrays as well.
constexpr std::span<const BuiltInListRow> kTsMecatTypeRows{kMecatType};
constexpr std::span<const BuiltInListRow> kTsMelevTypeRows{kMelevType};
constexpr std::span<const BuiltInListRow> kTsMetribValueTypeRows{kMetribValueType};
constexpr std::span<const BuiltInListRow> kTsMetribVariabilityTypeRows{kMetribVariabilityType};
// These last three spans have element types of their own, so they cannot stand in the lookup table
// below, which holds list rows only. FindBuiltInRows returns the plain rows of their lists, and
// the extra columns must be read from here and matched by ID.
constexpr std::span<const BuiltInQuantifierTypeParams> kTsQuantifierTypeUsedParams{kQuantifierTypeUsedParams};
constexpr std::span<const BuiltInValueSubTypeCardinal> kTsValueSubTypeCardinal{kValueSubTypeCardinal};
constexpr std::span<const BuiltInBracketTypeBrackets> kTsBracketTypeBrackets{kBracketTypeBrackets};

namespace {

// Pairs each span of list rows with the name its table has in the database definitions, so the
// name is not typed a second time. A new list needs an array, a span and an entry here; without
// the entry everything still compiles, but a search by name finds nothing. A span paired with the
// wrong table would compile as well, since all the spans have the same type.
constexpr BuiltInRowTable kBuiltInRowTables[] = {
    {kTsTaskSubType.tableName, kTsTaskSubTypeRows},
    {kTsCedentType.tableName, kTsCedentTypeRows},
    {kTsBoolOpType.tableName, kTsBoolOpTypeRows},
    {kTsBoolType.tableName, kTsBoolTypeRows},
    {kTsLiteralType.tableName, kTsLiteralTypeRows},
    {kTsGaceType.tableName, kTsGaceTypeRows},
    {kTsCoefficientType.tableName, kTsCoefficientTypeRows},
    {kTsQuantifierType.tableName, kTsQuantifierTypeRows},
    {kTsFTQuantifierValueType.tableName, kTsFTQuantifierValueTypeRows},
    {kTsKLQuantifierType.tableName, kTsKLQuantifierTypeRows},
    {kTsKLQuantifierValueType.tableName, kTsKLQuantifierValueTypeRows},
    {kTsKLQuantifierKLTableValueType.tableName, kTsKLQuantifierKLTableValueTypeRows},
    {kTsCFQuantifierType.tableName, kTsCFQuantifierTypeRows},
    {kTsCFQuantifierValueType.tableName, kTsCFQuantifierValueTypeRows},
    {kTsCFQuantifierHistogramValueType.tableName, kTsCFQuantifierHistogramValueTypeRows},
    {kTsCFQuantifierStepSizeType.tableName, kTsCFQuantifierStepSizeTypeRows},
    {kTsCFQuantifierStepCountType.tableName, kTsCFQuantifierStepCountTypeRows},
    {kTsSDQuantifierSourceType.tableName, kTsSDQuantifierSourceTypeRows},
    {kTsSDConstructionType.tableName, kTsSDConstructionTypeRows},
    {kTsDKQuantifierType.tableName, kTsDKQuantifierTypeRows},
    {kTsDKQuantifierValueType.tableName, kTsDKQuantifierValueTypeRows},
    {kTsDFQuantifierType.tableName, kTsDFQuantifierTypeRows},
    {kTsDFQuantifierValueType.tableName, kTsDFQuantifierValueTypeRows},
    {kTsDCQuantifierType.tableName, kTsDCQuantifierTypeRows},
    {kTsDCQuantifierValueType.tableName, kTsDCQuantifierValueTypeRows},
    {kTsDCQuantifierStepSizeType.tableName, kTsDCQuantifierStepSizeTypeRows},
    {kTsDCQuantifierStepCountType.tableName, kTsDCQuantifierStepCountTypeRows},
    {kTsCompareType.tableName, kTsCompareTypeRows},
    {kTsAFQuantifierType.tableName, kTsAFQuantifierTypeRows},
    {kTsAFQuantifierValueType.tableName, kTsAFQuantifierValueTypeRows},
    {kTsACQuantifierSourceType.tableName, kTsACQuantifierSourceTypeRows},
    {kTsActionStateType.tableName, kTsActionStateTypeRows},
    {kTsActionType.tableName, kTsActionTypeRows},
    {kTsMatrixSubType.tableName, kTsMatrixSubTypeRows},
    {kTsAttributeSubType.tableName, kTsAttributeSubTypeRows},
    {kTsDatePartSubType.tableName, kTsDatePartSubTypeRows},
    {kTsDataCharacterType.tableName, kTsDataCharacterTypeRows},
    {kTsGeoDistanceType.tableName, kTsGeoDistanceTypeRows},
    {kTsGeoColumnSubType.tableName, kTsGeoColumnSubTypeRows},
    {kTsQuantityBinarizeType.tableName, kTsQuantityBinarizeTypeRows},
    {kTsMissingsType.tableName, kTsMissingsTypeRows},
    {kTsAggregateType.tableName, kTsAggregateTypeRows},
    {kTsValueSubType.tableName, kTsValueSubTypeRows},
    {kTsIntervalValueType.tableName, kTsIntervalValueTypeRows},
    {kTsInfinityType.tableName, kTsInfinityTypeRows},
    {kTsCategorySubType.tableName, kTsCategorySubTypeRows},
    {kTsBracketType.tableName, kTsBracketTypeRows},
    {kTsMCAlgorithmType.tableName, kTsMCAlgorithmTypeRows},
    {kTsMCDistanceType.tableName, kTsMCDistanceTypeRows},
    {kTsMCCenterType.tableName, kTsMCCenterTypeRows},
    {kTsMCLinkageType.tableName, kTsMCLinkageTypeRows},
    {kTsRMDiversityType.tableName, kTsRMDiversityTypeRows},
    {kTsRMDistributionType.tableName, kTsRMDistributionTypeRows},
    {kTsRMCharibType.tableName, kTsRMCharibTypeRows},
    {kTsRMAssignType.tableName, kTsRMAssignTypeRows},
    {kTsRMCaseType.tableName, kTsRMCaseTypeRows},
    {kTsLaqPatternGridFlagType.tableName, kTsLaqPatternGridFlagTypeRows},
    {kTsTestingType.tableName, kTsTestingTypeRows},
    {kTsLaqTaskType.tableName, kTsLaqTaskTypeRows},
    {kTsMutualDepValidityType.tableName, kTsMutualDepValidityTypeRows},
    {kTsMutualDepScopeType.tableName, kTsMutualDepScopeTypeRows},
    {kTsMutualDepType.tableName, kTsMutualDepTypeRows},
    {kTsLaqMapType.tableName, kTsLaqMapTypeRows},
    {kTsMecatType.tableName, kTsMecatTypeRows},
    {kTsMelevType.tableName, kTsMelevTypeRows},
    {kTsMetribValueType.tableName, kTsMetribValueTypeRows},
    {kTsMetribVariabilityType.tableName, kTsMetribVariabilityTypeRows},
};

} // namespace

// Hands out the whole table in the order written above, for callers that go through all lists. The
// span refers to static data, so the caller may keep it and has nothing to free.
std::span<const BuiltInRowTable> BuiltInRowTables() { return kBuiltInRowTables; }

// The argument is only read during the call, and the result points into the static arrays, so it
// stays usable after the string behind the argument is gone.
std::span<const BuiltInListRow> FindBuiltInRows(std::string_view table) {
  // A plain walk from the front, which needs no sorting: an entry may stand anywhere in the table.
  // Should a name occur twice, the first entry wins.
  for (const BuiltInRowTable& list : kBuiltInRowTables) {
    // The comparison is by content and exact, so a name in different case or with a blank at the
    // end does not match.
    if (list.table == table) {
      return list.rows;
    }
  }
  // An unknown table is no error and gives an empty span. Since each built-in list has at least
  // one row, an empty result can only mean that the table has no entry, and a caller can loop over
  // it without a check.
  return {};
}

} // namespace zelkor
