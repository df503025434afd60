// The demo's job on the committed slice of the fertility data: the
// committed model file imported by the importer, the committed task
// definitions stored, the SD4ft task run by SD4ftGridRun through the pooler
// and its hypotheses equal to a brute-force count over the slice's rows,
// then exported through the committed templates, which hold exactly the
// stored hypotheses.
//
// The test DemoTaskFile (SQLite only) imports the model file into a fresh
// metabase, builds the tasks through the object model, writes their
// definitions and compares them with the committed file; with
// ZELKOR_WRITE_DEMO_TASKS naming a file it also writes them there, which
// is how the committed file is made again after a change.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MCSetLines.h"
#include "ObjectModelFixture.h"
#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/arrays/CExtObArray.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "core/values/Numbers.h"
#include "counting/CFTCetnost.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"
#include "exporter/CQZMtbExporterApp.h"
#include "importer/CQZMtbImporterApp.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CardsOfAttributes.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/AnalysedData.h"
#include "support/EmptySettings.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZKLCedentSettings.h"
#include "tasks/CQZTaskDF.h"
#include "tasks/CQZTaskDK.h"
#include "tasks/CQZTaskMC.h"
#include "tasks/CQZTaskTop.h"
#include "tools/GridPooler.h"
#include "tools/TaskDefinitionDump.h"
#include "tools/TaskDefinitionTemplate.h"

namespace zelkor {
namespace {

constexpr const char* kDemoSD4ftTask = "Third child by race";
constexpr const char* kDemoSDKLTask = "Work by age with a third child or not";
constexpr const char* kDemoMCTask = "Mothers in clusters";
// The slice's columns in file order; the first is the key.
constexpr const char* kDemoColumns[] = {"motherid", "morekids", "gender1", "gender2", "age",
                                        "afam",     "hispanic", "other",   "weeks"};
constexpr int kDemoColumnCount = 9;
// "a" of both sets at least this, confidences at least this far apart.
constexpr int32_t kDemoBase = 20;
constexpr double kDemoDifference = 0.1;

std::string DemoFile(const std::string& name) { return std::string(ZELKOR_DEMO_DIR "/") + name; }

class DemoImporterMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, CQZMtbImporterApp>();
  }
};

class DemoExporterMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, exporter::CQZMtbExporterApp>();
  }
};

// The rows of the committed slice, each its column texts.
std::vector<std::vector<std::string>> ReadDemoSlice() {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(DemoFile("fertility-slice.csv"));
  std::string line;
  std::getline(in, line); // the column names
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');)
      fields.push_back(field);
    if (fields.size() == kDemoColumnCount)
      rows.push_back(std::move(fields));
  }
  return rows;
}

// One cedent of the reference: the categories of its literals, each a
// column's value (the category of the attribute over that column with the
// same name).
struct DemoLiteral {
  const char* attribute;
  const char* column;
  const char* category;
  const char* value;
};
using DemoCedent = std::vector<DemoLiteral>;

struct DemoHypothesis {
  DemoCedent firstSet, secondSet, antecedent, succedent;
  CFTCetnost first, second;
};

