// The node tree of a precompiled export template. Text and value nodes
// append to the current output line of the engine's render state, line-break
// nodes write it, groups hold the nodes of one template file, and loops,
// conditions and recursive references render their children again, once
// more or not at all. The kinds exist only as nodes of this tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class COutputASCII;
class CMtbExportLex;

class CMtbExpLexNode {
public:
  // The sequence number comes from the engine's render state.
  CMtbExpLexNode(CMtbExportLex& engine, CMtbExpLexNode* parent);
  virtual ~CMtbExpLexNode() = default;
  CMtbExpLexNode(const CMtbExpLexNode&) = delete;
  CMtbExpLexNode& operator=(const CMtbExpLexNode&) = delete;

  virtual bool IsNamed(std::string_view name) const;
  // False after an error that has been reported; rendering then stops.
  [[nodiscard]] virtual bool Render(COutputASCII& output);

  // Hands the node to its parent, which owns it from then on; returns it.
  template <class Node>
  static Node& AttachToParent(std::unique_ptr<Node> node) {
    Node& attached = *node;
    attached.m_parent->m_children.push_back(std::move(node));
    return attached;
  }
  // Appends a soft line break to the node's children.
  static void AddSoftLineBreak(CMtbExpLexNode& node);
  // The node itself or its nearest ancestor named so; null when none.
  static CMtbExpLexNode* FindNamedAncestor(CMtbExpLexNode* node, std::string_view name);

  // Renders the children in order; false at the first that fails.
  [[nodiscard]] bool RenderChildren(COutputASCII& output);
  // Appends the message to the current line and writes the line to the
  // output, then to the error log (and unless Quiet to a message box) with
  // the template field that failed named after it, when there is one: an
  // object's own message names only its part of the field (the output
  // keeps the line as it is).
  void ReportRenderError(std::string_view message, COutputASCII& output, std::string_view field = {});

  CMtbExpLexNode* GetParent() const { return m_parent; }
  int32_t GetSequence() const { return m_sequence; }
  const std::vector<std::unique_ptr<CMtbExpLexNode>>& GetChildren() const { return m_children; }

protected:
  CMtbExportLex& m_engine;

private:
  int32_t m_sequence;
  CMtbExpLexNode* m_parent;
  std::vector<std::unique_ptr<CMtbExpLexNode>> m_children;
};

// A line break: a hard one always writes the current line, a soft one only
// when it is not blank.
class CMtbExpLexNodeLine : public CMtbExpLexNode {
public:
  CMtbExpLexNodeLine(CMtbExportLex& engine, CMtbExpLexNode* parent, bool soft);
  bool Render(COutputASCII& output) override;

private:
  bool m_soft;
};

// The nodes of one template file; named by the include path as written,
// the main template's group by the empty name.
class CMtbExpLexNodeGroup : public CMtbExpLexNode {
public:
  CMtbExpLexNodeGroup(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name);
  bool IsNamed(std::string_view name) const override;
  bool Render(COutputASCII& output) override;
  const std::string& GetName() const { return m_name; }

private:
  std::string m_name;
};

// An Include of a file that is already being included: renders that group
// again, indented further.
class CMtbExpLexNodeRecurse : public CMtbExpLexNode {
public:
  // How deep recursive references may nest before the export stops.
  static constexpr int32_t kMaxDepth = 64;

  CMtbExpLexNodeRecurse(CMtbExportLex& engine, CMtbExpLexNode* parent, CMtbExpLexNodeGroup& target, int32_t indent);
  bool Render(COutputASCII& output) override;

private:
  CMtbExpLexNodeGroup& m_target;
  int32_t m_indent;
};

// A block rendered when the name's value equals the value (case ignored),
// or differs from it when negated.
class CMtbExpLexNodeIff : public CMtbExpLexNode {
public:
  CMtbExpLexNodeIff(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name, std::string value, bool negation);
  bool Render(COutputASCII& output) override;

private:
  std::string m_name;
  std::string m_value;
  bool m_negation;
};

// A block rendered once per item of the array the name finds.
class CMtbExpLexNodeLoop : public CMtbExpLexNode {
public:
  CMtbExpLexNodeLoop(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name);
  bool Render(COutputASCII& output) override;

private:
  // The tag the items are registered under.
  std::string LoopTag() const;

  std::string m_name;
};

// The prepared value of a name, computed while rendering.
class CMtbExpLexNodeDBObject : public CMtbExpLexNode {
public:
  CMtbExpLexNodeDBObject(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string name);
  bool Render(COutputASCII& output) override;

private:
  std::string m_name;
};

// Literal text (or a value fixed when the template was precompiled).
class CMtbExpLexNodeText : public CMtbExpLexNode {
public:
  CMtbExpLexNodeText(CMtbExportLex& engine, CMtbExpLexNode* parent, std::string text);
  bool Render(COutputASCII& output) override;

private:
  std::string m_text;
};

} // namespace zelkor
