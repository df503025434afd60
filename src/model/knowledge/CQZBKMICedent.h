// A condition of a mutual dependency (a tiBKMICedent row of cedent type 15
// ConditionedBy or 16 NotInfluencedBy) with its literals. The dependency
// owns it.
#pragma once

#include <cstdint>

#include "model/knowledge/BKCedentWrap.h"
#include "model/knowledge/CQZBKMILiteral.h"
#include "schema/knowledge/CDBBKMICedent.h"

namespace zelkor {

class CQZMutualDep;

inline constexpr int32_t kConditionedByCedentType = 15;
inline constexpr int32_t kNotInfluencedByCedentType = 16;

class CQZBKMICedent
    : public BKCedentWrap<CQZBKMICedent, CDBBKMICedent, CQZMutualDep, CQZBKMILiteral, CSortQZBKMILiteralOrderArray> {
public:
  using BKCedentWrap::BKCedentWrap;
  ~CQZBKMICedent() override;

  CQZMutualDep& GetMutualDep() const { return GetParent(); }

  static CSortDBWrapArray& ParentCedents(CQZMutualDep& dependency);
  static void Attach(CQZMutualDep& dependency, CQZBKMICedent* cedent);
  static void Detach(CQZMutualDep& dependency, CQZBKMICedent* cedent);
};

class CSortQZBKMICedentOrderArray : public BKCedentOrderArray<CDBBKMICedent> {};

extern template class BKCedentWrap<CQZBKMICedent, CDBBKMICedent, CQZMutualDep, CQZBKMILiteral,
                                   CSortQZBKMILiteralOrderArray>;

} // namespace zelkor