class DemoJobTest : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    m_data = std::make_unique<test::AnalysedData>(GetParam(), false);
    ASSERT_TRUE(m_data->IsAvailable()) << m_data->Problem();
    m_rows = ReadDemoSlice();
    ASSERT_GT(m_rows.size(), 2000u);
    ASSERT_TRUE(FillData());
  }

  // The table "fertility" of the analysed data, the slice's rows in it.
  bool FillData() {
    if (!m_data->Execute("CREATE TABLE fertility (motherid INTEGER PRIMARY KEY, morekids VARCHAR(8), gender1 "
                         "VARCHAR(8), gender2 VARCHAR(8), age INTEGER, afam VARCHAR(8), hispanic VARCHAR(8), other "
                         "VARCHAR(8), weeks INTEGER)"))
      return false;
    constexpr size_t kRowsPerInsert = 250;
    for (size_t first = 0; first < m_rows.size(); first += kRowsPerInsert) {
      std::string sql = "INSERT INTO fertility VALUES ";
      for (size_t i = first; i < std::min(m_rows.size(), first + kRowsPerInsert); ++i) {
        const std::vector<std::string>& row = m_rows[i];
        sql += i == first ? "(" : ", (";
        for (int c = 0; c < kDemoColumnCount; ++c) {
          const bool number = c == 0 || c == 4 || c == 8;
          sql += (c == 0 ? "" : ", ") + (number ? row[c] : "'" + row[c] + "'");
        }
        sql += ")";
      }
      if (!m_data->Execute(sql))
        return false;
    }
    return true;
  }

  // The committed model file imported by the importer's frame; its exit
  // code.
  int Import() {
    SetDataSource("analysed");
    EndProcess();
    DemoImporterMaker maker;
    ProcessContext context(maker);
    SetDataOfflineMode(false);
    if (!m_data->Connect(*context.DataMiningDatabase()))
      return -1;
    const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
    const std::string input = "-Input:" + DemoFile("fertility.pmml");
    const std::string alias = "-Alias:" + DemoFile("fertility.alias.txt");
    const std::string log = "-AppLog:" + m_dir.File("import.log");
    const int code = RunProgram(context, std::vector<const char*>{"QZMtbImporter", connection.c_str(), input.c_str(),
                                                                  alias.c_str(), "-Quiet", "-NoProgress", log.c_str()});
    SetDataSource("");
    return code;
  }

  // A new run with the data description and the tasks loaded and the
  // analysed data connected.
  void LoadAll() {
    StartProcess();
    LoadOptions& options = LoadOptions::Current();
    options.SourceData = options.MainData = options.TaskDescription = true;
    ASSERT_TRUE(Root().LoadData());
    SetDataOfflineMode(false);
    ASSERT_TRUE(m_data->Connect(*Context().DataMiningDatabase()));
  }

  // The model file imported and the committed task definitions stored,
  // the run that stored them still going.
  void ImportAndStoreTasks() {
    ASSERT_EQ(Import(), 0) << test::ReadFileText(m_dir.File("import.log"));
    LoadAll();
    int stored = 0;
    ASSERT_TRUE(StoreTaskDefinitions(Metabase(), DemoFile("fertility-tasks.txt"), stored));
    EXPECT_GE(stored, 1);
  }

  CQZAttribute* Attribute(const std::string& name) {
    return static_cast<CQZAttribute*>(Root().Attributes().FindByName(name));
  }
  CQZTask* Task(const std::string& name) {
    for (CDBWrap* wrap : Root().Tasks())
      if (wrap->GetName() == name)
        return static_cast<CQZTask*>(wrap);
    return nullptr;
  }

  // A new task of the class over the matrix "fertility" in the default
  // group; null when it cannot be added.
  template <class Task>
  Task* AddTask(const std::string& name) {
    auto* matrix = static_cast<CQZDataTable*>(Root().DataTables().FindByName("fertility"));
    if (matrix == nullptr)
      return nullptr;
    auto made = std::make_unique<Task>(name, Root().TaskGroups().GetDefaultGroup(), matrix);
    return AddAndHandOver(std::move(made)); // the root holds an added task
  }

  // The demo's SD4ft task made through the object model: mothers of one
  // race against mothers of one ethnicity (a literal each), the sexes of
  // the first two children as antecedent (none, one or both), a third
  // child or not as succedent; "a" of both sets at least kDemoBase and the
  // confidences at least kDemoDifference apart.
  void MakeSD4ftTask() {
    auto* task = AddTask<CQZTaskDF>(kDemoSD4ftTask);
    ASSERT_NE(task, nullptr);
    CDBTaskDF* procedure = task->GetProcedureRecord();
    procedure->SetSdConstructionType(FindDBRow<CDBSDConstructionType>(1, GetGlobalMetabaseTables()));
    procedure->SetStrictDisjunction(false);
    const std::pair<int32_t, const char*> literals[] = {
        {5, "African American"}, {6, "Hispanic"}, {2, "First child"}, {2, "Second child"}, {3, "More kids"}};
    for (auto [type, name] : literals) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(type).GetAt(0));
      auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(name), -1);
      ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr) << name;
    }
    for (auto [type, lengths] : {std::pair{5, std::pair{1, 1}}, std::pair{6, std::pair{1, 1}},
                                 std::pair{2, std::pair{0, 2}}, std::pair{3, std::pair{1, 1}}}) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(type).GetAt(0));
      cedent->GetCedentRecord()->SetLengths(lengths.first, lengths.second);
      ASSERT_TRUE(cedent->Save());
    }
    for (int32_t i = 0; i < task->GetQuantifiers().GetSize(); ++i)
      task->GetQuantifiers().GetSetting(i)->GetQuantifierRecord()->SetValuePar(kDemoBase);
    // The confidences' difference in absolute units.
    const CDBObjectDatabase* tables = GetGlobalMetabaseTables();
    auto difference = std::make_unique<CQZDFQuantifierSettings>(
        task, FindDBRow<CDBDFQuantifierType>(4, tables), FindDBRow<CDBSDQuantifierSourceType>(6, tables),
        FindCodeRow(kTsCompareType.typeCode, 5), FindDBRow<CDBDFQuantifierValueType>(4, tables), -1);
    difference->GetQuantifierRecord()->SetValuePar(kDemoDifference);
    ASSERT_NE(AddAndHandOver(std::move(difference)), nullptr);
    ASSERT_TRUE(task->Save());
    ASSERT_TRUE(procedure->Save());
  }

  // The demo's SDKL task: mothers with a third child against those
  // without (the complement of the first set), the weeks worked (columns)
  // by the mother's age (rows); the first set's sum of frequencies at
  // least 100 is the primary IM, as in the worker's own tests.
  void MakeSDKLTask() {
    auto* task = AddTask<CQZTaskDK>(kDemoSDKLTask);
    ASSERT_NE(task, nullptr);
    CDBTaskDK* procedure = task->GetProcedureRecord();
    procedure->SetSDConstructionType(FindDBRow<CDBSDConstructionType>(3, GetGlobalMetabaseTables()));
    procedure->SetStrictDisjunction(false);
    auto* first = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(5).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(first, Attribute("More kids"), -1);
    ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
    for (auto [list, name] : {std::pair{&task->GetRowCedents(), "Mother age"},
                              std::pair{&task->GetColumnCedents(), "Weeks worked"}}) {
      auto attribute = std::make_unique<CQZKLLiteralSettings>(list->GetCedent(0), Attribute(name), -1);
      ASSERT_NE(AddAndHandOver(std::move(attribute)), nullptr) << name;
    }
    CDBDKQuantifierSettings* sum = task->GetQuantifiers().GetSetting(0)->GetQuantifierRecord();
    sum->SetValuePar(100);
    sum->SetPrimaryIM(true, false);
    ASSERT_TRUE(task->GetQuantifiers().GetSetting(0)->Save());
    ASSERT_TRUE(task->Save());
    ASSERT_TRUE(procedure->Save());
  }

  // The task through the pooler with two jobs; false when a job failed.
  bool RunTask(const std::string& name, const char* worker, int32_t subMode, int32_t subArraySize) {
    CQZTask* task = Task(name);
    EXPECT_NE(task, nullptr) << name;
    if (task == nullptr)
      return false;
    test::ErrorLogWatch errors;
    GridPoolerRequest request;
    request.workerProgram = worker;
    request.folder = m_dir.Path().string();
    request.jobCount = 2;
    request.taskSubMode = subMode;
    request.taskSubArraySize = subArraySize;
    std::vector<GridPoolerJob> ran;
    const bool run = RunGridPooler(request, Metabase(), *task, ran);
    EXPECT_TRUE(run) << name << ": " << errors.NewText();
    return run;
  }
  int32_t HypothesesOf(const std::string& name) {
    return Counted("tiHypothesis", "Count(*)",
                   "TaskID IN (SELECT TaskID FROM taTask WHERE Name = '" + name + "' AND DBObjectValid = " +
                       m_db->GetTrueLiteral() + ")");
  }

  // What a run of the task did: how many candidates it verified, then
  // what it found, sorted (a clustering's sets, another task's hypotheses
  // as their texts).
  std::vector<std::string> Found(const std::string& name) {
    CQZTask* task = Task(name);
    if (task == nullptr)
      return {};
    std::vector<std::string> lines;
    if (auto* clusters = dynamic_cast<CQZTaskMC*>(task))
      lines = test::MCSetLines(*clusters);
    else if (auto* top = dynamic_cast<CQZTaskTop*>(task))
      for (int32_t h = 0; h < top->GetHypotheses().GetSize(); ++h)
        lines.push_back(top->GetHypotheses().GetHypothesis(h)->GetText());
    std::sort(lines.begin(), lines.end());
    lines.insert(lines.begin(), "verified " + std::to_string(task->GetTaskRecord()->GetGenerationNrOfTests()));
    return lines;
  }

  // The pooler program with the arguments; its exit code, its standard
  // error in `errors`.
  int RunPooler(const std::vector<std::string>& arguments, std::string& errors) {
    const auto quoted = [](const std::string& text) {
      std::string quoted = "'";
      for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      return quoted + "'";
    };
    const std::string errorsPath = m_dir.File("pooler-errors.txt");
    std::string command = quoted(ZELKOR_GRID_POOLER);
    for (const std::string& argument : arguments)
      command += " " + quoted(argument);
    const int status = std::system((command + " >/dev/null 2>" + quoted(errorsPath)).c_str());
    errors = test::ReadFileText(errorsPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The reference: every combination of the task's cedents, both tables
  // counted over the slice's rows, the quantifiers tested directly.
  std::vector<DemoHypothesis> Reference() const {
    const auto either = [](const char* attribute, const char* column, const char* a, const char* aValue,
                           const char* b, const char* bValue) {
      return std::vector<DemoCedent>{{{attribute, column, a, aValue}}, {{attribute, column, b, bValue}}};
    };
    const std::vector<DemoCedent> firstSets = either("African American", "afam", "yes", "yes", "no", "no");
    const std::vector<DemoCedent> secondSets = either("Hispanic", "hispanic", "yes", "yes", "no", "no");
    const std::vector<DemoCedent> firsts = either("First child", "gender1", "boy", "male", "girl", "female");
    const std::vector<DemoCedent> seconds = either("Second child", "gender2", "boy", "male", "girl", "female");
    std::vector<DemoCedent> antecedents{{}};
    for (const std::vector<DemoCedent>* single : {&firsts, &seconds})
      antecedents.insert(antecedents.end(), single->begin(), single->end());
    for (const DemoCedent& f : firsts)
      for (const DemoCedent& s : seconds)
        antecedents.push_back({f[0], s[0]});
    const std::vector<DemoCedent> succedents = either("More kids", "morekids", "yes", "yes", "no", "no");
    std::vector<DemoHypothesis> found;
    for (const DemoCedent& first : firstSets)
      for (const DemoCedent& second : secondSets)
        for (const DemoCedent& antecedent : antecedents)
          for (const DemoCedent& succedent : succedents)
            Try({first, second, antecedent, succedent, {}, {}}, found);
    return found;
  }
  bool Holds(const std::vector<std::string>& row, const DemoCedent& cedent) const {
    for (const DemoLiteral& literal : cedent) {
      const int column = static_cast<int>(std::find_if(std::begin(kDemoColumns), std::end(kDemoColumns),
                                                       [&](const char* name) { return name == std::string(literal.column); }) -
                                          std::begin(kDemoColumns));
      if (row[column] != literal.value)
        return false;
    }
    return true;
  }
  void Try(DemoHypothesis h, std::vector<DemoHypothesis>& found) const {
    size_t secondRows = 0, sameRows = 0;
    for (const std::vector<std::string>& row : m_rows) {
      const bool inFirst = Holds(row, h.firstSet);
      const bool inSecond = Holds(row, h.secondSet);
      secondRows += inSecond ? 1 : 0;
      sameRows += inFirst == inSecond ? 1 : 0;
      const bool inA = Holds(row, h.antecedent);
      const bool inS = Holds(row, h.succedent);
      for (auto [in, table] : {std::pair{inFirst, &h.first}, std::pair{inSecond, &h.second}})
        if (in)
          ++(inA ? (inS ? table->a : table->b) : (inS ? table->c : table->d));
    }
    // An empty second set, and sets equal in every row, are not compared.
    if (secondRows == 0 || sameRows == m_rows.size())
      return;
    if (h.first.a < kDemoBase || h.second.a < kDemoBase)
      return;
    const double confidence1 = h.first.a / static_cast<double>(h.first.a + h.first.b);
    const double confidence2 = h.second.a / static_cast<double>(h.second.a + h.second.b);
    if (std::fabs(confidence1 - confidence2) >= kDemoDifference)
      found.push_back(h);
  }

  int32_t CategoryID(const DemoLiteral& literal) {
    return Counted("tmCategory", "CategoryID",
                   std::string("Name = '") + literal.category +
                       "' AND QuantityID IN (SELECT QuantityID FROM tmQuantity WHERE Name = '" + literal.attribute +
                       "')");
  }
  // The stored hypotheses of the task that match the expected one exactly.
  int32_t Stored(int32_t taskID, const DemoHypothesis& h) {
    std::string where = "TaskID = " + std::to_string(taskID) +
                        " AND HypothesisID IN (SELECT HypothesisID FROM tiHypothesisDF WHERE " +
                        Cells("First", h.first) + " AND " + Cells("Second", h.second) + ")";
    for (auto [type, cedent] : {std::pair{5, &h.firstSet}, std::pair{6, &h.secondSet}, std::pair{2, &h.antecedent},
                                std::pair{3, &h.succedent}, std::pair{4, static_cast<const DemoCedent*>(nullptr)}}) {
      const std::string literals = "FROM tiLiteralI l WHERE l.HypothesisID = tiHypothesis.HypothesisID AND "
                                   "l.CedentTypeID = " +
                                   std::to_string(type);
      where += " AND " + std::to_string(cedent == nullptr ? 0 : cedent->size()) + " = (SELECT Count(*) " + literals +
               ")";
      if (cedent == nullptr)
        continue;
      for (const DemoLiteral& literal : *cedent)
        where += " AND 1 = (SELECT Count(*) FROM tiCoefficient c WHERE c.LiteralIID IN (SELECT l.LiteralIID " +
                 literals + ") AND c.CategoryID = " + std::to_string(CategoryID(literal)) + ")";
    }
    return Counted("tiHypothesis", "Count(*)", where);
  }
  static std::string Cells(const std::string& set, const CFTCetnost& t) {
    return set + "FreqA = " + std::to_string(t.a) + " AND " + set + "FreqB = " + std::to_string(t.b) + " AND " + set +
           "FreqC = " + std::to_string(t.c) + " AND " + set + "FreqD = " + std::to_string(t.d);
  }

  // The exporter's frame over the task with a committed template; the
  // output's text, empty when the run failed.
  std::string Export(const std::string& templateName, const std::string& taskName, bool escaped) {
    EndProcess();
    SetDataSource("analysed");
    DemoExporterMaker maker;
    ProcessContext context(maker);
    SetDataOfflineMode(false);
    if (!m_data->Connect(*context.DataMiningDatabase()))
      return {};
    const std::string output = m_dir.File("export-" + templateName);
    std::vector<std::string> arguments = {"QZMtbExporter",
                                                "-ODBCConnectionString=" + m_fresh->ConnectString(),
                                                "-TaskName:" + taskName,
                                                "-Template:" + DemoFile("templates/" + templateName),
                                                "-Output:" + output,
                                                "-Alias:" + std::string(ZELKOR_SHIPPED_ALIAS_FILE),
                                                "-AppLog:" + m_dir.File("export.log"),
                                                "-Quiet",
                                                "-NoProgress"};
    if (!escaped)
      arguments.push_back("-NoEscapeSeq");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(argument.c_str());
    const int code = RunProgram(context, argv);
    SetDataSource("");
    EXPECT_EQ(code, 0) << test::ReadFileText(m_dir.File("export.log"));
    return code == 0 ? test::ReadFileText(output) : std::string();
  }

  test::TempDir m_dir;
  test::EmptySettings m_settings{m_dir};
  std::unique_ptr<test::AnalysedData> m_data;
  std::vector<std::vector<std::string>> m_rows;
};

// Counts the non-overlapping occurrences of `what` in `text`.
size_t DemoOccurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++count;
  return count;
}

