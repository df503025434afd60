// The shape of a LAQ pattern's grid rows and columns: an attribute group at
// an Ord, listed by the pattern. Self names the pattern's list:
// `static CSortDBWrapArray& PatternList(CQZLaqPattern&)`.
#pragma once

#include <cstdint>
#include <memory>

#include "model/CDBWrap.h"
#include "model/RowKeyOrderArray.h"

namespace zelkor {

class CQZAttributeGroup;
class CQZLaqPattern;

template <class Self, class Row>
class LaqPatternGridLineWrap : public CDBWrap {
public:
  LaqPatternGridLineWrap(Row* record, CQZLaqPattern& pattern, CQZAttributeGroup* group)
      : CDBWrap(record), m_pattern(&pattern), m_group(group) {}
  LaqPatternGridLineWrap(std::unique_ptr<Row> record, CQZLaqPattern& pattern, CQZAttributeGroup* group)
      : CDBWrap(std::move(record)), m_pattern(&pattern), m_group(group) {}

  Row* GetLineRecord() const { return static_cast<Row*>(GetRecord()); }
  CQZLaqPattern& GetPattern() const { return *m_pattern; }
  CQZAttributeGroup* GetAttributeGroup() const { return m_group; }

  bool IsRegistered() const override { return Self::PatternList(*m_pattern).IndexOfElement(this) != -1; }
  void Register() override {
    ListIn(Self::PatternList(*m_pattern));
    CDBWrap::Register();
  }
  void Unregister() override {
    UnlistFrom(Self::PatternList(*m_pattern));
    CDBWrap::Unregister();
  }

  // The Ord of a new line: -1 means after the last line of the list (or
  // -1 still when the list is empty).
  static int32_t PlaceOrd(const CSortDBWrapArray& lines, int32_t ord) {
    if (ord != -1 || lines.IsEmpty())
      return ord;
    return static_cast<const Row*>(lines.GetAt(lines.GetSize() - 1)->GetRecord())->GetOrd() + 1;
  }

private:
  CQZLaqPattern* m_pattern;
  CQZAttributeGroup* m_group;
};

} // namespace zelkor
