// The shape of the two owners of LAQ maps, patterns and LAQs: a named row
// in a group of its tree, with maps, a mapped text and a generated short
// name. Self names the root's array: `static CSortDBWrapArray*
// RegistryArray()`. Instantiated by the .cpp files of the pattern and the
// LAQ (LaqTextWrapImpl.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/RootWrap.h"
#include "model/laq/LaqTexts.h"

namespace zelkor {

template <class Self, class Row, class Group, class Map, class MapArray>
class LaqTextWrap : public RootWrap<Self, CDBWrapName> {
  using Base = RootWrap<Self, CDBWrapName>;

public:
  // Over a loaded or a new row; the group is the root's over the row's.
  explicit LaqTextWrap(Row* record);
  explicit LaqTextWrap(std::unique_ptr<Row> record);

  Row* GetTextRecord() const { return static_cast<Row*>(this->GetRecord()); }
  Group* GetGroup() const { return m_group; }
  Owning<MapArray>& Maps() { return m_maps; }
  int32_t GetTaskTypeID() const;
  bool HasMapOfType(int32_t mapTypeID) const;

  // "LAQ_<task type>[_C]_<quantifiers>".
  std::string MakeShortName() const;
  // Maps the SourceText's tags into MappedText; false (the error standing
  // in MappedText) for an unknown tag or one without maps.
  bool MapText();
  // The default short name when so marked, then MapText.
  bool UpdateTexts();

  // Into the root's array and its group's members.
  void Register() override;
  void Unregister() override;

protected:
  // One map per map row of the row, each linked; false at the first that
  // fails.
  [[nodiscard]] bool LoadMaps();
  // Maps every map's Remove and deletion, then the own row.
  [[nodiscard]] bool RemoveMapsAndSelf();
  // A stored copy of the row with copies of its maps, linked and held by
  // the root's array; null when the row or a map cannot be stored or the
  // copy does not link (map rows stored before stay).
  Self* CloneWithMaps();

private:
  std::vector<LaqMapFields> MapFields() const;

  Group* m_group;
  Owning<MapArray> m_maps;
};

} // namespace zelkor