// The part of a text report that belongs to the hypothesis whose line
// begins at `line`: up to the next hypothesis's line.
std::string DemoReportBlock(const std::string& report, size_t line) {
  const size_t next = report.find("\nHypothesis ", line + 1);
  return report.substr(line, next == std::string::npos ? std::string::npos : next - line);
}

// The page's text with the entities the exporter writes read back.
std::string DemoUnescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&gt;", ">"}, {"&lt;", "<"}, {"&times;", "\u00d7"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (auto [entity, character] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), character);
  return text;
}

TEST_P(DemoJobTest, TheSD4ftTaskOfTheFileGivesTheBruteForceHypothesesAndTheExportHoldsThem) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  LoadAll();
  CQZTask* task = Task(kDemoSD4ftTask);
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();

  const std::vector<DemoHypothesis> expected = Reference();
  ASSERT_FALSE(expected.empty());
  test::ErrorLogWatch errors;
  GridPoolerRequest request;
  request.workerProgram = ZELKOR_SD4FT_GRID_RUN;
  request.folder = m_dir.Path().string();
  request.jobCount = 2;
  request.taskSubMode = 0;
  request.taskSubArraySize = 10;
  std::vector<GridPoolerJob> ran;
  ASSERT_TRUE(RunGridPooler(request, Metabase(), *task, ran)) << errors.NewText();
  const int32_t count = Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(taskID));
  EXPECT_EQ(count, static_cast<int32_t>(expected.size()));
  for (const DemoHypothesis& h : expected)
    EXPECT_EQ(Stored(taskID, h), 1) << "first set " << h.firstSet[0].category << ", second set "
                                    << h.secondSet[0].category << ", antecedent of " << h.antecedent.size()
                                    << ", succedent " << h.succedent[0].category;

  // Each stored hypothesis once in the text report and once in the page,
  // numbered 1 to n within the task as the metabase numbers them (not by
  // its key, which changes at every run); the one with the number 1 traced
  // with the same text in both.
  const std::string report = Export("task-report.txt", kDemoSD4ftTask, false);
  const std::string page = Export("task-page.html", kDemoSD4ftTask, true);
  EXPECT_EQ(DemoOccurrences(report, "\nHypothesis "), static_cast<size_t>(count)) << report;
  EXPECT_EQ(DemoOccurrences(page, "<tr id=\"h"), static_cast<size_t>(count)) << page;
  for (int32_t number = 1; number <= count; ++number) {
    const std::string n = std::to_string(number);
    EXPECT_EQ(DemoOccurrences(report, "\nHypothesis " + n + ": "), 1u) << n;
    EXPECT_EQ(DemoOccurrences(page, "<tr id=\"h" + n + "\"><td class=\"n\">" + n + "</td>"), 1u) << n;
  }
  const std::string id = std::to_string(
      Counted("tiHypothesis", "HypothesisID", "Ord = 1 AND TaskID = " + std::to_string(taskID)));
  const std::string lineStart = "\nHypothesis 1: ";
  const size_t line = report.find(lineStart);
  ASSERT_NE(line, std::string::npos) << report;
  const size_t textStart = line + lineStart.size();
  const std::string text = report.substr(textStart, report.find(" (weight ", textStart) - textStart);
  const std::string rowStart = "<tr id=\"h1\"><td class=\"n\">1</td><td>";
  const size_t row = page.find(rowStart);
  ASSERT_NE(row, std::string::npos) << page;
  const size_t cellStart = row + rowStart.size();
  EXPECT_EQ(DemoUnescaped(page.substr(cellStart, page.find("</td>", cellStart) - cellStart)), text) << page;
  EXPECT_NE(text.find(" : African American("), std::string::npos) << text;

  // The report shows the numbers: the traced hypothesis's two four-fold
  // tables as stored, in its own part of the report.
  const std::string block = DemoReportBlock(report, line);
  size_t at = 0;
  for (const std::string set : {"First", "Second"}) {
    const auto cell = [&](char c) {
      return std::to_string(Counted("tiHypothesisDF", set + "Freq" + c, "HypothesisID = " + id));
    };
    const std::string rows =
        "\n    A\t" + cell('A') + "\t" + cell('B') + "\t(a, b)\n    not A\t" + cell('C') + "\t" + cell('D') + "\t(c, d)\n";
    at = block.find(rows, at);
    EXPECT_NE(at, std::string::npos) << set << " set " << rows << block;
  }
  // The hypotheses come in the order of the task's first quantifier's
  // value, the first set's a, the largest first.
  std::vector<int32_t> firstA;
  for (size_t next = report.find("\nHypothesis "); next != std::string::npos;
       next = report.find("\nHypothesis ", next + 1)) {
    const size_t row = report.find("\n    A\t", next);
    ASSERT_NE(row, std::string::npos);
    firstA.push_back(std::atoi(report.c_str() + row + 7));
  }
  ASSERT_EQ(firstA.size(), static_cast<size_t>(count));
  EXPECT_TRUE(std::is_sorted(firstA.rbegin(), firstA.rend())) << report;
}

