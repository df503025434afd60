// SDCF hypotheses (tiHypothesisDC) and the cells of the histograms of
// their two sets (tiDCFrequencyI), each cell marked with its set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "schema/results/CDBHypothesisCF.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// Declared ahead because the hypothesis row takes its cell type as a template argument, while the
// cell type names the hypothesis row in turn.
class CDBDCFrequencyI;

inline constexpr DBTableInfo kTiHypothesisDC{"tiHypothesisDC", 542, 3};
inline constexpr DBTableInfo kTiDCFrequencyI{"tiDCFrequencyI", 543, 3};

// The final 2 is the list count, one list for each set, where CDBHypothesisCF passes 1. Cols is a
// single member, so both histograms share one size.
class CDBHypothesisDC : public DBCFHistogramHypothesisRow<CDBHypothesisDC, HypothesisResult::DC, CDBDCFrequencyI, 2> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisDC;
  using DBCFHistogramHypothesisRow::DBCFHistogramHypothesisRow;
};

class CSortDBHypothesisDCArray : public DBTableArray<CDBHypothesisDC> {
public:
  using DBTableArray::DBTableArray;
};

class CDBDCFrequencyI : public DBFrequencyRow<CDBDCFrequencyI, CDBHypothesisDC> {
public:
  static constexpr const DBTableInfo& kTable = kTiDCFrequencyI;
  static std::span<const ColumnSpec> OwnColumns();

  CDBDCFrequencyI() = default;
  CDBDCFrequencyI(CDBHypothesisDC* hypothesisRow, CDBCedentType* cedentType, int32_t col, int32_t frequency)
      : DBFrequencyRow(hypothesisRow, frequency), m_cedentType(cedentType), m_col(col) {}

  // Worked out from the cedent type at each call and not stored. Two cells with Col 3 can thus
  // belong to different histograms.
  size_t Set() const { return FrequencySetOf(m_cedentType); }

  CDBCedentType* GetCedentType() const { return m_cedentType; }
  int32_t GetCol() const { return m_col; }

private:
  CDBCedentType* m_cedentType = nullptr;
  int32_t m_col = 0;
};

class CSortDBDCFrequencyIArray : public DBTableArray<CDBDCFrequencyI> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
