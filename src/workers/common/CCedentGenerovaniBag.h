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

  // Back to the bag's first cedent, within another restriction (null for
  // all rows). The generators it made stay for the new walk: a partial
  // cedent whose usable literal settings are those of the last walk gets
  // its generator back restarted, so a walk over the same settings
  // allocates nothing.
  void Restart(const CKartaVlastnosti* restriction);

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
  // A generator and the settings it walks, entered or kept for later.
  struct Generator {
    std::unique_ptr<CCedentSettingsGenerovani> settings;
    std::unique_ptr<CCedentGenerovani> generator;
  };

  bool Descend(CQZFTCedentArray& avoid, CQZFTCedentArray& chosen, bool add, GenerationBreak* check);
  // The generator of the next partial cedent within the restriction,
  // entered: the one kept at that depth when `avoid` leaves it the same
  // literal settings, else a new one.
  CCedentGenerovani* Enter(CQZFTCedentArray& avoid, const CKartaVlastnosti* restriction);
  // The last entered generator leaves, kept at its depth.
  void Leave();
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
  // Per partial cedent, the generator that left it last.
  std::vector<Generator> m_kept;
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
