// A principal-component column: one component of a principal component
// analysis made elsewhere. Its value for a row is the sum over its source
// columns (numeric columns of the same matrix) of (the row's value - the
// column's mean) x the column's loading. The parameters are stored in the
// row's PCAParams: "index;ID,ID,...;loading,...;mean,...".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/description/CQZDataColumn.h"

namespace zelkor {

class CQZDataColumnPCA : public CQZDataColumn {
public:
  // A new column of the matrix over a new row (not yet added): Float values,
  // the given parameters, parsed at once.
  CQZDataColumnPCA(CQZDataTable& matrix, const std::string& name, const std::string& params);
  // Over a loaded row.
  CQZDataColumnPCA(CQZDataTable& matrix, CDBDataColumn* record);

  // The row, then every source column's use counter raised.
  [[nodiscard]] bool Add() override;
  // The row, then every source column's use counter lowered.
  [[nodiscard]] bool Remove() override;

  bool IsDerived() const override { return true; }
  bool IsPCA() const override { return true; }

  // Reads PCAParams into the component index, the source columns, the
  // loadings and the means. False for empty parameters (index -1), an
  // empty index, an ID that is no column of the matrix, a number that
  // cannot be read, or a loading or mean count other than the columns'.
  [[nodiscard]] bool ParseParameters();
  // The weighted sum of the row; null when a source value of the row is
  // undefined or beyond the values the source column holds. True.
  [[nodiscard]] bool GetValue(CQZValue& value, int32_t row) override;
  // Parsed and checked parameters and the source columns' per-row values
  // (read when not held: needs the analysed data and at most 250000 rows).
  [[nodiscard]] bool PrepareSourceData() override;
  [[nodiscard]] bool PrepareSources() override { return PrepareSourceData(); }
  // The base's check, then the connection to the analysed data.
  [[nodiscard]] bool CheckExists(CQZValidator& validator) const override;

  int32_t GetComponentIndex() const { return m_componentIndex; }
  const std::vector<CQZDataColumn*>& GetSourceColumns() const { return m_sourceColumns; }
  const std::vector<double>& GetLoadings() const { return m_loadings; }
  const std::vector<double>& GetMeans() const { return m_means; }

private:
  // The parameters describe a component of the parsed columns.
  bool ParametersUsable() const;
  // Every source column's row use counter moved by `step` (+1 or -1).
  void MoveSourceUseCounts(int step);

  int32_t m_componentIndex = -1;
  std::vector<CQZDataColumn*> m_sourceColumns; // borrowed from the matrix
  std::vector<double> m_loadings;
  std::vector<double> m_means;
};

} // namespace zelkor
