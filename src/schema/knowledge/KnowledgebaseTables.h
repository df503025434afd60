// The knowledge base's own tables, in the order it builds them: its
// meta-attribute tables, its LAQ template tables and its four code lists.
// Kept apart from the metabase's register, since none of them belongs to
// the metabase.
#pragma once

#include <span>

#include "schema/MetabaseTables.h"

namespace zelkor {

std::span<const TableUnit> KnowledgebaseTableUnits();

} // namespace zelkor
