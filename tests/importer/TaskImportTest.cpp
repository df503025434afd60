// The task readers of an import on the analysed loans, on both drivers:
// the frame that 4ft and CF tasks share (model, name, group, creation
// under the creation depth, the rebuild flag, validity), the 4ft and CF
// thresholds, the CF partial cedents, and what a refused statement at any
// point of a 4ft import leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "LoansImport.h"
#include "core/xml/CXMLSimpleParser.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "importer/CMtbImport.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskFT.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "support/TempDir.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskCF.h"

namespace zelkor {
namespace {

using TaskImportReader = bool (CMtbImport::*)(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&);

// What tells the two procedures apart in the frame's cases.
struct TaskImportProcedure {
  // Tag that Model() writes around the task. Both readers may be given the same document, and each
  // has to pick out its own element from it.
  const char* element;
  // Used twice: it fills '@' in the expected error texts, and the frame test appends it to task
  // names so that the two procedures do not claim the same name.
  const char* code;
  // A pointer to member, so that one Read() can drive either reader.
  TaskImportReader reader;
  // What a whole task of the kind needs besides the frame's elements.
  const char* ownSettings;
  // Fills '#' in a refused statement: "INSERT INTO #" becomes "INSERT INTO taTaskFT" or "INSERT
  // INTO taTaskCF".
  const char* procedureTable;
};
// A 4ft task setting needs nothing of its own. A CF one must hold "CFAttributesSettings", or the
// cedent reader reports its tag as not found, so the CF entry below carries an empty one.
constexpr TaskImportProcedure kTaskImportFT{"guha:AssociationModel", "4ftTask", &CMtbImport::ImportFTTask, "",
                                            "taTaskFT"};
constexpr TaskImportProcedure kTaskImportCF{"guha:CFDredgerModel", "CFTask", &CMtbImport::ImportCFTask,
                                            "<CFAttributesSettings/>", "taTaskCF"};

// Every '@' of the text replaced by the procedure's code, every '#' by its
// procedure table and every '$' by the task name.
std::string TaskImportFill(std::string_view text, const TaskImportProcedure& procedure, const std::string& name) {
  // The text is read once, character by character, so a marker inside an inserted code or name is
  // not replaced again. For the 4ft procedure "(@.020) MtbImport.@" gives "(4ftTask.020)
  // MtbImport.4ftTask".
  std::string filled;
  for (const char c : text)
    filled += c == '@' ? procedure.code : c == '#' ? procedure.procedureTable : c == '$' ? name : std::string(1, c);
  return filled;
}

// Each case builds a small model text with Model(), runs one reader over it with Read(), and
// checks m_made and m_errors afterwards. Both members describe the latest Read() only, so a check
// has to come before the next one.
class TaskImport : public test::LoansImportTest {
protected:
  void SetUp() override {
    LoansImportTest::SetUp();
    // A fatal assertion in the base's SetUp() returns from that function only, so its failure has
    // to be asked for here before the fixture is used.
    if (!Ready() || HasFatalFailure())
      return;
    // The frame test relies on this task twice: its name "Churn" is what the name "CHURN" collides
    // with, and its hypotheses limit is what a new task is compared to.
    ASSERT_NE(AddChurnTask(), nullptr);
  }
  // The model element of the procedure; a null task setting leaves out
  // "TaskSetting".
  static std::string Model(const TaskImportProcedure& procedure, const std::string& name, const char* taskSetting) {
    std::string model = std::string("<") + procedure.element + " modelName=\"" + name + "\">";
    // Null and empty differ: null writes no "TaskSetting" at all, while "" writes one that holds
    // just the procedure's own settings.
    if (taskSetting != nullptr)
      model += std::string("<TaskSetting>") + taskSetting + procedure.ownSettings + "</TaskSetting>";
    return model + "</" + procedure.element + ">";
  }
  // The reader of the procedure over the models; the task it handed out in
  // m_made, its texts in m_errors.
  bool Read(const TaskImportProcedure& procedure, const std::string& models, bool required = false) {
    CXMLSimpleParser parser;
    // The models share one "PMML" root, so a text of several models is still one document, and an
    // empty text is a document without any model.
    EXPECT_TRUE(parser.CreateRootNode() && parser.Parse({"<PMML>" + models + "</PMML>"}));
    m_errors.clear();
    m_made = reinterpret_cast<CQZTask*>(&parser); // the reader must clear it first
    CMtbImport import;
    // The parentheses are needed: a call binds tighter than ".*", so without them the member
    // pointer itself would be called.
    return (import.*procedure.reader)(parser, required, m_loans, m_errors, m_made);
  }
  // After every reader, made task or not: the depth and the flag are back.
  void ExpectFrameStateRestored() {
    // The depth is checked for a failed read too, because an early return that skipped the
    // decrement would make every later creation look nested.
    EXPECT_EQ(CQZTask::CreationNesting(), 0);
    if (m_made != nullptr) {
      EXPECT_FALSE(m_made->GetTaskRecord()->IsBeingImported());
    }
  }
  // A table case's outcome: an expected text that starts with '(' is the
  // one error, which leaves the task made not valid; any other is what
  // `shown` shows of the task. True for a task read whole.
  bool ExpectOutcome(bool read, const std::string& expected, std::string (TaskImport::*shown)()) {
    ExpectFrameStateRestored();
    // ASSERT_NE returns without a value and so cannot be used in a function that returns bool; the
    // null check after this one does the early return instead.
    EXPECT_NE(m_made, nullptr);
    if (m_made == nullptr)
      return false;
    // rfind with position 0 looks at the start of the text only. An empty expectation therefore
    // counts as a success whose task shows nothing, not as an error.
    if (expected.rfind("(", 0) == 0) {
      EXPECT_FALSE(read);
      // The whole list is compared, so a second message that follows from the first one fails the
      // case as well.
      EXPECT_EQ(m_errors, ImportErrorList{expected});
      EXPECT_FALSE(m_made->GetTaskRecord()->IsValid()) << "a half-read task is never valid";
      return false;
    }
    EXPECT_TRUE(read) << testing::PrintToString(m_errors);
    EXPECT_EQ((this->*shown)(), expected);
    return read;
  }
  int32_t StoredTasks(const std::string& name, bool valid) {
    // The literal for true or false is asked of the database object, so that the same condition
    // works on both drivers.
    return Count("taTask", "Name = '" + name +
                               "' AND DBObjectValid = " + (valid ? m_db->GetTrueLiteral() : m_db->GetFalseLiteral()));
  }

public:
  // What the cases show of the task made.
  // The 4ft quantifiers: type, compare type, value type,
  // order and the parameters P, Alfa, Beta, Delta and ValuePar.
  std::string FTQuantifiers() {
    std::ostringstream text;
    // The cast is unchecked: this may be called only after the 4ft reader has made the task. The
    // same holds for the CF methods below and the CF reader.
    for (const CDBWrap* wrap : static_cast<CQZTaskFT*>(m_made)->GetQuantifiers()) {
      const CDBFTQuantifierSettings& row = *static_cast<const CQZFTQuantifierSettings*>(wrap)->GetQuantifierRecord();
      // Example: "1 5 4 o3 0.9 0 0 0 5;" is quantifier type 1, compare type 5, value type 4, order
      // 3, P 0.9, Alfa, Beta and Delta 0, and ValuePar 5. A compare or value type that is not set
      // shows as -1.
      text << row.GetQuantifierTypeID() << " " << row.GetCompareTypeID().value_or(-1) << " "
           << row.GetFTQuantifierValueTypeID().value_or(-1) << " o" << row.GetOrd();
      for (const FTQuantifierParam param :
           {FTQuantifierParam::ParamP, FTQuantifierParam::ParamAlfa, FTQuantifierParam::ParamBeta,
            FTQuantifierParam::ParamDelta, FTQuantifierParam::ValuePar})
        text << " " << row.GetParam(param);
      text << ";";
    }
    return text.str();
  }
  // The CF quantifiers, one ';' each.
  std::string CFQuantifiers() {
    std::ostringstream text;
    for (const CDBWrap* wrap : static_cast<CQZTaskCF*>(m_made)->GetQuantifiers()) {
      const CDBCFQuantifierSettings& row = *static_cast<const CQZCFQuantifierSettings*>(wrap)->GetQuantifierRecord();
      // Example: "3 h1 c5 5 v2 0..-100 s1 1 z1 im0 n0 0 1 o0;" is quantifier type 3, histogram
      // value type 1, compare type 5, value 5, value type 2, columns 0 to -100, step count type 1,
      // step size 1, step size type 1, primary flag 0, normalisation 0 with bounds 0 and 1, and
      // order 0. The expected texts below depend on this exact layout.
      text << row.GetQuantifierType()->GetID() << " h" << row.GetHistogramValueType()->GetID() << " c"
           << row.GetCompareType()->GetID() << " " << row.GetValuePar() << " v" << row.GetValueType()->GetID() << " "
           << row.GetFromCol() << ".." << row.GetToCol() << " s" << row.GetStepCountType()->GetID() << " "
           << row.GetStepSize() << " z" << row.GetStepSizeType()->GetID() << " im" << row.GetPrimaryIM() << " n"
           << row.GetPrimaryIMNormalize() << " " << row.GetPrimaryIMNormalizeMin() << " "
           << row.GetPrimaryIMNormalizeMax() << " o" << row.GetOrd() << ";";
    }
    return text.str();
  }
  // The CF partial cedents: name, order and attributes.
  std::string CFCedents() {
    std::ostringstream text;
    for (const CDBWrap* wrap : static_cast<CQZTaskCF*>(m_made)->GetCedents()) {
      const auto* cedent = static_cast<const CQZCFCedentSettings*>(wrap);
      // A cedent shows as "'Place' 0: District Amount;". The names are those of the attributes
      // found, not the file's spelling, so a file that says "district" shows "District".
      text << "'" << cedent->GetCedentRecord()->GetName() << "' " << cedent->GetCedentRecord()->GetOrd() << ":";
      for (int32_t i = 0; i < cedent->GetLiterals().GetSize(); ++i)
        text << " " << cedent->GetLiterals().GetLiteral(i)->GetAttribute()->GetName();
      text << ";";
    }
    return text.str();
  }

protected:
  // Emptied by Read() before the reader runs, so messages of an earlier case cannot mix with those
  // of the next.
  ImportErrorList m_errors;
  CQZTask* m_made = nullptr;
};

TEST_P(TaskImport, TheFrameNamesGroupsCreatesAndValidatesTasksOfBothProcedures) {
  ASSERT_TRUE(Ready());
  const struct {
    const char* label;
    const char* name;        // the procedure's code is appended, except to "CHURN"
    const char* taskSetting; // null: no "TaskSetting"
    const char* refused;     // the statement refused, '#' the procedure table
    const char* error;       // null: the task is made whole; '$' the name
  } cases[] = {
      {"no TaskSetting", "A", nullptr, "", "(@.020) MtbImport.@ - <TaskSetting> tag not found"},
      {"no name", "", "", "", "(@.030) MtbImport.@ - no taskName specified"},
      {"a name taken in another case", "CHURN", "", "", "(@.040) MtbImport.@ - task with name '$' already exists"},
      {"task row refused", "B", "", "INSERT INTO taTask ", "Error creating task '$'"},
      {"procedure row refused", "C", "", "INSERT INTO #", "Error creating task '$'"},
      {"no Extension", "D", "", "", nullptr},
      {"an unknown group", "E",
       "<Extension name=\"Other\"><TaskGroup>x</TaskGroup></Extension>"
       "<Extension name=\"zelkor\"><TaskGroup>No such group</TaskGroup><HypothesesCountMax>77</HypothesesCountMax>"
       "<TaskNotice>noted</TaskNotice></Extension>",
       "", nullptr},
  };
  // The default group and the number of groups are taken before any import, so that the checks can
  // tell a task put in the default group from one for which a group was created.
  const int32_t defaultGroup = Root().TaskGroups().GetDefaultGroup()->GetRecord()->GetID();
  const int32_t groups = Root().TaskGroups().GetSize();
  // A new task's limit, as the task added before the import has it.
  const int32_t countMax =
      static_cast<CQZTask*>(Root().Tasks().FindByName("Churn"))->GetTaskRecord()->GetHypothesesCountMax();
  // Both procedures run on the same metabase, one after the other, so what the 4ft round leaves is
  // still there in the CF round.
  for (const TaskImportProcedure& procedure : {kTaskImportFT, kTaskImportCF}) {
    for (const auto& c : cases) {
      const std::string plain = c.name;
      // "B" becomes "B4ftTask" and "BCFTask". The empty name has to stay empty to reach the error
      // for a missing name, and "CHURN" has to stay as it is to meet "Churn".
      const std::string name = plain.empty() || plain == "CHURN" ? plain : plain + procedure.code;
      SCOPED_TRACE(std::string(procedure.code) + ": " + c.label);
      const int32_t tasks = Root().Tasks().GetSize();
      // The blank at the end of "INSERT INTO taTask " matters: without it the text would also be
      // the beginning of an insert into "taTaskFT" or "taTaskCF", and the two refusal cases would
      // no longer be distinct.
      if (c.refused[0] != '\0')
        Metabase().SetStatementFault(TaskImportFill(c.refused, procedure, name));
      const bool read = Read(procedure, Model(procedure, name, c.taskSetting));
      // Cleared before the checks, because they send statements of their own.
      Metabase().ClearStatementFault();
      ExpectFrameStateRestored();
      if (c.error != nullptr) {
        EXPECT_FALSE(read);
        EXPECT_EQ(m_errors, ImportErrorList{TaskImportFill(c.error, procedure, name)});
        // A failure in the frame hands out no task, unlike a failure in the thresholds or cedents,
        // where ExpectOutcome() expects a task that was made but is not valid.
        EXPECT_EQ(m_made, nullptr);
        EXPECT_EQ(Root().Tasks().GetSize(), tasks);
        // A removed task's row stays, not valid, for the deletion of its
        // results by group.
        if (plain != "CHURN") {
          // The name collision is left out because its name differs from that of a valid task in
          // case only, and a comparison that ignores case would count that task here.
          EXPECT_EQ(StoredTasks(name, true), 0);
        }
        continue;
      }
      // Fatal, since the lines below read the task's record.
      ASSERT_TRUE(read) << testing::PrintToString(m_errors);
      EXPECT_EQ(m_errors, ImportErrorList{});
      ASSERT_NE(m_made, nullptr);
      const CDBTask& row = *m_made->GetTaskRecord();
      EXPECT_TRUE(row.IsValid());
      EXPECT_EQ(StoredTasks(name, true), 1);
      // In the last case the file names a group that does not exist; the task still lands in the
      // default group, without an error.
      EXPECT_EQ(row.GetTaskGroup()->GetID(), defaultGroup);
      // Indexing is valid here: the one case with a null task setting expects an error and has
      // already left the loop round.
      const bool extension = c.taskSetting[0] != '\0';
      // The last case also carries an "Extension" of another name before the "zelkor" one; the
      // values 77 and "noted" have to come from the second.
      EXPECT_EQ(row.GetHypothesesCountMax(), extension ? 77 : countMax);
      EXPECT_EQ(row.GetNotice(), extension ? "noted" : "-");
    }
  }
  EXPECT_EQ(Root().TaskGroups().GetSize(), groups) << "no group is created";
}

TEST_P(TaskImport, AModelThatIsAbsentOrNamedEarlierInTheSameImportMakesNoTask) {
  ASSERT_TRUE(Ready());
  for (const TaskImportProcedure& procedure : {kTaskImportFT, kTaskImportCF}) {
    SCOPED_TRACE(procedure.code);
    // An absent model is a success without a task unless it is required. The same empty document
    // is therefore read twice, the second time with `required` set, and only then is it an error.
    EXPECT_TRUE(Read(procedure, ""));
    EXPECT_EQ(m_made, nullptr);
    EXPECT_EQ(m_errors, ImportErrorList{});
    EXPECT_FALSE(Read(procedure, "", true));
    EXPECT_EQ(m_errors, ImportErrorList{TaskImportFill("(@.010) MtbImport.@ - no @ found", procedure, "")});
    ExpectFrameStateRestored();
  }
  // One file, the 4ft task first: the CF model's name is taken by then.
  const std::string models = Model(kTaskImportFT, "Twin", "") + Model(kTaskImportCF, "TWIN", "");
  // Fatal, because the second read proves something only if "Twin" now exists. Each read parses
  // the text anew and finds its own element among the two.
  ASSERT_TRUE(Read(kTaskImportFT, models));
  // "TWIN" differs from "Twin" in case and procedure, so the refusal shows that names are compared
  // without case and across both kinds of task.
  EXPECT_FALSE(Read(kTaskImportCF, models));
  EXPECT_EQ(m_errors, ImportErrorList{"(CFTask.040) MtbImport.CFTask - task with name 'TWIN' already exists"});
  EXPECT_EQ(m_made, nullptr);
}

TEST_P(TaskImport, FourFtParametersAndThresholdsReadTheirCodeListsByAnyName) {
  ASSERT_TRUE(Ready());
  const std::string extension =
      "<Extension name=\"Zelkor\"><FTMissingsType>optimistic fill up</FTMissingsType>"
      "<FTTaskParamProlong100AFlag>No</FTTaskParamProlong100AFlag>"
      "<FTTaskParamPrimeCheck>YES</FTTaskParamPrimeCheck><FTTaskParamPrimeCheckMinLen>no</FTTaskParamPrimeCheckMinLen>"
      "<FTTaskParamIncludeSymetricFlag>nope</FTTaskParamIncludeSymetricFlag></Extension>";
  ASSERT_TRUE(Read(kTaskImportFT, Model(kTaskImportFT, "Params", extension.c_str())));
  const CDBTaskFT& ft = *static_cast<CQZTaskFT*>(m_made)->GetProcedureRecord();
  EXPECT_EQ(ft.GetMissingsType()->GetID(), 3);
  EXPECT_FALSE(ft.GetProlong100A());
  EXPECT_TRUE(ft.GetProlong100S()) << "a flag not given keeps the new task's";
  // "nope" is not reported as an error; the flag is simply false.
  EXPECT_FALSE(ft.GetIncludeSymetric());
  EXPECT_TRUE(m_made->GetTaskRecord()->GetPrimeCheck());
  EXPECT_FALSE(m_made->GetTaskRecord()->GetPrimeCheckMinLen());
  EXPECT_EQ(FTQuantifiers(), "") << "no InterestMeasureSetting: no quantifier, the defaults gone too";
  // The quantifiers have to be gone from the table as well as from memory, or the defaults would
  // come back when the task is loaded again.
  EXPECT_EQ(Count("tdFTQuantifier", "TaskID = " + std::to_string(m_made->GetTaskRecord()->GetID())), 0);

  // The position of the threshold depends on the quantifier. "confidence" puts 0.9 in P, AAD puts
  // 0.2 in Delta, and FSH puts its significance level 0.05 in Alfa and ignores the threshold. BASE
  // with the type "%All" turns 0,1 into 10 in Beta, as a percentage; with an unknown threshold
  // type it keeps 12 in Alfa. Both decimal comma and decimal point are read.
  const struct {
    const char* threshold;
    // An unreadable threshold is an error, and that includes "NaN", the overflowing "1e999" and
    // trailing characters as in "0.9x". An unreadable significance level for AAD, which does not
    // use it, is not.
    const char* expected; // the quantifier, or the error text
  } cases[] = {
      // Fisher reads its significance level only.
      {"<InterestMeasure>FSH</InterestMeasure><Threshold>0,05</Threshold><SignificanceLevel>0,05</SignificanceLevel>"
       "<CompareType>&lt;=</CompareType>",
       "11 3 4 o0 0 0.05 0 0 5;"},
      {"<InterestMeasure>Fisher quantifier</InterestMeasure><Threshold> 0.05</Threshold>"
       "<CompareType>Less than or equal</CompareType>",
       "11 3 4 o0 0 0 0 0 5;"},
      {"<InterestMeasure>confidence</InterestMeasure><Threshold>0,9</Threshold><CompareType>GreaterOrEqual</"
       "CompareType>"
       "<Extension name=\"Order\">3</Extension>",
       "1 5 4 o3 0.9 0 0 0 5;"},
      {"<InterestMeasure>BASE</InterestMeasure><Threshold "
       "type=\"%All\">0,1</Threshold><ThresholdType>Abs</ThresholdType>"
       "<CompareType>&gt;=</CompareType>",
       "18 5 2 o0 0 0 10 0 5;"},
      {"<InterestMeasure>BASE</InterestMeasure><Threshold>12</Threshold><ThresholdType>no such</ThresholdType>"
       "<CompareType>&gt;=</CompareType>",
       "18 5 4 o0 0 12 0 0 5;"},
      {"<InterestMeasure>AAD</InterestMeasure><Threshold>0,2</Threshold><SignificanceLevel>abc</SignificanceLevel>"
       "<CompareType>&gt;</CompareType>",
       "15 4 4 o0 0 0 0 0.2 5;"},
      {"<InterestMeasure>Lift?</InterestMeasure><Threshold>1</Threshold><CompareType>=</CompareType>",
       "(4ftTask.050) MtbImport.4ftTask.FTQuantifier - unknown quantifier name (Lift?)"},
      {"<InterestMeasure>PIM</InterestMeasure><CompareType>=</CompareType>",
       "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - no threshold value specified (PIM)"},
      {"<InterestMeasure>PIM</InterestMeasure><Threshold>0.9x</Threshold><CompareType>=</CompareType>",
       "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - could not read the quantifier threshold value (PIM, 0.9x)"},
      {"<InterestMeasure>PIM</InterestMeasure><Threshold>NaN</Threshold><CompareType>=</CompareType>",
       "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - could not read the quantifier threshold value (PIM, NaN)"},
      {"<InterestMeasure>PIM</InterestMeasure><Threshold>1e999</Threshold><CompareType>=</CompareType>",
       "(4ftTask.060) MtbImport.4ftTask.FTQuantifier - could not read the quantifier threshold value (PIM, 1e999)"},
      {"<InterestMeasure>PIM</InterestMeasure><Threshold>0.9</Threshold><CompareType>about</CompareType>",
       "(4ftTask.070) MtbImport.4ftTask.FTQuantifier - unknown quantifiers value compare type (PIM, about)"},
  };
  // Numbers the task names T0, T1 and so on. A taken name is refused before any threshold is read,
  // so each case needs a new one.
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    const std::string setting = std::string("<InterestMeasureSetting><InterestMeasureThreshold>") + c.threshold +
                                "</InterestMeasureThreshold></InterestMeasureSetting>";
    const bool read = Read(kTaskImportFT, Model(kTaskImportFT, "T" + std::to_string(index++), setting.c_str()));
    // The methods that show a task are public for this argument: a test body is a derived class,
    // and C++ does not let it take the address of a protected member through the base's name.
    ExpectOutcome(read, c.expected, &TaskImport::FTQuantifiers);
  }
}

TEST_P(TaskImport, CFThresholdsKeepNewRowValuesWhereTheFileGivesNone) {
  ASSERT_TRUE(Ready());
  // The children a CF threshold cannot do without. Cases built on it change one thing each, so the
  // values 5, 0..-100 and the steps in their expectations are those of a new row.
  const std::string base = "<InterestMeasure>Max</InterestMeasure><HistogramValueType>Abs</HistogramValueType>"
                           "<CompareType>&gt;=</CompareType><ValueType>%All</ValueType>";
  // Compare the cases with the first one. A missing "Value" keeps 5, while "much" gives 0. The
  // step size and its type are read only when "StepCountType" is there, so a "StepSize" of 3 alone
  // leaves 1. Each error case supplies the children that are checked earlier, so that the reader
  // gets as far as the child in question.
  const struct {
    const char* label;
    // A std::string, unlike its neighbours, because most cases join `base` with further children.
    std::string threshold;
    // Written directly into "TaskSetting", ahead of the thresholds, whereas an "Extension" inside
    // `threshold` belongs to that one quantifier.
    const char* extension;
    const char* expected; // the quantifier, or the error text
  } cases[] = {
      {"the required children only", base, "", "3 h1 c5 5 v2 0..-100 s1 1 z1 im0 n0 0 1 o0;"},
      {"FrequencyValueType when HistogramValueType is empty",
       "<InterestMeasure>Avg</InterestMeasure><HistogramValueType/><FrequencyValueType>RelCondition</"
       "FrequencyValueType>"
       "<CompareType>Greater than or equal</CompareType><ValueType>Abs</ValueType><Value>0,5</Value>"
       "<FromCol>2</FromCol><ToCol>4</ToCol><Extension name=\"Order\">2</Extension>",
       "", "4 h2 c5 0.5 v4 2..4 s1 1 z1 im0 n0 0 1 o2;"},
      {"a Value that is not a number", base + "<Value>much</Value>", "", "3 h1 c5 0 v2 0..-100 s1 1 z1 im0 n0 0 1 o0;"},
      {"StepCountType switches on the other two",
       base + "<StepCountType>%Rang</StepCountType><StepSize>2,5</StepSize><StepSizeType>%PREV</StepSizeType>", "",
       "3 h1 c5 5 v2 0..-100 s2 2.5 z2 im0 n0 0 1 o0;"},
      {"step children without StepCountType", base + "<StepSize>3</StepSize><StepSizeType>%All</StepSizeType>", "",
       "3 h1 c5 5 v2 0..-100 s1 1 z1 im0 n0 0 1 o0;"},
      {"PrimaryIMFlag from the Extension only", base + "<PrimaryIMFlag>Yes</PrimaryIMFlag>",
       "<Extension name=\"Zelkor\"><PrimaryIMFlag>yes</PrimaryIMFlag></Extension>",
       "3 h1 c5 5 v2 0..-100 s1 1 z1 im1 n0 0 1 o0;"},
      {"PrimaryIMFlag in the threshold", base + "<PrimaryIMFlag>Yes</PrimaryIMFlag>", "",
       "3 h1 c5 5 v2 0..-100 s1 1 z1 im0 n0 0 1 o0;"},
      {"normalisation bounds",
       base + "<PrimaryIMNormalizeFlag>No</PrimaryIMNormalizeFlag><PrimaryIMNormalizeMin>0,2</PrimaryIMNormalizeMin>"
              "<PrimaryIMNormalizeMax>0.8</PrimaryIMNormalizeMax>",
       "", "3 h1 c5 5 v2 0..-100 s1 1 z1 im0 n1 0.2 0.8 o0;"},
      {"unknown quantifier", "<InterestMeasure>Median</InterestMeasure>", "",
       "(CFTask.050) MtbImport.CFTask.CFQuantifier - unknown quantifier name (Median)"},
      {"no histogram value type", "<InterestMeasure>Sum</InterestMeasure>", "",
       "(CFTask.080) MtbImport.CFTask.CFQuantifier - unknown DBCFQuantifierHistogramValueType name (Sum, )"},
      {"unknown compare type",
       "<InterestMeasure>Sum</InterestMeasure><HistogramValueType>%Cat</HistogramValueType>"
       "<CompareType>=~</CompareType>",
       "", "(CFTask.090) MtbImport.CFTask.CFQuantifier - unknown compare type (Sum, =~)"},
      {"unknown value type",
       "<InterestMeasure>Sum</InterestMeasure><HistogramValueType>%Cat</HistogramValueType>"
       "<CompareType>=</CompareType><ValueType>Rel</ValueType>",
       "", "(CFTask.100) MtbImport.CFTask.CFQuantifier - unknown value type (Sum, Rel)"},
      {"unknown step count type", base + "<StepCountType>Many</StepCountType>", "",
       "(CFTask.110) MtbImport.CFTask.CFQuantifier - unknown StepCountType (Max, Many)"},
      {"unreadable step size", base + "<StepCountType>Abs</StepCountType><StepSize>2 steps</StepSize>", "",
       "(CFTask.120) MtbImport.CFTask.CFQuantifier - could not read the StepSize value (Max, 2 steps)"},
      {"no step size type", base + "<StepCountType>Abs</StepCountType>", "",
       "(CFTask.130) MtbImport.CFTask.CFQuantifier - unknown StepSizeType (Max, )"},
      {"unreadable minimum", base + "<PrimaryIMNormalizeFlag/><PrimaryIMNormalizeMin>low</PrimaryIMNormalizeMin>", "",
       "(CFTask.150) MtbImport.CFTask.CFQuantifier - could not read the PrimaryIMNormalizeMin value (Max, low)"},
      {"unreadable maximum", base + "<PrimaryIMNormalizeFlag/><PrimaryIMNormalizeMax>1..</PrimaryIMNormalizeMax>", "",
       "(CFTask.160) MtbImport.CFTask.CFQuantifier - could not read the PrimaryIMNormalizeMax value (Max, 1..)"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Model() appends the empty "CFAttributesSettings" after this text, so the cedent reader has
    // what it needs and the outcome depends on the threshold alone.
    const std::string setting = std::string(c.extension) + "<InterestMeasureSetting><InterestMeasureThreshold>" +
                                c.threshold + "</InterestMeasureThreshold></InterestMeasureSetting>";
    const bool read = Read(kTaskImportCF, Model(kTaskImportCF, "Q" + std::to_string(index++), setting.c_str()));
    ExpectOutcome(read, c.expected, &TaskImport::CFQuantifiers);
  }
}

TEST_P(TaskImport, CFPartialCedentsFollowTheGroupsOfTheFile) {
  ASSERT_TRUE(Ready());
  const struct {
    const char* label;
    // Stands for all of the task setting here, as these cases give no thresholds.
    const char* attributes; // the content of "TaskSetting" after the thresholds
    const char* expected;   // the partial cedents, or the error text
  } cases[] = {
      {"no CFAttributesSettings", "",
       "(CFCedentBagD.001) MtbImport.CFCedentBagD - <CFAntecedentSettings> tag not found (C0)"},
      {"no group", "<CFAttributesSettings/>", ""},
      {"two groups",
       "<CFAttributesSettings><CFPartialGroupSetting><Name>Place</Name>"
       "<CFAttributeSetting><FieldRef>district</FieldRef></CFAttributeSetting>"
       "<CFAttributeSetting><FieldRef>Amount</FieldRef></CFAttributeSetting></CFPartialGroupSetting>"
       "<CFPartialGroupSetting><Name>Money</Name><CFAttributeSetting><FieldRef>AMOUNT</FieldRef>"
       "</CFAttributeSetting></CFPartialGroupSetting></CFAttributesSettings>",
       "'Place' 0: District Amount;'Money' 1: Amount;"},
      {"an attribute of another matrix",
       "<CFAttributesSettings><CFPartialGroupSetting><Name>People</Name><CFAttributeSetting><FieldRef>Born</FieldRef>"
       "</CFAttributeSetting></CFPartialGroupSetting></CFAttributesSettings>",
       "(CFLiteralD.002) MtbImport.CFLiteralD - attribute 'Born' not found (C3, People, )"},
  };
  // A copy without the procedure's own settings: the cases write "CFAttributesSettings" themselves
  // or leave it out on purpose, and Model() would otherwise add one to each.
  TaskImportProcedure withoutOwn = kTaskImportCF;
  withoutOwn.ownSettings = "";
  // The names C0 to C3 appear in the expected error texts, so moving or inserting a case means
  // changing "(C0)" and "(C3, People, )" too.
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const bool read = Read(withoutOwn, Model(withoutOwn, "C" + std::to_string(index++), c.attributes));
    // True only for a task read whole; a half-read one may still hold quantifiers, so nothing is
    // asked of it.
    if (ExpectOutcome(read, c.expected, &TaskImport::CFCedents)) {
      EXPECT_EQ(CFQuantifiers(), "") << "without thresholds the default quantifiers are gone";
    }
  }
  // The condition comes from the cedent reader, as for a 4ft task.
  const std::string condition =
      "<ConditionSetting>c</ConditionSetting><DBASettings><DBASetting id=\"c\"><BASettingRef>p</BASettingRef>"
      "</DBASetting><DBASetting id=\"p\"><Name>Where</Name><BASettingRef>l</BASettingRef></DBASetting>"
      "<DBASetting id=\"l\"><BASettingRef>b</BASettingRef></DBASetting></DBASettings><BBASettings>"
      "<BBASetting id=\"b\"><FieldRef>District</FieldRef><Coefficient><Type>One category</Type>"
      "<Category>Brno</Category></Coefficient></BBASetting></BBASettings><CFAttributesSettings/>";
  // The references form a chain: the condition "c" leads to "p", the partial cedent named "Where",
  // which leads to the literal "l" and from there to "b", which names the attribute District and
  // the category Brno.
  ASSERT_TRUE(Read(withoutOwn, Model(withoutOwn, "Conditioned", condition.c_str())))
      << testing::PrintToString(m_errors);
  const CSortQZFTCedentSettingsOrderArray& conditions = m_made->GetCedentSettingsArray(4);
  // Fatal, because the first element is read next.
  ASSERT_EQ(conditions.GetSize(), 1);
  const auto* where = static_cast<const CQZFTCedentSettings*>(conditions.GetAt(0));
  EXPECT_EQ(where->GetCedentRecord()->GetName(), "Where");
  EXPECT_EQ(where->GetLiterals().GetSize(), 1);
}

// Each category counts the 4ft literals that name it, once each, after an
// import; a task whose reading fails after its one-category literal was
// made gives every counter back.
TEST_P(TaskImport, OneCategoryLiteralsCountTheirCategoryOnceAndAFailedTaskGivesTheCountsBack) {
  ASSERT_TRUE(Ready());
  m_loans->SetKeyColumns({Column(*m_loans, "loanid")});
  const std::string fixture = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  // Every category's counter, weighed by its key.
  const auto counters = [&] {
    // The plain sum alone would miss a count that moved between categories. With the key as
    // weight, one use moved from category 3 to category 5 leaves the first number at 1 but changes
    // the second from 3 to 5. A null counter counts as 0.
    return std::to_string(Stored("tmCategory", "SUM(COALESCE(wSavedCountUsed, 0))", "")) + " " +
           std::to_string(Stored("tmCategory", "SUM(COALESCE(wSavedCountUsed, 0) * CategoryID)", ""));
  };
  // True for a category whose stored counter differs from the literals that refer to it. A literal
  // can refer to a category through either of two columns, so both are counted.
  const std::string miscounted =
      "COALESCE(wSavedCountUsed, 0) <> (SELECT COUNT(*) FROM tdLiteralD WHERE tdLiteralD.CategoryID = "
      "tmCategory.CategoryID) + (SELECT COUNT(*) FROM tdLiteralD WHERE tdLiteralD.CategoryVarAfterID = "
      "tmCategory.CategoryID)";
  test::TempDir dir;
  const std::string path = dir.File("counts.pmml");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the import opens it.
  std::ofstream(path) << fixture;
  {
    CMtbImport import;
    ASSERT_TRUE(import.ImportPMML(path, "", true, false)) << testing::PrintToString(import.Errors());
  }
  // Makes sure the fixture really has a one-category literal; without one, the counter checks
  // below would hold trivially.
  EXPECT_EQ(Count("tdLiteralD", "CategoryID > 0"), 1);
  EXPECT_EQ(Count("tmCategory", miscounted), 0) << counters();
  const std::string before = counters();

  // The consequent names no attribute: its reader fails after the
  // antecedent's literal took its category.
  std::string broken = fixture;
  const auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = broken.find(from);
    // Returns from the lambda only, yet marks the test as failed. It catches a fixture that no
    // longer contains the text to be replaced.
    ASSERT_NE(at, std::string::npos) << from;
    broken.replace(at, from.size(), to);
  };
  // The new name is needed because the first import took the old one; the second would otherwise
  // be refused for its name before it touched any category.
  replace("modelName=\"Loans by district\"", "modelName=\"Broken\"");
  replace("<FieldRef>Amount</FieldRef>", "<FieldRef>Nothing</FieldRef>");
  std::ofstream(path, std::ios::trunc) << broken;
  {
    CMtbImport import;
    EXPECT_FALSE(import.ImportPMML(path, "", true, false));
  }
  EXPECT_EQ(StoredTasks("Broken", true), 0);
  // Equal to the state after the first import, not to zero: that task is still there and keeps its
  // own count.
  EXPECT_EQ(counters(), before);
  EXPECT_EQ(Count("tmCategory", miscounted), 0) << counters();
}

