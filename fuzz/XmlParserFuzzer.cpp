// The XML reader on any bytes: a parse either succeeds or keeps a logged
// error; either way the tree it leaves is sound, no deeper than the reader's
// limit, every node linked to its parent and found again by its name.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/xml/CXMLSimpleParser.h"
#include "fuzz/FuzzSupport.h"

namespace zelkor::fuzz {
namespace {

// Walks the tree without recursion (a broken depth limit must not turn
// into a stack overflow here).
void CheckTree(const CXMLUzel& root) {
  struct Step {
    const CXMLUzel* node;
    int32_t depth;
  };
  std::vector<Step> pending{{&root, 0}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    Check(step.depth <= CXMLSimpleParser::kMaxDepth + 1, "the tree keeps the depth limit");
    for (const CXMLUzel* child : step.node->GetChildren()) {
      Check(child->GetParent() == step.node, "a child names its parent");
      Check(step.node->FindChild(child->GetName()) != nullptr, "a child is found by its name");
      (void)child->GetText();
      pending.push_back({child, step.depth + 1});
    }
  }
}

} // namespace
} // namespace zelkor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  fuzz::ResetLoggedErrors();
  CXMLSimpleParser parser;
  (void)parser.CreateRootNode();
  const bool parsed = parser.ParseBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Check(parsed || (!parser.GetLastError().empty() && fuzz::g_loggedErrors > 0),
              "a failed parse keeps and logs its error");
  fuzz::Check(parser.GetRoot() != nullptr && parser.GetRoot()->GetName() == "XML", "the root stays");
  fuzz::CheckTree(*parser.GetRoot());
  (void)parser.FindNode("PMML/DataDictionary/DataField");
  (void)parser.DeleteTree();
  return 0;
}
