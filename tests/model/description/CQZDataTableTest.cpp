// Data matrices over the shared analysed data: the catalog synchronisation,
// initialisation with the record count, the state and primary-key checks
// with their messages, a view's SQL over its join, names refused before a
// statement runs, and removals that leave no orphaned rows.
#include "model/description/CQZDataTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../AnalysedDataModel.h"
#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZDataJoin.h"
#include "model/description/CQZRelationship.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBDataTable.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/WrapNames.h"

namespace zelkor {
namespace {

using test::AddColumnRow;
using test::AddJoinRow;
using test::AddMatrixRow;
using test::AddRelationshipRows;
using test::AnalysedDataModelTest;
using test::ErrorLogWatch;

using test::NamesOf;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Rows a test needs have to be stored before the load helpers run, because the model is built from
// what the metabase holds at that moment. Metabase() and Data() are separate databases with
// separate statement counters, so reading a stored result back does not disturb a count of queries
// on the analysed data.
class DataMatrices : public AnalysedDataModelTest {
protected:
  // Loads, then synchronises the matrices with the analysed data.
  void LoadAndUpdate() {
    // Loading comes first so that the synchronisation meets the matrices already stored and adds
    // just the ones without a row; a stored "LOANS" thus keeps its row and its spelling.
    Load();
    ASSERT_TRUE(Root().DataTables().UpdateDataTableArray(Data()));
  }
  // Counts the queries the analysed data are asked from now on.
  void CountQueries() { Data().SetStatementFault(StatementKind::Select, 1000); }
  // Valid only after CountQueries, which sets the fault whose counter is read here. The fault sits
  // at the 1000th SELECT, far beyond what these tests run, so it counts and refuses nothing.
  int QueriesSeen() { return Data().GetStatementFault()->Seen(); }
  // The key columns of the script's tables, as the importer defines them.
  void AddKeyedMatrices() {
    for (const auto& [table, keys] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"loans", {"loanid"}}, {"dupkey", {"k"}}, {"twokey", {"part", "seq"}}, {"emptytab", {"id"}}}) {
      // The index in the list becomes the key position: for twokey, part gets 0 and seq gets 1. A
      // table left out here, such as manyrows, later gets its matrix from the catalog without a
      // key.
      const int32_t matrix = AddMatrixRow(*m_db, table);
      for (size_t i = 0; i < keys.size(); ++i)
        (void)AddColumnRow(*m_db, matrix, keys[i], 1, static_cast<int32_t>(i));
    }
  }
};

TEST_P(DataMatrices, TheCatalogGivesOneStaticMatrixPerTableAndView) {
  ASSERT_TRUE(Ready());
  (void)AddMatrixRow(*m_db, "LOANS");                                           // the same table in another case
  ASSERT_TRUE(m_data->Execute("CREATE TABLE action (id INTEGER PRIMARY KEY)")); // a reserved word
  // The limit of 9 falls between the longest names that pass, emptytab and manyrows with 8
  // characters, and clientloans with 11.
  Execute("UPDATE tpParamsDB SET longValue = 9 WHERE Name = 'NameLengthMax'");
  ErrorLogWatch log;
  LoadAndUpdate();
  // "clientloans" is too long now; "action" is left out silently.
  EXPECT_EQ(NamesOf(Root().DataTables()), (std::vector<std::string>{"clients", "dupkey", "emptytab", "LOANS",
                                                                    "manyrows", "oddcols", "places", "twokey"}));
  // The whole new log text is compared, so a message about "action" or about the differing case of
  // LOANS would fail here too.
  EXPECT_EQ(log.NewText(), "Too many characters in the matrix name (clientloans)!\n");
  for (const CDBWrap* matrix : Root().DataTables()) {
    SCOPED_TRACE(matrix->GetName());
    EXPECT_TRUE(static_cast<const CQZDataTable*>(matrix)->IsStaticTable());
    // Exactly one stored row per name shows that neither a missing nor a doubled insert hides
    // behind the list in memory.
    EXPECT_EQ(Count("tmMatrix", "Name = '" + matrix->GetName() + "' AND MatrixSubTypeID = 1"), 1);
  }

  // A dropped table: its matrix is marked missing, cannot be initialised and
  // says why; a second synchronisation changes nothing more.
  ASSERT_TRUE(m_data->Execute("DROP TABLE places"));
  // A vanished table is no failure of the synchronisation: it still answers true and just marks
  // the matrix.
  ASSERT_TRUE(Root().DataTables().UpdateDataTableArray(Data()));
  CQZDataTable* places = Matrix("places");
  ASSERT_NE(places, nullptr);
  EXPECT_FALSE(places->Exists());
  EXPECT_TRUE(Matrix("clients")->Exists());
  EXPECT_FALSE(places->Init(true, false));
  EXPECT_FALSE(places->IsUsable(false));
  CQZValidator validator;
  // Init was refused, so the flag is set by hand; otherwise the check could report the
  // uninitialised state instead of the missing table.
  places->GetDataTableRecord()->SetInitialised(true);
  EXPECT_FALSE(places->CheckState(validator, true));
  ASSERT_EQ(validator.Items().size(), 1u);
  EXPECT_EQ(validator.Items()[0].text, "Database table 'places' not found in database!");
  // The matrix of the dropped table stays in the list, so the count is the same eight as before
  // the drop.
  EXPECT_EQ(Root().DataTables().GetSize(), 8);
}

