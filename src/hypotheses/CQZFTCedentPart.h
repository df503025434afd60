// A partial cedent of a hypothesis (tiCedentI): the literals of one cedent
// that come from one of the task's partial cedents, joined by its Boolean
// operator. The row lives in memory only (made as literals link). Also the
// partial-cedent lists of a hypothesis with their texts, cards and the
// equality and extension tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/arrays/Borrowing.h"
#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "hypotheses/CQZFTLiteral.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CDBFTCedent;
class CDBObject;
class CKartaVlastnosti;
class CQZFTCedentSettings;
class CQZHypothesis;

class CQZFTCedentPart : public CDBWrap {
public:
  CQZFTCedentPart(CDBFTCedent* record, CQZHypothesis* owner, CQZFTCedentSettings* settings);

  CDBFTCedent* GetCedentRecord() const;
  CQZHypothesis* GetOwner() const { return m_owner; }
  CQZFTCedentSettings* GetSettings() const { return m_settings; }
  // Borrowed: the hypothesis's cedents own the literals.
  Borrowing<CSortQZFTLiteralOrderArray>& Literals() { return m_literals; }
  const CSortQZFTLiteralOrderArray& Literals() const { return m_literals; }
  // The tsBoolOpType ID of its definition: 2 disjunction, else conjunction.
  int32_t GetBoolOpTypeID() const;
  bool IsDisjunction() const;

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;

  std::string GetText() const;
  std::string GetJson() const;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const;

  // Its literals' cards ANDed (ORed for a disjunction); the empty card
  // without literals. Null when a literal's card cannot be made.
  std::unique_ptr<CKartaVlastnosti> GetKarta() const;
  bool ContainsRow(int32_t row) const;

private:
  // The compact form of a linked sequence: first and last literal only.
  void AddLinkedSequenceParts(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view separator) const;

  CQZHypothesis* m_owner;
  CQZFTCedentSettings* m_settings;
  Borrowing<CSortQZFTLiteralOrderArray> m_literals;
};

// Partial cedents by their cedent type's Ord, action state's Ord, their
// definition's Ord, then row ID.
class CSortQZFTCedentPartOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZFTCedentPart* GetPart(int32_t index) const { return static_cast<CQZFTCedentPart*>(GetAt(index)); }

  // One object per partial-cedent row of the hypothesis's row at the
  // position of the cedent type and action state, each linked (and so
  // listed here). False at the first that fails; those made stay.
  [[nodiscard]] bool Load(CQZHypothesis& hypothesis, const CDBObject* cedentType, const CDBObject* actionState);
  CQZFTCedentPart* FindBySettings(const CQZFTCedentSettings* settings) const;

  // "(empty)" for no element; the parts with literals joined by " & ".
  std::string GetText() const;
  std::string GetJson() const;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const;

  // The AND of the elements' cards, or null for an empty list (which holds
  // every row). False when an element's card cannot be made: a failure is
  // never taken for the empty list's answer.
  [[nodiscard]] bool GetKarta(std::unique_ptr<CKartaVlastnosti>& card) const;
  // Every element holds the row; an empty list holds every row.
  bool ContainsRow(int32_t row) const;

  bool IsEqual(const CSortQZFTCedentPartOrderArray& other) const;
  bool IsExtensionByLiterals(const CSortQZFTCedentPartOrderArray& other) const;
  bool IsExtensionByCategories(const CSortQZFTCedentPartOrderArray& other) const;

private:
  // Disjunctions of several literals get brackets when more than one
  // element has literals.
  bool NeedsBrackets() const;
};

// Partial cedents by row ID.
class CSortQZFTCedentPartArray : public CSortDBWrapArray {
public:
  // Each literal's attribute into `attributes` unless there; true when
  // `attributes` is not empty.
  bool CollectAttributes(Borrowing<CSortDBWrapArray>& attributes) const;
};

} // namespace zelkor
