// A manual cedent: a free-standing copy of one cedent of a hypothesis,
// detached from the result rows, whose one job is the property card of the
// data rows that satisfy it. The bag holds partial cedents, each a
// conjunction or disjunction of literals over categories. The cards of the
// bag and of each partial cedent are computed once and kept until something
// below them changes (Add, Remove, a category added, a new Load). The
// derived data columns computed from hypotheses read them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/CQZObject.h"
#include "model/description/CQZCategory.h"

namespace zelkor {

class CKartaVlastnosti;
class CQZAttribute;
class CQZDataTable;
class CQZFTCedentBagManual;
class CQZFTCedentPart;
class CQZFTCedentPartManual;
class CSortQZFTCedentPartOrderArray;

class CQZFTLiteralManual : public CQZObject {
public:
  CQZFTLiteralManual(CQZFTCedentPartManual* owner, CQZAttribute* attribute);

  CQZFTCedentPartManual* GetOwner() const { return m_owner; }
  CQZAttribute* GetAttribute() const { return m_attribute; }
  bool GetNegation() const { return m_negation; }
  void SetNegation(bool negation) { m_negation = negation; }
  const CSortQZCategoryOrderArray& GetCategories() const { return m_categories; }
  // Into the sorted category list; the cards of the partial cedent and the
  // bag are released.
  void AddCategory(CQZCategory* category);

  // A new card the caller releases: the OR of the categories' cards (all
  // rows when the first category has none, or without categories),
  // complemented when negated. Null without a data matrix or card pools.
  std::unique_ptr<CKartaVlastnosti> GetKarta() const;

  bool CanDelete(const WindowContext*) override { return true; }
  bool GetTagValue(std::string&, std::string_view) override { return false; }
  bool GetTagArray(TagArray*&, std::string_view) override { return false; }
  int32_t GetTableNumber() const override { return 10002; }

private:
  CQZFTCedentPartManual* m_owner;
  CQZAttribute* m_attribute;
  bool m_negation = false;
  Borrowing<CSortQZCategoryOrderArray> m_categories;
};

class CQZFTCedentPartManual : public CQZObject {
public:
  explicit CQZFTCedentPartManual(CQZFTCedentBagManual* owner);
  ~CQZFTCedentPartManual() override;

  CQZFTCedentBagManual* GetOwner() const { return m_owner; }
  // The tsBoolOpType ID: 2 disjunction, else conjunction (1 at first).
  int32_t GetBoolOpTypeID() const { return m_boolOpTypeID; }
  void SetBoolOpTypeID(int32_t id) { m_boolOpTypeID = id; }
  // By their attributes' names, case ignored.
  const std::vector<std::unique_ptr<CQZFTLiteralManual>>& GetLiterals() const { return m_literals; }
  // Takes the literal at its place (after the literals of an equal name,
  // so equal names keep their order); the caches are released.
  CQZFTLiteralManual& AddLiteral(std::unique_ptr<CQZFTLiteralManual> literal);
  // Hands this very literal back (null when it is not here); the caches
  // are released.
  std::unique_ptr<CQZFTLiteralManual> TakeLiteral(const CQZFTLiteralManual& literal);

  // The literals of the partial cedent (replacing these), with its
  // operator, negations and categories. True.
  [[nodiscard]] bool Load(const CQZFTCedentPart& part);
  // The cached card (the caller must not release it): the literals' cards
  // ANDed, ORed for a disjunction; all rows without literals. Null when a
  // card cannot be made.
  const CKartaVlastnosti* GetKarta();
  // Its card and the bag's.
  void ReleaseCaches();

  bool CanDelete(const WindowContext*) override { return true; }
  bool GetTagValue(std::string&, std::string_view) override { return false; }
  bool GetTagArray(TagArray*&, std::string_view) override { return false; }
  int32_t GetTableNumber() const override { return 10001; }

private:
  void RemoveAllLiterals();

  CQZFTCedentBagManual* m_owner;
  std::unique_ptr<CKartaVlastnosti> m_card;
  int32_t m_boolOpTypeID = 1;
  std::vector<std::unique_ptr<CQZFTLiteralManual>> m_literals;
};

class CQZFTCedentBagManual : public CQZObject {
public:
  CQZFTCedentBagManual() = default;
  ~CQZFTCedentBagManual() override;

  CQZDataTable* GetMatrix() const { return m_owner; }
  // The number of rows the cards describe: the matrix's record count.
  int32_t GetRowCount() const;
  const std::vector<std::unique_ptr<CQZFTCedentPartManual>>& GetParts() const { return m_parts; }
  // Takes the partial cedent at the end; the bag's card is released.
  CQZFTCedentPartManual& AddPart(std::unique_ptr<CQZFTCedentPartManual> part);

  // Rebuilt wholly: the matrix whose rows the cards describe and one
  // partial cedent per given one, in order. True.
  [[nodiscard]] bool Load(CQZDataTable* matrix, const CSortQZFTCedentPartOrderArray& parts);
  // The cached card (the caller must not release it): the partial cedents'
  // cards ANDed; all rows without partial cedents. Null when a card cannot
  // be made.
  const CKartaVlastnosti* GetKarta();
  void ReleaseCard();

  bool CanDelete(const WindowContext*) override { return true; }
  bool GetTagValue(std::string&, std::string_view) override { return false; }
  bool GetTagArray(TagArray*&, std::string_view) override { return false; }
  int32_t GetTableNumber() const override { return 10000; }

private:
  void RemoveAllParts();

  CQZDataTable* m_owner = nullptr;
  std::unique_ptr<CKartaVlastnosti> m_card;
  std::vector<std::unique_ptr<CQZFTCedentPartManual>> m_parts;
};

} // namespace zelkor
