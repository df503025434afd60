// The plain code lists: row class CDB<X>, table class CSortDB<X>Array and,
// where the system looks rows up by key, FindDB<X> over the process-wide
// metabase (lists held by every object database take the database). Their
// built-in rows are in BuiltInRows.h.
#pragma once

#include "schema/system/CodeListUnit.h"

namespace zelkor {

// Tasks, cedents and literals

inline constexpr DBTableInfo kTsTaskSubType{"tsTaskSubType", 113, -1, TableKind::Code};
using CDBTaskSubType = DBCodeListRow<kTsTaskSubType>;
using CSortDBTaskSubTypeArray = DBCodeListArray<CDBTaskSubType>;
// The int32_t key says nothing about the list it belongs to, so the row class is named in the
// call: that template argument alone tells FindDBRow which list is meant and fixes the pointer
// type returned. GetGlobalMetabaseTables() is called anew on each lookup, so no table pointer is
// kept here between calls.
inline CDBTaskSubType* FindDBTaskSubType(int32_t id) {
  return FindDBRow<CDBTaskSubType>(id, GetGlobalMetabaseTables());
}

// DBCodeListRow takes this object by reference, which ties the row type to the object itself and
// not to its contents. It must therefore have static storage. Being inline, it is one object in
// the whole program, so CDBCedentType is the same type in each source file that includes this
// header.
inline constexpr DBTableInfo kTsCedentType{"tsCedentType", 104, -1, TableKind::Code};
using CDBCedentType = DBCodeListRow<kTsCedentType>;
using CSortDBCedentTypeArray = DBCodeListArray<CDBCedentType>;
// The body stands in a header, so it must stay inline; otherwise two source files that include it
// would each define the function and the link would fail.
inline CDBCedentType* FindDBCedentType(int32_t id) { return FindDBRow<CDBCedentType>(id, GetGlobalMetabaseTables()); }

// The table name is more than a label: SetDefaultRows passes it to FindBuiltInRows to get the rows
// of this list. A new spelling here has to be made in the built-in row data as well.
inline constexpr DBTableInfo kTsBoolOpType{"tsBoolOpType", 135, -1, TableKind::Code};
using CDBBoolOpType = DBCodeListRow<kTsBoolOpType>;
using CSortDBBoolOpTypeArray = DBCodeListArray<CDBBoolOpType>;
// A key has a meaning only within its own list. An ID of tsBoolType passed to this function
// compiles just as well and is searched among the tsBoolOpType rows, so the caller has to know
// where its key came from.
inline CDBBoolOpType* FindDBBoolOpType(int32_t id) { return FindDBRow<CDBBoolOpType>(id, GetGlobalMetabaseTables()); }

// Although built from the same template, CDBBoolType and CDBBoolOpType are unrelated types because
// they are bound to different table information. Mixed-up row pointers are therefore rejected by
// the compiler, while mixed-up IDs are not.
inline constexpr DBTableInfo kTsBoolType{"tsBoolType", 101, -1, TableKind::Code};
using CDBBoolType = DBCodeListRow<kTsBoolType>;
using CSortDBBoolTypeArray = DBCodeListArray<CDBBoolType>;
inline CDBBoolType* FindDBBoolType(int32_t id) { return FindDBRow<CDBBoolType>(id, GetGlobalMetabaseTables()); }

// The stored table is tsLiteralType, without the FT that the row and array classes carry. Built-in
// rows go by the stored name and C++ callers by the class name, so search for both spellings when
// tracing where this list is used.
inline constexpr DBTableInfo kTsLiteralType{"tsLiteralType", 110, -1, TableKind::Code};
using CDBFTLiteralType = DBCodeListRow<kTsLiteralType>;
using CSortDBFTLiteralTypeArray = DBCodeListArray<CDBFTLiteralType>;
inline CDBFTLiteralType* FindDBFTLiteralType(int32_t id) {
  return FindDBRow<CDBFTLiteralType>(id, GetGlobalMetabaseTables());
}

// As with the literal types, FT appears in the class names only; the name that selects the
// built-in rows is tsGaceType.
inline constexpr DBTableInfo kTsGaceType{"tsGaceType", 107, -1, TableKind::Code};
using CDBFTGaceType = DBCodeListRow<kTsGaceType>;
using CSortDBFTGaceTypeArray = DBCodeListArray<CDBFTGaceType>;
inline CDBFTGaceType* FindDBFTGaceType(int32_t id) { return FindDBRow<CDBFTGaceType>(id, GetGlobalMetabaseTables()); }

// Held by every object database; its rows are reached through the table of
// the database in question, so it has no lookup over the metabase.
inline constexpr DBTableInfo kTsCoefficientType{"tsCoefficientType", 105, -1, TableKind::Code};
using CDBFTCoefficientType = DBCodeListRow<kTsCoefficientType>;
using CSortDBFTCoefficientTypeArray = DBCodeListArray<CDBFTCoefficientType>;

// 4ft quantifiers

inline constexpr DBTableInfo kTsFTQuantifierValueType{"tsFTQuantifierValueType", 141, -1, TableKind::Code};
using CDBFTQuantifierValueType = DBCodeListRow<kTsFTQuantifierValueType>;
using CSortDBFTQuantifierValueTypeArray = DBCodeListArray<CDBFTQuantifierValueType>;
// Rows 2 and 4 of this list are tied to the ParamRelativ flag:
// FTQuantifierSettingsView::SetParamRelativ selects row 2 when the flag is set and row 4 when it
// is clear. Renumbering either row would break that link.
inline CDBFTQuantifierValueType* FindDBFTQuantifierValueType(int32_t id) {
  return FindDBRow<CDBFTQuantifierValueType>(id, GetGlobalMetabaseTables());
}

// KL and CF quantifiers

inline constexpr DBTableInfo kTsKLQuantifierType{"tsKLQuantifierType", 124, -1, TableKind::Code};
using CDBKLQuantifierType = DBCodeListRow<kTsKLQuantifierType>;
using CSortDBKLQuantifierTypeArray = DBCodeListArray<CDBKLQuantifierType>;
// Covers the quantifier types only. The value types of KL quantifiers are in the two lists that
// follow, and an ID from those must not be passed here.
inline CDBKLQuantifierType* FindDBKLQuantifierType(int32_t id) {
  return FindDBRow<CDBKLQuantifierType>(id, GetGlobalMetabaseTables());
}

// This list has no lookup of its own. Code that needs a row by key can name
// CDBKLQuantifierValueType in a call of FindDBRow, together with the database to search, as the
// lookups around it do.
inline constexpr DBTableInfo kTsKLQuantifierValueType{"tsKLQuantifierValueType", 125, -1, TableKind::Code};
using CDBKLQuantifierValueType = DBCodeListRow<kTsKLQuantifierValueType>;
using CSortDBKLQuantifierValueTypeArray = DBCodeListArray<CDBKLQuantifierValueType>;

// A second list of KL value types, with rows and keys separate from those of
// tsKLQuantifierValueType. The names differ only by the KLTable in the middle, so check which of
// the two a stored reference points to.
inline constexpr DBTableInfo kTsKLQuantifierKLTableValueType{"tsKLQuantifierKLTableValueType", 154, -1,
                                                             TableKind::Code};
using CDBKLQuantifierKLTableValueType = DBCodeListRow<kTsKLQuantifierKLTableValueType>;
using CSortDBKLQuantifierKLTableValueTypeArray = DBCodeListArray<CDBKLQuantifierKLTableValueType>;
// The function name, its return type and the template argument have to name the same list. If only
// the argument is changed, the return statement no longer compiles, because pointers to rows of
// different lists do not convert.
inline CDBKLQuantifierKLTableValueType* FindDBKLQuantifierKLTableValueType(int32_t id) {
  return FindDBRow<CDBKLQuantifierKLTableValueType>(id, GetGlobalMetabaseTables());
}

// The CF lists begin with the same pattern as the KL ones: quantifier types with a lookup, general
// value types without one, then a more specific list of value types with one. Two step lists
// follow that KL quantifiers do not have.
inline constexpr DBTableInfo kTsCFQuantifierType{"tsCFQuantifierType", 120, -1, TableKind::Code};
using CDBCFQuantifierType = DBCodeListRow<kTsCFQuantifierType>;
using CSortDBCFQuantifierTypeArray = DBCodeListArray<CDBCFQuantifierType>;
inline CDBCFQuantifierType* FindDBCFQuantifierType(int32_t id) {
  return FindDBRow<CDBCFQuantifierType>(id, GetGlobalMetabaseTables());
}

// Like its KL counterpart, this list is declared without a lookup; the similarly named function
// below searches the histogram value types instead.
inline constexpr DBTableInfo kTsCFQuantifierValueType{"tsCFQuantifierValueType", 121, -1, TableKind::Code};
using CDBCFQuantifierValueType = DBCodeListRow<kTsCFQuantifierValueType>;
using CSortDBCFQuantifierValueTypeArray = DBCodeListArray<CDBCFQuantifierValueType>;

// Keys of this list are independent of those in tsCFQuantifierValueType. As only this one has a
// lookup, it is easy to reach for it with an ID of the other list, and the compiler would not
// object.
inline constexpr DBTableInfo kTsCFQuantifierHistogramValueType{"tsCFQuantifierHistogramValueType", 142, -1,
                                                               TableKind::Code};
using CDBCFQuantifierHistogramValueType = DBCodeListRow<kTsCFQuantifierHistogramValueType>;
using CSortDBCFQuantifierHistogramValueTypeArray = DBCodeListArray<CDBCFQuantifierHistogramValueType>;
inline CDBCFQuantifierHistogramValueType* FindDBCFQuantifierHistogramValueType(int32_t id) {
  return FindDBRow<CDBCFQuantifierHistogramValueType>(id, GetGlobalMetabaseTables());
}

// Step size comes before step count here, while the DC lists further down have the count first.
// Copying declarations between the two groups by position would swap them, so go by the name.
inline constexpr DBTableInfo kTsCFQuantifierStepSizeType{"tsCFQuantifierStepSizeType", 123, -1, TableKind::Code};
using CDBCFQuantifierStepSizeType = DBCodeListRow<kTsCFQuantifierStepSizeType>;
using CSortDBCFQuantifierStepSizeTypeArray = DBCodeListArray<CDBCFQuantifierStepSizeType>;
// Size and count IDs are both plain int32_t values. A count ID given to this function is looked up
// among the step sizes without any complaint from the compiler.
inline CDBCFQuantifierStepSizeType* FindDBCFQuantifierStepSizeType(int32_t id) {
  return FindDBRow<CDBCFQuantifierStepSizeType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsCFQuantifierStepCountType{"tsCFQuantifierStepCountType", 122, -1, TableKind::Code};
using CDBCFQuantifierStepCountType = DBCodeListRow<kTsCFQuantifierStepCountType>;
using CSortDBCFQuantifierStepCountTypeArray = DBCodeListArray<CDBCFQuantifierStepCountType>;
// The row returned has the type CDBCFQuantifierStepCountType, which does not convert to the step
// size row, so a result stored in the wrong kind of pointer is noticed at build time.
inline CDBCFQuantifierStepCountType* FindDBCFQuantifierStepCountType(int32_t id) {
  return FindDBRow<CDBCFQuantifierStepCountType>(id, GetGlobalMetabaseTables());
}

// Set-difference quantifiers and compare types

inline constexpr DBTableInfo kTsSDQuantifierSourceType{"tsSDQuantifierSourceType", 128, -1, TableKind::Code};
using CDBSDQuantifierSourceType = DBCodeListRow<kTsSDQuantifierSourceType>;
using CSortDBSDQuantifierSourceTypeArray = DBCodeListArray<CDBSDQuantifierSourceType>;
// Action-rule quantifiers have a source type list too, tsACQuantifierSourceType, with its own
// rows. This lookup does not cover it.
inline CDBSDQuantifierSourceType* FindDBSDQuantifierSourceType(int32_t id) {
  return FindDBRow<CDBSDQuantifierSourceType>(id, GetGlobalMetabaseTables());
}

// The numbers do not follow the grouping: this list has 153 between neighbours with 128 and 126. A
// database finds a table by its type code, as FindDBInfinityType shows, so a new list needs a
// number no other list has, and the order of the declarations does not help to spot a duplicate.
inline constexpr DBTableInfo kTsSDConstructionType{"tsSDConstructionType", 153, -1, TableKind::Code};
using CDBSDConstructionType = DBCodeListRow<kTsSDConstructionType>;
using CSortDBSDConstructionTypeArray = DBCodeListArray<CDBSDConstructionType>;
inline CDBSDConstructionType* FindDBSDConstructionType(int32_t id) {
  return FindDBRow<CDBSDConstructionType>(id, GetGlobalMetabaseTables());
}

// The DK, DF and DC groups each have a list of quantifier types and one of value types, and all
// six have lookups. They differ in a single letter, so a line copied from one group to the next
// needs that letter changed in the table name, the constant, both aliases and the lookup.
inline constexpr DBTableInfo kTsDKQuantifierType{"tsDKQuantifierType", 126, -1, TableKind::Code};
using CDBDKQuantifierType = DBCodeListRow<kTsDKQuantifierType>;
using CSortDBDKQuantifierTypeArray = DBCodeListArray<CDBDKQuantifierType>;
inline CDBDKQuantifierType* FindDBDKQuantifierType(int32_t id) {
  return FindDBRow<CDBDKQuantifierType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsDKQuantifierValueType{"tsDKQuantifierValueType", 127, -1, TableKind::Code};
using CDBDKQuantifierValueType = DBCodeListRow<kTsDKQuantifierValueType>;
using CSortDBDKQuantifierValueTypeArray = DBCodeListArray<CDBDKQuantifierValueType>;
// Here the value types can be looked up by key over the metabase, which is not so for the value
// types of KL and CF quantifiers.
inline CDBDKQuantifierValueType* FindDBDKQuantifierValueType(int32_t id) {
  return FindDBRow<CDBDKQuantifierValueType>(id, GetGlobalMetabaseTables());
}

// The new table information object is what makes this a list of its own. Reusing
// kTsDKQuantifierType would make the DF and DK row aliases one and the same type, with one table
// name and one set of built-in rows.
inline constexpr DBTableInfo kTsDFQuantifierType{"tsDFQuantifierType", 129, -1, TableKind::Code};
using CDBDFQuantifierType = DBCodeListRow<kTsDFQuantifierType>;
using CSortDBDFQuantifierTypeArray = DBCodeListArray<CDBDFQuantifierType>;
inline CDBDFQuantifierType* FindDBDFQuantifierType(int32_t id) {
  return FindDBRow<CDBDFQuantifierType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsDFQuantifierValueType{"tsDFQuantifierValueType", 130, -1, TableKind::Code};
using CDBDFQuantifierValueType = DBCodeListRow<kTsDFQuantifierValueType>;
using CSortDBDFQuantifierValueTypeArray = DBCodeListArray<CDBDFQuantifierValueType>;
// Searches the DF value types alone; the DK and DC value types are kept in other tables, and the
// same ID may stand for something else there.
inline CDBDFQuantifierValueType* FindDBDFQuantifierValueType(int32_t id) {
  return FindDBRow<CDBDFQuantifierValueType>(id, GetGlobalMetabaseTables());
}

// DC is the one group of the three that has step lists as well, so a DC quantifier can refer to
// rows of four lists in this section.
inline constexpr DBTableInfo kTsDCQuantifierType{"tsDCQuantifierType", 131, -1, TableKind::Code};
using CDBDCQuantifierType = DBCodeListRow<kTsDCQuantifierType>;
using CSortDBDCQuantifierTypeArray = DBCodeListArray<CDBDCQuantifierType>;
inline CDBDCQuantifierType* FindDBDCQuantifierType(int32_t id) {
  return FindDBRow<CDBDCQuantifierType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsDCQuantifierValueType{"tsDCQuantifierValueType", 132, -1, TableKind::Code};
using CDBDCQuantifierValueType = DBCodeListRow<kTsDCQuantifierValueType>;
using CSortDBDCQuantifierValueTypeArray = DBCodeListArray<CDBDCQuantifierValueType>;
// As in the other value type lookups, the key must come from a reference to this very table, not
// from one to the quantifier types above.
inline CDBDCQuantifierValueType* FindDBDCQuantifierValueType(int32_t id) {
  return FindDBRow<CDBDCQuantifierValueType>(id, GetGlobalMetabaseTables());
}

// DC and CF quantifiers do not share their step lists. A row added to the built-in data of
// tsCFQuantifierStepCountType does not appear here; if both kinds need it, it has to be added to
// both lists.
inline constexpr DBTableInfo kTsDCQuantifierStepCountType{"tsDCQuantifierStepCountType", 133, -1, TableKind::Code};
using CDBDCQuantifierStepCountType = DBCodeListRow<kTsDCQuantifierStepCountType>;
using CSortDBDCQuantifierStepCountTypeArray = DBCodeListArray<CDBDCQuantifierStepCountType>;
inline CDBDCQuantifierStepCountType* FindDBDCQuantifierStepCountType(int32_t id) {
  return FindDBRow<CDBDCQuantifierStepCountType>(id, GetGlobalMetabaseTables());
}

// Number 134 is the step size and 133 the step count. In the CF group the count likewise has the
// lower number, 122 against 123, although it is declared second there.
inline constexpr DBTableInfo kTsDCQuantifierStepSizeType{"tsDCQuantifierStepSizeType", 134, -1, TableKind::Code};
using CDBDCQuantifierStepSizeType = DBCodeListRow<kTsDCQuantifierStepSizeType>;
using CSortDBDCQuantifierStepSizeTypeArray = DBCodeListArray<CDBDCQuantifierStepSizeType>;
inline CDBDCQuantifierStepSizeType* FindDBDCQuantifierStepSizeType(int32_t id) {
  return FindDBRow<CDBDCQuantifierStepSizeType>(id, GetGlobalMetabaseTables());
}

// The IDs of this list double as values of the CompareType enumeration: FormatThreshold casts a
// setting's compare type ID straight to it. A row added here without a case in
// CombineByCompareType is treated as an unknown type, and the two bounds are combined to their
// mean.
inline constexpr DBTableInfo kTsCompareType{"tsCompareType", 106, -1, TableKind::Code};
using CDBCompareType = DBCodeListRow<kTsCompareType>;
using CSortDBCompareTypeArray = DBCodeListArray<CDBCompareType>;
// The text of a quantifier does not depend on this lookup. FormatThreshold takes the short name
// from the built-in rows, so a changed row in the metabase leaves that text as it was.
inline CDBCompareType* FindDBCompareType(int32_t id) {
  return FindDBRow<CDBCompareType>(id, GetGlobalMetabaseTables());
}

// Action-rule quantifiers

inline constexpr DBTableInfo kTsAFQuantifierType{"tsAFQuantifierType", 136, -1, TableKind::Code};
using CDBAFQuantifierType = DBCodeListRow<kTsAFQuantifierType>;
using CSortDBAFQuantifierTypeArray = DBCodeListArray<CDBAFQuantifierType>;
// Follows the pattern of the other quantifier lookups: the result comes from the process-wide
// metabase, whichever object database the caller is working with.
inline CDBAFQuantifierType* FindDBAFQuantifierType(int32_t id) {
  return FindDBRow<CDBAFQuantifierType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsAFQuantifierValueType{"tsAFQuantifierValueType", 137, -1, TableKind::Code};
using CDBAFQuantifierValueType = DBCodeListRow<kTsAFQuantifierValueType>;
using CSortDBAFQuantifierValueTypeArray = DBCodeListArray<CDBAFQuantifierValueType>;
// An ID of tsAFQuantifierType is not valid here, although both lists describe the same quantifiers
// and both keys are plain integers.
inline CDBAFQuantifierValueType* FindDBAFQuantifierValueType(int32_t id) {
  return FindDBRow<CDBAFQuantifierValueType>(id, GetGlobalMetabaseTables());
}

// Action types and action state types are two lists with near-identical names. Their row types do
// not convert into each other, but their IDs can be confused.
inline constexpr DBTableInfo kTsActionType{"tsActionType", 138, -1, TableKind::Code};
using CDBActionType = DBCodeListRow<kTsActionType>;
using CSortDBActionTypeArray = DBCodeListArray<CDBActionType>;
inline CDBActionType* FindDBActionType(int32_t id) { return FindDBRow<CDBActionType>(id, GetGlobalMetabaseTables()); }

inline constexpr DBTableInfo kTsActionStateType{"tsActionStateType", 139, -1, TableKind::Code};
using CDBActionStateType = DBCodeListRow<kTsActionStateType>;
using CSortDBActionStateTypeArray = DBCodeListArray<CDBActionStateType>;
// Only the State in the name sets this apart from FindDBActionType, so check the origin of the key
// when a call is changed from one to the other.
inline CDBActionStateType* FindDBActionStateType(int32_t id) {
  return FindDBRow<CDBActionStateType>(id, GetGlobalMetabaseTables());
}

// The counterpart of tsSDQuantifierSourceType for action rules. The two lists have separate
// built-in rows, so a change to one has no effect on the other.
inline constexpr DBTableInfo kTsACQuantifierSourceType{"tsACQuantifierSourceType", 140, -1, TableKind::Code};
using CDBACQuantifierSourceType = DBCodeListRow<kTsACQuantifierSourceType>;
using CSortDBACQuantifierSourceTypeArray = DBCodeListArray<CDBACQuantifierSourceType>;
inline CDBACQuantifierSourceType* FindDBACQuantifierSourceType(int32_t id) {
  return FindDBRow<CDBACQuantifierSourceType>(id, GetGlobalMetabaseTables());
}

// Data description

inline constexpr DBTableInfo kTsMatrixSubType{"tsMatrixSubType", 117, -1, TableKind::Code};
using CDBDataTableSubType = DBCodeListRow<kTsMatrixSubType>;
using CSortDBDataTableSubTypeArray = DBCodeListArray<CDBDataTableSubType>;
// The code says data table where the stored name says matrix: this function searches
// tsMatrixSubType.
inline CDBDataTableSubType* FindDBDataTableSubType(int32_t id) {
  return FindDBRow<CDBDataTableSubType>(id, GetGlobalMetabaseTables());
}

// The stored word attribute corresponds to data column in the class names, so rows of
// tsAttributeSubType are CDBDataColumnSubType objects.
inline constexpr DBTableInfo kTsAttributeSubType{"tsAttributeSubType", 100, -1, TableKind::Code};
using CDBDataColumnSubType = DBCodeListRow<kTsAttributeSubType>;
using CSortDBDataColumnSubTypeArray = DBCodeListArray<CDBDataColumnSubType>;
inline CDBDataColumnSubType* FindDBDataColumnSubType(int32_t id) {
  return FindDBRow<CDBDataColumnSubType>(id, GetGlobalMetabaseTables());
}

// From the row class to the table, this list keeps one name throughout, unlike the two before it,
// so a search for DatePartSubType finds all of its uses.
inline constexpr DBTableInfo kTsDatePartSubType{"tsDatePartSubType", 116, -1, TableKind::Code};
using CDBDatePartSubType = DBCodeListRow<kTsDatePartSubType>;
using CSortDBDatePartSubTypeArray = DBCodeListArray<CDBDatePartSubType>;
inline CDBDatePartSubType* FindDBDatePartSubType(int32_t id) {
  return FindDBRow<CDBDatePartSubType>(id, GetGlobalMetabaseTables());
}

// Taking a row out of a list's built-in data affects existing stores. A store that still has the
// row then holds, say, 4 rows against 3 built-in ones, and SetDefaultRows returns false for the
// table.
inline constexpr DBTableInfo kTsDataCharacterType{"tsDataCharacterType", 118, -1, TableKind::Code};
using CDBDataCharacterType = DBCodeListRow<kTsDataCharacterType>;
using CSortDBDataCharacterTypeArray = DBCodeListArray<CDBDataCharacterType>;
inline CDBDataCharacterType* FindDBDataCharacterType(int32_t id) {
  return FindDBRow<CDBDataCharacterType>(id, GetGlobalMetabaseTables());
}

// The two geo lists are independent: this one has the distance types and the next the column
// subtypes, each with its own keys.
inline constexpr DBTableInfo kTsGeoDistanceType{"tsGeoDistanceType", 157, -1, TableKind::Code};
using CDBGeoDistanceType = DBCodeListRow<kTsGeoDistanceType>;
using CSortDBGeoDistanceTypeArray = DBCodeListArray<CDBGeoDistanceType>;
inline CDBGeoDistanceType* FindDBGeoDistanceType(int32_t id) {
  return FindDBRow<CDBGeoDistanceType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsGeoColumnSubType{"tsGeoColumnSubType", 156, -1, TableKind::Code};
using CDBGeoColumnSubType = DBCodeListRow<kTsGeoColumnSubType>;
using CSortDBGeoColumnSubTypeArray = DBCodeListArray<CDBGeoColumnSubType>;
// Separate from FindDBDataColumnSubType, which searches tsAttributeSubType; the subtype of a geo
// column has to be looked up here.
inline CDBGeoColumnSubType* FindDBGeoColumnSubType(int32_t id) {
  return FindDBRow<CDBGeoColumnSubType>(id, GetGlobalMetabaseTables());
}

// Attribute changes its meaning between stored and class names. The classes of this list say
// attribute where the table says quantity, while the table tsAttributeSubType belongs to the data
// column classes. Matching the two by that word leads to the wrong list.
inline constexpr DBTableInfo kTsQuantityBinarizeType{"tsQuantityBinarizeType", 152, -1, TableKind::Code};
using CDBAttributeBinarizeType = DBCodeListRow<kTsQuantityBinarizeType>;
using CSortDBAttributeBinarizeTypeArray = DBCodeListArray<CDBAttributeBinarizeType>;
inline CDBAttributeBinarizeType* FindDBAttributeBinarizeType(int32_t id) {
  return FindDBRow<CDBAttributeBinarizeType>(id, GetGlobalMetabaseTables());
}

// This list and tsAggregateType are the two of the data description group without a lookup by key.
inline constexpr DBTableInfo kTsMissingsType{"tsMissingsType", 111, -1, TableKind::Code};
using CDBMissingsType = DBCodeListRow<kTsMissingsType>;
using CSortDBMissingsTypeArray = DBCodeListArray<CDBMissingsType>;

inline constexpr DBTableInfo kTsAggregateType{"tsAggregateType", 151, -1, TableKind::Code};
using CDBAggregateType = DBCodeListRow<kTsAggregateType>;
using CSortDBAggregateTypeArray = DBCodeListArray<CDBAggregateType>;

// Values, intervals and categories (held by every object database; tsValueSubType and tsBracketType
// have units of their own)

inline constexpr DBTableInfo kTsIntervalValueType{"tsIntervalValueType", 109, -1, TableKind::Code};
using CDBIntervalValueType = DBCodeListRow<kTsIntervalValueType>;
using CSortDBIntervalValueTypeArray = DBCodeListArray<CDBIntervalValueType>;

// FindDBInfinityType passes the type code of this object to FindTable and casts the row it finds
// to CDBInfinityType without a check, so the table under that code must hold rows of this class. A
// null database or one without the table gives null. If the first row has ID 1, a search for 1
// ends there, while a search for 2 goes on to FindByID.
inline constexpr DBTableInfo kTsInfinityType{"tsInfinityType", 108, -1, TableKind::Code};
using CDBInfinityType = DBCodeListRow<kTsInfinityType>;
using CSortDBInfinityTypeArray = DBCodeListArray<CDBInfinityType>;
// The first row when it has the ID (the usual "Finite"), else the search.
CDBInfinityType* FindDBInfinityType(int32_t id, const CDBObjectDatabase* database);

inline constexpr DBTableInfo kTsCategorySubType{"tsCategorySubType", 103, -1, TableKind::Code};
using CDBCategorySubType = DBCodeListRow<kTsCategorySubType>;
using CSortDBCategorySubTypeArray = DBCodeListArray<CDBCategorySubType>;
// The database is handed on without a test here. Each database has its own rows for this list, so
// lookups of the same ID in two databases lead to two different row objects, and a caller has to
// stay with the database its data belongs to.
inline CDBCategorySubType* FindDBCategorySubType(int32_t id, const CDBObjectDatabase* database) {
  return FindDBRow<CDBCategorySubType>(id, database);
}

// Clustering: searched through the metabase's tables, no lookups of their own

inline constexpr DBTableInfo kTsMCAlgorithmType{"tsMCAlgorithmType", 148, -1, TableKind::Code};
using CDBMCAlgorithmType = DBCodeListRow<kTsMCAlgorithmType>;
using CSortDBMCAlgorithmTypeArray = DBCodeListArray<CDBMCAlgorithmType>;

// For a search by key, FindDBRow needs CDBMCDistanceType named explicitly and the metabase's
// tables passed as the database.
inline constexpr DBTableInfo kTsMCDistanceType{"tsMCDistanceType", 149, -1, TableKind::Code};
using CDBMCDistanceType = DBCodeListRow<kTsMCDistanceType>;
using CSortDBMCDistanceTypeArray = DBCodeListArray<CDBMCDistanceType>;

inline constexpr DBTableInfo kTsMCCenterType{"tsMCCenterType", 150, -1, TableKind::Code};
using CDBMCCenterType = DBCodeListRow<kTsMCCenterType>;
using CSortDBMCCenterTypeArray = DBCodeListArray<CDBMCCenterType>;

// Number 155 lies apart from 148 to 150 of the other three clustering lists, so a check over a
// number range would miss this one.
inline constexpr DBTableInfo kTsMCLinkageType{"tsMCLinkageType", 155, -1, TableKind::Code};
using CDBMCLinkageType = DBCodeListRow<kTsMCLinkageType>;
using CSortDBMCLinkageTypeArray = DBCodeListArray<CDBMCLinkageType>;

// Reverse cases, LAQ and testing

inline constexpr DBTableInfo kTsRMDiversityType{"tsRMDiversityType", 147, -1, TableKind::Code};
using CDBRMDiversityType = DBCodeListRow<kTsRMDiversityType>;
using CSortDBRMDiversityTypeArray = DBCodeListArray<CDBRMDiversityType>;
// Diversity and distribution types are neighbours with similar names; a key of
// tsRMDistributionType passed here is accepted by the compiler and searched in the wrong table.
inline CDBRMDiversityType* FindDBRMDiversityType(int32_t id) {
  return FindDBRow<CDBRMDiversityType>(id, GetGlobalMetabaseTables());
}

// The five RM lists have the numbers 143 to 147 without a gap but are declared in a different
// order, so a number cannot be told from the position in the group.
inline constexpr DBTableInfo kTsRMDistributionType{"tsRMDistributionType", 146, -1, TableKind::Code};
using CDBRMDistributionType = DBCodeListRow<kTsRMDistributionType>;
using CSortDBRMDistributionTypeArray = DBCodeListArray<CDBRMDistributionType>;
inline CDBRMDistributionType* FindDBRMDistributionType(int32_t id) {
  return FindDBRow<CDBRMDistributionType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsRMCharibType{"tsRMCharibType", 144, -1, TableKind::Code};
using CDBRMCharibType = DBCodeListRow<kTsRMCharibType>;
using CSortDBRMCharibTypeArray = DBCodeListArray<CDBRMCharibType>;
// The row returned belongs to the metabase's table, so it is shared by everyone who looks up the
// same ID.
inline CDBRMCharibType* FindDBRMCharibType(int32_t id) {
  return FindDBRow<CDBRMCharibType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsRMAssignType{"tsRMAssignType", 145, -1, TableKind::Code};
using CDBRMAssignType = DBCodeListRow<kTsRMAssignType>;
using CSortDBRMAssignTypeArray = DBCodeListArray<CDBRMAssignType>;
// Assign types and case types are also held in separate tables; the key must be one that refers to
// tsRMAssignType.
inline CDBRMAssignType* FindDBRMAssignType(int32_t id) {
  return FindDBRow<CDBRMAssignType>(id, GetGlobalMetabaseTables());
}

inline constexpr DBTableInfo kTsRMCaseType{"tsRMCaseType", 143, -1, TableKind::Code};
using CDBRMCaseType = DBCodeListRow<kTsRMCaseType>;
using CSortDBRMCaseTypeArray = DBCodeListArray<CDBRMCaseType>;
inline CDBRMCaseType* FindDBRMCaseType(int32_t id) { return FindDBRow<CDBRMCaseType>(id, GetGlobalMetabaseTables()); }

// By number this list goes with 1050 and 1051 at the end of the header, but it is not in that
// group, whose lists are held by every object database. It has no lookup by key.
inline constexpr DBTableInfo kTsLaqPatternGridFlagType{"tsLaqPatternGridFlagType", 1052, -1, TableKind::Code};
using CDBLaqPatternGridFlagType = DBCodeListRow<kTsLaqPatternGridFlagType>;
using CSortDBLaqPatternGridFlagTypeArray = DBCodeListArray<CDBLaqPatternGridFlagType>;

inline constexpr DBTableInfo kTsTestingType{"tsTestingType", 115, -1, TableKind::Code};
using CDBTestingType = DBCodeListRow<kTsTestingType>;
using CSortDBTestingTypeArray = DBCodeListArray<CDBTestingType>;
// The last of the lookups that go to the metabase; those for the lists held by every object
// database take the database as an argument.
inline CDBTestingType* FindDBTestingType(int32_t id) {
  return FindDBRow<CDBTestingType>(id, GetGlobalMetabaseTables());
}

// LAQ tasks and mutual dependencies (held by every object database)

inline constexpr DBTableInfo kTsLaqTaskType{"tsLaqTaskType", 1050, -1, TableKind::Code};
using CDBLaqTaskType = DBCodeListRow<kTsLaqTaskType>;
using CSortDBLaqTaskTypeArray = DBCodeListArray<CDBLaqTaskType>;

// The three mutual dependency lists have no lookups. Their rows are reached through the database
// that holds the dependency, not through the metabase.
inline constexpr DBTableInfo kTsMutualDepValidityType{"tsMutualDepValidityType", 1006, -1, TableKind::Code};
using CDBMutualDepValidityType = DBCodeListRow<kTsMutualDepValidityType>;
using CSortDBMutualDepValidityTypeArray = DBCodeListArray<CDBMutualDepValidityType>;

inline constexpr DBTableInfo kTsMutualDepScopeType{"tsMutualDepScopeType", 1005, -1, TableKind::Code};
using CDBMutualDepScopeType = DBCodeListRow<kTsMutualDepScopeType>;
using CSortDBMutualDepScopeTypeArray = DBCodeListArray<CDBMutualDepScopeType>;

// This name is the shortest of the three, without Validity or Scope, and a search for
// MutualDepType does not find the other two.
inline constexpr DBTableInfo kTsMutualDepType{"tsMutualDepType", 1002, -1, TableKind::Code};
using CDBMutualDepType = DBCodeListRow<kTsMutualDepType>;
using CSortDBMutualDepTypeArray = DBCodeListArray<CDBMutualDepType>;

inline constexpr DBTableInfo kTsLaqMapType{"tsLaqMapType", 1051, -1, TableKind::Code};
using CDBLaqMapType = DBCodeListRow<kTsLaqMapType>;
using CSortDBLaqMapTypeArray = DBCodeListArray<CDBLaqMapType>;
// The only lookup in this group. The caller names the database because there is no single table
// for the whole process.
inline CDBLaqMapType* FindDBLaqMapType(int32_t id, const CDBObjectDatabase* database) {
  return FindDBRow<CDBLaqMapType>(id, database);
}

} // namespace zelkor
