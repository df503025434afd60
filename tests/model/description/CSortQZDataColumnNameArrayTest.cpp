// A matrix's columns follow the analysed database: one field per catalog
// column with its value sub-type, twelve parts per date/time field, types
// followed unless in use, missing columns marked, and views repeating their
// sources' fields and parts.
#include "model/description/CSortQZDataColumnNameArray.h"

#include <gtest/gtest.h>

#include <string>

#include "../AnalysedColumns.h"
#include "model/description/CQZDataColumnDatePart.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::AddColumnRow;
using test::AddMatrixRow;

// These tests load the model over an analysed database and compare the columns it builds with the
// catalog, the tmAttribute rows and the error log. Several repeat the synchronisation on a matrix
// that is already in step, to show that it adds nothing twice.
class ColumnSync : public test::AnalysedColumnsTest {
protected:
  // The twelve parts of a date/time column of the matrix, each a date part
  // over `base`; false when one is missing.
  void ExpectDateParts(const CQZDataTable& matrix, const std::string& baseName, const CQZDataColumn* base) {
    // Walks the part ids numerically, so it relies on them lying without gaps between Year and
    // MonthOfRange.
    for (int32_t part = static_cast<int32_t>(DatePartSubType::Year);
         part <= static_cast<int32_t>(DatePartSubType::MonthOfRange); ++part) {
      const std::string name = baseName + "." + FindDBDatePartSubType(part)->GetName();
      SCOPED_TRACE(name);
      const CQZDataColumn* column = Column(matrix, name);
      // A fatal failure leaves this helper only: the remaining parts go unchecked and the calling
      // test runs on.
      ASSERT_NE(column, nullptr);
      EXPECT_TRUE(column->IsDatePart());
      EXPECT_TRUE(column->IsDerived());
      // A part has two types: its own value is an integer, while what it reads from the database
      // is still the date-time of its base.
      EXPECT_EQ(column->GetValueSubTypeID(), static_cast<int32_t>(ValueSubType::Integer));
      EXPECT_EQ(column->GetReadValueSubType(), static_cast<int32_t>(ValueSubType::DateTime));
      EXPECT_EQ(column->GetColumnRecord()->GetDatePartSubTypeID(), part);
      // Compares identity, not names, so `base` must come from the same loaded matrix as the
      // parts.
      EXPECT_EQ(column->SourceColumn(), base);
    }
  }
};

TEST_P(ColumnSync, FieldsTakeTheCatalogsTypesAndDateTimesTheirTwelvePartsOnce) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* loans = Initialised("loans");
  ASSERT_NE(loans, nullptr);
  const struct {
    const char* name;
    ValueSubType type;
  } kFields[] = {
      {"loanid", ValueSubType::Integer},   {"amount", ValueSubType::Integer}, {"rate", ValueSubType::Float},
      {"district", ValueSubType::String},  {"paid", ValueSubType::Boolean},   {"code", ValueSubType::String},
      {"clientid", ValueSubType::Integer},
  };
  for (const auto& field : kFields) {
    SCOPED_TRACE(field.name);
    const CQZDataColumn* column = Column(*loans, field.name);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->IsDatabaseColumn());
    EXPECT_EQ(column->GetValueSubTypeID(), static_cast<int32_t>(field.type));
    // The expression is qualified with the matrix name, for example "loans.amount".
    EXPECT_EQ(column->GetSQLExpression(), std::string("loans.") + field.name);
  }
  // "granted" is a reserved word: it gets no column.
  EXPECT_EQ(loans->Columns().GetSize(), static_cast<int32_t>(std::size(kFields)));

  CQZDataTable* clients = Initialised("clients");
  ASSERT_NE(clients, nullptr);
  const CQZDataColumn* born = Column(*clients, "born");
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->GetValueSubTypeID(), static_cast<int32_t>(ValueSubType::DateTime));
  ExpectDateParts(*clients, "born", born);
  // A part has no SQL of its own: it selects the base field and takes the year from the date-time
  // it has read.
  EXPECT_EQ(Column(*clients, "born.Year")->GetSQLExpression(), "clients.born");
  // clientid and born; "name" is a reserved word too.
  EXPECT_EQ(Column(*clients, "name"), nullptr);
  // Two fields, clientid and born, plus the twelve parts of born make 14.
  const int32_t columns = 2 + 12;
  EXPECT_EQ(clients->Columns().GetSize(), columns);
  // tmAttribute holds the columns of several matrices, so the counts are narrowed to this one.
  const std::string ofClients = "MatrixID = " + std::to_string(clients->GetRecord()->GetID());
  EXPECT_EQ(Count("tmAttribute", ofClients), columns);
  // The stored row of a part names its base column in Formula, which is how the twelve are tied to
  // born.
  EXPECT_EQ(Count("tmAttribute", ofClients + " AND AttributeSubTypeID = 4 AND Formula = 'born'"), 12);

  // A second synchronisation must find the existing parts; adding them again would give 26 columns
  // instead of 14.
  ASSERT_TRUE(clients->Columns().UpdateAttributArray(Data(), *clients));
  EXPECT_EQ(clients->Columns().GetSize(), columns);
  EXPECT_EQ(Count("tmAttribute", ofClients), columns);

  // A new run makes the stored rows again, each of its kind.
  Load();
  CQZDataTable* reloaded = Matrix("clients");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->Columns().GetSize(), columns);
  // The base is looked up again, since the parts made by this run point at its new objects.
  ExpectDateParts(*reloaded, "born", Column(*reloaded, "born"));
}

