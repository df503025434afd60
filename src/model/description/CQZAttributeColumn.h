// An attribute over one data column: its values are the column's values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CBaseDialog.h"
#include "model/description/CQZAttribute.h"

namespace zelkor {

class CQZAttributeColumn : public CQZAttribute {
public:
  // Over a loaded row; the column is the root's object of the row's column.
  explicit CQZAttributeColumn(CDBAttribute* record);
  // Over a new row (not yet added) of `column`.
  CQZAttributeColumn(std::unique_ptr<CDBAttribute> record, CQZDataColumn* column);
  // A new attribute of `column` in `group` (none: no group), not yet
  // added: the column's default name made unique in its matrix, the data
  // character by the value sub-type (whole numbers and truth values
  // ordinal, reals cardinal, the rest nominal).
  CQZAttributeColumn(CQZDataColumn& column, CQZAttributeGroup* group);

  CQZDataColumn* GetDataColumn() const override { return m_column; }
  CQZAttribute* Clone() override;
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix) override;

  // The automatic methods. Each refuses an attribute that task settings use
  // and arguments that make no sense (a negative length, count or countMax,
  // an equifrequency count below 1) with a message and false, creating
  // nothing. Categories, intervals and values are stored as they are made;
  // a row that cannot be inserted ends the method with false and what was
  // made stays. Cancel (of the wait dialog, whose `hooks` default to the
  // process progress's, or an interrupt of the open progress dialog) and the
  // CategoryCountMax limit end the creation early, and the final part (the
  // NULL X-category, the order, the activity row) runs all the same. Names
  // come from the '|'-separated `names`, piece k for the k-th category.
  //
  // Intervals of equal width over the integer or real range from..to (the
  // column's statistics where null); other value kinds get none.
  [[nodiscard]] bool CreateEquidistantCategories(const CSortQZValueArray& values, bool listIncomplete,
                                                 const CQZValue* from, const CQZValue* to, double length,
                                                 int32_t count, bool closeLeft, bool mnemonicNames,
                                                 const std::string& names, HeadlessDialogHooks hooks = {});
  // One category per value among the countMax most frequent ones whose
  // counts lie within the bounds (0: none), in value order; `reload` reads
  // the values and counts again first.
  [[nodiscard]] bool CreateEnumCategories(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool reload,
                                          const std::string& names, int32_t countMax, uint32_t frequencyMin,
                                          uint32_t frequencyMax, bool others, HeadlessDialogHooks hooks = {});
  // At most `count` intervals of about equal frequency over the values
  // within from..to and the count bounds; false when no value is kept.
  [[nodiscard]] bool CreateEquifrequencyCategories(CSortQZValueArray& values, std::vector<uint32_t>& counts,
                                                   bool reload, const CQZValue* from, const CQZValue* to,
                                                   int32_t count, uint32_t frequencyMin, uint32_t frequencyMax,
                                                   bool others, bool mnemonicNames, const std::string& names,
                                                   HeadlessDialogHooks hooks = {});

private:
  // The values and counts read again, completely; false when reading
  // failed or was interrupted.
  [[nodiscard]] bool ReloadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts) const;
  // 3 Month or 8 DayOfWeek for a date-part column, else 0.
  int32_t GetDatePartKind() const;

private:
  CQZDataColumn* m_column;
};

} // namespace zelkor
