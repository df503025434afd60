// Stored patterns (tbStoredPattern): a named table of frequencies of a given
// size that quantifiers compare the frequencies found in the data with, and
// its cells (tbStoredPatternFrequency), one row per (row, column) pair.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

class CDBStoredPatternFrequency;

inline constexpr DBTableInfo kTbStoredPattern{"tbStoredPattern", 2200, 1};
inline constexpr DBTableInfo kTbStoredPatternFrequency{"tbStoredPatternFrequency", 2201, 1};

class CDBStoredPattern : public DBTableRow<CDBStoredPattern, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTbStoredPattern;
  static std::span<const ColumnSpec> OwnColumns();
  // The owner counts its patterns.
  static std::span<const CountedRef> CountedRefs();

  CDBStoredPattern() = default;
  // A new pattern owned by the current user: Notice "-", empty labels, not
  // in use.
  CDBStoredPattern(int32_t id, std::string name, int32_t rows, int32_t cols);

  // Refused for a pattern the current user does not own (one without an
  // owner included), then while quantifiers use it; told only in a box.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Without an owner (a set) TRUE, else the answer the owner (the set)
  // gives for this pattern. Another pattern as owner or set answers only
  // whether it is this one, so two patterns never ask each other in turn.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // A new pattern with the next free key, this one's name, size and labels,
  // owned by the current user; no cells; not added.
  std::unique_ptr<CDBStoredPattern> Clone() const;
  // Adds a copy of every cell of `other` under this pattern, which must be
  // added already. A failed Add removes that copy and answers false; the
  // cells copied before stay.
  [[nodiscard]] bool CopyFrequenciesFrom(const CDBStoredPattern& other);

  int32_t& UseCounter() { return m_savedCountUsed; }
  DBChildList<CDBStoredPatternFrequency>& Cells() { return m_cells; }
  const DBChildList<CDBStoredPatternFrequency>& GetCells() const { return m_cells; }
  int32_t GetRows() const { return m_rows; }
  int32_t GetCols() const { return m_cols; }
  CDBUser* GetOwner() const { return m_user; }
  const std::string& GetRowLabel() const { return m_rowLabel; }
  const std::string& GetColLabel() const { return m_colLabel; }
  const std::string& GetRowItemsNames() const { return m_rowItemsNames; }
  const std::string& GetColItemsNames() const { return m_colItemsNames; }
  void SetLabels(std::string rowLabel, std::string colLabel, std::string rowItems, std::string colItems);

private:
  friend DBTableRow;

  int32_t m_rows = 0;
  int32_t m_cols = 0;
  std::string m_rowLabel;
  std::string m_colLabel;
  std::string m_rowItemsNames;
  std::string m_colItemsNames;
  CDBUser* m_user = nullptr;
  int32_t m_savedCountUsed = 0;
  DBChildList<CDBStoredPatternFrequency> m_cells;
};

class CSortDBStoredPatternArray : public DBTableArray<CDBStoredPattern> {
public:
  using DBTableArray::DBTableArray;
};

class CDBStoredPatternFrequency : public DBTableRow<CDBStoredPatternFrequency, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTbStoredPatternFrequency;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBStoredPatternFrequency() = default;
  // A new cell; its key is given by Add.
  CDBStoredPatternFrequency(CDBStoredPattern* pattern, int32_t row, int32_t col, int32_t frequency);

  // Takes the next free key of its table first, whatever key it held.
  [[nodiscard]] bool Add() override;
  // Without an owner TRUE, else its pattern's answer; FALSE without a
  // pattern. The same for a set (kSetParent).
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  CDBStoredPattern* GetPattern() const { return m_pattern; }
  int32_t GetRow() const { return m_row; }
  int32_t GetCol() const { return m_col; }
  int32_t GetFrequency() const { return m_frequency; }

private:
  friend DBTableRow;

  CDBStoredPattern* m_pattern = nullptr;
  int32_t m_row = 0;
  int32_t m_col = 0;
  int32_t m_frequency = 0;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBStoredPatternFrequency::m_pattern;
  static constexpr auto kSetParent = &CDBStoredPatternFrequency::m_pattern;
};

class CSortDBStoredPatternFrequencyArray : public DBTableArray<CDBStoredPatternFrequency> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
