/*
 * Builds and stores the coloured text pieces of a list-box line. MakeItem fills an item from the
 * array's defaults but does not store it; the caller passes it on to Add or SetAtGrow.
 */
#include "core/dialogs/CSExtListBoxHiliteArray.h"

#include <utility>

namespace zelkor {

EXTLISTBOXHILITESTRUCT CSExtListBoxHiliteArray::MakeItem(intptr_t column, std::string text) const {
  EXTLISTBOXHILITESTRUCT item;
  item.column = column;
  item.text = std::move(text);
  item.italicOverhang = 1;
  item.style = m_defaultStyle;
  item.textColor = m_defaultColors.textColor;
  item.backColor = m_defaultColors.backColor;
  item.selTextColor = m_defaultColors.selTextColor;
  item.selBackColor = m_defaultColors.selBackColor;
  return item;
}

int32_t CSExtListBoxHiliteArray::Add(EXTLISTBOXHILITESTRUCT item) {
  m_items.push_back(std::move(item));
  return GetSize() - 1;
}

void CSExtListBoxHiliteArray::SetAtGrow(int32_t index, EXTLISTBOXHILITESTRUCT item) {
  if (index < 0)
    return;
  // With 2 items and index 4 the array grows to 5. Items 2 and 3 are plain default items with zero
  // colours, not ones from MakeItem.
  if (index >= GetSize())
    m_items.resize(static_cast<size_t>(index) + 1);
  m_items[static_cast<size_t>(index)] = std::move(item);
}

std::string CSExtListBoxHiliteArray::GetColumnText(intptr_t column) const {
  std::string text;
  for (const EXTLISTBOXHILITESTRUCT& item : m_items)
    if (item.column == column)
      text += item.text;
  return text;
}

} // namespace zelkor
