#include "model/description/CQZDataColumnPCA.h"

#include <cmath>
#include <string_view>

#include "core/values/Numbers.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/SourceColumnValues.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// The elements of a ","-separated list up to the first empty one.
std::vector<std::string_view> PCAListElements(std::string_view list) {
  std::vector<std::string_view> elements;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view element = list.substr(0, comma);
    if (element.empty())
      break;
    elements.push_back(element);
    if (comma == std::string_view::npos)
      break;
    list.remove_prefix(comma + 1);
  }
  return elements;
}

// One real number per element; false when one cannot be read.
bool PCANumbers(std::string_view list, std::vector<double>& numbers) {
  numbers.clear();
  for (std::string_view element : PCAListElements(list)) {
    double number = 0;
    if (!StringToDouble(element, number))
      return false;
    numbers.push_back(number);
  }
  return true;
}

// The ";"-separated parts of the parameters (a missing part is empty).
std::vector<std::string_view> PCAParts(std::string_view params) {
  std::vector<std::string_view> parts;
  for (size_t start = 0; parts.size() < 4;) {
    const size_t end = params.find(';', start);
    parts.push_back(start > params.size() ? std::string_view() : params.substr(start, end - start));
    start = end == std::string_view::npos ? params.size() + 1 : end + 1;
  }
  return parts;
}

} // namespace

CQZDataColumnPCA::CQZDataColumnPCA(CQZDataTable& matrix, const std::string& name, const std::string& params)
    : CQZDataColumn(matrix, name, FindDBDataColumnSubType(static_cast<int32_t>(AttributeSubType::PCA)),
                    FindMetabaseValueSubType(static_cast<int32_t>(ValueSubType::Float)), nullptr, nullptr) {
  GetColumnRecord()->SetPCAParams(params);
  (void)ParseParameters(); // parameters that do not parse give no source columns, which the read refuses
}

CQZDataColumnPCA::CQZDataColumnPCA(CQZDataTable& matrix, CDBDataColumn* record) : CQZDataColumn(matrix, record) {}

bool CQZDataColumnPCA::Add() {
  if (m_sourceColumns.empty())
    (void)ParseParameters(); // parameters that do not parse move no use counts
  if (!CQZDataColumn::Add())
    return false;
  MoveSourceUseCounts(+1);
  return true;
}

bool CQZDataColumnPCA::Remove() {
  if (m_sourceColumns.empty())
    (void)ParseParameters(); // parameters that do not parse move no use counts
  if (!CQZDataColumn::Remove())
    return false;
  MoveSourceUseCounts(-1);
  return true;
}

void CQZDataColumnPCA::MoveSourceUseCounts(int step) {
  for (CQZDataColumn* column : m_sourceColumns) {
    CDBDataColumn* row = column->GetColumnRecord();
    if (step > 0)
      row->IncrementUseCount(row->UseCounter());
    else
      row->DecrementUseCount(row->UseCounter());
  }
}

bool CQZDataColumnPCA::ParseParameters() {
  const std::string& params = GetColumnRecord()->GetPCAParams();
  m_sourceColumns.clear();
  m_loadings.clear();
  m_means.clear();
  if (params.empty()) {
    m_componentIndex = -1;
    return false;
  }
  const std::vector<std::string_view> parts = PCAParts(params);
  if (parts[0].empty())
    return false;
  m_componentIndex = StringToLong(parts[0]);
  for (std::string_view id : PCAListElements(parts[1])) {
    auto* column = static_cast<CQZDataColumn*>(GetMatrix()->Columns().FindByIDLinear(StringToLong(id)));
    if (column == nullptr)
      return false;
    m_sourceColumns.push_back(column);
  }
  return PCANumbers(parts[2], m_loadings) && m_loadings.size() == m_sourceColumns.size() &&
         PCANumbers(parts[3], m_means) && m_means.size() == m_sourceColumns.size();
}

bool CQZDataColumnPCA::ParametersUsable() const {
  return m_componentIndex >= 0 && !m_sourceColumns.empty() && !m_loadings.empty() && !m_means.empty() &&
         m_componentIndex <= static_cast<int32_t>(m_sourceColumns.size()) - 1;
}

bool CQZDataColumnPCA::GetValue(CQZValue& value, int32_t row) {
  value.SetNull(true);
  // Parameters that did not parse pair no loading and mean with a column.
  if (!ParametersUsable() || m_loadings.size() != m_sourceColumns.size() || m_means.size() != m_sourceColumns.size())
    return true;
  double sum = 0;
  for (size_t i = 0; i < m_sourceColumns.size(); ++i) {
    const std::vector<double>& values = m_sourceColumns[i]->RowValues();
    // Values cut short (fewer rows read than the matrix counts) or an
    // undefined source value give no component value.
    if (row < 0 || static_cast<size_t>(row) >= values.size() || std::isnan(values[static_cast<size_t>(row)]))
      return true;
    sum += (values[static_cast<size_t>(row)] - m_means[i]) * m_loadings[i];
  }
  value.SetNull(false);
  value.SetDouble(sum);
  return true;
}

bool CQZDataColumnPCA::PrepareSourceData() {
  if (SourcePrepared())
    return true;
  (void)CQZDataColumn::PrepareSourceData(); // the base only marks the source prepared: always true
  SetSourcePrepared(false);
  if (!ParseParameters() || !ParametersUsable() || !ReadSourceColumnValues(*GetMatrix(), m_sourceColumns))
    return false;
  SetSourcePrepared(true);
  return true;
}

bool CQZDataColumnPCA::CheckExists(CQZValidator& validator) const {
  return CQZDataColumn::CheckExists(validator) && CheckOnlineColumn(validator, "PCA", GetName());
}

} // namespace zelkor
