/*
 * Fixes at compile time which tables make up the knowledge base and in what order, and hands that
 * list out as a read-only span.
 */
#include "schema/knowledge/KnowledgebaseTables.h"

#include "schema/knowledge/CDBMetrib.h"
#include "schema/knowledge/CDBMetribMutualDep.h"
#include "schema/knowledge/KnowledgebaseCodeLists.h"
#include "schema/laq/CDBLaqTemplate.h"
#include "schema/laq/CDBLaqTemplateGroup.h"
#include "schema/laq/CDBLaqTemplateMap.h"

namespace zelkor {

namespace {

// Owners come before what they own: template groups, then templates, then template maps, with the
// meta-attributes those maps name placed first of all. Keep that order when adding a table.
constexpr TableUnit kKnowledgebaseUnits[] = {
    UnitOf<CSortDBMetribArray>(),          UnitOf<CSortDBMecatArray>(),
    UnitOf<CSortDBMelevArray>(),           UnitOf<CSortDBMetribGridGroupArray>(),
    UnitOf<CSortDBMetribGridRowArray>(),   UnitOf<CSortDBMetribGridColArray>(),
    UnitOf<CSortDBMetribMutualDepArray>(), UnitOf<CSortDBLaqTemplateGroupArray>(),
    UnitOf<CSortDBLaqTemplateArray>(),     UnitOf<CSortDBLaqTemplateMapArray>(),
    UnitOf<CSortDBMetribValueTypeArray>(), UnitOf<CSortDBMetribVariabilityTypeArray>(),
    UnitOf<CSortDBMecatTypeArray>(),       UnitOf<CSortDBMelevTypeArray>(),
};

} // namespace

// The array has static storage, so the span stays valid after the call.
std::span<const TableUnit> KnowledgebaseTableUnits() { return kKnowledgebaseUnits; }

} // namespace zelkor
