// The data filter of a machine-learning task: how its records are split
// for testing (a testing type, folds or a split percentage) and the cards
// of the split. Tasks create it empty and destroy it with themselves.
#pragma once

#include <cstdint>
#include <memory>

#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CKartaVlastnostiArray.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDataFiltr {
public:
  // Testing type 1 of the metabase (null while it has none), 10 folds, a
  // 34 % split, no cards and no current fold.
  CDataFiltr();

  CDBTestingType* GetTestingType() const { return m_testingType; }
  void SetTestingType(CDBTestingType* testingType) { m_testingType = testingType; }

  // Filled by the tasks that split their records.
  int32_t foldCount = 10;
  int32_t splitPercentage = 34;
  CKartaVlastnostiArray cards;
  int32_t currentFold = -1;
  std::unique_ptr<CKartaVlastnosti> firstCard;
  std::unique_ptr<CKartaVlastnosti> secondCard;

private:
  CDBTestingType* m_testingType = nullptr;
};

} // namespace zelkor
