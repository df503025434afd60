// The candidates of the frequency-ordered enumeration of a plain
// conjunction of positive single-category literals: a candidate is a set
// of items (a usable literal setting with one of its categories, at most
// one item per attribute) with the card of its rows and its frequency.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelkor {

class CCedentSettingsGenerovani;
class CKartaVlastnosti;
class CQZCategory;
class CardPools;
class GenerationBreak;

class CGenerovaniApribit {
public:
  struct Item {
    int32_t literal; // index in the usable literal list
    CQZCategory* category;
  };

  CGenerovaniApribit(int32_t id, CCedentSettingsGenerovani* settings, const CKartaVlastnosti* restriction,
                     CardPools& pools);
  ~CGenerovaniApribit();
  CGenerovaniApribit(const CGenerovaniApribit&) = delete;
  CGenerovaniApribit& operator=(const CGenerovaniApribit&) = delete;

  // Inserts the item at its place by the literal settings' order; a card
  // already made is narrowed to the category's rows.
  void AddItem(int32_t literal, CQZCategory* category);
  // The rows holding every category within the restriction, made once.
  const CKartaVlastnosti& GetKarta();
  // The row count of the card, computed once.
  int32_t GetFrequency();
  std::unique_ptr<CGenerovaniApribit> Clone(int32_t id) const;

  int32_t GetID() const { return m_id; }
  const std::vector<Item>& GetItems() const { return m_items; }
  bool HoldsAttributeOf(const CQZCategory* category) const;
  // Candidate order: frequency, the literal settings' Ords, their number,
  // the categories' Ords, their number, ID.
  static int Compare(const CGenerovaniApribit& a, const CGenerovaniApribit& b);

private:
  int32_t LiteralOrd(const Item& item) const;

  int32_t m_id;
  CCedentSettingsGenerovani* m_settings;
  const CKartaVlastnosti* m_restriction;
  CardPools& m_pools;
  std::vector<Item> m_items;
  std::unique_ptr<CKartaVlastnosti> m_card;
  int32_t m_frequency = -1;
};

// Candidates in candidate order, owned; worked from the end.
class CSortGenerovaniApribitFrekvenceArray {
public:
  explicit CSortGenerovaniApribitFrekvenceArray(int32_t growStep) {
    m_candidates.reserve(static_cast<size_t>(growStep));
  }

  int32_t GetSize() const { return static_cast<int32_t>(m_candidates.size()); }
  CGenerovaniApribit& GetAt(int32_t i) const { return *m_candidates[static_cast<size_t>(i)]; }
  bool IsEmpty() const { return m_candidates.empty(); }
  // 1 for an empty list, else the last element's ID plus 1.
  int32_t GetNextID() const;
  // Keeps the candidate when its frequency reaches minFrequency and no
  // equal one is held; otherwise destroys it and answers false.
  bool InsertIfFrequent(std::unique_ptr<CGenerovaniApribit> candidate, double minFrequency);
  std::unique_ptr<CGenerovaniApribit> TakeLast();
  // The largest index above bound whose first category is `category`; -1.
  int32_t FindLastByCategory(const CQZCategory* category, int32_t bound) const;
  // The frequent single items of the partial cedent; false on a user break
  // (the task row's GenerationInterrupted is then set).
  bool BuildItems(CCedentSettingsGenerovani* settings, const CKartaVlastnosti* restriction, double minFrequency,
                  CardPools& pools, GenerationBreak* check);

private:
  std::vector<std::unique_ptr<CGenerovaniApribit>> m_candidates;
};

} // namespace zelkor
