// The generator of one partial cedent: a depth-first walk over its literal
// positions (each a CLiteralGenerovani) that keeps one card per prefix and
// never extends a conjunction below the minimal frequency. Plain
// conjunctions of positive single-category literals can instead come in
// order of frequency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hypotheses/CQZFTCedent.h"

namespace zelkor {

class CCedentGenerovaniBag;
class CCedentSettingsGenerovani;
class CGenerovaniApribit;
class CKartaVlastnosti;
class CKartaVlastnostiBit;
class CLiteralGenerovani;
class CQZTask;
class CSortGenerovaniApribitFrekvenceArray;
class CardPools;
class CoefficientCursor;
class GenerationBreak;

class CCedentGenerovani : public CQZFTCedent {
public:
  // restriction: the rows the partial cedent is confined to, null for all.
  CCedentGenerovani(CCedentGenerovaniBag* bag, CCedentSettingsGenerovani* settings, const CKartaVlastnosti* restriction,
                    CardPools& pools);
  ~CCedentGenerovani() override;

  // The next partial cedent; false when there is none or on a user break
  // (the task row's GenerationInterrupted is then set).
  [[nodiscard]] bool Next(double minFrequency, GenerationBreak* check);
  // The caller saw the current partial cedent: it is not reported again.
  void SetVisited() { m_visited = true; }
  // Back to the state of a new generator over the same settings, within
  // another restriction; its positions, level cards and lists keep their
  // room for the next walk.
  void Restart(const CKartaVlastnosti* restriction);

  // The top prefix card; without positions the restriction; without that
  // all rows.
  const CKartaVlastnosti* GetCurrentCard();
  // The restriction of the partial cedent after this one: null for all rows.
  const CKartaVlastnosti* GetRestrictionForNext() const;
  std::string GetText() const;
  // "<Ord + 1>: <literal>/<usable literals>" of the first position, for the
  // progress dialog; "<Ord + 1>: <Empty>" without positions.
  std::string GetProgressText() const;
  // The first position's index among the usable literal settings; -1
  // without positions.
  int32_t GetFirstLiteralIndex() const;

  int32_t GetCedentType() const override;
  int32_t GetActionStateType() const override;

  CCedentSettingsGenerovani& GetSettings() const { return *m_settings; }
  int32_t GetPositionCount() const { return static_cast<int32_t>(m_positions.size()); }
  CLiteralGenerovani& GetPosition(int32_t i) const { return *m_positions[static_cast<size_t>(i)]; }
  bool IsFrequencyOrdered() const { return m_frequencyOrdered; }
  // Linked coefficients: positions after the first copy the first one.
  bool IsLinkedFollower() const;
  const CoefficientCursor* GetLinkLeader() const;

private:
  void Decide();
  // One step of the frequency-ordered enumeration.
  void NextFrequent(GenerationBreak* check);
  void StartFrequent(GenerationBreak* check);
  void ExtendCandidate(const CGenerovaniApribit& candidate, GenerationBreak* check);
  void Step();
  void StepDecision();
  bool IsAcceptable() const;
  bool IsFrequent();
  bool MayExtend() const;
  bool MayAdd() const;
  bool MayMove() const;
  int32_t Room() const;

  void AddPosition(int32_t index);
  // A position for the usable literal setting at index, with an empty
  // coefficient: one that was removed before, else a new one.
  std::unique_ptr<CLiteralGenerovani> TakePosition(int32_t index);
  // Appends a position already holding its coefficient.
  void AppendPosition(std::unique_ptr<CLiteralGenerovani> literal);
  void RemoveLastPosition();
  void RemoveAllPositions();
  void NextCoefficient();
  void Move();
  void MakeFresh();
  void PushPrefixCard();
  void PopPrefixCard();
  // The level's kept card as a dense bit string (made once).
  CKartaVlastnostiBit& KeptDenseCard(std::size_t level, int32_t length);
  void MarkInterrupted();

  // The partial cedent's lengths and operation and the bag's maximal
  // length, read once: a run never changes its settings, and the walk asks
  // for them at every step.
  struct Lengths {
    int32_t minLen;
    int32_t maxLen;
    int32_t bagMaxLen;
    bool disjunction;
  };
  static Lengths ReadLengths(const CCedentSettingsGenerovani& settings);
  bool IsDisjunction() const { return m_lengths.disjunction; }
  int32_t MinLen() const { return m_lengths.minLen; }
  int32_t MaxLen() const { return m_lengths.maxLen; }
  int32_t BagMaxLen() const { return m_lengths.bagMaxLen; }
  CQZTask* GetTask() const;

  CCedentGenerovaniBag* m_bag;
  CCedentSettingsGenerovani* m_settings;
  Lengths m_lengths;
  bool m_frequencyOrdered = false;
  const CKartaVlastnosti* m_restriction;
  CardPools& m_pools;
  std::vector<CLiteralGenerovani*> m_positions; // owned through the literal list
  // The card of every prefix of the positions within the restriction, the
  // last the current conjunction's: a lent literal card or the level's card
  // in m_prefixStorage.
  std::vector<const CKartaVlastnosti*> m_prefixCards;
  // One card per level, kept from one coefficient to the next so that a
  // step rewrites it in place; given back when the generator ends.
  std::vector<std::unique_ptr<CKartaVlastnosti>> m_prefixStorage;
  // Removed positions kept for reuse, one per usable literal setting.
  std::vector<std::unique_ptr<CLiteralGenerovani>> m_spare;
  std::unique_ptr<CSortGenerovaniApribitFrekvenceArray> m_items;
  std::unique_ptr<CSortGenerovaniApribitFrekvenceArray> m_queue;
  bool m_itemsBuilt = false;
  int32_t m_basicIndex = -1;
  bool m_visited = false;
  bool m_extendable = true;
  std::unique_ptr<CKartaVlastnosti> m_allRows;
  bool m_found = false;
  bool m_end = false;
  bool m_done = false;
  bool m_noAdd = false;
  double m_minFrequency = 0.0;
};

// The generators a bag entered, in order; owning.
class CCedentGenerovaniArray {
public:
  int32_t GetSize() const { return static_cast<int32_t>(m_generators.size()); }
  CCedentGenerovani* GetAt(int32_t i) const { return m_generators[static_cast<size_t>(i)].get(); }
  CCedentGenerovani* GetLast() const { return m_generators.empty() ? nullptr : m_generators.back().get(); }
  void Add(std::unique_ptr<CCedentGenerovani> generator) { m_generators.push_back(std::move(generator)); }
  void RemoveLast() { m_generators.pop_back(); }
  std::unique_ptr<CCedentGenerovani> TakeLast() {
    std::unique_ptr<CCedentGenerovani> last = std::move(m_generators.back());
    m_generators.pop_back();
    return last;
  }
  bool UsesAttribute(const CQZAttribute* attribute, int32_t childIndex) const;

private:
  std::vector<std::unique_ptr<CCedentGenerovani>> m_generators;
};

} // namespace zelkor
