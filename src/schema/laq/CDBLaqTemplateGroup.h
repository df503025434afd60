// Groups of LAQ templates (tqLaqTemplateGroup), in the knowledge base.
#pragma once

#include <string_view>

#include "schema/knowledge/KnowledgebaseRow.h"
#include "schema/laq/LaqGroupRow.h"

namespace zelkor {

// A declaration is enough here, and CDBLaqTemplate.h includes this header in turn.
class CDBLaqTemplate;

inline constexpr DBTableInfo kTqLaqTemplateGroup{"tqLaqTemplateGroup", 901, -1};

// The KnowledgebaseRow base makes GetDatabase answer the pointer given to SetDatabase, which is
// null until that call.
class CDBLaqTemplateGroup : public LaqGroupRow<CDBLaqTemplateGroup, CDBLaqTemplate, KnowledgebaseRow<CDBObjectGroup>> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqTemplateGroup;
  static constexpr BuiltInRootRow kRootRow{"Root LAQ Template group", "Root", "Root group of LAQ cannot be deleted!"};
  // Shown when a group still holds templates; child groups alone do not bring it up.
  static constexpr std::string_view kNotEmptyMessage =
      "Group of LAQ Templates cannot be deleted because it is not empty!";
  using LaqGroupRow::LaqGroupRow;
};

class CSortDBLaqTemplateGroupArray : public DBGroupTreeArray<CDBLaqTemplateGroup> {
public:
  using DBGroupTreeArray::DBGroupTreeArray;
};

using CSortDBLaqTemplateGroupNameArray = DBChildList<CDBLaqTemplateGroup, ByName>;

} // namespace zelkor