TEST_P(DataMatrices, AMatrixWhoseAddFailsIsFreedWithoutADelete) {
  ASSERT_TRUE(Ready());
  Load();
  // The second INSERT is refused and the later ones run again, so of the nine analysed tables
  // eight get their matrix and one does not.
  Metabase().SetStatementFault(StatementKind::Insert, 2);
  // One refused matrix does not stop the others, and the synchronisation as a whole still answers
  // true.
  ASSERT_TRUE(Root().DataTables().UpdateDataTableArray(Data()));
  // The counter belongs to the fault, so it has to be read before the fault is cleared.
  const int deletes = Metabase().GetStatementFault()->SeenOfKind(StatementKind::Delete);
  Metabase().ClearStatementFault();
  std::vector<std::string> missing;
  for (const char* name : test::kAnalysedTables)
    if (Matrix(name) == nullptr)
      missing.push_back(name);
  ASSERT_EQ(missing.size(), 1u) << "only the refused matrix is missing";
  EXPECT_EQ(Count("tmMatrix", "Name = '" + missing[0] + "'"), 0);
  EXPECT_EQ(Count("tmMatrix"), 8);
  // The row object made for the refused matrix must leave the table in memory as well, or memory
  // and database would disagree, nine against eight.
  EXPECT_EQ(Metabase().FindTableByName("tmMatrix")->GetSize(), 8) << "nor is its row kept in memory";
  EXPECT_EQ(deletes, 0);
}