// Whatever statement is refused, the metabase holds the whole valid task
// or no valid task, and memory holds no valid half of one.
TEST_P(TaskImport, ARefusedStatementAnywhereInAFourFtImportLeavesTheWholeTaskOrNoValidTask) {
  ASSERT_TRUE(Ready());
  m_loans->SetKeyColumns({Column(*m_loans, "loanid")});
  const std::string fixture = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  const size_t begin = fixture.find("<guha:AssociationModel");
  const std::string endTag = "</guha:AssociationModel>";
  const size_t end = fixture.find(endTag) + endTag.size();
  ASSERT_NE(begin, std::string::npos);
  // Only the model element is taken from the fixture; each round of the loop puts it into a small
  // document with a header of its own.
  const std::string model = fixture.substr(begin, end - begin);
  const std::string defaultName = "modelName=\"Loans by district\"";
  test::TempDir dir;
  const std::string path = dir.File("loop.pmml");
  // Starts as true so that the loop runs at least once; from then on it tells whether the latest
  // round's fault was met.
  bool refused = true;
  int nth = 0;
  // Round n refuses the n-th statement of an import. If an import sent 40 statements, rounds 1 to
  // 40 would each lose one and round 41 would run undisturbed and end the loop. The limit of 1000
  // stops a loop that would never get there.
  while (refused && nth < 1000) {
    ++nth;
    // A new name each round, because an earlier round may have left its task behind, and a taken
    // name would end the import early.
    const std::string name = "Loop" + std::to_string(nth);
    std::string named = model;
    named.replace(named.find(defaultName), defaultName.size(), "modelName=\"" + name + "\"");
    std::ofstream(path) << "<PMML><Header><Extension name=\"dataset\" value=\"loans\"/></Header>" << named
                        << "</PMML>\n";
    // Set right before the import, so that the statements are counted from the import's first one.
    Metabase().SetStatementFault(StatementKind::Any, nth);
    CMtbImport import;
    const bool imported = import.ImportPMML(path, "", true, false);
    // Asked before the fault is cleared, and cleared before the checks below send their own
    // statements.
    refused = Metabase().GetStatementFault()->HasFired();
    Metabase().ClearStatementFault();
    SCOPED_TRACE(testing::Message() << nth << " " << testing::PrintToString(import.Errors()));
    EXPECT_EQ(CQZTask::CreationNesting(), 0);
    const int32_t valid = StoredTasks(name, true);
    // The result of the import and the stored state have to agree: success means exactly one valid
    // row, failure means none.
    EXPECT_EQ(valid, imported ? 1 : 0);
    const std::string ofTask = "TaskID IN (SELECT TaskID FROM taTask WHERE Name = '" + name + "')";
    // The numbers are those of the fixture's model: one procedure row, three cedent bags, three
    // cedents and two quantifiers. They have to be adapted when the fixture changes.
    if (valid == 1) {
      EXPECT_EQ(Count("taTaskFT", ofTask), 1);
      EXPECT_EQ(Count("tdFTCedentBagD", ofTask), 3);
      EXPECT_EQ(Count("tdCedentD", ofTask), 3);
      EXPECT_EQ(Count("tdFTQuantifier", ofTask), 2);
    }
    // A task whose removal met the refusal again stays listed, not valid.
    const auto* task = static_cast<CQZTask*>(Root().Tasks().FindByName(name));
    if (task != nullptr && !imported) {
      EXPECT_FALSE(task->GetTaskRecord()->IsValid());
    }
  }
  // Fails if the loop ended at its limit, in which case no round ran without a refusal and the
  // undisturbed import was never checked.
  EXPECT_FALSE(refused) << "the import ends once no statement is refused";
}

} // namespace

// Tests written with TEST_P run only once their suite is instantiated, so a new test in this suite
// is covered by this line too.
ZELKOR_ON_BOTH_DRIVERS(TaskImport);

} // namespace zelkor
