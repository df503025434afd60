// The register of table units: one line per unit. A new unit adds its line
// here and nothing else; the metabase builds, creates, loads and imports
// its table by the lists of MetabaseTableLists.cpp.
#include "schema/MetabaseTables.h"

#include "db/CSortDBParamsMBArray.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CDBUserGroup.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

constexpr TableUnit kUnits[] = {
    {"tsBoolOpType", &MakeTable<CSortDBBoolOpTypeArray>},
    {"tsBoolType", &MakeTable<CSortDBBoolTypeArray>},
    {"tsCedentType", &MakeTable<CSortDBCedentTypeArray>},
    {"tsCoefficientType", &MakeTable<CSortDBFTCoefficientTypeArray>},
    {"tsGaceType", &MakeTable<CSortDBFTGaceTypeArray>},
    {"tsLiteralType", &MakeTable<CSortDBFTLiteralTypeArray>},
    {"tsTaskSubType", &MakeTable<CSortDBTaskSubTypeArray>},
    {"tpParamsDB", &MakeTable<CSortDBParamsMBArray>},
    {"tpUserGroup", &MakeTable<CSortDBUserGroupArray>},
    {"tpUser", &MakeTable<CSortDBUserArray>},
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
