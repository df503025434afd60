// The readers of a task import on the analysed loans, on both drivers: the
// model loaded with its data connected, the loans' matrix, and the
// attributes District (Prague, Brno) and Amount (low, high) made as an
// import makes them before its tasks, and Born, an attribute of the
// clients' matrix.
#pragma once

#include "AnalysedColumns.h"

namespace zelkor {

class CQZDataTable;

namespace test {

class LoansImportTest : public AnalysedColumnsTest {
protected:
  void SetUp() override;

  CQZDataTable* m_loans = nullptr;

private:
  void ImportAttributes();
};

} // namespace test
} // namespace zelkor
