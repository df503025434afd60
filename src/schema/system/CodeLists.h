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
inline CDBTaskSubType* FindDBTaskSubType(int32_t id) { return FindDBRow<CDBTaskSubType>(id, GetGlobalMetabase()); }

inline constexpr DBTableInfo kTsCedentType{"tsCedentType", 104, -1, TableKind::Code};
using CDBCedentType = DBCodeListRow<kTsCedentType>;
using CSortDBCedentTypeArray = DBCodeListArray<CDBCedentType>;
inline CDBCedentType* FindDBCedentType(int32_t id) { return FindDBRow<CDBCedentType>(id, GetGlobalMetabase()); }

inline constexpr DBTableInfo kTsBoolOpType{"tsBoolOpType", 135, -1, TableKind::Code};
using CDBBoolOpType = DBCodeListRow<kTsBoolOpType>;
using CSortDBBoolOpTypeArray = DBCodeListArray<CDBBoolOpType>;
inline CDBBoolOpType* FindDBBoolOpType(int32_t id) { return FindDBRow<CDBBoolOpType>(id, GetGlobalMetabase()); }

inline constexpr DBTableInfo kTsBoolType{"tsBoolType", 101, -1, TableKind::Code};
using CDBBoolType = DBCodeListRow<kTsBoolType>;
using CSortDBBoolTypeArray = DBCodeListArray<CDBBoolType>;
inline CDBBoolType* FindDBBoolType(int32_t id) { return FindDBRow<CDBBoolType>(id, GetGlobalMetabase()); }

inline constexpr DBTableInfo kTsLiteralType{"tsLiteralType", 110, -1, TableKind::Code};
using CDBFTLiteralType = DBCodeListRow<kTsLiteralType>;
using CSortDBFTLiteralTypeArray = DBCodeListArray<CDBFTLiteralType>;
inline CDBFTLiteralType* FindDBFTLiteralType(int32_t id) {
  return FindDBRow<CDBFTLiteralType>(id, GetGlobalMetabase());
}

inline constexpr DBTableInfo kTsGaceType{"tsGaceType", 107, -1, TableKind::Code};
using CDBFTGaceType = DBCodeListRow<kTsGaceType>;
using CSortDBFTGaceTypeArray = DBCodeListArray<CDBFTGaceType>;
inline CDBFTGaceType* FindDBFTGaceType(int32_t id) { return FindDBRow<CDBFTGaceType>(id, GetGlobalMetabase()); }

// Held by every object database; its rows are reached through the table of
// the database in question, so it has no lookup over the metabase.
inline constexpr DBTableInfo kTsCoefficientType{"tsCoefficientType", 105, -1, TableKind::Code};
using CDBFTCoefficientType = DBCodeListRow<kTsCoefficientType>;
using CSortDBFTCoefficientTypeArray = DBCodeListArray<CDBFTCoefficientType>;

} // namespace zelkor
