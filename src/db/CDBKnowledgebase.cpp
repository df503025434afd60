#include "db/CDBKnowledgebase.h"

#include "db/CSortDBParamsKBArray.h"

namespace zelkor {

CDBKnowledgebase::CDBKnowledgebase() : m_params(std::make_unique<CSortDBParamsKBArray>(this)) {
  SetParamsTable(m_params.get());
}

CDBKnowledgebase::~CDBKnowledgebase() {
  SetParamsTable(nullptr);
  m_params.reset();
}

} // namespace zelkor