// The SDKL task of the file and the clustering task of the model file run
// through their workers; the clusters, with the model file's fixed seed,
// are those of the committed description on every driver, and each task's
// report holds as many hypotheses as the metabase.
TEST_P(DemoJobTest, TheSDKLAndClusterTasksRunAndTheClustersAreTheSameOnEveryDriver) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  LoadAll();
  ASSERT_TRUE(RunTask(kDemoSDKLTask, ZELKOR_SDKL_GRID_RUN, 0, 6));
  ASSERT_TRUE(RunTask(kDemoMCTask, ZELKOR_MC_GRID_RUN, 3, 2));
  EXPECT_GT(HypothesesOf(kDemoSDKLTask), 0);
  StartProcess();
  LoadOptions& options = LoadOptions::Current();
  options.SourceData = options.MainData = options.TaskDescription = options.Interpretation = true;
  options.MCResult = true;
  ASSERT_TRUE(Root().LoadData());
  auto* clusters = dynamic_cast<CQZTaskMC*>(Task(kDemoMCTask));
  ASSERT_NE(clusters, nullptr);
  std::vector<std::string> expected;
  std::ifstream in(std::string(ZELKOR_TOOLS_TEST_DATA) + "/demo-clusters.txt");
  for (std::string line; std::getline(in, line);)
    expected.push_back(line);
  EXPECT_EQ(test::MCSetLines(*clusters), expected);
  std::map<std::string, std::string> reports;
  for (const char* name : {kDemoSDKLTask, kDemoMCTask}) {
    reports[name] = Export("task-report.txt", name, false);
    EXPECT_EQ(DemoOccurrences(reports[name], "\nHypothesis "), static_cast<size_t>(HypothesesOf(name)))
        << reports[name];
  }
  // Each report gives the run's status; the SDKL tables are named by their
  // sets, the second the first's complement.
  for (const char* name : {kDemoSDKLTask, kDemoMCTask})
    EXPECT_NE(reports[name].find("\nGeneration status: Solved.\n"), std::string::npos) << reports[name];
  EXPECT_EQ(DemoOccurrences(reports[kDemoSDKLTask], "\n  second set (Mother age  ×  Weeks worked / ¬(More("),
            static_cast<size_t>(HypothesesOf(kDemoSDKLTask)))
      << reports[kDemoSDKLTask];
  // A run that stopped at the task's hypothesis limit says so, with the
  // message it left, in both forms.
  Execute("UPDATE taTask SET TaskGenerationStatus = 4, GenerationInterrupted = " + m_db->GetTrueLiteral() +
          ", HypothesesCountMax = 2, GenerationMsg = 'Too many hypotheses found! Generation of hypotheses has been "
          "interrupted!' WHERE Name = '" + std::string(kDemoSDKLTask) + "'");
  for (const bool page : {false, true}) {
    const std::string text = Export(page ? "task-page.html" : "task-report.txt", kDemoSDKLTask, page);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("Interrupted"), std::string::npos);
    EXPECT_NE(text.find("The run stopped early (at the task's limit of 2 hypotheses"), std::string::npos);
    EXPECT_NE(text.find("Message of the run: Too many hypotheses found! Generation of hypotheses has been "
                        "interrupted!"),
              std::string::npos);
  }
  // The 4ft and the CF task of the model file, which no worker computes,
  // say so in both forms.
  for (const char* name : {"A third child", "Ages of the mothers"})
    for (const bool page : {false, true}) {
      const std::string text = Export(page ? "task-page.html" : "task-report.txt", name, page);
      SCOPED_TRACE(text);
      EXPECT_NE(text.find("Generation status: " + std::string(page ? "<strong>" : "") + "Not generated"),
                std::string::npos);
      EXPECT_NE(text.find("No hypotheses: no program of this system computes "), std::string::npos);
    }
  // The SDKL report holds each hypothesis's tables: the first one's first
  // row of the first set as stored, with its sum.
  const std::string sdkl = reports[kDemoSDKLTask];
  const std::string sdklID = std::to_string(
      Counted("tiHypothesis", "HypothesisID",
              "Ord = 1 AND TaskID = (SELECT TaskID FROM taTask WHERE Name = '" + std::string(kDemoSDKLTask) + "')"));
  const std::string detail = "HypothesisDKID = (SELECT HypothesisDKID FROM tiHypothesisDK WHERE HypothesisID = " +
                             sdklID + ")";
  std::string cells;
  int32_t sum = 0;
  for (int32_t col = 0; col < Counted("tiHypothesisDK", "Cols", "HypothesisID = " + sdklID); ++col) {
    const int32_t frequency =
        Counted("tiDKFrequencyI", "Frequency", detail + " AND CedentTypeID = 5 AND Row = 0 AND Col = " + std::to_string(col));
    cells += "\t" + std::to_string(frequency);
    sum += frequency;
  }
  const size_t sdklLine = sdkl.find("\nHypothesis 1: ");
  ASSERT_NE(sdklLine, std::string::npos) << sdkl;
  EXPECT_NE(DemoReportBlock(sdkl, sdklLine).find(cells + "\t" + std::to_string(sum) + "\n"), std::string::npos)
      << cells << sdkl;
  // Each SDKL hypothesis shows the task's quantifier and its value, which
  // meets it.
  EXPECT_NE(sdkl.find("\n  Sum of frequencies of Delta of absolute frequencies values over the cells all >= 100 "
                      "(Absolute number)\n"),
            std::string::npos)
      << sdkl;
  const std::string measure = "\n    Sum of frequencies of FreqDeltaAbs: ";
  EXPECT_EQ(DemoOccurrences(sdkl, measure), static_cast<size_t>(HypothesesOf(kDemoSDKLTask))) << sdkl;
  for (size_t at = sdkl.find(measure); at != std::string::npos; at = sdkl.find(measure, at + 1))
    EXPECT_GE(std::atof(sdkl.c_str() + at + measure.size()), 100.0) << sdkl.substr(at, 60);
  // The cluster report names the clustering asked for, each cluster's
  // size and its centre: each attribute's value to 4 digits, then in the
  // attribute's terms (a number with its category for the age, a category's
  // name for a modus).
  const std::string clusterRows = reports[kDemoMCTask];
  EXPECT_NE(clusterRows.find("\nClustering: k-Means / k-Mode into 3 to 3 clusters, Euclidean distance, random seed "
                             "1980.\n"),
            std::string::npos)
      << clusterRows;
  const std::string firstCluster = std::to_string(Counted("tiMCCluster", "Min(MCClusterID)", ""));
  const std::string cluster =
      "\n  cluster " + std::to_string(Counted("tiMCCluster", "ClusterIndex", "MCClusterID = " + firstCluster)) + ": " +
      std::to_string(Counted("tiMCCluster", "Freq", "MCClusterID = " + firstCluster)) + " rows, mean distance inside ";
  const size_t clusterAt = clusterRows.find(cluster);
  ASSERT_NE(clusterAt, std::string::npos) << cluster << clusterRows;
  const std::string vectors = "MCClusterIID = " + firstCluster;
  for (int32_t vector = Counted("tiMCVectorI", "Min(MCVectorIID)", vectors);
       vector <= Counted("tiMCVectorI", "Max(MCVectorIID)", vectors); ++vector) {
    const std::string which = "MCVectorIID = " + std::to_string(vector) + " AND " + vectors;
    if (Counted("tiMCVectorI", "Count(*)", which) != 1)
      continue; // another cluster's
    const std::string attribute =
        StoredText("tmQuantity", "Name",
                   "QuantityID = (SELECT QuantityID FROM tdMCLiteralD WHERE MCLiteralDID = (SELECT MCLiteralDID FROM "
                   "tiMCVectorI WHERE " +
                       which + "))");
    const double value = std::atof(StoredText("tiMCVectorI", "ValuePar", which).c_str());
    std::string line = "\n    " + attribute + "\t" + FormatSignificant(value, 4) + "\t";
    if (attribute == "More kids")
      line += value < 0.5 ? "yes\n" : "no\n";
    SCOPED_TRACE(line);
    const size_t at = clusterRows.find(line, clusterAt);
    ASSERT_NE(at, std::string::npos) << clusterRows;
    if (attribute == "Mother age") {
      EXPECT_GE(std::atof(clusterRows.c_str() + at + line.size()), 21.0);
    }
  }
}

