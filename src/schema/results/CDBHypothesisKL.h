// KL hypotheses (tiHypothesisKL) and the cells of their K x L tables
// (tiKLFrequencyI). The shape of the hypothesis row, a row and a column
// attribute with the table's size, serves the SDKL hypotheses as well.
#pragma once

#include <cstdint>
#include <span>

#include "schema/results/DBHypothesisResultRow.h"
#include "schema/tasks/CDBKLLiteralSettings.h"

namespace zelkor {

// A hypothesis row over the table of a row attribute and a column
// attribute, each named by its KL literal definition, with the update
// stamps the two attributes had when the hypothesis was generated.
template <class Self, HypothesisResult Kind, class Frequency, size_t ListCount>
class DBKLTableHypothesisRow : public DBHypothesisResultRow<Self, Kind, Frequency, ListCount> {
  using Row = DBHypothesisResultRow<Self, Kind, Frequency, ListCount>;

public:
  DBKLTableHypothesisRow() = default;
  DBKLTableHypothesisRow(int32_t id, CDBHypothesis* hypothesis, int32_t rows, int32_t cols,
                         CDBKLLiteralSettings* rowLiteral, CDBKLLiteralSettings* colLiteral, int32_t rowUpdateVer,
                         int32_t colUpdateVer)
      : Row(id, hypothesis), m_rows(rows), m_cols(cols), m_rowLiteral(rowLiteral), m_colLiteral(colLiteral),
        m_rowUpdateVer(rowUpdateVer), m_colUpdateVer(colUpdateVer) {}

  static std::span<const ColumnSpec> OwnColumns() {
    using Shape = DBKLTableHypothesisRow;
    static constexpr ColumnSpec kColumns[] = {
        Row::HypothesisColumn(),
        Col<&Shape::m_rows>("Rows", DBColumnType::Long),
        Col<&Shape::m_cols>("Cols", DBColumnType::Long),
        RefCol<&Shape::m_rowLiteral>("KLLiteralDRowID", &TableOf<CDBKLLiteralSettings>),
        RefCol<&Shape::m_colLiteral>("KLLiteralDColID", &TableOf<CDBKLLiteralSettings>),
        Col<&Shape::m_rowUpdateVer>("QuantityRowUpdateVer", DBColumnType::Long),
        Col<&Shape::m_colUpdateVer>("QuantityColUpdateVer", DBColumnType::Long),
    };
    return kColumns;
  }

  int32_t GetRows() const { return m_rows; }
  int32_t GetCols() const { return m_cols; }
  CDBKLLiteralSettings* GetRowLiteral() const { return m_rowLiteral; }
  CDBKLLiteralSettings* GetColLiteral() const { return m_colLiteral; }
  int32_t GetQuantityRowUpdateVer() const { return m_rowUpdateVer; }
  int32_t GetQuantityColUpdateVer() const { return m_colUpdateVer; }

private:
  int32_t m_rows = 0;
  int32_t m_cols = 0;
  CDBKLLiteralSettings* m_rowLiteral = nullptr;
  CDBKLLiteralSettings* m_colLiteral = nullptr;
  int32_t m_rowUpdateVer = 0;
  int32_t m_colUpdateVer = 0;
};

class CDBKLFrequencyI;

inline constexpr DBTableInfo kTiHypothesisKL{"tiHypothesisKL", 520, 3};
inline constexpr DBTableInfo kTiKLFrequencyI{"tiKLFrequencyI", 521, 3};

class CDBHypothesisKL : public DBKLTableHypothesisRow<CDBHypothesisKL, HypothesisResult::KL, CDBKLFrequencyI, 1> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisKL;
  using DBKLTableHypothesisRow::DBKLTableHypothesisRow;
};

class CSortDBHypothesisKLArray : public DBTableArray<CDBHypothesisKL> {
public:
  using DBTableArray::DBTableArray;
};

class CDBKLFrequencyI : public DBFrequencyRow<CDBKLFrequencyI, CDBHypothesisKL> {
public:
  static constexpr const DBTableInfo& kTable = kTiKLFrequencyI;
  static std::span<const ColumnSpec> OwnColumns();

  CDBKLFrequencyI() = default;
  CDBKLFrequencyI(CDBHypothesisKL* hypothesisRow, int32_t row, int32_t col, int32_t frequency)
      : DBFrequencyRow(hypothesisRow, frequency), m_row(row), m_col(col) {}

  int32_t GetRow() const { return m_row; }
  int32_t GetCol() const { return m_col; }

private:
  int32_t m_row = 0;
  int32_t m_col = 0;
};

class CSortDBKLFrequencyIArray : public DBTableArray<CDBKLFrequencyI> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
