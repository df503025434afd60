// The CF and K x L tasks over a real metabase: the default definition of a
// new task, its reload and its copy, the settings' range texts and values,
// literal texts and rebinding, and the description reports.
#include "tasks/CQZTaskCF.h"
#include "tasks/CQZTaskKL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "ProcedureTaskFixture.h"
#include "core/process/LoadOptions.h"
#include "db/CDBObjectOrder.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {
namespace {

// A reference that is not set prints as "-", so a description can show a missing code row instead
// of dereferencing null.
std::string Id(const CDBObjectList* row) { return row == nullptr ? "-" : std::to_string(row->GetID()); }

// A template because the CF cedents and the K x L row and column cedents come in different list
// types; it needs just GetSize and GetCedent. Lines follow the list order, so a changed order
// shows up as a changed text.
template <class List>
void DescribeCedents(std::ostringstream& text, const List& cedents) {
  for (int32_t i = 0; i < cedents.GetSize(); ++i) {
    auto* row = cedents.GetCedent(i)->GetCedentRecord();
    text << "cedent " << row->GetCedentTypeID() << " '" << row->GetName() << "' ord " << row->GetOrd() << " "
         << row->GetMinLen() << "-" << row->GetMaxLen() << " literals " << row->Literals().GetSize() << "\n";
  }
}

// The text names code rows by ID but leaves out the IDs of the task and of its own settings rows.
// That lets a new task, its reload and its copy, which has other IDs, be compared as plain
// strings.
std::string Describe(CQZTaskCF& task) {
  std::ostringstream text;
  text << "subtype " << task.GetTaskRecord()->GetTaskSubType()->GetID() << " bags " << task.GetCedentBags().GetSize()
       << " partial " << task.GetAllCedentSettings().GetSize() << " aggregate '" << task.GetAggregateText() << "'\n";
  DescribeCedents(text, task.GetCedents());
  // Order matters here as well: the quantifiers are written as the list holds them, and the
  // expected text has type 1 before type 3 although both have Ord 0.
  for (const CQZCFQuantifierSettings* settings : task.GetQuantifiers().Snapshot()) {
    const CDBCFQuantifierSettings* row = settings->GetQuantifierRecord();
    text << "quantifier " << Id(row->GetQuantifierType()) << " ord " << row->GetOrd() << " compare "
         << Id(row->GetCompareType()) << " value type " << Id(row->GetValueType()) << " value " << row->GetValuePar()
         << " histogram " << Id(row->GetHistogramValueType()) << " steps " << Id(row->GetStepCountType()) << " size "
         << Id(row->GetStepSizeType()) << " range " << settings->GetRangeText() << "\n";
  }
  return text.str();
}

// Differs from the CF form in its two cedent lists, rows written before columns, and in the table
// value type that stands in place of the histogram and step fields.
std::string Describe(CQZTaskKL& task) {
  std::ostringstream text;
  text << "subtype " << task.GetTaskRecord()->GetTaskSubType()->GetID() << " bags " << task.GetCedentBags().GetSize()
       << " partial " << task.GetAllCedentSettings().GetSize() << " aggregate '" << task.GetAggregateText() << "'\n";
  DescribeCedents(text, task.GetRowCedents());
  DescribeCedents(text, task.GetColumnCedents());
  for (const CQZKLQuantifierSettings* settings : task.GetQuantifiers().Snapshot()) {
    const CDBKLQuantifierSettings* row = settings->GetQuantifierRecord();
    text << "quantifier " << Id(row->GetQuantifierType()) << " ord " << row->GetOrd() << " compare "
         << Id(row->GetCompareType()) << " value type " << Id(row->GetValueType()) << " value " << row->GetValuePar()
         << " table " << Id(row->GetKLTableValueType()) << " range " << settings->GetRangeText() << "\n";
  }
  return text.str();
}

// Compared character for character with Describe, so a change to a default value or to the format
// of Describe has to be repeated here. Numbers appear as a stream prints them, 20 and not 20.0.
const char* const kNewCF = "subtype 7 bags 1 partial 1 aggregate 'frequencies'\n"
                           "cedent 9 'Attributes' ord 1 1-1 literals 0\n"
                           "quantifier 1 ord 0 compare 5 value type 4 value 20 histogram 1 steps 1 size 1 range all\n"
                           "quantifier 3 ord 0 compare 5 value type 1 value 90 histogram 1 steps 2 size 1 range all\n";
// Row and column cedents have types 10 and 11, and both start with Ord 1, since each list is
// numbered by itself.
const char* const kNewKL = "subtype 6 bags 1 partial 1 aggregate 'frequencies'\n"
                           "cedent 10 'Row attributes' ord 1 1-1 literals 0\n"
                           "cedent 11 'Column attributes' ord 1 1-1 literals 0\n"
                           "quantifier 1 ord 0 compare 5 value type 4 value 20 table 1 range all\n"
                           "quantifier 16 ord 0 compare 5 value type 4 value 0.9 table 1 range all\n";


// Each test first asserts Ready, then inserts its rows, then loads the model, and creates tasks
// last. Rows inserted by SQL after the load would not be in the loaded objects.
class TaskCFKLTest : public test::ProcedureTaskTest {
protected:
  // Two matrices with an attribute 'Age' each, and 'Sex' in the first only.
  void AddAttributes() {
    // The matrices go in before the attributes that name them by ID. Attribute 1 is Age and 3 is
    // Sex in matrix 1, and attribute 2 is the Age of matrix 2; the tests look them up by these
    // IDs.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 400, 0, 0), (2, 'Other', 1, 0, 0, 0, 0)");
    InsertAttribute(1, "Age", 1);
    InsertAttribute(2, "Age", 2);
    InsertAttribute(3, "Sex", 1);
    // Age of the first matrix gets two categories, which its literal text later shows as "Age( 2
    // categories)"; the Age of the second gets one.
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES "
            "(1, 'young', 1, 1, 1), (2, 'old', 1, 2, 1), (3, 'young', 2, 1, 1), (4, 'f', 3, 1, 1)");
    // Set here because the caller loads the model next, and the option has to be in place before
    // that load for the matrices and attributes to be read.
    LoadOptions::Current().SourceData = true;
  }
};

