#include "schema/knowledge/KnowledgebaseTables.h"

#include "schema/knowledge/CDBMetrib.h"
#include "schema/knowledge/CDBMetribMutualDep.h"
#include "schema/knowledge/KnowledgebaseCodeLists.h"
#include "schema/laq/CDBLaqTemplate.h"
#include "schema/laq/CDBLaqTemplateGroup.h"
#include "schema/laq/CDBLaqTemplateMap.h"

namespace zelkor {

namespace {

constexpr TableUnit kUnits[] = {
    {"tmMetrib", &MakeTable<CSortDBMetribArray>},
    {"tmMecat", &MakeTable<CSortDBMecatArray>},
    {"tmMelev", &MakeTable<CSortDBMelevArray>},
    {"tmMetribGridGroup", &MakeTable<CSortDBMetribGridGroupArray>},
    {"tmMetribGridRow", &MakeTable<CSortDBMetribGridRowArray>},
    {"tmMetribGridCol", &MakeTable<CSortDBMetribGridColArray>},
    {"tmMetribMutualDep", &MakeTable<CSortDBMetribMutualDepArray>},
    {"tqLaqTemplateGroup", &MakeTable<CSortDBLaqTemplateGroupArray>},
    {"tqLaqTemplate", &MakeTable<CSortDBLaqTemplateArray>},
    {"tqLaqTemplateMap", &MakeTable<CSortDBLaqTemplateMapArray>},
    {"tsMetribValueType", &MakeTable<CSortDBMetribValueTypeArray>},
    {"tsMetribVariabilityType", &MakeTable<CSortDBMetribVariabilityTypeArray>},
    {"tsMecatType", &MakeTable<CSortDBMecatTypeArray>},
    {"tsMelevType", &MakeTable<CSortDBMelevTypeArray>},
};

} // namespace

std::span<const TableUnit> KnowledgebaseTableUnits() { return kUnits; }

} // namespace zelkor
