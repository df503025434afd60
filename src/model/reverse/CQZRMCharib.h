// A characteristic of a reverse case (an rmRMCharib row): a generated data
// column with its allowed values and optional lookup columns. Its case
// owns it.
#pragma once

#include <cstdint>
#include <string>

#include "core/arrays/Owning.h"
#include "model/reverse/CQZRMCharibEnumValue.h"
#include "model/reverse/RMCaseChild.h"

namespace zelkor {

class CDBRMCharib;
class CQZDataColumn;

class CQZRMCharib : public RMCaseChild {
public:
  // Over a loaded row; columns are the root's objects over its references.
  CQZRMCharib(CDBRMCharib* record, CQZRMCase& rmCase);
  ~CQZRMCharib() override;

  CDBRMCharib* GetCharibRecord() const;
  CQZDataColumn* GetColumn() const { return m_column; }
  CQZDataColumn* GetLookupSrcColumn() const { return m_lookupSrc; }
  CQZDataColumn* GetLookupDestColumn() const { return m_lookupDest; }
  Owning<CSortQZRMCharibEnumValueArray>& Values() { return m_values; }

  // Every allowed value (last first), then the own row.
  [[nodiscard]] bool Remove() override;
  // Registers, then builds its allowed values.
  [[nodiscard]] bool LinkAfterLoad() override;

protected:
  CSortDBWrapArray& CaseList(CQZRMCase& rmCase) const override;
  std::string GetOwnNamePart() const override;

private:
  CQZDataColumn* m_column;
  Owning<CSortQZRMCharibEnumValueArray> m_values;
  CQZDataColumn* m_lookupSrc;
  CQZDataColumn* m_lookupDest;
};

// Characteristics by their Ord, then ID (a case owns them).
class CSortQZRMCharibOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  bool FindIndexByID(int32_t id, int32_t& index) const override { return ScanForID(id, index); }
  // One object per valid characteristic row of the case, each linked;
  // false at the first that fails.
  [[nodiscard]] bool LoadFromDB(CQZRMCase& rmCase);
};

} // namespace zelkor
