// Hypothesis columns: a data column computed from one hypothesis of a
// solved task, its source hypothesis. For every row it tells how the row
// stands to the hypothesis: which of its cedents hold (4ft), whether it
// meets the condition (KL, CF), which class the decision rules of a tree
// give it (ETree) or which cluster it falls into (MCluster). Rows outside
// the hypothesis's condition are NULL. The object model's column factory
// reaches these kinds through its hypothesis-column slot (MakeForRecord).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hypotheses/CQZFTCedentBagManual.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumn.h"
#include "schema/results/CDBHypothesis.h"

namespace zelkor {

class CQZHypothesis;

class CQZDataColumnHypoteza : public CQZDataColumn {
public:
  // Over a loaded row; the source hypothesis is linked after the tasks load.
  CQZDataColumnHypoteza(CQZDataTable& matrix, CDBDataColumn* record);

  // The object of the row's kind: by the procedure type of the source
  // hypothesis's task the variant (4ft, KL, CF, ETree, MCluster), the plain
  // column when the row names no loaded hypothesis row, null for another
  // procedure.
  static std::unique_ptr<CQZDataColumn> MakeForRecord(CQZDataTable& matrix, CDBDataColumn* record);

  bool IsDerived() const override { return true; }
  bool IsHypoteza() const override { return true; }
  // The hypothesis object of the row's source hypothesis among the loaded
  // tasks, or none.
  void LinkSourceHypothesis() override;
  CQZHypothesis* GetSourceHypothesis() const { return m_sourceHypothesis; }
  void SetSourceHypothesis(CQZHypothesis* hypothesis);

  // NULL for a row outside the condition, else the variant's value. False
  // while the column is not prepared and in the plain column.
  [[nodiscard]] bool GetValue(CQZValue& value, int32_t row) override;
  // The condition rebuilt from the source hypothesis, the variant's steps
  // and the cards of every attribute the value needs. True at once while
  // prepared; false without a source hypothesis, when its task's matrix
  // counts other rows than this one's (logged), or when a variant step or
  // a card fails.
  [[nodiscard]] bool PrepareSourceData() override;
  [[nodiscard]] bool PrepareSources() override { return PrepareSourceData(); }
  // The base's check, then a source hypothesis must be linked.
  [[nodiscard]] bool CheckExists(CQZValidator& validator) const override;

  const CQZFTCedentBagManual& GetCondition() const { return m_condition; }
  const CQZAttributeArray& GetAttributes() const { return m_attributes; }

protected:
  // The variant's own preparation; false in the plain column.
  [[nodiscard]] virtual bool PrepareVariant() { return false; }
  // The value of a row inside the condition; false in the plain column.
  [[nodiscard]] virtual bool GetVariantValue(CQZValue&, int32_t) { return false; }
  // Into the attribute list unless present.
  void AddAttribute(CQZAttribute* attribute);
  // The attributes of a manual cedent's literals.
  void AddAttributesOf(const CQZFTCedentBagManual& bag);
  // A manual cedent rebuilt from a position of the source hypothesis over
  // its task's matrix; its attributes join the list.
  [[nodiscard]] bool LoadCedent(CQZFTCedentBagManual& bag, HypothesisPosition position);
  static void SetInteger(CQZValue& value, int32_t number);
  // The cards of every attribute collected so far (those without ready
  // cards are built).
  [[nodiscard]] bool PrepareAttributeCards() { return m_attributes.PrepareBitStrings(); }

private:
  [[nodiscard]] bool SameRowCount() const;

  CQZHypothesis* m_sourceHypothesis = nullptr;
  CQZAttributeArray m_attributes;
  CQZFTCedentBagManual m_condition;
};

// A 4ft hypothesis: 2 x A + S, where A (S) is true when the antecedent
// (succedent) is empty or holds the row.
class CQZDataColumnHypotezaFT : public CQZDataColumnHypoteza {
public:
  using CQZDataColumnHypoteza::CQZDataColumnHypoteza;

protected:
  [[nodiscard]] bool PrepareVariant() override;
  [[nodiscard]] bool GetVariantValue(CQZValue& value, int32_t row) override;

private:
  CQZFTCedentBagManual m_antecedent;
  CQZFTCedentBagManual m_succedent;
};

// A KL hypothesis: 1 on the rows of the condition.
class CQZDataColumnHypotezaKL : public CQZDataColumnHypoteza {
public:
  using CQZDataColumnHypoteza::CQZDataColumnHypoteza;

protected:
  [[nodiscard]] bool PrepareVariant() override { return true; }
  [[nodiscard]] bool GetVariantValue(CQZValue& value, int32_t row) override;
};

// A CF hypothesis behaves as a KL one.
class CQZDataColumnHypotezaCF : public CQZDataColumnHypotezaKL {
public:
  using CQZDataColumnHypotezaKL::CQZDataColumnHypotezaKL;
};

} // namespace zelkor
