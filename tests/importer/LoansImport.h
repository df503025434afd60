// The readers of a task import on the analysed loans, on both drivers: the
// model loaded with its data connected, the loans' matrix, and the
// attributes District (Prague, Brno) and Amount (low, high) made as an
// import makes them before its tasks, and Born, an attribute of the
// clients' matrix.
#pragma once

#include "AnalysedColumns.h"

namespace zelkor {

class CQZDataTable;
class CQZTask4ft;

namespace test {

class LoansImportTest : public AnalysedColumnsTest {
protected:
  void SetUp() override;
  // A new 4ft task "Churn" over the loans in the default group, added;
  // null (with a failure) when its Add failed.
  CQZTask4ft* AddChurnTask();

  CQZDataTable* m_loans = nullptr;

private:
  void ImportAttributes();
};

} // namespace test
} // namespace zelkor