TEST_P(ColumnSync, ReservedWordsAndUnknownTypesMakeNoColumn) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  // The watch starts before Initialised, because the columns are refused, and the messages
  // written, during that call.
  test::ErrorLogWatch log;
  CQZDataTable* oddcols = Initialised("oddcols");
  ASSERT_NE(oddcols, nullptr);
  // Fatal on purpose: the next line reads column 0.
  ASSERT_EQ(oddcols->Columns().GetSize(), 1);
  EXPECT_EQ(oddcols->Columns().GetColumn(0)->GetName(), "id");
  const std::string& text = log.NewText();
  EXPECT_NE(text.find("Column 'value' in matrix 'oddcols' doesn't match SQL rules for names of objects or is a "
                      "reserved keyword."),
            std::string::npos)
      << text;
  // 'starts' passes the name rule and is refused for its type, so the two refusals are covered
  // separately.
  EXPECT_NE(text.find("Unknown datatype '10' of column 'starts' in matrix 'oddcols'!"), std::string::npos) << text;
}

TEST_P(ColumnSync, AColumnInUseKeepsItsTypeAnotherFollowsTheDatabase) {
  ASSERT_TRUE(Ready());
  // The rows are stored before the load with types that differ from the catalog: amount as String
  // against Integer, rate as Integer against Float.
  const int32_t loans = AddMatrixRow(*m_db, "loans");
  (void)AddColumnRow(*m_db, loans, "amount", static_cast<int32_t>(ValueSubType::String));
  (void)AddColumnRow(*m_db, loans, "rate", static_cast<int32_t>(ValueSubType::Integer));
  // The use count goes into the row before the load, so that the loaded column already counts as
  // used.
  Execute("UPDATE tmAttribute SET wSavedCountUsed = 1 WHERE Name = 'amount'");
  LoadWithCatalog();
  CQZDataTable* matrix = Matrix("loans");
  ASSERT_NE(matrix, nullptr);
  test::ErrorLogWatch log;
  // A refused type change is logged but does not make the synchronisation fail.
  ASSERT_TRUE(matrix->Columns().UpdateAttributArray(Data(), *matrix));
  EXPECT_EQ(Column(*matrix, "amount")->GetValueSubTypeID(), static_cast<int32_t>(ValueSubType::String));
  // Memory and row are both checked, as a change made in just one of them would come apart at the
  // next load.
  EXPECT_EQ(Stored("tmAttribute", "ValueSubTypeID", "Name = 'amount'"), static_cast<int32_t>(ValueSubType::String));
  EXPECT_NE(log.NewText().find("Cannot change data type of the column amount in database table loans while it is used "
                               "(probably in some attribute)!"),
            std::string::npos)
      << log.NewText();
  EXPECT_EQ(Column(*matrix, "rate")->GetValueSubTypeID(), static_cast<int32_t>(ValueSubType::Float));
  EXPECT_EQ(Stored("tmAttribute", "ValueSubTypeID", "Name = 'rate'"), static_cast<int32_t>(ValueSubType::Float));
  // The unused column changes type without a complaint.
  EXPECT_EQ(log.NewText().find("column rate"), std::string::npos);
}

