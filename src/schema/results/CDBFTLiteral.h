// Literals of a hypothesis (tiLiteralI) and the categories of their
// coefficients (tiCoefficient). A literal links into its hypothesis at the
// position of its cedent type and action state and into the cedent row of
// its partial-cedent definition, made when it is the first there.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBCategory;
class CDBFTCedent;
class CDBFTCedentSettings;
class CDBFTCoefficient;
class CDBFTLiteralSettings;
class CDBHypothesis;
class CDBTask;

inline constexpr DBTableInfo kTiLiteralI{"tiLiteralI", 502, 3};
inline constexpr DBTableInfo kTiCoefficient{"tiCoefficient", 503, 3};

class CDBFTLiteral : public DBTableRow<CDBFTLiteral, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiLiteralI;
  static std::span<const ColumnSpec> OwnColumns();
  // The columns, and the task's "TaskID" when `columns` is in insert mode.
  static void AppendColumns(CDBColumnArray& columns);

  CDBFTLiteral() = default;
  CDBFTLiteral(int32_t id, CDBHypothesis* hypothesis, CDBCedentType* cedentType, CDBObjectList* actionState,
               CDBFTLiteralSettings* definition, int32_t childIndex);

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  // Takes the next free key of its table first.
  [[nodiscard]] bool Add() override;
  void LinkToParent() override;
  void UnlinkFromParent() override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;

  // Re-points the literal to the literal definition of its cedent's (new)
  // partial cedent at the position its own has in `oldCedent`, and writes
  // it and its valid coefficients (without linking) under the next free
  // keys. False when either position has no definition or a record cannot
  // be written.
  [[nodiscard]] bool TransferToTask(CDBTask& target, CDBTask& source, CDBFTCedentSettings& oldCedent);

  DBChildList<CDBFTCoefficient>& Coefficients() { return m_coefficients; }
  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  CDBObjectList* GetActionState() const { return m_actionState; }
  CDBFTLiteralSettings* GetDefinition() const { return m_definition; }
  CDBFTCedent* GetCedent() const { return m_cedent; }
  int32_t GetChildIndex() const { return m_childIndex; }
  bool GetNegation() const { return m_negation; }
  void SetNegation(bool negation) { m_negation = negation; }

private:
  friend DBTableRow;

  CDBHypothesis* m_hypothesis = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  CDBObjectList* m_actionState = nullptr;
  CDBFTLiteralSettings* m_definition = nullptr;
  int32_t m_childIndex = 0;
  bool m_negation = false;
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
  CDBFTCedent* m_cedent = nullptr;
  DBChildList<CDBFTCoefficient> m_coefficients;
};

class CSortDBFTLiteralArray : public DBTableArray<CDBFTLiteral> {
public:
  using DBTableArray::DBTableArray;
};

class CDBFTCoefficient : public DBTableRow<CDBFTCoefficient, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiCoefficient;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();
  // The columns, and the task's "TaskID" when `columns` is in insert mode.
  static void AppendColumns(CDBColumnArray& columns);

  CDBFTCoefficient() = default;
  CDBFTCoefficient(int32_t id, CDBFTLiteral* literal, CDBCategory* category);

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  // Takes the next free key of its table first.
  [[nodiscard]] bool Add() override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;

  CDBFTLiteral* GetLiteral() const { return m_literal; }
  CDBCategory* GetCategory() const { return m_category; }

private:
  friend DBTableRow;

  CDBFTLiteral* m_literal = nullptr;
  CDBCategory* m_category = nullptr;
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
};

class CSortDBFTCoefficientArray : public DBTableArray<CDBFTCoefficient> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
