// The shared analysed data seen through synchronised matrices: every table
// of the data has its static matrix, and a test initialises the matrices it
// reads (their columns made from the catalog, their statistics loaded).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "AnalysedDataModel.h"

namespace zelkor {
class CQZAttribute;
class CQZAttributeColumn;
class CQZTask;
class CQZValue;
} // namespace zelkor

namespace zelkor::test {

inline constexpr int32_t kEventRows = 8;

class AnalysedColumnsTest : public AnalysedDataModelTest {
protected:
  // One more table of the analysed data, "events": the loans' grant times
  // (across a year change, the first at noon) and one row without a time.
  // The loans' own column "granted" is a reserved word and gets no column.
  void AddEvents();
  // A new run with a static matrix for every table and view of the data.
  void LoadWithCatalog();
  // The matrix of that name after Init; null (with a failure) when it is
  // missing or its Init failed.
  CQZDataTable* Initialised(const std::string& name);
  // The same after `keyColumn` was made the matrix's key and the run
  // started again, so that reads in key order have their ORDER BY.
  CQZDataTable* InitialisedWithKey(const std::string& name, const std::string& keyColumn);
  // The column of that name in the matrix, or null.
  static CQZDataColumn* Column(const CQZDataTable& matrix, const std::string& name);
  // A new attribute over the column with a category per value; null when
  // it cannot be made. The root's attribute list holds it.
  CQZAttributeColumn* EnumAttribute(CQZDataTable& matrix, const std::string& column);
  // Every row's value of the column (one unlimited ReadAllValues) handed
  // to `take` in row order; a failed read fails the test.
  static void ForEachReadValue(CQZDataColumn& column, const std::function<void(const CQZValue&)>& take);
  // A literal on the attribute in the task's first partial cedent of the
  // cedent type.
  static bool AddTaskLiteral(CQZTask& task, int32_t cedentType, CQZAttribute* attribute);
};

} // namespace zelkor::test