// The cards of every attribute of the demo, built from the data, hold each
// row in the category the plain search gives its value (the X-category
// first, then the first category that holds it), with the values read one
// by one from the column on their own; rows the shift moves outside the
// matrix join the X-category. So they do whether the attributes are read
// together, one statement for all columns of the matrix, or each alone.
TEST_P(DemoJobTest, EveryAttributeHoldsEachRowInTheCategoryOfItsValue) {
  ASSERT_TRUE(Ready());
  ASSERT_EQ(Import(), 0) << test::ReadFileText(m_dir.File("import.log"));
  LoadAll();
  std::vector<CQZAttribute*> attributes;
  std::map<const CQZCategory*, std::vector<int32_t>> expected;
  for (CDBWrap* wrap : Root().Attributes()) {
    auto* attribute = static_cast<CQZAttribute*>(wrap);
    SCOPED_TRACE(attribute->GetName());
    attributes.push_back(attribute);
    const int32_t rows = attribute->GetRecordCount();
    ASSERT_EQ(rows, static_cast<int32_t>(m_rows.size()));
    Owning<CExtObArray<CQZValue>> values;
    bool tooMany = false;
    bool interrupted = false;
    ASSERT_TRUE(attribute->GetDataColumn()->ReadAllValues(values, false, 0, tooMany, interrupted));
    ASSERT_EQ(values.GetSize(), rows);
    const int64_t shift = attribute->GetItemShift();
    for (int32_t row = 0; row < rows; ++row) {
      const int64_t source = row + shift;
      const CQZCategory* category = attribute->GetXCategory();
      if (source >= 0 && source < rows) {
        const CQZValue& value = *values.GetAt(static_cast<int32_t>(source));
        if (category == nullptr || !category->Contains(value)) {
          category = nullptr;
          for (const CDBWrap* element : attribute->Categories())
            if (static_cast<const CQZCategory*>(element)->Contains(value)) {
              category = static_cast<const CQZCategory*>(element);
              break;
            }
        }
      }
      if (category != nullptr)
        expected[category].push_back(row);
    }
  }
  EXPECT_GE(attributes.size(), 5u);
  const auto expectCards = [&](const char* how) {
    SCOPED_TRACE(how);
    for (CQZAttribute* attribute : attributes) {
      SCOPED_TRACE(attribute->GetName());
      ASSERT_TRUE(attribute->AreCardsReady());
      CQZCategoryArray categories;
      attribute->GetAllCategories(categories);
      for (const CQZCategory* category : categories) {
        SCOPED_TRACE(category->GetCategoryName());
        std::vector<int32_t> set;
        for (int32_t row = 0; row < attribute->GetRecordCount(); ++row)
          if (category->IsRowSet(row))
            set.push_back(row);
        EXPECT_EQ(set, expected[category]);
      }
    }
  };
  for (CQZAttribute* attribute : attributes)
    attribute->ReleaseBitStrings();
  ASSERT_TRUE(BuildCardsOfAttributes(attributes, -1));
  expectCards("read together");
  for (CQZAttribute* attribute : attributes) {
    attribute->ReleaseBitStrings();
    ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  }
  expectCards("each alone");
}

