// Data presets of a reverse case (rmRMDataPreset): another case whose best
// data seed this one. A preset hangs under both cases, so the case it draws
// from knows it is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/reverse/CDBRMCase.h"

namespace zelkor {

inline constexpr DBTableInfo kRmRMDataPreset{"rmRMDataPreset", 704};

class CDBRMDataPreset : public DBTableRow<CDBRMDataPreset, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kRmRMDataPreset;
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by the case that uses it and among the uses of its best case.
  static std::span<const ParentLink> ParentLinks();

  CDBRMDataPreset() = default;

  // A new, unattached copy for `target` under the next free key: the same
  // best case, flags and notice.
  std::unique_ptr<CDBRMDataPreset> Clone(CDBRMCase* target) const;

  // Both cases set and valid.
  bool IsValid() const override;

  // Without a set TRUE, else as its case answers.
  bool BelongsToSet(const CDBObject* set) const override;

  CDBRMCase* GetCase() const { return m_case; }
  CDBRMCase* GetBestCase() const { return m_bestCase; }
  bool IsElitePreset() const { return m_elitePreset; }
  bool IsPopulateMaster() const { return m_populateMaster; }
  bool IsPopulateMasterFallback() const { return m_populateMasterFallback; }

private:
  friend DBTableRow;

  CDBRMCase* m_case = nullptr;
  CDBRMCase* m_bestCase = nullptr;
  bool m_elitePreset = false;
  bool m_populateMaster = false;
  bool m_populateMasterFallback = false;
  std::string m_notice;
};

class CSortDBRMDataPresetArray : public DBTableArray<CDBRMDataPreset> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
