// A literal of a partial cedent (tdLiteralD) in the object model: its
// attribute, the coefficient it takes (subsets, sequences, cuts, one fixed
// category, boolean values), the lengths and the sign. The partial cedent
// lists it by Ord and owns it while it is listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/Owning.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"
#include "model/description/CQZCategory.h"
#include "schema/system/CodeLists.h"
#include "tasks/SavedLengths.h"

namespace zelkor {

class CDBFTLiteralSettings;
class COutputASCII;
class CQZAttribute;
class CQZDataTable;
class CQZFTCedentSettings;
class CQZFTEquivalenceClass;
class CQZTask;

class CQZFTLiteralSettings : public CDBWrap {
public:
  // Over a loaded row: the attribute, the two categories of the row found
  // among the root's attributes and that attribute's categories.
  CQZFTLiteralSettings(CQZFTCedentSettings* cedent, CDBFTLiteralSettings* record);
  // A new literal on the attribute (or none); Ord -1 places it after the
  // partial cedent's last literal (1 for the first). Nothing written
  // before Add.
  CQZFTLiteralSettings(CQZFTCedentSettings* cedent, CQZAttribute* attribute, int32_t ord);

  CDBFTLiteralSettings* GetLiteralRecord() const;
  CQZFTCedentSettings* GetCedent() const { return m_cedent; }
  CQZAttribute* GetAttribute() const { return m_attribute; }
  CQZCategory* GetOneCategory() const { return m_oneCategory; }
  CQZCategory* GetOneCategoryAfter() const { return m_oneCategoryAfter; }
  CQZFTEquivalenceClass* GetEquivalenceClass() const { return m_equivalenceClass; }
  // The row's coefficient lengths as the task description gave them.
  void SaveLimits();
  const SavedLengths& GetSavedLimits() const { return m_saved; }
  // The saved coefficient MaxLen, else the row's.
  int32_t GetSavedMaxLen() const;
  // The categories the literal can take: the fixed one (and the one after
  // it), else every category of the attribute.
  const CQZCategoryArray& GetCategories() const { return m_categories; }

  // The attribute's name; "<name>#<n>" for its n-th literal in the task
  // when n > 1.
  std::string GetAttributeText() const;
  std::string GetText() const;

  // Each setter does nothing for an unchanged value, records its change
  // text and leaves the row unsaved.
  void SetAttribute(CQZAttribute* attribute);
  void SetOneCategory(CQZCategory* category);
  void SetOneCategoryAfter(CQZCategory* category);
  void SetCoefficientType(CDBFTCoefficientType* coefficientType);
  // The row moves between the classes' literal lists.
  void SetEquivalenceClass(CQZFTEquivalenceClass* equivalenceClass);

  // Moves the literal to the attribute of the same name in the matrix (and
  // its categories of the same names), saved. False, with a report line
  // and the literal unchanged, when one of them is missing.
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report);

  // An empty name and "Name": the literal's text; else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetReferencedObjects(CQZObjectArray& list) override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  [[nodiscard]] bool LinkAfterLoad() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 400; }
  std::string GetName() const override { return GetText(); }
  int32_t GetParentID() const override;

private:
  void RebuildCategories();
  // The task that counts the literal's attribute, or null.
  CQZTask* CountingTask() const;

  CQZFTCedentSettings* m_cedent;
  CQZAttribute* m_attribute = nullptr;
  CQZCategory* m_oneCategory = nullptr;
  CQZCategory* m_oneCategoryAfter = nullptr;
  CQZFTEquivalenceClass* m_equivalenceClass = nullptr;
  CQZCategoryArray m_categories;
  SavedLengths m_saved;
};

// Literals by their rows' Ord, then ID; owns them.
class CSortQZFTLiteralSettingsOrderArray : public Owning<CSortDBWrapOrderArray> {
public:
  CQZFTLiteralSettings* GetLiteral(int32_t index) const { return static_cast<CQZFTLiteralSettings*>(GetAt(index)); }
};

} // namespace zelkor
