// The column base: columns load with their matrix, register in its Name
// ordered list, find the columns they repeat, and make the key list and the
// SQL expressions the readers use.
#include "model/description/CQZDataColumn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../AnalysedDataModel.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {
namespace {

using test::AddColumnRow;
using test::AddMatrixRow;
using test::AnalysedDataModelTest;

std::vector<std::string> NamesOf(const CExtObArray<CQZDataColumn>& columns) {
  std::vector<std::string> names;
  for (const CQZDataColumn* column : columns)
    names.push_back(column->GetName());
  return names;
}

class DataColumns : public AnalysedDataModelTest {};

TEST_P(DataColumns, LoadInNameOrderWithTheirKeyAndTheColumnsTheyRepeat) {
  ASSERT_TRUE(Ready());
  const int32_t loans = AddMatrixRow(*m_db, "loans");
  // Positions 0 and 2 are held, 1 by none: the key has two columns.
  const int32_t loanID = AddColumnRow(*m_db, loans, "loanid", 1, 2);
  (void)AddColumnRow(*m_db, loans, "amount");
  (void)AddColumnRow(*m_db, loans, "clientid", 1, 0);
  // The view names loans as its parent matrix, and its one column passes the row ID of loanid,
  // which is how the loaded column finds the column it repeats.
  const int32_t view = AddMatrixRow(*m_db, "loanview", 2, loans);
  (void)AddColumnRow(*m_db, view, "loan", 1, 0, loanID);
  Load();
  CQZDataTable* matrix = Matrix("loans");
  ASSERT_NE(matrix, nullptr);
  std::vector<std::string> names;
  for (CDBWrap* column : matrix->Columns())
    names.push_back(column->GetName());
  // The rows went in as loanid, amount, clientid, so this order comes from the list's ordering by
  // Name and not from the inserts.
  EXPECT_EQ(names, (std::vector<std::string>{"amount", "clientid", "loanid"}));
  EXPECT_EQ(NamesOf(matrix->KeyColumns()), (std::vector<std::string>{"clientid", "loanid"}));
  EXPECT_EQ(matrix->GetPrimaryKeyList(), "loans.clientid, loans.loanid");
  for (CDBWrap* element : matrix->Columns()) {
    auto* column = static_cast<CQZDataColumn*>(element);
    EXPECT_TRUE(column->IsRegistered());
    EXPECT_TRUE(column->Ready());
    EXPECT_EQ(column->ParentColumn(), nullptr);
  }

  CQZDataTable* loanView = Matrix("loanview");
  ASSERT_NE(loanView, nullptr);
  ASSERT_EQ(loanView->Columns().GetSize(), 1);
  const CQZDataColumn* repeated = loanView->Columns().GetColumn(0);
  // Pointers are compared: the parent is the very object held in the loans list, not a second
  // column of the same name.
  EXPECT_EQ(repeated->ParentColumn(), matrix->Columns().FindByName("loanid"));
  EXPECT_EQ(repeated->GetSQLExpression(), "loans.loanid") << "a view reads its source's column";
  // The view's own column is called "loan", yet its key list takes the column's SQL expression, so
  // the key reads loans.loanid.
  EXPECT_EQ(loanView->GetPrimaryKeyList(), "loans.loanid");
}

TEST_P(DataColumns, ANewColumnEntersItsMatrixThroughAddAndLeavesThroughRemove) {
  ASSERT_TRUE(Ready());
  (void)AddMatrixRow(*m_db, "clients");
  Load();
  CQZDataTable* clients = Matrix("clients");
  ASSERT_NE(clients, nullptr);
  auto column = std::make_unique<CQZDataColumn>(*clients, "name", FindDBDataColumnSubType(1),
                                                FindMetabaseValueSubType(3), nullptr, FindDBDatePartSubType(1));
  // Constructing a column with its matrix does not yet enter it in the matrix's list.
  EXPECT_FALSE(column->IsRegistered());
  // Ownership moves away here, so the unique_ptr must not be used afterwards; the test goes on
  // with the returned pointer.
  CQZDataColumn* added = AddAndHandOver(std::move(column));
  ASSERT_NE(added, nullptr);
  // The lookup ignores case: "NAME" finds the column added as "name".
  EXPECT_EQ(clients->Columns().FindByName("NAME"), added);
  EXPECT_EQ(Count("tmAttribute", "Name = 'name'"), 1);
  EXPECT_EQ(added->GetSQLExpression(), "clients.name");
  // The column is destroyed by this call, so the checks that follow ask the list and the stored
  // table and no longer touch the pointer.
  ASSERT_TRUE(RemoveAndDestroy(added));
  EXPECT_TRUE(clients->Columns().IsEmpty());
  EXPECT_EQ(Count("tmAttribute", "Name = 'name'"), 0);
}

// A TEST_P case runs only once its fixture is instantiated, so this line must stay with the
// fixture.
ZELKOR_ON_BOTH_DRIVERS(DataColumns);

} // namespace
} // namespace zelkor
