// Hypotheses (tiHypothesis): one row per hypothesis a task produced, with
// what all procedures share. The literal and cedent rows of a 4ft-family
// hypothesis link themselves into it, listed all together and by the
// position of their cedent.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBFTCedent;
class CDBFTLiteral;
class CDBHypothesisMC;
class CDBHypothesisET;
class CDBTask;

inline constexpr DBTableInfo kTiHypothesis{"tiHypothesis", 500, 3};

// The nine cedent positions of a hypothesis, in the order of its lists.
enum class HypothesisPosition {
  Antecedent,
  Succedent,
  Condition,
  FirstSet,
  SecondSet,
  AntecedentBefore,
  AntecedentAfter,
  SuccedentBefore,
  SuccedentAfter,
};
inline constexpr size_t kHypothesisPositionCount = 9;

// The procedure-specific result rows a hypothesis may have, in member
// order; a 4ft hypothesis has none.
enum class HypothesisResult { KL, CF, DK, DC, DF, AF, ET, MC };
inline constexpr size_t kHypothesisResultCount = 8;

// The position of a row of this cedent type (tsCedentType key) and action
// state (tsActionStateType key; 1 when it has none).
HypothesisPosition HypothesisPositionOf(int32_t cedentTypeID, int32_t actionStateID);

class CDBHypothesis : public DBTableRow<CDBHypothesis, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesis;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBHypothesis() = default;
  // A hypothesis of the generation: counts 0, weight 0, not yet valid.
  CDBHypothesis(int32_t id, CDBTask* task, int32_t ord);

  // Refused while data columns are computed from it (told only in a box);
  // allowed without asking while database writes are suspended.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsValid() const override;
  // Writes "DBObjectValid"; the member follows when the write succeeded.
  [[nodiscard]] bool SetValid(bool valid) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;

  // The literals and cedents of a position, given by the rows of the cedent
  // type and action state (null: not set).
  DBChildList<CDBFTLiteral>& GetLiteralArray(const CDBObject* cedentType, const CDBObject* actionState);
  DBChildList<CDBFTCedent>& GetCedentArray(const CDBObject* cedentType, const CDBObject* actionState);
  DBChildList<CDBFTLiteral>& Literals(HypothesisPosition position) {
    return m_literalsAt[static_cast<size_t>(position)];
  }
  DBChildList<CDBFTCedent>& Cedents(HypothesisPosition position) { return m_cedentsAt[static_cast<size_t>(position)]; }
  DBChildList<CDBFTLiteral>& AllLiterals() { return m_literals; }
  DBChildList<CDBFTCedent>& AllCedents() { return m_cedents; }
  // Into (out of) the list of its position and the list of all of them.
  void AddLiteral(CDBFTLiteral* literal, const CDBObject* cedentType, const CDBObject* actionState);
  void RemoveLiteral(const CDBFTLiteral* literal, const CDBObject* cedentType, const CDBObject* actionState);
  void AddCedent(CDBFTCedent* cedent, const CDBObject* cedentType, const CDBObject* actionState);
  void RemoveCedent(const CDBFTCedent* cedent, const CDBObject* cedentType, const CDBObject* actionState);

  // Moves the hypothesis into `target` under the next free key and the Ord
  // after the target's last hypothesis, writes its record (without
  // linking) and moves its cedents, literals and coefficients along, each
  // re-pointed to the definition at the same position in `target` as its
  // own in `source`. False for a hypothesis with a procedure result row,
  // when a definition has no counterpart, or when a record cannot be
  // written; what was moved so far stays moved. The row stays in `source`'s
  // list of hypotheses.
  [[nodiscard]] bool TransferToTask(CDBTask& target, CDBTask& source);

  // The result row of a procedure (tiHypothesisKL ... tiHypothesisMC), set
  // by that row's LinkToParent; null while it has none.
  CDBObject* GetResultRow(HypothesisResult kind) const { return m_resultRows[static_cast<size_t>(kind)]; }
  void SetResultRow(HypothesisResult kind, CDBObject* row) { m_resultRows[static_cast<size_t>(kind)] = row; }
  // Clears the reference only while it holds `row`.
  void ClearResultRow(HypothesisResult kind, const CDBObject* row);
  bool HasResultRow() const;
  // The cluster set of a clustering hypothesis: the tiHypothesisMC row
  // linked last, or null.
  CDBHypothesisMC* GetMCResult() const;
  void SetMCResult(CDBHypothesisMC* result);
  // Clears it only while it is `result`.
  void ClearMCResult(const CDBHypothesisMC* result);

  int32_t& UseCounter() { return m_savedCountUsed; }
  CDBTask* GetTask() const { return m_task; }
  bool GetValidFlag() const { return m_valid; }
  std::array<int32_t, 4> GetFrequencies() const { return {m_freqA, m_freqB, m_freqC, m_freqD}; }
  void SetFrequencies(int32_t a, int32_t b, int32_t c, int32_t d) {
    m_freqA = a;
    m_freqB = b;
    m_freqC = c;
    m_freqD = d;
  }
  double GetWeight() const { return m_weight; }
  void SetWeight(double weight) { m_weight = weight; }
  // The ETree result row, set by that row's link: the ET entry of the
  // result rows.
  CDBHypothesisET* GetHypothesisET() const;
  void SetHypothesisET(CDBHypothesisET* row);

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  bool m_valid = false;
  int32_t m_freqA = 0;
  int32_t m_freqB = 0;
  int32_t m_freqC = 0;
  int32_t m_freqD = 0;
  double m_weight = 0;
  int32_t m_savedCountUsed = 0;
  std::array<CDBObject*, kHypothesisResultCount> m_resultRows{};
  DBChildList<CDBFTLiteral> m_literals;
  DBChildList<CDBFTCedent> m_cedents;
  std::array<DBChildList<CDBFTLiteral>, kHypothesisPositionCount> m_literalsAt;
  std::array<DBChildList<CDBFTCedent>, kHypothesisPositionCount> m_cedentsAt;
};

class CSortDBHypothesisArray : public DBTableArray<CDBHypothesis> {
public:
  using DBTableArray::DBTableArray;
};

// Moves every valid hypothesis of `source` into `target` (TransferToTask),
// in list order, then empties `source`'s list. False at the first that
// cannot be moved; `source`'s list then keeps all its entries.
[[nodiscard]] bool TransferTaskHypotheses(CDBTask& target, CDBTask& source);

} // namespace zelkor
