// A condition of a mutual dependency (a tiBKMICedent row of cedent type 15
// ConditionedBy or 16 NotInfluencedBy) with its literals. The dependency
// owns it.
#pragma once

#include <cstdint>

#include "model/CDBWrap.h"
#include "model/CQZBKMILiteral.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CDBBKMICedent;
class CQZMutualDep;

inline constexpr int32_t kConditionedByCedentType = 15;
inline constexpr int32_t kNotInfluencedByCedentType = 16;

class CQZBKMICedent : public CDBWrap {
public:
  CQZBKMICedent(CDBBKMICedent* record, CQZMutualDep& dependency);

  CDBBKMICedent* GetCedentRecord() const;
  CQZMutualDep& GetMutualDep() const { return *m_dependency; }
  int32_t GetCedentTypeID() const;

  // Its literals first (last first), then the own row; false at the first
  // that cannot be deleted (the rest kept).
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // Registers, then builds its literals.
  [[nodiscard]] bool LinkAfterLoad() override;

  CSortQZBKMILiteralOrderArray& Literals() { return m_literals; }
  const CSortQZBKMILiteralOrderArray& Literals() const { return m_literals; }

private:
  [[nodiscard]] bool LoadLiterals();

  CQZMutualDep* m_dependency;
  CSortQZBKMILiteralOrderArray m_literals;
};

// Cedents by the Ord of their cedent type, then ID; owning unless told.
class CSortQZBKMICedentOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  bool FindIndexByID(int32_t id, int32_t& index) const override;
};

} // namespace zelkor
