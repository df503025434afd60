// A literal of a dependency's condition (a tbBKMILiteral row): an attribute
// and the categories its coefficient rows choose. Its cedent owns it.
#pragma once

#include <cstdint>

#include "model/BKLiteralMatch.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CDBBKMILiteral;
class CQZBKMICedent;

class CQZBKMILiteral : public CDBWrap, public BKLiteralMatch {
public:
  CQZBKMILiteral(CDBBKMILiteral* record, CQZBKMICedent& cedent, CQZAttribute* attribute);

  CDBBKMILiteral* GetLiteralRecord() const;
  CQZBKMICedent& GetCedent() const { return *m_cedent; }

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
  CQZBKMICedent* m_cedent;
};

// Literals by the position of their attribute among the root's attributes
// (no attribute first), then ID; owning.
class CSortQZBKMILiteralOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  bool FindIndexByID(int32_t id, int32_t& index) const override;
};

} // namespace zelkor
