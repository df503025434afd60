// One attribute of an XML element, and the name-sorted attribute list of an
// element.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/arrays/CSortObArray.h"

namespace zelkor {

class CXMLUzel;

class CXMLAtribut {
public:
  // serial orders attributes of equal name by their place in the document.
  CXMLAtribut(int32_t serial, std::string name, CXMLUzel* node);

  int32_t GetSerial() const { return m_serial; }
  const std::string& GetName() const { return m_name; }
  // The value as stored: the predefined entities decoded when it was read,
  // accent references still as written.
  const std::string& GetValue() const { return m_value; }
  void SetValue(std::string value);
  CXMLUzel* GetNode() const { return m_node; }

private:
  int32_t m_serial;
  std::string m_name;
  std::string m_value;
  CXMLUzel* m_node; // the element the attribute belongs to
};

// Ordered by name without regard to case, equal names in document order;
// repeated names are all kept. An element owns its attributes.
class CSortXMLAtributNameArray : public CSortObArray<CXMLAtribut> {
public:
  CSortXMLAtributNameArray();

  int Compare(const CXMLAtribut* a, const CXMLAtribut* b) const override;
  // The first attribute of that name (without regard to case), or null.
  CXMLAtribut* FindByName(std::string_view name) const;
};

} // namespace zelkor