TEST_P(DataMatrices, InitCountsRowsAndTheChecksReportStateAndKey) {
  ASSERT_TRUE(Ready());
  AddKeyedMatrices();
  LoadAndUpdate();
  for (const auto& [name, rows] : std::vector<std::pair<std::string, int32_t>>{
           {"loans", test::kLoanRows}, {"manyrows", test::kManyRows}, {"emptytab", 0}, {"clientloans", 5}}) {
    SCOPED_TRACE(name);
    CQZDataTable* matrix = Matrix(name);
    ASSERT_NE(matrix, nullptr);
    // A table without rows initialises like the others: for emptytab a count of 0 is a valid
    // result, and it is the later usability check that objects to it.
    ASSERT_TRUE(matrix->Init(false, false));
    EXPECT_EQ(matrix->GetDataTableRecord()->GetRecordCount(), rows);
    EXPECT_EQ(Stored("tmMatrix", "RecordCount", "Name = '" + name + "'"), rows);
    EXPECT_EQ(Stored("tmMatrix", "Initialised", "Name = '" + name + "'"), 1);
  }

  // One call of CheckUsable: the matrix, the validator's silent flag, the expected answer and the
  // expected message. The answer and the message are separate because a silent check can record an
  // error and still answer true.
  struct CheckCase {
    const char* matrix;
    bool silent;
    bool usable;
    const char* error; // the validator's only error, or none
  };
  // dupkey and manyrows appear twice to show the effect of the silent flag: the same key error is
  // recorded both times, but it makes the matrix unusable only when the check is not silent.
  const CheckCase kCases[] = {
      {"loans", false, true, nullptr},
      {"twokey", false, true, nullptr},
      {"dupkey", false, false, "Duplicit values found in the primary key of the matrix 'dupkey'!"},
      {"dupkey", true, true, "Duplicit values found in the primary key of the matrix 'dupkey'!"},
      {"emptytab", false, false, "Data table 'emptytab' has no rows!"},
      {"manyrows", false, false, "There is no primary key defined in the matrix 'manyrows'!"},
      {"manyrows", true, true, "There is no primary key defined in the matrix 'manyrows'!"},
      {"clients", false, false, "Data table 'clients' is not initialised!"},
  };
  for (const CheckCase& test : kCases) {
    SCOPED_TRACE(std::string(test.matrix) + (test.silent ? " silent" : ""));
    CQZDataTable* matrix = Matrix(test.matrix);
    ASSERT_NE(matrix, nullptr);
    // clients stays uninitialised, as its expected message is about just that. The other matrices
    // are initialised here, some of them repeatedly, which Init has to accept.
    if (std::string(test.matrix) != "clients") {
      ASSERT_TRUE(matrix->Init(false, false));
    }
    // A new validator for each case starts with no errors, so the count below belongs to this
    // check alone.
    CQZValidator validator;
    validator.SetSilent(test.silent);
    validator.SetReport(false);
    // The watch starts after Init, so the new text holds what the check itself logs.
    ErrorLogWatch log;
    EXPECT_EQ(matrix->CheckUsable(validator), test.usable);
    // This has to be an ASSERT: the next lines read the first item, which does not exist when no
    // error was recorded.
    ASSERT_EQ(validator.GetErrorCount(), test.error == nullptr ? 0 : 1);
    if (test.error != nullptr) {
      EXPECT_EQ(validator.Items()[0].text, test.error);
      if (Contains(test.error, "primary key")) {
        EXPECT_TRUE(Contains(log.NewText(), test.error)) << "key messages are logged whatever the report flag";
      }
    }
  }
  EXPECT_EQ(Matrix("twokey")->GetPrimaryKeyList(), "twokey.part, twokey.seq");
}