// A file with a mistake anywhere stores nothing and says where and what:
// a task name taken or used twice, a section cut short or holding more or
// fewer rows than its header counts, a row a field short, a number that is
// none or beyond its column, a flag that is neither Y nor N, a name or
// number that names no attribute or category of the row's attribute, a
// table that is none, a wrong count of definitions, a file that holds no
// definitions. The metabase and the loaded tables stay as they were.
TEST_P(DemoJobTest, ARefusedDefinitionLeavesNothingBehind) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  const std::string whole = test::ReadFileText(DemoFile("fertility-tasks.txt"));
  const std::string cut = m_dir.File("cut.txt");
  std::ofstream(cut) << whole.substr(0, whole.find("\ntdLiteralD:") + 18);
  // Under new names, with one number that its column cannot hold.
  const auto tampered = [&](const std::string& name, const std::string& row, const std::string& changed) {
    std::string text = whole;
    for (const std::string task : {kDemoSD4ftTask, kDemoSDKLTask})
      text.replace(text.find(task), task.size(), "Tampered " + task);
    text.replace(text.find(row), row.size(), changed);
    const std::string path = m_dir.File(name);
    std::ofstream(path) << text;
    return path;
  };
  const struct {
    std::string file;
    std::string logged;
  } cases[] = {
      {DemoFile("fertility-tasks.txt"),
       "The task definition 1 (line 4): the metabase has a task '" + std::string(kDemoSD4ftTask) + "' already."},
      {cut, "The section 'tdLiteralD' of the task definition 1 (line 55) holds 1 row(s) where its header says 5."},
      {tampered("huge.txt", "1,0,4,20,1,5,20,4,0.9,", "1,0,4,20,1,5,20,4,1e999,"),
       "The task definition 1 ('Tampered Third child by race'), table 'tdDFQuantifier', row 1 (line 91): the "
       "column 'ParamP' holds '1e999', which is beyond the range of numbers."},
      {tampered("long.txt", ",0,0,0,1000,N,", ",0,0,0,2147483648,N,"),
       "row 1 (line 5): the column 'HypothesesCountMax' holds '2147483648', which is beyond the range of whole "
       "numbers of 32 bits."},
      {tampered("fifty.txt", "3,1,4,4,6,5,0.1,", "3,1,4,4,6,5,fifty,"),
       "table 'tdDFQuantifier', row 3 (line 93): the column 'ValuePar' holds 'fifty', which is not a number."},
      {tampered("short.txt", "8,1,10,1,1,1,NULL,1,1,1,N,NULL,NULL,-", "8,1,10,1,1,1,NULL,1,1,1,N,NULL,NULL"),
       "table 'tdLiteralD', row 5 (line 60): it holds 13 field(s), the table 14 columns: LiteralDID, Ord,"},
      {tampered("fewer.txt", "8,1,10,1,1,1,NULL,1,1,1,N,NULL,NULL,-\n", ""),
       "The section 'tdLiteralD' of the task definition 1 (line 55) holds 4 row(s) where its header says 5."},
      {tampered("more.txt", "tdLiteralD: 5", "tdLiteralD: 4"),
       "The section 'tdLiteralD' of the task definition 1 (line 55) holds 5 row(s) where its header says 4."},
      {tampered("flag.txt", "1,4,1,N,N,1", "1,4,1,no,N,1"),
       "table 'taTaskDF', row 1 (line 24): the column 'JoinedSet' holds 'no', which is neither Y nor N."},
      {tampered("name.txt", "8,1,10,1,1,1,", "8,1,10,More kid,1,1,"),
       "the column 'QuantityID' holds 'More kid', which is neither an ID nor the name of an attribute (table "
       "'tmQuantity'); the names: More kids, First child, Second child, Mother age, Weeks worked, African "
       "American, Hispanic, Other race."},
      {tampered("category.txt", "8,1,10,1,1,1,NULL,1,1,1,N,NULL,", "8,1,10,1,1,1,NULL,1,1,1,N,maybe,"),
       "the column 'CategoryID' holds 'maybe', which is neither an ID nor the name of a category of the attribute "
       "'More kids' (table 'tmCategory'); the names: yes, no."},
      {tampered("table.txt", "tdLiteralD: 5", "tdLiteralDs: 5"),
       "The line 55 ('tdLiteralDs: 5') is neither a section header \"<table>: <rows>\" of a task definition "
       "table nor a row of one"},
      {tampered("count.txt", "TaskDefinitions: 2", "TaskDefinitions: 3"),
       "The file says \"TaskDefinitions: 3\" and holds 2 task definition(s)."},
      {tampered("twice.txt", "Tampered " + std::string(kDemoSDKLTask), "Tampered " + std::string(kDemoSD4ftTask)),
       "The task definition 2 (line 111): the file names a task 'Tampered Third child by race' twice."},
      {tampered("missing.txt", "8,1,10,1,1,1,", "8,1,10,99,1,1,"),
       "table 'tdLiteralD', row 5 (line 60): the column 'QuantityID' holds '99', which is neither an ID nor the "
       "name of an attribute (table 'tmQuantity')"},
      {DemoFile("fertility.alias.txt"), "The file does not begin with \"TaskDefinitions: <count>\"."},
  };
  const char* tables[] = {"taTask",     "taTaskDF",    "taTaskDK",     "tdFTCedentBagD", "tdCedentD",
                          "tdLiteralD", "tdKLCedentD", "tdKLLiteralD", "tdDFQuantifier", "tdDKQuantifier"};
  std::map<std::string, int32_t> before;
  for (const char* table : tables)
    before[table] = Count(table);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::ErrorLogWatch errors;
    int stored = -1;
    EXPECT_FALSE(StoreTaskDefinitions(Metabase(), c.file, stored));
    EXPECT_EQ(stored, 0);
    EXPECT_NE(errors.NewText().find(c.logged), std::string::npos) << errors.NewText();
    for (const char* table : tables)
      EXPECT_EQ(Count(table), before[table]) << table;
  }
  // The rows taken into memory went again: the same file stores its tasks
  // once the first ones are renamed.
  CSortDBObjectArray* taskTable = Metabase().FindTableByName("taTask");
  ASSERT_NE(taskTable, nullptr);
  for (decltype(taskTable->GetSize()) i = 0; i < taskTable->GetSize(); ++i) {
    auto* row = static_cast<CDBTask*>(taskTable->GetAt(i));
    if (row->GetName() == kDemoSD4ftTask || row->GetName() == kDemoSDKLTask) {
      row->SetName("Renamed " + row->GetName());
      ASSERT_TRUE(row->Save());
    }
  }
  int stored = 0;
  EXPECT_TRUE(StoreTaskDefinitions(Metabase(), DemoFile("fertility-tasks.txt"), stored));
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(Count("taTask"), before["taTask"] + 2);
  LoadAll();
  for (const std::string name : {kDemoSD4ftTask, kDemoSDKLTask}) {
    EXPECT_NE(Task(name), nullptr) << name;
    EXPECT_NE(Task("Renamed " + name), nullptr) << name;
  }
}

// A written file names each section's columns in a comment line above it,
// and a file a person edited stores: comment lines anywhere, the final
// blank line missing.
TEST_P(DemoJobTest, WrittenDefinitionsNameTheirColumnsAndEditedOnesStore) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  const std::string written = m_dir.File("written.txt");
  ASSERT_TRUE(WriteTaskDefinitions(Metabase(), written, {kDemoSD4ftTask}));
  const std::string text = test::ReadFileText(written);
  std::istringstream lines(text);
  std::string previous;
  int sections = 0;
  for (std::string line; std::getline(lines, line); previous = line) {
    const size_t colon = line.find(": ");
    if (line.empty() || line[0] == '#' || colon == std::string::npos || line.find(',') != std::string::npos ||
        line.rfind("TaskDefinitions:", 0) == 0)
      continue;
    ++sections;
    EXPECT_EQ(previous.rfind("# " + line.substr(0, colon) + ": ", 0), 0u) << previous << "\n" << line;
  }
  EXPECT_GT(sections, 20);
  EXPECT_NE(text.find("\n# taTask: TaskID, Name, Notice, TaskSubTypeID,"), std::string::npos) << text;
  EXPECT_NE(text.find("\n# tdDFQuantifier: DFQuantifierID, Ord, TaskID, DFQuantifierTypeID,"), std::string::npos);

  std::string edited = text;
  const std::string name = std::string(",") + kDemoSD4ftTask + ",";
  ASSERT_NE(edited.find(name), std::string::npos);
  edited.replace(edited.find(name), name.size(), ",Edited by hand,");
  const size_t literals = edited.find("\ntdLiteralD: ");
  ASSERT_NE(literals, std::string::npos);
  edited.insert(edited.find('\n', literals + 1) + 1, "   # the first set's literal comes first\n");
  while (!edited.empty() && edited.back() == '\n')
    edited.pop_back();
  const std::string file = m_dir.File("edited.txt");
  std::ofstream(file) << edited;
  int stored = 0;
  test::ErrorLogWatch errors;
  EXPECT_TRUE(StoreTaskDefinitions(Metabase(), file, stored)) << errors.NewText();
  EXPECT_EQ(stored, 1);
  const std::string taskOf = "TaskID = (SELECT TaskID FROM taTask WHERE Name = '";
  EXPECT_EQ(Counted("tdLiteralD", "Count(*)", taskOf + "Edited by hand')"),
            Counted("tdLiteralD", "Count(*)", taskOf + kDemoSD4ftTask + "')"));
  EXPECT_EQ(Counted("tdDFQuantifier", "Count(*)", taskOf + "Edited by hand')"), 3);
}

