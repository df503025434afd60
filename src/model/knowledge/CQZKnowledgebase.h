// The objects of the knowledge base: meta-attributes, their mutual
// dependencies and grid groups, LAQ template groups and LAQ templates. The
// programs make the holder with the process and destroy it at its end;
// nothing of theirs fills it, so every list stays empty.
#pragma once

#include "core/arrays/Owning.h"
#include "model/CSortDBWrapNameArray.h"

namespace zelkor {

// Each list keeps its objects by Name; the knowledge base owns them.
class CSortQZMetribNameArray : public CSortDBWrapNameArray {};
class CSortQZMetribMutualDepArray : public CSortDBWrapNameArray {};
class CSortQZMetribGridGroupNameArray : public CSortDBWrapNameArray {};
class CSortQZLaqTemplateGroupNameArray : public CSortDBWrapNameArray {};
class CSortQZLaqTemplateNameArray : public CSortDBWrapNameArray {};

class CQZKnowledgebase {
public:
  Owning<CSortQZMetribNameArray>& Metribs() { return m_metribs; }
  Owning<CSortQZMetribMutualDepArray>& MetribMutualDeps() { return m_metribMutualDeps; }
  Owning<CSortQZMetribGridGroupNameArray>& MetribGridGroups() { return m_metribGridGroups; }
  Owning<CSortQZLaqTemplateGroupNameArray>& LaqTemplateGroups() { return m_laqTemplateGroups; }
  Owning<CSortQZLaqTemplateNameArray>& LaqTemplates() { return m_laqTemplates; }

private:
  // Destroyed in reverse order: the templates first.
  Owning<CSortQZMetribNameArray> m_metribs;
  Owning<CSortQZMetribMutualDepArray> m_metribMutualDeps;
  Owning<CSortQZMetribGridGroupNameArray> m_metribGridGroups;
  Owning<CSortQZLaqTemplateGroupNameArray> m_laqTemplateGroups;
  Owning<CSortQZLaqTemplateNameArray> m_laqTemplates;
};

} // namespace zelkor
