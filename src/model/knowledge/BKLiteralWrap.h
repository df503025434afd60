// The shape both literal kinds of background knowledge share: a row of its
// cedent, an attribute and the categories its coefficient rows choose.
// Instantiated by the condition literal of a dependency and the literal of
// a 4ft rule (their .cpp files include BKLiteralWrapImpl.h).
#pragma once

#include <cstdint>
#include <memory>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/knowledge/BKLiteralMatch.h"

namespace zelkor {

class CQZAttribute;
class CQZCategory;

template <class Row, class Cedent>
class BKLiteralWrap : public CDBWrap, public BKLiteralMatch {
public:
  // Over a loaded row.
  BKLiteralWrap(Row* record, Cedent& cedent, CQZAttribute* attribute);
  // Over a new row, owned until Add.
  BKLiteralWrap(std::unique_ptr<Row> record, Cedent& cedent, CQZAttribute* attribute);

  Row* GetLiteralRecord() const { return static_cast<Row*>(GetRecord()); }
  Cedent& GetCedent() const { return *m_cedent; }

  // Each chosen category's coefficient row first, then the own row; false
  // at the first that cannot be deleted (the rest kept).
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // Registers, then chooses the categories its coefficient rows name; a
  // row naming no category of the attribute is skipped.
  [[nodiscard]] bool LinkAfterLoad() override;

private:
  Cedent* m_cedent;
};

// Literals by the position of their attribute among the root's attributes
// (no attribute first), then ID: a cedent owns its literals.
class CSortQZBKLiteralOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  bool FindIndexByID(int32_t id, int32_t& index) const override;
  // The first literal on this attribute, in order; null when none.
  BKLiteralMatch* FindByAttribute(const CQZAttribute* attribute) const;
};

} // namespace zelkor
