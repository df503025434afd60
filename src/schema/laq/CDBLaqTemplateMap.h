// Maps of LAQ templates (tqLaqTemplateMap), in the knowledge base: a
// meta-attribute fills an attribute part. No counter moves.
#pragma once

#include <span>
#include <string_view>

#include "schema/knowledge/CDBMetrib.h"
#include "schema/laq/CDBLaqTemplate.h"
#include "schema/laq/LaqMapRow.h"

namespace zelkor {

inline constexpr DBTableInfo kTqLaqTemplateMap{"tqLaqTemplateMap", 902, -1};

class CDBLaqTemplateMap : public LaqMapRow<CDBLaqTemplateMap, KnowledgebaseRow<CDBObject>, CDBLaqTemplate, CDBMetrib> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqTemplateMap;
  static constexpr std::string_view kOwnerColumn = "LaqTemplateID";
  static constexpr std::string_view kPartColumn = "MetribID";
  // Listed by its template and by its meta-attribute, which refuses its
  // deletion while it is mapped.
  static std::span<const ParentLink> ParentLinks();
};

class CSortDBLaqTemplateMapArray : public DBTableArray<CDBLaqTemplateMap> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