// The key check tells the operator what it does: a step of the open
// progress dialog, else an information line above 10,000 rows only.
TEST_P(DataMatrices, AKeyCheckSaysWhatItVerifies) {
  ASSERT_TRUE(Ready());
  AddKeyedMatrices();
  LoadAndUpdate();
  std::vector<std::string> lines;
  GenerationProgressHooks hooks;
  // The line is copied into a string because a string_view need not outlive the call. The hook
  // refers to the local list, which each case empties before its check.
  hooks.dialog.printLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  hooks.dialog.catchSignals = false;
  Context().Progress().SetProgressOff(false);
  Context().Progress().SetHooks(hooks);
  // Information lines appear only while this option is off; the cases below switch it, and it is
  // put back at the end of the test.
  LoadOptions::Current().NoProgress = false;
  CQZDataTable* loans = Matrix("loans");
  ASSERT_NE(loans, nullptr);
  ASSERT_TRUE(loans->Init(false, false));
  // Searches for a fragment, so it recognises the message both as a step of the dialog and as a
  // separate information line.
  const auto printed = [&lines] {
    for (const std::string& line : lines)
      if (Contains(line, "Verifying the primary key of 'loans'"))
        return true;
    return false;
  };
  CQZValidator validator;
  // 10000 and 10001 rows lie on either side of the limit, which itself still counts as small.
  // NoProgress silences even the large matrix, while an open dialog shows the step for as few as 5
  // rows.
  const struct {
    const char* what;
    int32_t rows;
    bool progressOpen;
    bool noProgress;
    bool shown;
  } cases[] = {
      {"small matrix", 10000, false, false, false},
      {"large matrix", 10001, false, false, true},
      {"large matrix under NoProgress", 10001, false, true, false},
      {"small matrix in a run", 5, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    // Only the count in the record changes, not the table: the check judges the size by the
    // record, so no 10,001 rows have to be inserted.
    loans->GetDataTableRecord()->SetRecordCount(c.rows);
    LoadOptions::Current().NoProgress = c.noProgress;
    {
      // The optional opens the dialog only for the case that wants it and keeps it open until the
      // end of the block, that is, during the whole key check.
      std::optional<CGenerovaniInfoDlgObal> run;
      if (c.progressOpen)
        run.emplace(Context().Progress(), "Run", 1);
      EXPECT_TRUE(loans->CheckPrimaryKeyUnique(validator, false));
    }
    EXPECT_EQ(printed(), c.shown);
  }
  LoadOptions::Current().NoProgress = false;
}

TEST_P(DataMatrices, AViewReadsItsParentJoinedToTheOtherMatrix) {
  ASSERT_TRUE(Ready());
  const test::ClientLoansView rows = test::AddClientLoansView(*m_db);
  // The restriction is written to the row before the load, so the view's matrix starts out with
  // it.
  Execute("UPDATE tmMatrix SET WhereRestrictionStr = 'loans.amount > 600' WHERE MatrixID = " +
          std::to_string(rows.view));
  Load();
  CQZDataTable* view = Matrix(test::kClientLoansViewName);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsView());
  // The parent is clients alone; loans comes in through the join's relationship, which is why it
  // stands second in the FROM list.
  EXPECT_EQ(view->GetParentMatrix(), Matrix("clients"));
  ASSERT_EQ(view->Joins().GetSize(), 1);
  const CQZRelationship* relationship = view->Joins().GetJoin(0)->GetRelationship();
  ASSERT_NE(relationship, nullptr);
  ASSERT_EQ(relationship->Links().GetSize(), 1);
  EXPECT_EQ(relationship->Links().GetLink(0)->GetName(), "clients -- loans.(clients.clientid=loans.clientid)");
  EXPECT_EQ(relationship->Links().GetLink(0)->GetParentID(), rows.relationship);

  EXPECT_EQ(view->GetFromList(), "clients, loans");
  // The restriction, then each join's relationship text, itself in brackets.
  EXPECT_EQ(view->GetWhereText(), "WHERE ((loans.amount > 600) AND ((clients.clientid=loans.clientid))) ");
  ASSERT_TRUE(view->Init(false, false));
  // The loans of known clients have the amounts 1000, NULL, 2500, 500 and 700. Above 600 are 1000,
  // 2500 and 700; a comparison with NULL is not true in SQL, so that row drops out and 3 remain.
  EXPECT_EQ(view->GetDataTableRecord()->GetRecordCount(), 3);
  // An empty restriction must vanish together with its brackets and the AND, as an empty pair of
  // brackets would not be valid SQL.
  view->GetDataTableRecord()->SetWhereRestriction("");
  EXPECT_EQ(view->GetWhereText(), "WHERE (((clients.clientid=loans.clientid))) ");
  // The view already holds the count 3; this pass counts again without the restriction and
  // replaces it with all five joined rows.
  ASSERT_TRUE(view->Init(true, false));
  EXPECT_EQ(view->GetDataTableRecord()->GetRecordCount(), test::kClientLoanRows);
  EXPECT_EQ(Matrix("clients")->GetWhereText(), "") << "a table without restriction has no WHERE";
  EXPECT_EQ(Matrix("clients")->GetFromList(), "clients");

  // The column lists' timed scopes (the main thread's), under their trace
  // names.
  ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
  std::string traced;
  // These settings belong to the process and outlast the test, so the trace flag and the hook are
  // both reset below.
  LogSettings& logSettings = AppLog::Process().Settings();
  logSettings.traceOn = true;
  logSettings.traceLogHook = [&traced](std::string_view text) { traced.append(text).append("\n"); };
  // The results are kept and checked only after tracing is switched off, so no failing check can
  // leave the hook installed with its reference to the local text.
  const bool updated = Root().DataTables().UpdateDataTableArray(Data());
  const bool initialised = view->Init(true, false);
  logSettings.traceOn = false;
  logSettings.traceLogHook = nullptr;
  EXPECT_TRUE(updated);
  EXPECT_TRUE(initialised);
  for (const char* scope : {"CSortQZDataColumnArray::UpdateAttributArray",
                            "CSortQZDataColumnArray::CheckAttributesInDatabase",
                            "CSortQZDataColumnArray::CheckAttributesSource"})
    EXPECT_TRUE(Contains(traced, scope)) << scope << "\n" << traced;
  EXPECT_FALSE(Contains(traced, "CSortQZDataColumnNameArray")) << traced;
}

