/*
 * Keeps the elements of an XML tree in lists sorted by name and answers lookups by name, path or
 * attribute value. Each element holds its children in such a list, so a path search steps from
 * list to list. Lookups compare the decoded name fixed at construction, while text and attribute
 * values are decoded on each read.
 */
#include "core/xml/CXMLUzel.h"

#include <utility>
#include <vector>

#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"

namespace zelkor {

// Needed by CollectByName: a node added a second time compares equal to itself and must still be
// stored.
CSortXMLUzelNameArray::CSortXMLUzelNameArray() { SetDuplicates(true); }

int CSortXMLUzelNameArray::Compare(const CXMLUzel* a, const CXMLUzel* b) const {
  if (int byName = CompareNoCase(a->GetName(), b->GetName()); byName != 0)
    return byName;
  // Compares the serials instead of subtracting them, so no pair of values can overflow.
  return a->GetSerial() < b->GetSerial() ? -1 : (a->GetSerial() > b->GetSerial() ? 1 : 0);
}

CXMLUzel* CSortXMLUzelNameArray::FindByName(std::string_view name) const {
  return FindBy([&](const CXMLUzel* node) { return CompareNoCase(node->GetName(), name); });
}

// Resolves one step and recurses into the children with the rest. "a/b/" finds a, then b, and
// stops at the final slash; "a//b" gives null because the second step is empty.
CXMLUzel* CSortXMLUzelNameArray::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  if (first.empty())
    return nullptr;
  CXMLUzel* node = FindByName(first);
  if (node == nullptr || slash == std::string_view::npos || slash + 1 == path.size())
    return node;
  return node->GetChildren().FindByPath(path.substr(slash + 1));
}

CXMLUzel* CSortXMLUzelNameArray::FindByAtribut(std::string_view name, std::string_view atributName,
                                               std::string_view value) const {
  int32_t index = 0;
  if (!FindInsertPosBy([&](const CXMLUzel* node) { return CompareNoCase(node->GetName(), name); }, index))
    return nullptr;
  // Equal names lie next to each other, so the scan starts at the first one and ends at the first
  // other name. A node without the attribute is passed over.
  for (; index < GetSize() && EqualsNoCase(GetAt(index)->GetName(), name); ++index) {
    const CXMLAtribut* atribut = GetAt(index)->GetAtributes().FindByName(atributName);
    if (atribut != nullptr && EqualsNoCase(atribut->GetValue(), value))
      return GetAt(index);
  }
  return nullptr;
}

bool CollectByName(Borrowing<CSortXMLUzelNameArray>& found, const CSortXMLUzelNameArray& nodes,
                   std::string_view name) {
  // Adding to the array while iterating over it could invalidate the iterators, hence the copy of
  // the pointers.
  const std::vector<CXMLUzel*> listed(nodes.begin(), nodes.end()); // nodes may be `found` itself
  for (CXMLUzel* node : listed)
    if (EqualsNoCase(node->GetName(), name))
      static_cast<void>(found.Add(node)); // duplicates on: always stored
  return !found.IsEmpty();
}

// m_name is computed from m_writtenName, not from the moved-from parameter, so m_writtenName must
// stay declared before m_name.
CXMLUzel::CXMLUzel(int32_t serial, std::string name, CXMLUzel* parent)
    : m_serial(serial), m_parent(parent), m_writtenName(std::move(name)),
      m_name(HtmlDecodeAccents(HtmlDecode(m_writtenName))) {}

std::string CXMLUzel::GetText() const { return HtmlDecodeAccents(m_text); }

void CXMLUzel::SetText(std::string text) { m_text = std::move(text); }

CXMLUzel* CXMLUzel::AddChild(std::unique_ptr<CXMLUzel> node) {
  CXMLUzel* child = node.get();
  // Serial numbers make every node distinct, so it is always stored; children
  // arriving in order are appended without a search.
  static_cast<void>(m_children.Add(node));
  return child;
}

CXMLAtribut* CXMLUzel::AddAtribut(std::unique_ptr<CXMLAtribut> atribut) {
  CXMLAtribut* added = atribut.get();
  // The attribute array allows equal names, so the attribute is always stored.
  static_cast<void>(m_atributes.Add(atribut));
  return added;
}

// An absent attribute and one with an empty value both read as an empty string; use GetAtributes
// to tell them apart.
std::string CXMLUzel::GetAtribut(std::string_view atributName) const {
  const CXMLAtribut* atribut = m_atributes.FindByName(atributName);
  return atribut == nullptr ? std::string() : HtmlDecodeAccents(atribut->GetValue());
}

std::string CXMLUzel::GetChildText(std::string_view name) const {
  const CXMLUzel* child = FindChild(name);
  return child == nullptr ? std::string() : child->GetText();
}

std::string CXMLUzel::GetChildTextByAtribut(std::string_view name, std::string_view atributName,
                                            std::string_view value) const {
  const CXMLUzel* child = FindChildByAtribut(name, atributName, value);
  return child == nullptr ? std::string() : child->GetText();
}

} // namespace zelkor