// A file that names the matrix, the attributes and the codes stores what
// the file written with IDs stores: each task's parameters read the same.
// A category is named among the categories of its literal's attribute.
TEST_P(DemoJobTest, ADefinitionByNameStoresWhatItsIDsStore) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  std::string byName = test::ReadFileText(std::string(ZELKOR_TOOLS_TEST_DATA) + "/demo-tasks-by-name.txt");
  for (const std::string task : {kDemoSD4ftTask, kDemoSDKLTask})
    byName.replace(byName.find("," + task + ","), task.size() + 2, ",By name " + task + ",");
  const std::string file = m_dir.File("by-name.txt");
  std::ofstream(file) << byName;
  test::ErrorLogWatch errors;
  int stored = 0;
  ASSERT_TRUE(StoreTaskDefinitions(Metabase(), file, stored)) << errors.NewText();
  EXPECT_EQ(stored, 2);
  // The succedent's literal of one category: "no" of More kids, not that of
  // another attribute.
  std::string oneCategory = byName;
  for (const std::string task : {kDemoSD4ftTask, kDemoSDKLTask})
    oneCategory.replace(oneCategory.find("By name " + task), 8, "By category ");
  const std::string literal = "8,1,10,More kids,Basic,Positive,NULL,Subsets,1,1,N,NULL,";
  oneCategory.replace(oneCategory.find(literal), literal.size(),
                      "8,1,10,More kids,Basic,Positive,NULL,One category,1,1,N,no,");
  std::ofstream(file) << oneCategory;
  ASSERT_TRUE(StoreTaskDefinitions(Metabase(), file, stored)) << errors.NewText();
  EXPECT_EQ(Counted("tdLiteralD", "Count(*)",
                    "CategoryID = (SELECT CategoryID FROM tmCategory WHERE Name = 'no' AND QuantityID = "
                    "(SELECT QuantityID FROM tmQuantity WHERE Name = 'More kids'))"),
            1);
  LoadAll();
  for (const std::string task : {kDemoSD4ftTask, kDemoSDKLTask}) {
    SCOPED_TRACE(task);
    CQZTask* byID = Task(task);
    CQZTask* named = Task("By name " + task);
    ASSERT_NE(byID, nullptr);
    ASSERT_NE(named, nullptr);
    COutputASCII written(100);
    COutputASCII read(100);
    byID->WriteTaskParameters(written);
    named->WriteTaskParameters(read);
    EXPECT_EQ(read.GetText(), written.GetText());
    EXPECT_GT(written.GetText().size(), 200u);
    EXPECT_EQ(named->GetTaskRecord()->GetMatrix(), byID->GetTaskRecord()->GetMatrix());
  }
}

// The draft "new" writes for each procedure stores as it stands, runs
// through its worker and finds what the same task written with IDs finds
// (the stored draft as "write" writes it, under another name): the names
// of the draft mean the rows its IDs name. The clustering draft's literals
// keep the fractions of their centres, as a new literal does.
TEST_P(DemoJobTest, ADraftOfEachProcedureFindsWhatTheTaskWrittenWithIDsFinds) {
  ASSERT_TRUE(Ready());
  ASSERT_EQ(Import(), 0) << test::ReadFileText(m_dir.File("import.log"));
  LoadAll();
  const struct {
    NewTaskProcedure procedure;
    std::string name;
    const char* worker;
    int32_t subMode;
  } cases[] = {
      {NewTaskProcedure::SD4ft, "New SD4ft", ZELKOR_SD4FT_GRID_RUN, 0},
      {NewTaskProcedure::SDKL, "New SDKL", ZELKOR_SDKL_GRID_RUN, 0},
      {NewTaskProcedure::MCluster, "New MCluster", ZELKOR_MC_GRID_RUN, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string draft = m_dir.File(c.name + ".txt");
    test::ErrorLogWatch errors;
    ASSERT_TRUE(WriteNewTaskDefinition(Metabase(), draft, c.procedure, c.name, "fertility")) << errors.NewText();
    const std::string text = test::ReadFileText(draft);
    EXPECT_NE(text.find("\n# The attributes of the data matrix 'fertility': More kids, First child, Second child,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(",fertility,Y,"), std::string::npos) << text;
    // A second one into the same file would overwrite a person's edits.
    EXPECT_FALSE(WriteNewTaskDefinition(Metabase(), draft, c.procedure, c.name, "fertility"));
    EXPECT_NE(errors.NewText().find("exists already"), std::string::npos);
    int stored = 0;
    ASSERT_TRUE(StoreTaskDefinitions(Metabase(), draft, stored)) << errors.NewText();
    EXPECT_EQ(stored, 1);
    const std::string withIDs = m_dir.File(c.name + " with IDs.txt");
    ASSERT_TRUE(WriteTaskDefinitions(Metabase(), withIDs, {c.name}));
    std::string written = test::ReadFileText(withIDs);
    written.replace(written.find("," + c.name + ","), c.name.size() + 2, "," + c.name + " with IDs,");
    std::ofstream(withIDs) << written;
    ASSERT_TRUE(StoreTaskDefinitions(Metabase(), withIDs, stored)) << errors.NewText();
  }
  const std::string clustering = test::ReadFileText(m_dir.File("New MCluster.txt"));
  EXPECT_EQ(DemoOccurrences(clustering, ",Y,1,-\n"), 2u) << clustering; // CategoryFractionFlag, Weight, Notice
  EXPECT_EQ(Counted("tdMCLiteralD", "Count(*)",
                    "CategoryFractionFlag = " + m_db->GetTrueLiteral() +
                        " AND MCCedentDID IN (SELECT MCCedentDID FROM tdMCCedentD WHERE TaskID IN (SELECT TaskID FROM "
                        "taTask WHERE Name LIKE 'New MCluster%'))"),
            4);
  LoadAll();
  for (const auto& c : cases)
    for (const std::string& name : {c.name, c.name + " with IDs"})
      EXPECT_TRUE(RunTask(name, c.worker, c.subMode, 1)) << name;
  StartProcess();
  LoadOptions& options = LoadOptions::Current();
  options.SourceData = options.MainData = options.TaskDescription = options.Interpretation = true;
  options.DFResult = options.DKResult = options.MCResult = true;
  ASSERT_TRUE(Root().LoadData());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> found = Found(c.name);
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.front(), "verified 0");
    EXPECT_EQ(Found(c.name + " with IDs"), found);
  }
  test::ErrorLogWatch errors;
  EXPECT_FALSE(WriteNewTaskDefinition(Metabase(), m_dir.File("other.txt"), NewTaskProcedure::SD4ft, "x", "mothers"));
  EXPECT_NE(errors.NewText().find("The metabase has no data matrix 'mothers'."), std::string::npos);
}

// A store with --replace is one transaction: a fault at a statement of it
// (the old results' delete, the old task row's update, the last row of the
// new definition), or a new definition its worker would not start, leaves
// the old task with its results; without one the new definition takes the
// old one's place and the old results go.
TEST_P(DemoJobTest, AReplaceIsOneTransaction) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  LoadAll();
  ASSERT_TRUE(RunTask(kDemoSDKLTask, ZELKOR_SDKL_GRID_RUN, 0, 6));
  const std::string named =
      "Name = '" + std::string(kDemoSDKLTask) + "' AND DBObjectValid = " + m_db->GetTrueLiteral();
  const std::string oldTask = "TaskID = " + std::to_string(Counted("taTask", "TaskID", named));
  const int32_t results = Counted("tiHypothesis", "Count(*)", oldTask);
  ASSERT_GT(results, 0);
  // The first set's sum of frequencies at least 150, not 100.
  const std::string raised = m_dir.File("raised.txt");
  ASSERT_TRUE(WriteTaskDefinitions(Metabase(), raised, {kDemoSDKLTask}));
  std::string text = test::ReadFileText(raised);
  const std::string threshold = ",-100,-100,5,100,";
  ASSERT_NE(text.find(threshold), std::string::npos) << text;
  text.replace(text.find(threshold), threshold.size(), ",-100,-100,5,150,");
  std::ofstream(raised) << text;
  // A literal of coefficient length 0, which the worker refuses.
  const std::string refused = m_dir.File("refused.txt");
  const std::string literal = ",NULL,1,1,1,N,NULL,NULL,-";
  ASSERT_NE(text.find(literal), std::string::npos) << text;
  text.replace(text.find(literal), literal.size(), ",NULL,1,0,1,N,NULL,NULL,-");
  std::ofstream(refused) << text;
  const struct {
    std::string file;
    std::string statement;
  } faults[] = {
      {raised, "DELETE FROM tiHypothesis"},
      {raised, "UPDATE taTask"},
      {raised, "INSERT INTO tdDKQuantifier"},
      {refused, ""},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.statement.empty() ? fault.file : fault.statement);
    LoadAll();
    if (!fault.statement.empty())
      Metabase().SetStatementFault(fault.statement);
    int stored = -1;
    EXPECT_FALSE(StoreTaskDefinitions(Metabase(), fault.file, stored, TakenTaskNames::Replace));
    if (!fault.statement.empty()) {
      EXPECT_TRUE(Metabase().GetStatementFault()->HasFired());
      Metabase().ClearStatementFault();
    }
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(Counted("taTask", "Count(*)", named + " AND " + oldTask), 1);
    EXPECT_EQ(Counted("taTask", "Count(*)", named), 1);
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", oldTask), results);
    EXPECT_EQ(Counted("tdDKQuantifier", "Count(*)", oldTask + " AND ValuePar = 100"), 1);
  }
  LoadAll();
  test::ErrorLogWatch errors;
  int stored = 0;
  ASSERT_TRUE(StoreTaskDefinitions(Metabase(), raised, stored, TakenTaskNames::Replace)) << errors.NewText();
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(Counted("taTask", "Count(*)", named), 1);
  EXPECT_EQ(Counted("taTask", "Count(*)", named + " AND " + oldTask), 0);
  EXPECT_EQ(Counted("tiHypothesis", "Count(*)", oldTask), 0);
  EXPECT_EQ(Counted("tdDKQuantifier", "Count(*)",
                    "ValuePar = 150 AND TaskID = (SELECT TaskID FROM taTask WHERE " + named + ")"),
            1);
  EXPECT_EQ(Counted("taTask", "Count(*)", "Name = '" + std::string(kDemoSD4ftTask) + "'"), 1);
}