TEST_P(DataMatrices, AViewWithTooFewJoinsForItsMatricesIsNotInitialised) {
  ASSERT_TRUE(Ready());
  const test::ClientLoansView rows = test::AddClientLoansView(*m_db);
  // A second join brings two more matrices: four sources, two joins.
  const int32_t twokey = AddMatrixRow(*m_db, "twokey");
  const int32_t places = AddMatrixRow(*m_db, "places");
  // This relationship links twokey and places with each other but with neither clients nor loans.
  // Four matrices need at least three joins to hang together, and the view has two.
  const int32_t other = AddRelationshipRows(*m_db, twokey, places, -1, -1, "twokey.part", "places.placeid");
  (void)AddJoinRow(*m_db, rows.view, other);
  Load();
  CQZDataTable* view = Matrix(test::kClientLoansViewName);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Joins().GetSize(), 2);
  ErrorLogWatch log;
  EXPECT_FALSE(view->Init(false, false));
  EXPECT_EQ(log.NewText(), "There is too few relationships to join all the mentioned tables togegher! (" +
                               std::string(test::kClientLoansViewName) + ")\n");
  // A refused Init must not leave the view stored as initialised.
  EXPECT_EQ(Stored("tmMatrix", "Initialised", "MatrixID = " + std::to_string(rows.view)), 0);
}

TEST_P(DataMatrices, AJoinWithoutItsRelationshipIsRefusedBeforeAnyStatementRuns) {
  ASSERT_TRUE(Ready());
  const test::ClientLoansView rows = test::AddClientLoansView(*m_db);
  Load();
  CQZDataTable* view = Matrix(test::kClientLoansViewName);
  ASSERT_NE(view, nullptr);
  // A second join whose relationship is not among the loaded ones.
  CDBDataJoin lostRow(77, view->GetDataTableRecord(), nullptr);
  // The join keeps company with a row on the stack and has no relationship, the state a load would
  // give when the relationship's row is gone.
  CQZDataJoin lost(&lostRow, view, nullptr);
  // Registering puts the join into the view's list, where Init and the key check will meet it.
  lost.Register();
  ASSERT_EQ(view->Joins().GetSize(), 2);
  // Counting starts after the load, so only queries that Init or the key check send to the
  // analysed data would be seen.
  CountQueries();
  ErrorLogWatch log;
  EXPECT_FALSE(view->Init(false, false));
  CQZValidator validator;
  EXPECT_FALSE(view->CheckPrimaryKeyUnique(validator, false));
  // The view outlives this local join, so the join has to leave the list before the scope ends, or
  // the list would keep a pointer to a destroyed object.
  lost.Unregister();
  const std::string refusal = "Data matrix '" + std::string(test::kClientLoansViewName) +
                              "' cannot be read: its join 77 has no relationship!\n";
  // The text is expected twice because Init and the key check each refuse the view on their own
  // with the same message.
  EXPECT_EQ(log.NewText(), refusal + refusal);
  EXPECT_EQ(QueriesSeen(), 0);
  EXPECT_EQ(Stored("tmMatrix", "Initialised", "MatrixID = " + std::to_string(rows.view)), 0);
}

TEST_P(DataMatrices, AnInvalidNameIsRefusedBeforeAnyStatementRuns) {
  ASSERT_TRUE(Ready());
  const int32_t odd = AddMatrixRow(*m_db, "oddcols");
  (void)AddColumnRow(*m_db, odd, "value", 1, 0); // a reserved word as key
  (void)AddMatrixRow(*m_db, "select");
  Load();
  CountQueries();
  ErrorLogWatch log;
  EXPECT_FALSE(Matrix("select")->CalcRecordCount());
  EXPECT_TRUE(Contains(log.NewText(), "'select'")) << log.NewText();
  EXPECT_EQ(QueriesSeen(), 0);
  // Counting rows needs the table's name but not its columns, so the reserved word used as a key
  // column does not prevent it.
  ASSERT_TRUE(Matrix("oddcols")->CalcRecordCount());
  EXPECT_EQ(Matrix("oddcols")->GetDataTableRecord()->GetRecordCount(), 3);
  CQZValidator validator;
  // The key check has to name the key column in its statement, so here "value" is refused and no
  // second query is sent.
  EXPECT_FALSE(Matrix("oddcols")->CheckPrimaryKeyUnique(validator, false));
  EXPECT_TRUE(Contains(log.NewText(), "'value'")) << log.NewText();
  EXPECT_EQ(QueriesSeen(), 1) << "only the valid count ran";
}

