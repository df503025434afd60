/*
 * Searches the object model under the current metabase root and flattens a stored pattern into a
 * histogram. The two row lookups check their row and registry for null, then leave the match to
 * FindByRecord. The lookup by name walks the root's attributes itself, so its cost grows with
 * their number.
 */
#include "tasks/AttributeLookup.h"

#include <algorithm>
#include <vector>

#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZStoredPattern.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBStoredPattern.h"

namespace zelkor {

CQZAttribute* FindAttributeOfRow(const CDBAttribute* row) {
  CQZMetabase* root = CQZMetabase::Current();
  if (row == nullptr || root == nullptr)
    return nullptr;
  return static_cast<CQZAttribute*>(root->Attributes().FindByRecord(row));
}

CQZAttribute* FindAttributeInMatrix(const std::string& name, const CQZDataTable& matrix) {
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr)
    return nullptr;
  for (CDBWrap* wrap : root->Attributes()) {
    auto* attribute = static_cast<CQZAttribute*>(wrap);
    const CQZDataColumn* column = attribute->GetDataColumn();
    // Matrices are compared by address, so another object with equal contents does not match. The
    // first hit in registry order wins.
    if (column != nullptr && column->GetMatrix() == &matrix && attribute->GetName() == name)
      return attribute;
  }
  return nullptr;
}

CQZStoredPattern* FindStoredPatternOfRow(const CDBStoredPattern* row) {
  CSortDBWrapArray* registry = CQZStoredPattern::RegistryArray();
  if (row == nullptr || registry == nullptr)
    return nullptr;
  return static_cast<CQZStoredPattern*>(registry->FindByRecord(row));
}

CCFCetnost StoredPatternHistogram(const CQZStoredPattern& pattern) {
  const CKLCetnost& table = pattern.GetTable();
  const bool oneRow = table.GetK() == 1;
  // A 1 x 5 table gives its five cells, a 5 x 3 table the five cells of column 0. A negative
  // dimension counts as 0.
  const int32_t size = std::max(0, oneRow ? table.GetL() : table.GetK());
  std::vector<double> values;
  for (int32_t i = 0; i < size; ++i)
    values.push_back(oneRow ? table.GetCellValue(0, i) : table.GetCellValue(i, 0));
  return CCFCetnost(values);
}

} // namespace zelkor
