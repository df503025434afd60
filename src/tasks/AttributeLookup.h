// Finding the object-model attribute or stored pattern of a definition row,
// and the attribute of another data matrix a definition follows when it is
// rebound.
#pragma once

#include <string>

#include "counting/CCFCetnost.h"

namespace zelkor {

class CDBAttribute;
class CDBStoredPattern;
class CQZAttribute;
class CQZDataTable;
class CQZStoredPattern;

// The attribute wrapping the row in the root's registry; null without one.
CQZAttribute* FindAttributeOfRow(const CDBAttribute* row);
// The attribute named `name` whose column lies in the matrix; null without one.
CQZAttribute* FindAttributeInMatrix(const std::string& name, const CQZDataTable& matrix);
// The stored pattern wrapping the row in the root's registry; null without one.
CQZStoredPattern* FindStoredPatternOfRow(const CDBStoredPattern* row);
// The pattern's values as one histogram: the cells of a one-row pattern,
// else its first column.
CCFCetnost StoredPatternHistogram(const CQZStoredPattern& pattern);

} // namespace zelkor
