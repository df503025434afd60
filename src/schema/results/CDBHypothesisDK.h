// SDKL hypotheses (tiHypothesisDK) and the cells of the K x L tables of
// their two sets (tiDKFrequencyI), each cell marked with its set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "schema/results/CDBHypothesisKL.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// Declared ahead because the hypothesis class below takes the cell type as a template argument,
// while the cell class in turn needs the hypothesis class.
class CDBDKFrequencyI;

inline constexpr DBTableInfo kTiHypothesisDK{"tiHypothesisDK", 540, 3};
inline constexpr DBTableInfo kTiDKFrequencyI{"tiDKFrequencyI", 541, 3};

// The last argument is the number of frequency lists: 2 here, one for each set, where the KL row
// passes 1.
class CDBHypothesisDK : public DBKLTableHypothesisRow<CDBHypothesisDK, HypothesisResult::DK, CDBDKFrequencyI, 2> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisDK;
  using DBKLTableHypothesisRow::DBKLTableHypothesisRow;
};

class CSortDBHypothesisDKArray : public DBTableArray<CDBHypothesisDK> {
public:
  using DBTableArray::DBTableArray;
};

class CDBDKFrequencyI : public DBFrequencyRow<CDBDKFrequencyI, CDBHypothesisDK> {
public:
  static constexpr const DBTableInfo& kTable = kTiDKFrequencyI;
  static std::span<const ColumnSpec> OwnColumns();

  CDBDKFrequencyI() = default;
  CDBDKFrequencyI(CDBHypothesisDK* hypothesisRow, CDBCedentType* cedentType, int32_t row, int32_t col,
                  int32_t frequency)
      : DBFrequencyRow(hypothesisRow, frequency), m_cedentType(cedentType), m_row(row), m_col(col) {}

  // The set number is not stored but worked out from the cedent type at each call, so it follows
  // whatever type the row was built or loaded with.
  size_t Set() const { return FrequencySetOf(m_cedentType); }

  CDBCedentType* GetCedentType() const { return m_cedentType; }
  int32_t GetRow() const { return m_row; }
  int32_t GetCol() const { return m_col; }

private:
  // Part of what identifies a cell: row 0, col 0 can occur once in each set's table.
  CDBCedentType* m_cedentType = nullptr;
  int32_t m_row = 0;
  int32_t m_col = 0;
};

class CSortDBDKFrequencyIArray : public DBTableArray<CDBDKFrequencyI> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