TEST_P(TaskCFKLTest, NewTasksHoldTheirDefaultsReloadEqualAndCloneEqual) {
  ASSERT_TRUE(Ready());
  {
    SCOPED_TRACE("CF");
    // The lambda settles which of the two Describe overloads is meant, as the bare function name
    // is ambiguous.
    ExpectDefaultsReloadAndClone<CQZTaskCF>(kNewCF, [](CQZTaskCF& task) { return Describe(task); });
  }
  {
    SCOPED_TRACE("KL");
    ExpectDefaultsReloadAndClone<CQZTaskKL>(kNewKL, [](CQZTaskKL& task) { return Describe(task); });
  }
}

TEST_P(TaskCFKLTest, SettingsGiveTheirRangeTextsAndValues) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  bool added = false;
  CQZTaskCF* cf = AddTask<CQZTaskCF>(added);
  ASSERT_TRUE(added);
  // Index 1 is the second default quantifier, type 3 with value type 1. Its threshold of 90 plays
  // no part in ComputeValue, which gives the measured value alone.
  CQZCFQuantifierSettings* max = cf->GetQuantifiers().GetSetting(1);
  // The default Max in percent of the histogram's sum.
  EXPECT_DOUBLE_EQ(max->ComputeValue(CCFCetnost(std::vector<double>{1, 6, 3}), nullptr), 60.0);
  EXPECT_EQ(max->GetThresholdUnitName(), FindDBRow<CDBCFQuantifierValueType>(kCFValueRelCondition, &Metabase())->GetName());
  std::string step;
  ASSERT_TRUE(max->GetTagValue(step, "CFQuantifierStep"));
  EXPECT_EQ(step, "N");
  struct CFRange {
    int32_t from, to;
    const char* text;
  };
  // Negative bounds are percentages and print without their sign, so -20 and -60 give "20..60 %".
  // Other bounds are positions counted from 0 but shown from 1, so 1 and 3 give "2..4". The pair 0
  // and -100 covers everything and prints as "all".
  for (const CFRange& c : {CFRange{0, -100, "all"}, CFRange{-20, -60, "20..60 %"}, CFRange{1, 3, "2..4"}}) {
    max->GetQuantifierRecord()->SetRange(c.from, c.to);
    EXPECT_EQ(max->GetRangeText(), c.text);
  }

  CQZTaskKL* kl = AddTask<CQZTaskKL>(added);
  ASSERT_TRUE(added);
  CQZKLQuantifierSettings* sum = kl->GetQuantifiers().GetSetting(0);
  struct KLRange {
    int32_t fromRow, fromCol, toRow, toCol;
    const char* text;
  };
  // Each end is written as row:column. Positions 1, 0 and 2, 3 are shown one higher, "2:1..3:4".
  // In the last row the negative bounds make the range a percentage, and there the 0 stays 0
  // instead of becoming 1.
  for (const KLRange& c : {KLRange{0, 0, -100, -100, "all"}, KLRange{1, 0, 2, 3, "2:1..3:4"},
                           KLRange{0, -10, -50, -50, "0:10..50:50 %"}}) {
    sum->GetQuantifierRecord()->SetRange(c.fromRow, c.fromCol, c.toRow, c.toCol);
    EXPECT_EQ(sum->GetRangeText(), c.text);
  }
  // Sum relative to all 400 rows of the matrix: a table holding 100 gives 25.
  sum->GetQuantifierRecord()->SetRange(0, 0, -100, -100);
  EXPECT_DOUBLE_EQ(sum->ComputeValue([] {
    CKLCetnost table(2, 2);
    table.SetCellValue(0, 0, 100);
    return table;
  }(), nullptr, nullptr), 100.0) << "an absolute Sum (the task has no matrix)";
}

