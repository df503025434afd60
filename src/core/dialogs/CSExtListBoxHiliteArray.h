// The colours of a list-box line and its highlight items: the pieces a line is
// drawn from when it shows some words in another font or colour. Hypothesis
// and category texts build their parts with these. Colours are RGB values
// with red in the lowest byte; fonts are a choice the owner of the list
// defines (0 keeps the line's own font).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkor {

// Builds an RGB value, red in the lowest byte.
constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
}

// The line's own font, for items that choose none.
inline constexpr int32_t kHiliteFontNone = 0;

// The colours of one line (or one cell, with its column), for a normal and
// for a selected line.
struct ExtListBoxColors {
  int32_t column = 0;
  uint32_t textColor = 0;
  uint32_t backColor = 0;
  uint32_t selTextColor = 0;
  uint32_t selBackColor = 0;
};

// One highlight item of a line.
struct tagEXTLISTBOXHILITESTRUCT {
  // The column the item is drawn in; items are drawn in column order. Code
  // that files its items under a key of its own stores the key here, which
  // is why it is as wide as a pointer.
  intptr_t column = 0;
  std::string text;
  int32_t font = kHiliteFontNone;
  // Widens the item by half an average character when its font is italic.
  int32_t italicOverhang = 0;
  int32_t style = 0;
  uint32_t textColor = 0;
  uint32_t backColor = 0;
  uint32_t selTextColor = 0;
  uint32_t selBackColor = 0;
};
using EXTLISTBOXHILITESTRUCT = tagEXTLISTBOXHILITESTRUCT;

// The highlight items of one line, with the defaults new items take.
class CSExtListBoxHiliteArray {
public:
  // The two fonts the list box offers its items (0: none).
  int32_t m_defaultFont = kHiliteFontNone;
  int32_t m_secondDefaultFont = kHiliteFontNone;
  int32_t m_defaultStyle = 0;
  // The styles of attribute names and of categories in hypothesis texts. A
  // list that names a category style (not 0) draws its categories in that
  // style and the default colours.
  int32_t m_attributeStyle = 0;
  int32_t m_categoryStyle = 0;
  // The line's colours; the column is not used.
  ExtListBoxColors m_defaultColors;

  // An item in the default style and colours, with no font of its own and
  // the overhang flag on.
  EXTLISTBOXHILITESTRUCT MakeItem(intptr_t column, std::string text) const;
  // Appends; returns the new item's index.
  int32_t Add(EXTLISTBOXHILITESTRUCT item);
  // Stores the item at the index, growing the array with default items when
  // the index lies beyond its end. A negative index changes nothing.
  void SetAtGrow(int32_t index, EXTLISTBOXHILITESTRUCT item);
  void RemoveAll() { m_items.clear(); }

  int32_t GetSize() const { return static_cast<int32_t>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  const EXTLISTBOXHILITESTRUCT& operator[](int32_t index) const { return m_items[static_cast<size_t>(index)]; }
  EXTLISTBOXHILITESTRUCT& operator[](int32_t index) { return m_items[static_cast<size_t>(index)]; }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  // The texts of the items of one column, joined in their order: the text
  // the column shows.
  std::string GetColumnText(intptr_t column) const;

private:
  std::vector<EXTLISTBOXHILITESTRUCT> m_items;
};

} // namespace zelkor