// Removals with every DELETE refused in turn: a parent row goes only after
// all its children, so no child row is ever left without its parent.
class MatrixRemoval : public AnalysedDataModelTest {
protected:
  // Children stand before their parents: joins and links before relationships, columns before
  // matrices. ArrangeRows deletes in this order, so a new table belongs ahead of the ones it
  // refers to.
  static constexpr const char* kTables[] = {"tmMatrixJoin", "tmRelationshipAttribute", "tmRelationship", "tmAttribute",
                                            "tmMatrix"};

  // The view over clients and loans with two columns of its own, and a
  // second link of the relationship on expressions.
  test::ClientLoansView ArrangeRows(bool withJoin) {
    // The previous run may have removed some rows and kept others; emptying the tables gives each
    // run the same starting rows.
    for (const char* table : kTables)
      Execute(std::string("DELETE FROM ") + table);
    const test::ClientLoansView rows = test::AddClientLoansView(*m_db);
    (void)AddColumnRow(*m_db, rows.view, "clientid", 1, 0, rows.clientsClientID);
    (void)AddColumnRow(*m_db, rows.view, "loanid");
    // This link names its columns by expressions and has -1 for both attribute IDs, so the
    // relationship has two child rows of different kinds to remove.
    Execute("INSERT INTO tmRelationshipAttribute (RelationshipAttributeID, RelationshipID, ParentAttributeID, "
            "SonAttributeID, ParentExpression, SonExpression) VALUES (99, " +
            std::to_string(rows.relationship) + ", -1, -1, 'clients.clientid', 'loans.clientid')");
    // A join row refers to the relationship; without it the relationship has only its two links as
    // children.
    if (!withJoin)
      Execute("DELETE FROM tmMatrixJoin");
    return rows;
  }

  // Runs the removal of the object `target` finds until no DELETE is
  // refused; its row is stored exactly while the removal answers false.
  void RunRemoval(const std::function<CDBWrap*()>& target, const std::string& table, const std::string& key,
                  bool withJoin, int expectedRuns) {
    // Filled by arrange and read by operation: the object is gone after a successful removal, so
    // its ID has to be taken beforehand.
    int32_t id = -1;
    test::FaultLoopSteps steps;
    steps.arrange = [this, &target, &id, withJoin] {
      (void)ArrangeRows(withJoin);
      Load();
      id = target()->GetRecord()->GetID();
    };
    steps.operation = [&, this] {
      // The target is looked up anew in each run, since a load builds new objects and a pointer
      // from an earlier run would be stale.
      CDBWrap* object = target();
      const bool removed = RemoveAndDestroy(object);
      // A refused removal may already have deleted children, but the object's own row must still
      // be there; only a removal that answers true leaves none.
      EXPECT_EQ(Count(table, key + " = " + std::to_string(id)), removed ? 0 : 1);
      return removed;
    };
    // Starts again from the stored rows alone, so the model shows what an interrupted removal left
    // in the database and not what was still in memory.
    steps.reload = [this] {
      StartProcess();
      LoadOptions::Current().SourceData = true;
      return Root().LoadData();
    };
    // The tables are looked up at each call, so no pointer has to survive the restart in reload.
    steps.tables = [this] {
      std::vector<CSortDBObjectArray*> tables;
      for (const char* name : kTables)
        tables.push_back(Metabase().FindTableByName(name));
      return tables;
    };
    const int runs =
        test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Delete, steps);
    // One run for each DELETE that can be refused, and a last one in which none is: the view needs
    // 4 deletes and so 5 runs, the relationship 3 deletes and 4 runs. A child added to the
    // arranged rows raises the number.
    EXPECT_EQ(runs, expectedRuns);
  }
};

TEST_P(MatrixRemoval, AViewGoesAfterItsColumnsAndJoins) {
  ASSERT_TRUE(Ready());
  // Two columns, the join, then the view.
  RunRemoval([this] { return Matrix(test::kClientLoansViewName); }, "tmMatrix", "MatrixID", true, 5);
}

TEST_P(MatrixRemoval, ARelationshipGoesAfterItsLinks) {
  ASSERT_TRUE(Ready());
  // Two links, then the relationship (no join goes through it).
  RunRemoval([this] { return Root().Relationships().GetAt(0); }, "tmRelationship", "RelationshipID", false, 4);
}

// Each fixture needs its own instantiation; without it GoogleTest would not run that fixture's
// cases.
ZELKOR_ON_BOTH_DRIVERS(DataMatrices);
ZELKOR_ON_BOTH_DRIVERS(MatrixRemoval);

} // namespace
} // namespace zelkor
