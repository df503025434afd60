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
  // The ETree result row, set by that row's link.
  CDBHypothesisET* GetHypothesisET() const { return m_hypothesisET; }
  void SetHypothesisET(CDBHypothesisET* row) { m_hypothesisET = row; }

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
  DBChildList<CDBFTLiteral> m_literals;
  DBChildList<CDBFTCedent> m_cedents;
  std::array<DBChildList<CDBFTLiteral>, kHypothesisPositionCount> m_literalsAt;
  std::array<DBChildList<CDBFTCedent>, kHypothesisPositionCount> m_cedentsAt;
  CDBHypothesisET* m_hypothesisET = nullptr;
};

class CSortDBHypothesisArray : public DBTableArray<CDBHypothesis> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
