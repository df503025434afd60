// The knowledge base: an object database that no program of this system
// opens or loads. Its tables (meta-attributes, meta-categories, LAQ
// templates and their code lists) join as members when their row classes
// exist; until then, and always in these programs, lookups over it find
// nothing.
#pragma once

#include <memory>

#include "db/CDBObjectDatabase.h"

namespace zelkor {

class CSortDBParamsKBArray;

class CDBKnowledgebase : public CDBObjectDatabase {
public:
  CDBKnowledgebase();
  ~CDBKnowledgebase() override;

  CSortDBParamsKBArray& GetParams() const { return *m_params; }

private:
  std::unique_ptr<CSortDBParamsKBArray> m_params;
};

} // namespace zelkor
