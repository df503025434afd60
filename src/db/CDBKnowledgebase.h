// The knowledge base: an object database that no program of this system
// opens or loads. Beside the tables every object database holds, it builds
// its own (meta-attributes, meta-categories, levels, their dependencies and
// grids, LAQ templates and four code lists of its own), which in these
// programs stay empty.
#pragma once

#include <memory>
#include <vector>

#include "db/CDBObjectDatabase.h"

namespace zelkor {

class CSortDBParamsKBArray;

class CDBKnowledgebase : public CDBObjectDatabase {
public:
  CDBKnowledgebase();
  ~CDBKnowledgebase() override;

  CSortDBParamsKBArray& GetParams() const { return *m_params; }
  // Its own tables in the order they were built.
  const std::vector<std::unique_ptr<CSortDBObjectArray>>& GetOwnTables() const { return m_ownTables; }

private:
  std::unique_ptr<CSortDBParamsKBArray> m_params;
  std::vector<std::unique_ptr<CSortDBObjectArray>> m_ownTables;
};

} // namespace zelkor