// A task's name is a name: not a number (the pooler reads a number as a
// task's ID), not empty, without spaces around it; "new" and "store" refuse
// others. A number that is one task's ID and another's name (a name given
// before names were checked) the pooler refuses, naming both tasks.
TEST_P(DemoJobTest, ATaskNameIsNoNumberAndTheNumberOfTwoTasksIsRefused) {
  ASSERT_TRUE(Ready());
  ImportAndStoreTasks();
  const std::string whole = test::ReadFileText(DemoFile("fertility-tasks.txt"));
  const int32_t tasks = Count("taTask");
  for (const std::string bad : {"7", "", " Padded", "Padded "}) {
    SCOPED_TRACE("'" + bad + "'");
    test::ErrorLogWatch errors;
    const std::string draft = m_dir.File("bad-draft.txt");
    EXPECT_FALSE(WriteNewTaskDefinition(Metabase(), draft, NewTaskProcedure::SD4ft, bad, "fertility"));
    EXPECT_FALSE(std::ifstream(draft).good());
    std::string text = whole;
    text.replace(text.find(kDemoSD4ftTask), std::string(kDemoSD4ftTask).size(), bad);
    text.replace(text.find(kDemoSDKLTask), std::string(kDemoSDKLTask).size(), "Renamed");
    const std::string file = m_dir.File("bad-name.txt");
    std::ofstream(file) << text;
    int stored = -1;
    EXPECT_FALSE(StoreTaskDefinitions(Metabase(), file, stored));
    EXPECT_EQ(DemoOccurrences(errors.NewText(), "task's name '" + bad + "' "), 2u) << errors.NewText();
    EXPECT_EQ(Count("taTask"), tasks);
  }
  const std::string byRace = std::to_string(Counted("taTask", "TaskID", "Name = '" + std::string(kDemoSD4ftTask) + "'"));
  const std::string byAge = std::to_string(Counted("taTask", "TaskID", "Name = '" + std::string(kDemoSDKLTask) + "'"));
  Execute("UPDATE taTask SET Name = '" + byRace + "' WHERE TaskID = " + byAge);
  const std::string folder = m_dir.File("prepared");
  std::string errors;
  EXPECT_EQ(RunPooler({"prepare", m_fresh->ConnectString(), byRace, folder, "1"}, errors), 1);
  EXPECT_NE(errors.find("'" + byRace + "' is the ID of the task '" + std::string(kDemoSD4ftTask) +
                        "' and the name of the task with ID " + byAge + ": give " + byAge + " for the task named '" +
                        byRace + "', or '" + kDemoSD4ftTask + "' for the task " + byRace + "."),
            std::string::npos)
      << errors;
  EXPECT_FALSE(std::ifstream(folder + "/TaskDescription.txt").good());
}

// Rows that name a matrix, attributes or categories the metabase does not
// hold (here: no import before) refuse the definition.
TEST_P(DemoJobTest, ADefinitionOverAnotherDataDescriptionIsRefused) {
  ASSERT_TRUE(Ready());
  LoadAll();
  const int32_t tasks = Count("taTask");
  test::ErrorLogWatch errors;
  int stored = -1;
  EXPECT_FALSE(StoreTaskDefinitions(Metabase(), DemoFile("fertility-tasks.txt"), stored));
  EXPECT_EQ(stored, 0);
  EXPECT_NE(errors.NewText().find("row 1 (line 5): the column 'MatrixID' holds '1', which is neither an ID nor the "
                                  "name of a data matrix (table 'tmMatrix'); the names: none."),
            std::string::npos)
      << errors.NewText();
  EXPECT_EQ(Count("taTask"), tasks);
}

ZELKOR_ON_BOTH_DRIVERS(DemoJobTest);

// Writes the task definitions file of the demo (see the top of the file).
class DemoTaskFile : public DemoJobTest {};

TEST_P(DemoTaskFile, EqualsWhatTheWriterMakes) {
  ASSERT_TRUE(Ready());
  ASSERT_EQ(Import(), 0) << test::ReadFileText(m_dir.File("import.log"));
  LoadAll();
  MakeSD4ftTask();
  MakeSDKLTask();
  const std::string written = m_dir.File("fertility-tasks.txt");
  ASSERT_TRUE(WriteTaskDefinitions(Metabase(), written, {kDemoSD4ftTask, kDemoSDKLTask}));
  EXPECT_EQ(test::ReadFileText(written), test::ReadFileText(DemoFile("fertility-tasks.txt")))
      << "the committed demo/fertility-tasks.txt is not what the writer makes now; "
         "ZELKOR_WRITE_DEMO_TASKS=<file> writes it afresh";
  if (const char* path = std::getenv("ZELKOR_WRITE_DEMO_TASKS"); path != nullptr && *path != '\0') {
    ASSERT_TRUE(WriteTaskDefinitions(Metabase(), path, {kDemoSD4ftTask, kDemoSDKLTask}));
  }
}

ZELKOR_INSTANTIATE_ON(DemoTaskFile, ::zelkor::test::TestDriver::SQLite);

} // namespace
} // namespace zelkor
