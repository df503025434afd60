/*
 * Maps a preset to its two cases and its flags, hangs it in a list of each case, and clones it for
 * another case; it counts as valid only while both cases do.
 */
#include "schema/reverse/CDBRMDataPreset.h"

namespace zelkor {

std::span<const ColumnSpec> CDBRMDataPreset::OwnColumns() {
  using Row = CDBRMDataPreset;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_case>("RMCaseID", &TableOf<CDBRMCase>),
      RefCol<&Row::m_bestCase>("RMCaseBestID", &TableOf<CDBRMCase>),
      Col<&Row::m_elitePreset>("EAElitePresetFlag", DBColumnType::Boolean),
      Col<&Row::m_populateMaster>("EAPopulateMasterFlag", DBColumnType::Boolean),
      Col<&Row::m_populateMasterFallback>("EAPopulateMasterFallbackFlag", DBColumnType::Boolean),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBRMDataPreset::ParentLinks() {
  // Both links lead to the same class, so each must name its own list: Presets for the user,
  // PresetUses for the source.
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBRMDataPreset::m_case, &CDBRMCase::Presets>(),
      LinkInto<&CDBRMDataPreset::m_bestCase, &CDBRMCase::PresetUses>(),
  };
  return kLinks;
}

std::unique_ptr<CDBRMDataPreset> CDBRMDataPreset::Clone(CDBRMCase* target) const {
  auto clone = std::make_unique<CDBRMDataPreset>();
  auto& source = const_cast<CDBRMDataPreset&>(*this); // the copy only reads it
  // The best case is copied along: a preset of case 5 drawing on case 3, cloned for case 9, still
  // draws on case 3.
  CopyColumnValues(source, *clone, OwnColumns(), {"RMCaseID"});
  clone->SetID(NewID());
  clone->m_case = target;
  return clone;
}

bool CDBRMDataPreset::IsValid() const { return DBTableRow::IsValid() && ParentsSetAndValid({m_case, m_bestCase}); }

bool CDBRMDataPreset::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_case != nullptr && m_case->BelongsToSet(set));
}

} // namespace zelkor
