#include "schema/knowledge/KnowledgebaseTables.h"

#include "schema/knowledge/CDBMetrib.h"
#include "schema/knowledge/CDBMetribMutualDep.h"
#include "schema/knowledge/KnowledgebaseCodeLists.h"

namespace zelkor {

namespace {

// The LAQ template tables join between the dependencies and the code lists.
constexpr TableUnit kUnits[] = {
    {"tmMetrib", &MakeTable<CSortDBMetribArray>},
    {"tmMecat", &MakeTable<CSortDBMecatArray>},
    {"tmMelev", &MakeTable<CSortDBMelevArray>},
    {"tmMetribGridGroup", &MakeTable<CSortDBMetribGridGroupArray>},
    {"tmMetribGridRow", &MakeTable<CSortDBMetribGridRowArray>},
    {"tmMetribGridCol", &MakeTable<CSortDBMetribGridColArray>},
    {"tmMetribMutualDep", &MakeTable<CSortDBMetribMutualDepArray>},
    {"tsMetribValueType", &MakeTable<CSortDBMetribValueTypeArray>},
    {"tsMetribVariabilityType", &MakeTable<CSortDBMetribVariabilityTypeArray>},
    {"tsMecatType", &MakeTable<CSortDBMecatTypeArray>},
    {"tsMelevType", &MakeTable<CSortDBMelevTypeArray>},
};

} // namespace

std::span<const TableUnit> KnowledgebaseTableUnits() { return kUnits; }

} // namespace zelkor
