#include "db/CDBKnowledgebase.h"

namespace zelkor {

CDBKnowledgebase::CDBKnowledgebase() = default;

CDBKnowledgebase::~CDBKnowledgebase() = default;

} // namespace zelkor