TEST_P(TaskCFKLTest, LiteralsNameTheirAttributeRebindAndFillTheReports) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  LoadModel();
  // A static_cast keeps a null pointer null, so the assertions after the casts still catch a row
  // that was not loaded.
  auto* age = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
  auto* sex = static_cast<CQZAttribute*>(Root().Attributes().FindByID(3));
  auto* other = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
  ASSERT_NE(age, nullptr);
  ASSERT_NE(sex, nullptr);
  ASSERT_NE(other, nullptr);
  Context().SharedTexts().SetYesNoTexts("Yes", "No");
  // May be null when the variable is not set. The uses below then fall back to the relative folder
  // "data", since building a std::string from a null pointer is undefined.
  const char* dataDir = std::getenv("ZELKOR_TEST_DATA");
  bool added = false;
  CQZTaskCF* cf = AddTask<CQZTaskCF>(added);
  ASSERT_TRUE(added);
  CQZCFCedentSettings* cedent = cf->GetCedents().GetCedent(0);
  // The cedent's own name is "Attributes"; GetName puts the name of its cedent type and a dot in
  // front.
  EXPECT_EQ(cedent->GetName(), FindDBCedentType(9)->GetName() + ".Attributes");
  for (CQZAttribute* attribute : {age, sex}) {
    // Passing -1 as the order asks for the next free place: the second literal ends up with Ord 2.
    // The order of this loop therefore decides which literal is found at index 0 and which at
    // index 1.
    auto literal = std::make_unique<CQZCFLiteralSettings>(cedent, attribute, -1);
    // The model owns the literal after this call, so the test fetches plain pointers from the
    // cedent's list afterwards.
    ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  }
  CQZCFLiteralSettings* ageLiteral = cedent->GetLiterals().GetLiteral(0);
  CQZCFLiteralSettings* sexLiteral = cedent->GetLiterals().GetLiteral(1);
  EXPECT_EQ(ageLiteral->GetText(), "Age( 2 categories)");
  EXPECT_EQ(sexLiteral->GetLiteralRecord()->GetOrd(), 2);
  EXPECT_EQ(cf->GetCedents().GetFirstLiteral(), ageLiteral);
  EXPECT_EQ(cf->GetCedents().FindLiteralSettings(sexLiteral->GetLiteralRecord()), sexLiteral);
  // The literals count their attributes in the task, as the 4ft ones do.
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 2);
  EXPECT_EQ(cf->GetUsedColumns().GetSize(), 2);
  std::string text;
  ASSERT_TRUE(ageLiteral->GetTagValue(text, "Name"));
  EXPECT_EQ(text, "Age( 2 categories)");

  COutputASCII cfReport(80);
  cf->WriteTaskParameters(cfReport);
  EXPECT_EQ(cfReport.GetText(), test::ReadFileText(std::string(dataDir ? dataDir : "data") + "/report-cf.txt"));

  // Sex is not in the other matrix: one line, false, and nothing moves,
  // whether the task is called as itself or as any task.
  COutputASCII report(80);
  CQZTask* anyTask = cf;
  // The call goes through the base pointer, so it reaches the CF task's own override, which knows
  // the CF literals.
  EXPECT_FALSE(anyTask->RebindToMatrix(*other, report));
  ASSERT_EQ(report.GetLines().size(), 1u);
  EXPECT_EQ(report.GetLines()[0], "\t\tAttribute 'Sex' not found in matrix 'Other'!");
  // Age does exist in the other matrix and its literal comes first, so a task that moved literals
  // one at a time would already have changed it. Both the object and the stored QuantityID must
  // still be those of attribute 1.
  EXPECT_EQ(ageLiteral->GetAttribute(), age);
  EXPECT_EQ(Stored("tdCFLiteralD", "QuantityID", "CFLiteralDID = " + std::to_string(ageLiteral->GetRecord()->GetID())),
            1);
  EXPECT_EQ(sexLiteral->GetAttribute(), sex);
  EXPECT_NE(cf->GetDataMatrix(), other);
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 2);

  // A condition literal on Sex counts the CF literal on Sex before it.
  auto* condition = static_cast<CQZFTCedentSettings*>(cf->GetAllCedentSettings().GetAt(0));
  auto conditionLiteral = std::make_unique<CQZFTLiteralSettings>(condition, sex, -1);
  CQZFTLiteralSettings* sexCondition = AddAndHandOver(std::move(conditionLiteral));
  ASSERT_NE(sexCondition, nullptr);
  // The occurrence is the number of uses before this one, here 1 for the CF literal, and the text
  // shows it plus one as "Sex#2". A first use carries no number.
  EXPECT_EQ(cf->GetAttributeOccurrence(sexCondition), 1);
  EXPECT_EQ(sexCondition->GetAttributeText(), "Sex#2");
  // Still 2, because Sex was already counted and a second literal on it adds no further entry.
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 2);

  CQZTaskKL* kl = AddTask<CQZTaskKL>(added);
  ASSERT_TRUE(added);
  auto literal = std::make_unique<CQZKLLiteralSettings>(kl->GetColumnCedents().GetCedent(0), sex, -1);
  ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
  // Literals of the column cedent are not seen from the row side, and a list without literals
  // answers null.
  EXPECT_EQ(kl->GetRowCedents().GetFirstLiteral(), nullptr);
  COutputASCII klReport(80);
  kl->WriteTaskParameters(klReport);
  EXPECT_EQ(klReport.GetText(), test::ReadFileText(std::string(dataDir ? dataDir : "data") + "/report-kl.txt"));

  CQZKLLiteralSettings* sexColumn = kl->GetColumnCedents().GetFirstLiteral();
  EXPECT_EQ(kl->GetUsedAttributes().GetSize(), 1);
  // Changing the attribute has to move the count too: Sex loses its single user and leaves the
  // list, and Age enters it.
  sexColumn->SetAttribute(age);
  EXPECT_EQ(kl->GetUsedAttributes().IndexOfElement(sex), -1);
  EXPECT_NE(kl->GetUsedAttributes().IndexOfElement(age), -1);
  // The pointer is dead after this call. The literal was the task's last use of an attribute, so
  // both the attribute and its column must leave the used lists.
  ASSERT_TRUE(RemoveAndDestroy(sexColumn));
  EXPECT_EQ(kl->GetUsedAttributes().GetSize(), 0);
  EXPECT_EQ(kl->GetUsedColumns().GetSize(), 0);
}