TEST_P(ColumnSync, ADroppedColumnKeepsItsRowButLosesReadyAndItsStatistics) {
  ASSERT_TRUE(Ready());
  AddEvents();
  LoadWithCatalog();
  CQZDataTable* events = Initialised("events");
  ASSERT_NE(events, nullptr);
  // Read before the column is dropped, to be compared once the statistics have been loaded again.
  const double firstEvent = Column(*events, "happened")->GetColumnRecord()->GetValueMin();
  // Dropped directly in the analysed database: the loaded objects and their rows still describe
  // the column until the check below compares them.
  ASSERT_TRUE(m_data->Execute("ALTER TABLE events DROP COLUMN happened"));
  test::ErrorLogWatch log;
  ASSERT_TRUE(events->Columns().CheckAttributesInDatabase(Data(), *events));
  EXPECT_NE(log.NewText().find("Missing column 'happened' in the matrix 'events'!"), std::string::npos);
  EXPECT_NE(log.NewText().find("Missing column 'happened.Quarter' in the matrix 'events'!"), std::string::npos);
  int32_t notReady = 0;
  for (CDBWrap* element : events->Columns()) {
    auto* column = static_cast<CQZDataColumn*>(element);
    // The prefix catches the field itself and its parts, such as 'happened.Quarter'.
    const bool fromHappened = column->GetName().starts_with("happened");
    EXPECT_EQ(column->Ready(), !fromHappened) << column->GetName();
    notReady += fromHappened ? 1 : 0;
  }
  // One field and its twelve parts; the count also keeps the loop from passing with no such column
  // present.
  EXPECT_EQ(notReady, 13);
  EXPECT_EQ(Count("tmAttribute", "Name = 'happened'"), 1);
  // The statistics skip the missing columns instead of failing on them.
  ASSERT_TRUE(events->Columns().LoadStatInfo(Data(), *events, false));
  // Skipping a column leaves the minimum it had before.
  EXPECT_EQ(Column(*events, "happened")->GetColumnRecord()->GetValueMin(), firstEvent);
}

TEST_P(ColumnSync, AViewRepeatsTheFieldsAndDatePartsOfItsSources) {
  ASSERT_TRUE(Ready());
  (void)test::AddClientLoansView(*m_db);
  LoadWithCatalog();
  CQZDataTable* loans = Initialised("loans");
  CQZDataTable* clients = Initialised("clients");
  CQZDataTable* view = Initialised(test::kClientLoansViewName);
  ASSERT_TRUE(loans != nullptr && clients != nullptr && view != nullptr);
  // 7 columns of loans and 14 of clients make 21; clientid is counted twice because the view keeps
  // both.
  const int32_t repeated = loans->Columns().GetSize() + clients->Columns().GetSize();
  EXPECT_EQ(view->Columns().GetSize(), repeated);
  // clientid stands in both sources: the second is numbered.
  ASSERT_NE(Column(*view, "clientid"), nullptr);
  ASSERT_NE(Column(*view, "clientid (01)"), nullptr);

  CQZDataColumn* born = Column(*view, "born");
  ASSERT_NE(born, nullptr);
  // ParentColumn leads from the view to the source matrix, while SourceColumn of a part stays
  // within the view and gives the view's own born.
  EXPECT_EQ(born->ParentColumn(), Column(*clients, "born"));
  ExpectDateParts(*view, "born", born);
  const CQZDataColumn* month = Column(*view, "born.Month");
  EXPECT_EQ(month->ParentColumn(), Column(*clients, "born.Month"));
  // Even through the view the expression names the source table.
  EXPECT_EQ(month->GetSQLExpression(), "clients.born");

  // Repeating the synchronisation must recognise the numbered "clientid (01)" too, or the view
  // would grow beyond 21.
  ASSERT_TRUE(view->Columns().UpdateAttributArray(Data(), *view));
  EXPECT_EQ(view->Columns().GetSize(), repeated);
  ASSERT_TRUE(view->Columns().CheckAttributesSource(*view));
  for (CDBWrap* element : view->Columns())
    EXPECT_TRUE(static_cast<CQZDataColumn*>(element)->Ready()) << element->GetName();
}

ZELKOR_ON_BOTH_DRIVERS(ColumnSync);

} // namespace
} // namespace zelkor
