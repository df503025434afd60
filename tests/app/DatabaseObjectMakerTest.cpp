#include "app/DatabaseObjectMaker.h"

#include <gtest/gtest.h>

#include "core/process/ProcessContext.h"
#include "model/CQZMetabase.h"
#include "model/knowledge/CQZKnowledgebase.h"

namespace zelkor {
namespace {

// The knowledge base's holder lives beside the root with its five lists:
// owning, and empty, since nothing of these programs loads them.
TEST(DatabaseObjectMakerTest, TheKnowledgeModelStandsEmptyBesideTheRoot) {
  DatabaseObjectMaker maker;
  ProcessContext context(maker);
  ASSERT_NE(context.ObjectModel(), nullptr);
  CQZKnowledgebase* knowledge = context.KnowledgeModel();
  ASSERT_NE(knowledge, nullptr);
  const CSortDBWrapNameArray* lists[] = {&knowledge->Metribs(), &knowledge->MetribMutualDeps(),
                                         &knowledge->MetribGridGroups(), &knowledge->LaqTemplateGroups(),
                                         &knowledge->LaqTemplates()};
  for (const CSortDBWrapNameArray* list : lists) {
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_TRUE(list->OwnsElements());
  }
}

} // namespace
} // namespace zelkor