// Both matrices hold Age and Sex: a task moves whole, through the virtual
// of any task: its condition, its cedents, its aggregate attribute (counted
// among the used attributes like a literal's, and by its row) and its
// matrix, all stored.
TEST_P(TaskCFKLTest, ATaskMovesWholeOntoAnotherMatrixWithItsAggregateAttribute) {
  ASSERT_TRUE(Ready());
  AddAttributes();
  // Gives matrix 2 the Sex that it lacks in the other tests, as attribute 4. It must be inserted
  // before the model is loaded to be found by the move.
  InsertAttribute(4, "Sex", 2);
  LoadModel();
  const auto attribute = [this](int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); };
  CQZAttribute* age = attribute(1);
  CQZAttribute* sex = attribute(3);
  auto* other = static_cast<CQZDataTable*>(Root().DataTables().FindByID(2));
  ASSERT_NE(other, nullptr);
  bool added = false;
  CQZTaskCF* cf = AddTask<CQZTaskCF>(added);
  ASSERT_TRUE(added);
  auto literal = std::make_unique<CQZCFLiteralSettings>(cf->GetCedents().GetCedent(0), age, -1);
  CQZCFLiteralSettings* ageLiteral = AddAndHandOver(std::move(literal));
  ASSERT_NE(ageLiteral, nullptr);
  cf->SetAggregateAttribute(sex);
  // The task object and its procedure row each hold the aggregate attribute, so both are set
  // before Save; the row's value is what reaches the table.
  cf->GetProcedureRecord()->SetAggregateAttribute(sex->GetAttributeRecord());
  ASSERT_TRUE(cf->Save());
  // Age is used by the literal and Sex by the aggregate alone, which shows that the aggregate
  // attribute counts without any literal on it.
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 2);
  EXPECT_NE(cf->GetUsedAttributes().IndexOfElement(sex), -1);
  EXPECT_EQ(cf->GetUsedColumns().GetSize(), 2);

  CQZTask* anyTask = cf;
  COutputASCII report(80);
  ASSERT_TRUE(anyTask->RebindToMatrix(*other, report));
  // A move that succeeds writes nothing; lines in the report stand for attributes that were not
  // found.
  EXPECT_TRUE(report.GetLines().empty());
  EXPECT_EQ(cf->GetDataMatrix(), other);
  EXPECT_EQ(ageLiteral->GetAttribute(), attribute(2));
  // Attributes are matched by name, so Sex goes from attribute 3 to attribute 4, just as Age goes
  // from 1 to 2.
  EXPECT_EQ(cf->GetAggregateAttribute(), attribute(4));
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 2);
  EXPECT_EQ(cf->GetUsedAttributes().IndexOfElement(sex), -1);
  EXPECT_NE(cf->GetUsedAttributes().IndexOfElement(attribute(4)), -1);
  const std::string taskID = std::to_string(cf->GetRecord()->GetID());
  EXPECT_EQ(Stored("taTask", "MatrixID", "TaskID = " + taskID), 2);
  EXPECT_EQ(Stored("taTaskCF", "AggregateQuantityID", "TaskID = " + taskID), 4);
  // The row's count went with it.
  EXPECT_EQ(Stored("tmQuantity", "wSavedCountUsed", "QuantityID = 3"), 0);
  EXPECT_EQ(Stored("tmQuantity", "wSavedCountUsed", "QuantityID = 4"), 1);
  EXPECT_EQ(Stored("tdCFLiteralD", "QuantityID", "CFLiteralDID = " + std::to_string(ageLiteral->GetRecord()->GetID())),
            2);
  ASSERT_TRUE(RemoveAndDestroy(ageLiteral));
  // The literal on Age is gone and the aggregate on Sex remains. Unregistering the task then
  // releases that last use too, although the task still has its aggregate attribute.
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 1);
  cf->Unregister();
  EXPECT_EQ(cf->GetUsedAttributes().GetSize(), 0);
  EXPECT_EQ(cf->GetUsedColumns().GetSize(), 0);
  // Puts the task back into the model before the next one is added, since the calls above took it
  // out without destroying it.
  cf->Register();

  // K x L: the condition's literal moves with the base, the row cedent's
  // with the task's own lists.
  CQZTaskKL* kl = AddTask<CQZTaskKL>(added);
  ASSERT_TRUE(added);
  auto rowLiteral = std::make_unique<CQZKLLiteralSettings>(kl->GetRowCedents().GetCedent(0), age, -1);
  CQZKLLiteralSettings* ageRow = AddAndHandOver(std::move(rowLiteral));
  ASSERT_NE(ageRow, nullptr);
  auto* condition = static_cast<CQZFTCedentSettings*>(kl->GetAllCedentSettings().GetAt(0));
  auto conditionLiteral = std::make_unique<CQZFTLiteralSettings>(condition, sex, -1);
  CQZFTLiteralSettings* sexCondition = AddAndHandOver(std::move(conditionLiteral));
  ASSERT_NE(sexCondition, nullptr);
  anyTask = kl;
  ASSERT_TRUE(anyTask->RebindToMatrix(*other, report));
  EXPECT_EQ(kl->GetDataMatrix(), other);
  // Two places are checked because the literals sit in different lists: the row cedent belongs to
  // the K x L task, the condition to the lists shared by all tasks. An override that skipped its
  // base would leave the condition on the old matrix.
  EXPECT_EQ(ageRow->GetAttribute(), attribute(2));
  EXPECT_EQ(sexCondition->GetAttribute(), attribute(4));
}

