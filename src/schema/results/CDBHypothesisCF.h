// CF hypotheses (tiHypothesisCF) and the cells of their histograms
// (tiCFFrequencyI). The shape of the hypothesis row, one attribute with
// the histogram's size, serves the SDCF hypotheses as well.
#pragma once

#include <cstdint>
#include <span>

#include "schema/results/DBHypothesisResultRow.h"
#include "schema/tasks/CDBCFLiteralSettings.h"

namespace zelkor {

// A hypothesis row over the histogram of one attribute, named by its CF
// literal definition, with the update stamp the attribute had when the
// hypothesis was generated.
template <class Self, HypothesisResult Kind, class Frequency, size_t ListCount>
class DBCFHistogramHypothesisRow : public DBHypothesisResultRow<Self, Kind, Frequency, ListCount> {
  using Row = DBHypothesisResultRow<Self, Kind, Frequency, ListCount>;

public:
  DBCFHistogramHypothesisRow() = default;
  DBCFHistogramHypothesisRow(int32_t id, CDBHypothesis* hypothesis, int32_t cols, CDBCFLiteralSettings* literal,
                             int32_t updateVer)
      : Row(id, hypothesis), m_cols(cols), m_literal(literal), m_updateVer(updateVer) {}

  static std::span<const ColumnSpec> OwnColumns() {
    using Shape = DBCFHistogramHypothesisRow;
    static constexpr ColumnSpec kColumns[] = {
        Row::HypothesisColumn(),
        Col<&Shape::m_cols>("Cols", DBColumnType::Long),
        RefCol<&Shape::m_literal>("CFLiteralDID", &TableOf<CDBCFLiteralSettings>),
        Col<&Shape::m_updateVer>("QuantityUpdateVer", DBColumnType::Long),
    };
    return kColumns;
  }

  int32_t GetCols() const { return m_cols; }
  CDBCFLiteralSettings* GetLiteral() const { return m_literal; }
  int32_t GetQuantityUpdateVer() const { return m_updateVer; }

private:
  int32_t m_cols = 0;
  CDBCFLiteralSettings* m_literal = nullptr;
  int32_t m_updateVer = 0;
};

class CDBCFFrequencyI;

inline constexpr DBTableInfo kTiHypothesisCF{"tiHypothesisCF", 530, 3};
inline constexpr DBTableInfo kTiCFFrequencyI{"tiCFFrequencyI", 531, 3};

class CDBHypothesisCF : public DBCFHistogramHypothesisRow<CDBHypothesisCF, HypothesisResult::CF, CDBCFFrequencyI, 1> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisCF;
  using DBCFHistogramHypothesisRow::DBCFHistogramHypothesisRow;
};

class CSortDBHypothesisCFArray : public DBTableArray<CDBHypothesisCF> {
public:
  using DBTableArray::DBTableArray;
};

class CDBCFFrequencyI : public DBFrequencyRow<CDBCFFrequencyI, CDBHypothesisCF> {
public:
  static constexpr const DBTableInfo& kTable = kTiCFFrequencyI;
  static std::span<const ColumnSpec> OwnColumns();

  CDBCFFrequencyI() = default;
  CDBCFFrequencyI(CDBHypothesisCF* hypothesisRow, int32_t col, int32_t frequency)
      : DBFrequencyRow(hypothesisRow, frequency), m_col(col) {}

  int32_t GetCol() const { return m_col; }

private:
  int32_t m_col = 0;
};

class CSortDBCFFrequencyIArray : public DBTableArray<CDBCFFrequencyI> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
