// One element of a parsed XML document, and the name-sorted child list of an
// element.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CSortObArray.h"
#include "core/arrays/Owning.h"
#include "core/xml/CXMLAtribut.h"

namespace zelkor {

class CXMLUzel;

// Ordered by element name without regard to case, equal names in document
// order: an element's children (owned) or the nodes CollectByName found
// (borrowed).
class CSortXMLUzelNameArray : public CSortObArray<CXMLUzel> {
public:
  CSortXMLUzelNameArray();

  int Compare(const CXMLUzel* a, const CXMLUzel* b) const override;

  // The first node of that name, or null.
  CXMLUzel* FindByName(std::string_view name) const;
  // The node reached by a '/'-separated path of names, each step the first
  // node of its name; a trailing '/' is ignored; null when a step is missing
  // or the path starts with '/'.
  CXMLUzel* FindByPath(std::string_view path) const;
  // The first node of that name whose attribute of that name has that value
  // (both without regard to case; the value as stored). Null when none.
  CXMLUzel* FindByAtribut(std::string_view name, std::string_view atributName, std::string_view value) const;
};

// Adds to `found` every node of `nodes` with that name, in their order.
// True when `found` then holds any node.
bool CollectByName(Borrowing<CSortXMLUzelNameArray>& found, const CSortXMLUzelNameArray& nodes, std::string_view name);

// Texts are stored with the predefined entities (&amp; &lt; &gt; &quot; &#39;
// &#172; &divide; &times;) decoded once when the document is read; the text
// getters decode the accent references on top ("&#193;" reads as "Á"),
// never the predefined entities a second time, so "&amp;lt;" reads as "&lt;".
// Names are kept as written and read with both decodings, once: a child
// written <n&#225;zev> is found by the name "název".
class CXMLUzel {
public:
  // serial orders nodes of equal name by their place in the document.
  CXMLUzel(int32_t serial, std::string name, CXMLUzel* parent);

  int32_t GetSerial() const { return m_serial; }
  CXMLUzel* GetParent() const { return m_parent; }
  // The element name with the predefined entities and the accent references
  // decoded; the order of the children and every search by name use it.
  const std::string& GetName() const { return m_name; }
  // The element name as written in the document.
  const std::string& GetWrittenName() const { return m_writtenName; }
  // The character data with the accent references decoded.
  std::string GetText() const;
  // The character data as stored, without the getters' decoding.
  const std::string& GetRawText() const { return m_text; }
  void SetText(std::string text);

  const CSortXMLUzelNameArray& GetChildren() const { return m_children; }
  const CSortXMLAtributNameArray& GetAtributes() const { return m_atributes; }
  // Inserts in name order after the children of the same name; returns the
  // node.
  CXMLUzel* AddChild(std::unique_ptr<CXMLUzel> node);
  CXMLAtribut* AddAtribut(std::unique_ptr<CXMLAtribut> atribut);

  CXMLUzel* FindChild(std::string_view name) const { return m_children.FindByName(name); }
  CXMLUzel* FindChildByAtribut(std::string_view name, std::string_view atributName, std::string_view value) const {
    return m_children.FindByAtribut(name, atributName, value);
  }
  // The value of the first attribute of that name with the accent references
  // decoded; empty when absent.
  std::string GetAtribut(std::string_view atributName) const;
  // GetText of FindChild, empty when there is no such child.
  std::string GetChildText(std::string_view name) const;
  // GetText of FindChildByAtribut, empty when there is no such child.
  std::string GetChildTextByAtribut(std::string_view name, std::string_view atributName, std::string_view value) const;

private:
  int32_t m_serial;
  CXMLUzel* m_parent; // null for the root
  std::string m_writtenName;
  // Decoded once here: the name never changes, and every comparison of the
  // sorted child list reads it.
  std::string m_name;
  std::string m_text;
  Owning<CSortXMLAtributNameArray> m_atributes;
  Owning<CSortXMLUzelNameArray> m_children;
};

} // namespace zelkor
