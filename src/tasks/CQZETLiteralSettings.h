// A tree literal (tdETLiteralD) in the object model: one attribute of a
// tree cedent, optionally pinned to one chosen category, which makes it a
// yes/no attribute of that category against all the others.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "model/description/CQZCategory.h"
#include "tasks/CQZETCedentSettings.h"

namespace zelkor {

class CQZCategoryAllOthers;

class CQZETLiteralSettings : public AttributeLiteralSettings<ETDefinition> {
public:
  // A new literal without a chosen category; Ord -1 places it after the
  // cedent's last literal. Its categories are those of the attribute.
  CQZETLiteralSettings(Cedent* cedent, CQZAttribute* attribute, CDBObjectList* binarizeType, int32_t ord);
  // Over a loaded row: the chosen category among the attribute's, or none.
  CQZETLiteralSettings(Cedent* cedent, Row* record);
  ~CQZETLiteralSettings() override;

  CQZCategory* GetCategory() const { return m_category; }
  // The categories the literal works with: the chosen one and all the
  // others, else every category of the attribute.
  const CSortQZCategoryOrderArray& GetCategories() const { return m_categories; }
  CQZCategoryAllOthers* GetAllOthersCategory() const { return m_allOthers.get(); }
  // A category other than the chosen one (or none) is chosen, stored in
  // the row and the categories rebuilt; the caller saves.
  void SetCategory(CQZCategory* category);
  void RebuildCategories();

  // "<attribute>( <category>)" with a chosen category, else
  // "<attribute>( <n> categories)"; "?" without an attribute.
  std::string GetText() const override;
  // "IsOneCategory": Yes or No by whether a category is chosen.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // Register, then the categories.
  [[nodiscard]] bool LinkAfterLoad() override;

protected:
  // A chosen category never stays with another attribute: a new attribute
  // clears it, a rebinding follows it by name (cleared when the new
  // attribute has none of that name).
  void AttributeChanged(CQZAttribute* previous, bool rebinding) override;

private:
  void ChooseCategory(CQZCategory* category);
  void AddAllOthersCategory();

  CQZCategory* m_category = nullptr;
  Borrowing<CSortQZCategoryOrderArray> m_categories;
  std::unique_ptr<CQZCategoryAllOthers> m_allOthers;
};

} // namespace zelkor
