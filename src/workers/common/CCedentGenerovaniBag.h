// The generator of the cedents of one bag: conjunctions of its partial
// cedents, each partial cedent enumerated by its own generator restricted
// to the rows of the one before. Nested bags restrict themselves to an
// outer cedent's card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hypotheses/CQZFTCedent.h"
#include "workers/common/CCedentGenerovani.h"

namespace zelkor {

class CCedentSettingsGenerovani;
class CKartaVlastnosti;
class CQZFTCedentBagSettings;
class CSortQZFTCedentSettingsOrderArray;
class CardPools;
class GenerationBreak;

class CCedentGenerovaniBag {
public:
  CCedentGenerovaniBag(CQZFTCedentBagSettings* bag, CSortQZFTCedentSettingsOrderArray* cedents, int32_t actionState,
                       double minFrequency, const CKartaVlastnosti* restriction, CardPools& pools);
  ~CCedentGenerovaniBag();

  // The next cedent of the bag. Entered generators go to `second` ?
  // list2 : list1 with add set, and leave it with remove set; the
  // attributes of list1's literals are not offered.
  [[nodiscard]] bool Next(CQZFTCedentArray& list1, CQZFTCedentArray& list2, bool acceptEmpty, bool add, bool remove,
                          bool second, GenerationBreak* check);
  std::string GetText() const;
  // The entered generators' progress texts joined by ", "; "-" when none.
  std::string GetProgressText() const;
  // Where the progress level stands: the first entered generator's first
  // literal index, -1 when it has none.
  int32_t GetProgressPosition() const;
  // The card of the current cedent: the last entered generator's, else the
  // restriction, else all rows.
  const CKartaVlastnosti* GetLastCard();
  const CCedentGenerovaniArray& GetGenerators() const { return m_generators; }
  int32_t GetActionState() const { return m_actionState; }
  CQZFTCedentBagSettings* GetBagSettings() const { return m_bag; }

private:
  bool Descend(CQZFTCedentArray& avoid, CQZFTCedentArray& chosen, bool add, GenerationBreak* check);
  // Moves the deepest partial cedent on until the cedent so far fits the
  // bag's maximal length; false when it runs out.
  bool AdvanceWithinMaxLength(GenerationBreak* check);
  bool Ascend(CQZFTCedentArray& chosen, bool remove, GenerationBreak* check);
  bool Fits(bool acceptEmpty) const;
  int32_t TotalLiterals() const;
  bool IsInterrupted() const;
  void MarkInterrupted();

  CQZFTCedentBagSettings* m_bag;
  CSortQZFTCedentSettingsOrderArray* m_cedents;
  double m_minFrequency;
  bool m_guhaOnly;
  int32_t m_actionState;
  std::vector<std::unique_ptr<CCedentSettingsGenerovani>> m_settings;
  CCedentGenerovaniArray m_generators;
  bool m_result = false;
  const CKartaVlastnosti* m_restriction;
  CardPools& m_pools;
  std::unique_ptr<CKartaVlastnosti> m_allRows;
  // A bag without partial cedents gives its one empty cedent once.
  bool m_emptyGiven = false;
};

// Rows of the task's data matrix (its RecordCount), 0 without one.
int32_t TaskRowCount(const CQZTask* task);

} // namespace zelkor
