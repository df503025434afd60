// LAQ templates (tqLaqTemplate), in the knowledge base: the columns of a
// LAQ pattern, without a grid.
#pragma once

#include <span>
#include <string_view>

#include "schema/laq/CDBLaqTemplateGroup.h"
#include "schema/laq/LaqTextRow.h"

namespace zelkor {

class CDBLaqTemplateMap;

inline constexpr DBTableInfo kTqLaqTemplate{"tqLaqTemplate", 900, -1};

class CDBLaqTemplate : public LaqTextRow<CDBLaqTemplate, KnowledgebaseRow<CDBObjectName>, CDBLaqTemplateGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqTemplate;
  static constexpr std::string_view kInUseMessage = "Laq Template '%s' cannot be deleted because it is used!";
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its group.
  static std::span<const ParentLink> ParentLinks();

  DBChildList<CDBLaqTemplateMap>& Maps() { return m_maps; }

private:
  DBChildList<CDBLaqTemplateMap> m_maps;
};

class CSortDBLaqTemplateArray : public DBTableArray<CDBLaqTemplate> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
