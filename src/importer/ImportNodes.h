// What every section reader of an import uses: the children of an element
// in document order, the process's progress dialog with its interrupt and
// the code-list rows a file names.
#pragma once

#include <string_view>
#include <vector>

#include "db/CSortDBObjectListArray.h"
#include "db/DBTableUnit.h"
#include "db/GlobalMetabase.h"

namespace zelkor {

class CGenerovaniInfoDlgObal;
class CXMLUzel;
class GenerationProgress;

// The children of `parent` named `name` (case ignored), in document order.
std::vector<CXMLUzel*> ChildElements(const CXMLUzel& parent, std::string_view name);

GenerationProgress& ImportProgress();

// The user asked the level's dialog to stop.
bool LevelInterrupted(const CGenerovaniInfoDlgObal& level);

// The row of the code list whose key name, short name or name equals the
// text (case ignored); null for none and for the empty text.
template <class Row>
CDBObjectList* FindCodeRow(std::string_view text) {
  const auto* table = dynamic_cast<const CSortDBObjectListArray*>(FindTableOf<Row>(GetGlobalMetabaseTables()));
  return table == nullptr || text.empty() ? nullptr : table->FindByName(text);
}

} // namespace zelkor
