// The shared shape of a grid's rows and columns: a wrapper of a
// tmQuantityGridRow or tmQuantityGridCol row that knows its grid and its
// attribute and registers with both. Self names the two lists it enters:
// `static CSortDBWrapArray& GridList(CQZMutualDepGridGroup&)` and
// `static CSortDBWrapArray& AttributeList(CQZAttribute&)`.
#pragma once

#include <cstdint>
#include <memory>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/RowKeyOrderArray.h"

namespace zelkor {

class CQZAttribute;
class CQZMutualDepGridGroup;

template <class Self, class Record>
class MutualDepGridLine : public CDBWrap {
public:
  MutualDepGridLine(Record* record, CQZMutualDepGridGroup* grid, CQZAttribute* attribute)
      : CDBWrap(record), m_grid(grid), m_attribute(attribute) {}
  MutualDepGridLine(std::unique_ptr<Record> record, CQZMutualDepGridGroup* grid, CQZAttribute* attribute)
      : CDBWrap(std::move(record)), m_grid(grid), m_attribute(attribute) {}

  Record* GetLineRecord() const { return static_cast<Record*>(GetRecord()); }
  CQZMutualDepGridGroup* GetGrid() const { return m_grid; }
  // Null when the row's attribute has no object.
  CQZAttribute* GetAttribute() const { return m_attribute; }

  bool IsRegistered() const override { return m_grid != nullptr && Self::GridList(*m_grid).IndexOfElement(this) != -1; }
  void Register() override {
    if (m_grid != nullptr)
      ListIn(Self::GridList(*m_grid));
    if (m_attribute != nullptr)
      ListIn(Self::AttributeList(*m_attribute));
    CDBWrap::Register();
  }
  void Unregister() override {
    if (m_grid != nullptr)
      UnlistFrom(Self::GridList(*m_grid));
    if (m_attribute != nullptr)
      UnlistFrom(Self::AttributeList(*m_attribute));
    CDBWrap::Unregister();
  }

private:
  CQZMutualDepGridGroup* m_grid;
  CQZAttribute* m_attribute;
};

// A grid's rows or columns in the order of their Ord, then their IDs.
template <class Record>
using MutualDepGridLineOrderArray = RowKeyOrderArray<Record, RowOrdOf>;

} // namespace zelkor
