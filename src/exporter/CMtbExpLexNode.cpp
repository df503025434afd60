/*
 * Renders the node tree of a precompiled template into output lines. Text and value nodes append
 * to the one current line in the engine's render state, and line nodes write that line out and
 * clear it. Groups, loops, conditions and recursive references decide whether and how often their
 * children run. Loops register their current item in the engine's maps before rendering children,
 * which is how value nodes below them find it. A false result from a node ends the rendering of
 * its ancestors too.
 */
#include "exporter/CMtbExpLexNode.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/texts/Texts.h"
#include "exporter/CMtbExportLex.h"
#include "model/TagArray.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

// The widest indent an include gives its lines: a template's absurd
// indent (an include "::444444444") would otherwise make every line that
// long, or wrap round past the type's limit.
constexpr int32_t kMaxIndent = 4096;

// An include's indent added to the one it is included at, at most
// kMaxIndent.
int32_t IncludedIndent(int32_t at, int32_t added) {
  // Summed in 64 bits so that two large indents cannot overflow: 4000 plus 200 gives 4096, and
  // 4096 plus 444444444 gives 4096 as well.
  const int64_t sum = static_cast<int64_t>(at) + added;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), kMaxIndent));
}

// Counts a level of the render state while it lives, never below 0 when it
// ends.
class DepthScope {
public:
  explicit DepthScope(int32_t& depth) : m_depth(depth) { ++m_depth; }
  ~DepthScope() { m_depth = std::max(m_depth - 1, 0); }
  // A copy would count the same level down twice.
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

private:
  int32_t& m_depth;
};

} // namespace

// Takes the next number in order of creation. The parent is only remembered here; the node joins
// the parent's children in AttachToParent.
CMtbExpLexNode::CMtbExpLexNode(CMtbExportLex& engine, CMtbExpLexNode* parent)
    : m_engine(engine), m_sequence(engine.GetRenderState().nodeSequence++), m_parent(parent) {}

bool CMtbExpLexNode::IsNamed(std::string_view) const { return false; }

bool CMtbExpLexNode::Render(COutputASCII&) { return true; }

void CMtbExpLexNode::AddSoftLineBreak(CMtbExpLexNode& node) {
  AttachToParent(std::make_unique<CMtbExpLexNodeLine>(node.m_engine, &node, true));
}

// The search begins with the node itself, so a group that includes its own file is found at once.
CMtbExpLexNode* CMtbExpLexNode::FindNamedAncestor(CMtbExpLexNode* node, std::string_view name) {
  for (; node != nullptr; node = node->m_parent) {
    if (node->IsNamed(name))
      return node;
  }
  return nullptr;
}

bool CMtbExpLexNode::RenderChildren(COutputASCII& output) {
  // Stops at the first child that fails, so later children add nothing after a reported error.
  return std::all_of(m_children.begin(), m_children.end(),
                     [&output](const std::unique_ptr<CMtbExpLexNode>& child) { return child->Render(output); });
}

void CMtbExpLexNode::ReportRenderError(std::string_view message, COutputASCII& output, std::string_view field) {
  std::string& line = m_engine.GetRenderState().currentLine;
  // The message joins the text already on the line, which shows how far the output had come when
  // the error arose.
  line += message;
  output.AddLine(line);
  const std::string reported = field.empty() ? line : line + " (template field \"" + std::string(field) + "\")";
  LogError(reported);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(reported);
}

CMtbExpLexNodeLine::CMtbExpLexNodeLine(CMtbExportLex& engine, CMtbExpLexNode* parent, bool soft)
    : CMtbExpLexNode(engine, parent), m_soft(soft) {}

bool CMtbExpLexNodeLine::Render(COutputASCII& output) {
  std::string& line = m_engine.GetRenderState().currentLine;
  // A comment line is dropped for hard breaks as well, since the marker may reach the line through
  // rendered text.
  if (!(m_soft && TrimWhiteSpace(line).empty()) && !CMtbExportLex::IsCommentLine(line))
    output.AddLine(line);
  // Cleared even when nothing was written, so blanks left before a block tag do not run into the
  // next line.
  line.clear();
  return true;
}

CMtbExpLexNodeGroup::CMtbExpLexNodeGroup(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name)
    : CMtbExpLexNode(engine, parent), m_name(std::move(name)) {}

bool CMtbExpLexNodeGroup::IsNamed(std::string_view name) const { return EqualsNoCase(m_name, name); }

bool CMtbExpLexNodeGroup::Render(COutputASCII& output) {
  // The depth counts the groups being rendered, repeated ones included; LoopTag builds its tags
  // from it.
  DepthScope depth(m_engine.GetRenderState().groupDepth);
  return RenderChildren(output);
}

CMtbExpLexNodeRecurse::CMtbExpLexNodeRecurse(CMtbExportLex& engine, CMtbExpLexNode* parent,
                                             CMtbExpLexNodeGroup& target, int32_t indent)
    : CMtbExpLexNode(engine, parent), m_target(target), m_indent(indent) {}

