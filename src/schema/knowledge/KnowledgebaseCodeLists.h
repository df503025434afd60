// The four code lists that only the knowledge base holds.
#pragma once

#include "schema/system/CodeListUnit.h"

namespace zelkor {

// Each list needs its own named descriptor because the row type takes it as a template argument:
// the descriptor is what makes CDBMecatType and CDBMelevType different classes, though both come
// from DBCodeListRow.
inline constexpr DBTableInfo kTsMecatType{"tsMecatType", 1000, -1, TableKind::Code};
using CDBMecatType = DBCodeListRow<kTsMecatType>;
using CSortDBMecatTypeArray = DBCodeListArray<CDBMecatType>;

inline constexpr DBTableInfo kTsMelevType{"tsMelevType", 1001, -1, TableKind::Code};
using CDBMelevType = DBCodeListRow<kTsMelevType>;
using CSortDBMelevTypeArray = DBCodeListArray<CDBMelevType>;

// The second value is the table's type code. These run 1000, 1001, 1003, 1004, so 1002 is skipped
// here.
inline constexpr DBTableInfo kTsMetribValueType{"tsMetribValueType", 1003, -1, TableKind::Code};
using CDBMetribValueType = DBCodeListRow<kTsMetribValueType>;
using CSortDBMetribValueTypeArray = DBCodeListArray<CDBMetribValueType>;

inline constexpr DBTableInfo kTsMetribVariabilityType{"tsMetribVariabilityType", 1004, -1, TableKind::Code};
using CDBMetribVariabilityType = DBCodeListRow<kTsMetribVariabilityType>;
using CSortDBMetribVariabilityTypeArray = DBCodeListArray<CDBMetribVariabilityType>;

} // namespace zelkor
