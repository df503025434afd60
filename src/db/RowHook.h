// A step a caller runs on each row of a text import right before the row is
// added (a caller's own numbering of the rows, say).
#pragma once

#include <functional>

namespace zelkor {

class CDBObject;

using RowHook = std::function<void(CDBObject& row)>;

} // namespace zelkor