bool CMtbExpLexNodeRecurse::Render(COutputASCII& output) {
  // Counts only the recursive references now active: 64 may be nested, and the next one inside
  // them is refused.
  int32_t& recursion = m_engine.GetRenderState().recursionDepth;
  // A template that includes itself without a loop or condition to stop it
  // would recurse until the stack runs out.
  if (recursion >= kMaxDepth) {
    ReportRenderError("Include recursion too deep - " + m_target.GetName(), output);
    return false;
  }
  DepthScope depth(recursion);
  const int32_t indent = output.GetIndent();
  // Each level adds to the indent in force, so an indent of 2 gives 2, 4 and 6 on three nested
  // passes.
  output.SetIndent(IncludedIndent(indent, m_indent));
  if (!m_target.Render(output))
    return false;
  output.SetIndent(indent);
  return true;
}

CMtbExpLexNodeIff::CMtbExpLexNodeIff(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name,
                                     std::string value, bool negation)
    : CMtbExpLexNode(engine, parent), m_name(std::move(name)), m_value(std::move(value)), m_negation(negation) {}

bool CMtbExpLexNodeIff::Render(COutputASCII& output) {
  bool match = false;
  // A failed evaluation is an error and not a mismatch, so a negated block is not rendered for an
  // unknown name.
  if (!m_engine.EvaluateCondition(match, m_name, m_value)) {
    ReportRenderError("Syntax error -- iff condition", output, m_name);
    return false;
  }
  // Equal flags mean that the block is skipped, which still counts as success.
  return match == m_negation || RenderChildren(output);
}

CMtbExpLexNodeLoop::CMtbExpLexNodeLoop(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name)
    : CMtbExpLexNode(engine, parent), m_name(std::move(name)) {}

std::string CMtbExpLexNodeLoop::LoopTag() const {
  std::string tag = m_name;
  if (StartsWithNoCase(tag, CMtbExportLex::kLastRefPrefix)) {
    // Each level of a recursive include registers under its own tag.
    const int32_t depth = m_engine.GetRenderState().groupDepth + 1;
    // With groupDepth 1 the prefix turns into two underscores, with 2 into three, so an inner
    // level does not replace the outer level's item.
    tag = ReplaceAll(tag, CMtbExportLex::kLastRefPrefix, std::string(static_cast<size_t>(depth), '_'));
  }
  return tag;
}

bool CMtbExpLexNodeLoop::Render(COutputASCII& output) {
  // May stay null after a successful search; the count alone then drives the loop.
  TagArray* array = nullptr;
  int32_t count = 0;
  if (!m_engine.FindLoopArray(array, count, m_name)) {
    ReportRenderError("Unknown loop param name - " + m_name, output);
    return false;
  }
  // A count above the array's size iterates over the existing items only.
  if (array != nullptr)
    count = std::min(count, array->GetTagSize());
  const std::string tag = LoopTag();
  const bool lastRef = StartsWithNoCase(m_name, CMtbExportLex::kLastRefPrefix);
  // Items of a real array are registered as objects. Without an array only the pass number is
  // known, and EvaluateParam later appends it to the name it asks for.
  CTagQZObjectMap& map = array != nullptr ? m_engine.GetObjectMap() : m_engine.GetLoopIndexMap();
  for (int32_t item = 0; item < count; ++item) {
    // Lives for one pass only while the map holds its address, hence the removal before the pass
    // ends.
    CMtbExportLex::LoopIndex index(item);
    (void)map.AddTag(tag, array != nullptr ? array->GetTagElement(item) : &index); // recorded whatever it answers
    const bool rendered = RenderChildren(output);
    // Dropped also after a failure: the index object ends with this pass.
    (void)(lastRef ? map.RemoveLastRef(tag) : map.RemoveTag(tag)); // a miss leaves nothing behind
    if (!rendered)
      return false;
  }
  return true;
}

CMtbExpLexNodeDBObject::CMtbExpLexNodeDBObject(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name)
    : CMtbExpLexNode(engine, parent), m_name(std::move(name)) {}

bool CMtbExpLexNodeDBObject::Render(COutputASCII& output) {
  std::string value;
  if (!m_engine.EvaluateParam(value, m_name)) {
    // A failed evaluation may leave the object's own message in the value; the general text is
    // used only when there is none.
    ReportRenderError(value.empty() ? "* Cannot compute param value for - " + m_name : value, output, m_name);
    return false;
  }
  m_engine.PrepareValue(value);
  m_engine.GetRenderState().currentLine += value;
  return true;
}

CMtbExpLexNodeText::CMtbExpLexNodeText(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string text)
    : CMtbExpLexNode(engine, parent), m_text(std::move(text)) {}

bool CMtbExpLexNodeText::Render(COutputASCII&) {
  m_engine.GetRenderState().currentLine += m_text;
  return true;
}

} // namespace zelkor
