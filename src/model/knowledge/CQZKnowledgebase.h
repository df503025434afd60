// The objects of the knowledge base: meta-attributes, their mutual
// dependencies and grid groups, LAQ template groups and LAQ templates. The
// programs make the holder with the process and destroy it at its end;
// nothing of theirs fills it, so every list stays empty.
#pragma once

#include "model/CSortDBWrapNameArray.h"

namespace zelkor {

// Each list keeps its objects by Name and owns them.
class CSortQZMetribNameArray : public CSortDBWrapNameArray {};
class CSortQZMetribMutualDepArray : public CSortDBWrapNameArray {};
class CSortQZMetribGridGroupNameArray : public CSortDBWrapNameArray {};
class CSortQZLaqTemplateGroupNameArray : public CSortDBWrapNameArray {};
class CSortQZLaqTemplateNameArray : public CSortDBWrapNameArray {};

class CQZKnowledgebase {
public:
  CSortQZMetribNameArray& Metribs() { return m_metribs; }
  CSortQZMetribMutualDepArray& MetribMutualDeps() { return m_metribMutualDeps; }
  CSortQZMetribGridGroupNameArray& MetribGridGroups() { return m_metribGridGroups; }
  CSortQZLaqTemplateGroupNameArray& LaqTemplateGroups() { return m_laqTemplateGroups; }
  CSortQZLaqTemplateNameArray& LaqTemplates() { return m_laqTemplates; }

private:
  // Destroyed in reverse order: the templates first.
  CSortQZMetribNameArray m_metribs;
  CSortQZMetribMutualDepArray m_metribMutualDeps;
  CSortQZMetribGridGroupNameArray m_metribGridGroups;
  CSortQZLaqTemplateGroupNameArray m_laqTemplateGroups;
  CSortQZLaqTemplateNameArray m_laqTemplates;
};

} // namespace zelkor
