/*
 * Enters each template map in two lists, one of its template and one of its meta-attribute.
 */
#include "schema/laq/CDBLaqTemplateMap.h"

namespace zelkor {

std::span<const ParentLink> CDBLaqTemplateMap::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaqTemplateMap::m_owner, &CDBLaqTemplate::Maps, CDBLaqTemplateMap>(),
      LinkInto<&CDBLaqTemplateMap::m_part, &CDBMetrib::TemplateMaps, CDBLaqTemplateMap>(),
  };
  return kLinks;
}

} // namespace zelkor
