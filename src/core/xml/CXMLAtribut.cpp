/*
 * Holds the data of attributes and defines the order, name before serial, in which an element's
 * list keeps them.
 */
#include "core/xml/CXMLAtribut.h"

#include <utility>

#include "core/texts/Texts.h"

namespace zelkor {

CXMLAtribut::CXMLAtribut(int32_t serial, std::string name, CXMLUzel* node)
    : m_serial(serial), m_name(std::move(name)), m_node(node) {}

void CXMLAtribut::SetValue(std::string value) { m_value = std::move(value); }

CSortXMLAtributNameArray::CSortXMLAtributNameArray() { SetDuplicates(true); }

int CSortXMLAtributNameArray::Compare(const CXMLAtribut* a, const CXMLAtribut* b) const {
  if (int byName = CompareNoCase(a->GetName(), b->GetName()); byName != 0)
    return byName;
  return a->GetSerial() < b->GetSerial() ? -1 : (a->GetSerial() > b->GetSerial() ? 1 : 0);
}

CXMLAtribut* CSortXMLAtributNameArray::FindByName(std::string_view name) const {
  // Comparing the name alone agrees with Compare, whose leading key it is; the serial only breaks
  // ties.
  return FindBy([&](const CXMLAtribut* attribute) { return CompareNoCase(attribute->GetName(), name); });
}

} // namespace zelkor