// Renumbering puts Ord = position in the condition's partial cedents too,
// not only in the task's own cedents and quantifiers.
TEST_P(TaskCFKLTest, RenumberingReachesTheConditionsPartialCedents) {
  ASSERT_TRUE(Ready());
  LoadModel();
  bool added = false;
  CQZTaskCF* cf = AddTask<CQZTaskCF>(added);
  ASSERT_TRUE(added);
  CQZTaskKL* kl = AddTask<CQZTaskKL>(added);
  ASSERT_TRUE(added);
  // The element type is spelled out because the two pointers have different types, and a bare
  // braced list could not be deduced.
  for (CQZTask* task : std::initializer_list<CQZTask*>{cf, kl}) {
    auto* condition = static_cast<CQZFTCedentSettings*>(task->GetAllCedentSettings().GetAt(0));
    auto* row = static_cast<CDBObjectOrder*>(condition->GetRecord());
    // The condition has one partial cedent, whose position is 0, so 5 is certainly wrong. It is
    // saved first, so the row and the table agree on the wrong number before the renumbering.
    row->SetOrd(5);
    ASSERT_TRUE(condition->Save());
    ASSERT_TRUE(task->RenumberSettingsOrder());
    EXPECT_EQ(row->GetOrd(), 0);
  }
}

// Tests written with TEST_P need an instantiation to run; this one supplies the driver parameter
// for all tests of the fixture.
ZELKOR_ON_BOTH_DRIVERS(TaskCFKLTest);

} // namespace
} // namespace zelkor
