// The metabase the report tests run over: a matrix "Loans" of five
// attributes with named categories, and the helpers that add tasks,
// settings and hypotheses, reload them as a program loads them and compare
// their reports with golden texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "hypotheses/CQZFTLiteral.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBFTLiteral.h"
#include "support/ListedObjects.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor::test {

// Attribute IDs of the fixture's matrix.
constexpr int32_t kReportGrade = 1;  // G1..G10, a float column: ordered
constexpr int32_t kReportRegion = 2; // six long names, a string column
constexpr int32_t kReportSex = 3;    // m, f
constexpr int32_t kReportSize = 4;   // S, M, L
constexpr int32_t kReportScore = 5;  // low, mid, high, top: the values 1 to 4 of a long column

inline void InsertReportMatrix(const std::function<void(const std::string&)>& execute) {
  execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 0, 0, 0)");
  const char* const attributes[][3] = {
      {"1", "Grade", "2"}, {"2", "Region", "3"}, {"3", "Sex", "3"}, {"4", "Size", "3"}, {"5", "Score", "1"}};
  for (const auto& a : attributes) {
    execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
                        "wSavedCountUsed) VALUES (") + a[0] + ", '" + a[1] + "', 1, 1, " + a[2] + ", 0)");
    execute(std::string("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, "
                        "UserID, DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (") +
            a[0] + ", '" + a[1] + "', '" + a[1] + "', 0, " + a[0] + ", 1, 1, 2, 1, 0, 0, 0)");
  }
  int32_t id = 0;
  auto category = [&](int32_t attribute, const std::string& name, int32_t ord) {
    execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (" +
            std::to_string(++id) + ", '" + name + "', " + std::to_string(attribute) + ", " + std::to_string(ord) +
            ", 1)");
  };
  for (int32_t i = 1; i <= 10; ++i)
    category(kReportGrade, "G" + std::to_string(i), i);
  const char* const regions[] = {"Northern Upland Area",  "Southern Lowland Area", "Eastern Coastal Strip",
                                 "Western Mountain Belt", "Central Plains Region", "Island Territories"};
  for (int32_t i = 0; i < 6; ++i)
    category(kReportRegion, regions[i], i + 1);
  category(kReportSex, "m", 1);
  category(kReportSex, "f", 2);
  category(kReportSize, "S", 1);
  category(kReportSize, "M", 2);
  category(kReportSize, "L", 3);
  const char* const scores[] = {"low", "mid", "high", "top"};
  for (int32_t i = 1; i <= 4; ++i) {
    category(kReportScore, scores[i - 1], i);
    const std::string value = std::to_string(i);
    execute("INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, InfinityTypeID, IsNULLValue) VALUES (" + value +
            ", 1, " + value + ", 1, 0)");
    execute("INSERT INTO tmCategoryEnumValue (CategoryEnumValueID, CategoryID, ValueID) VALUES (" + value + ", " +
            std::to_string(id) + ", " + value + ")");
  }
}

// A literal to copy into a hypothesis's cedent: its setting, categories
// (by index in the attribute) and negation.
struct ReportLiteral {
  CQZFTLiteralSettings* settings;
  std::vector<int32_t> categories;
  bool negated = false;
};

class ReportModelTest : public ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    InsertReportMatrix([this](const std::string& sql) { Execute(sql); });
    LoadModel();
  }
  void LoadModel() {
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.FTResult = options.DKResult = options.DCResult = options.DFResult = options.AFResult = true;
    options.KLResult = options.CFResult = options.MCResult = options.ETResult = true;
    ASSERT_TRUE(Root().LoadData());
  }
  // A new process over the metabase: the hypotheses as a program loads them.
  void Reload() {
    StartProcess();
    LoadModel();
  }
  template <class Task>
  Task* LoadedTask(int32_t id) {
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<Task*>(task);
    return nullptr;
  }
  // The loaded hypothesis of the task with that number.
  template <class Hypothesis>
  Hypothesis* Loaded(int32_t taskID, int32_t ord) {
    auto* task = LoadedTask<CQZTaskTop>(taskID);
    if (task == nullptr)
      return nullptr;
    for (CDBWrap* wrap : task->GetHypotheses())
      if (auto* hypothesis = dynamic_cast<Hypothesis*>(wrap); hypothesis && hypothesis->GetHypothesisRecord()->GetOrd() == ord)
        return hypothesis;
    return nullptr;
  }

  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  template <class Task>
  Task* AddTask(const std::string& name) {
    auto task = std::make_unique<Task>(name, Root().TaskGroups().GetDefaultGroup(),
                                       static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    EXPECT_TRUE(task->Add());
    return HandOverIfRegistered(std::move(task));
  }
  // A literal setting on the attribute in the task's first partial cedent of the type.
  CQZFTLiteralSettings* Setting(CQZTaskTop& task, CedentType type, int32_t attribute) {
    auto* cedent =
        static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(static_cast<int32_t>(type)).GetAt(0));
    auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  }
  template <class Literal, class Cedent>
  Literal* TableSetting(Cedent* cedent, int32_t attribute) {
    auto literal = std::make_unique<Literal>(cedent, Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  }
  // The hypothesis added, valid, its cedents filled with the literals.
  template <class Hypothesis>
  Hypothesis* Keep(std::unique_ptr<Hypothesis> hypothesis,
                   const std::vector<std::pair<HypothesisPosition, std::vector<ReportLiteral>>>& cedents) {
    EXPECT_TRUE(hypothesis->Add());
    Hypothesis* made = HandOverIfRegistered(std::move(hypothesis));
    if (made == nullptr)
      return nullptr;
    for (const auto& [position, literals] : cedents) {
      CQZFTCedent generated;
      for (const ReportLiteral& wanted : literals) {
        auto literal = std::make_unique<CQZFTLiteral>(&generated, wanted.settings, 0);
        literal->GetLiteralRecord()->SetNegation(wanted.negated);
        for (int32_t index : wanted.categories)
          literal->InsertCategory(wanted.settings->GetAttribute()->Categories().GetCategory(index));
        EXPECT_GE(generated.Literals().Add(literal), 0);
      }
      EXPECT_TRUE(made->GetCedent(position).CopyFromGenerated({&generated}));
    }
    EXPECT_TRUE(made->GetHypothesisRecord()->SetValid(true));
    return made;
  }

  static std::string Golden(const std::string& file) {
    const char* dir = std::getenv("ZELKOR_TEST_DATA");
    return test::ReadFileText(std::string(dir ? dir : "data") + "/" + file);
  }
  // The report and the summary line as SaveText writes them.
  template <class Hypothesis>
  static std::string ReportText(const Hypothesis* hypothesis, int32_t width = 4000) {
    COutputASCII output(width);
    if (hypothesis == nullptr)
      return "no such hypothesis";
    hypothesis->WriteReport(output);
    hypothesis->WriteSummaryLine(output);
    return Joined(output);
  }
  static std::string Joined(const COutputASCII& output) {
    std::string text;
    for (const std::string& line : output.GetLines())
      text += line + "\n";
    return text;
  }
  // How many values the summary line (the text's last line) holds: its
  // fields less the number, the hypothesis text and the empty field after
  // the closing tab.
  static size_t SummaryValueCount(const std::string& text) {
    const size_t start = text.rfind('\n', text.size() - 2) + 1;
    const std::string line = text.substr(start, text.size() - start - 1);
    return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) - 2;
  }
  void ExpectGolden(const std::string& text, const std::string& file) {
    EXPECT_EQ(text, Golden(file)) << file;
  }
};

} // namespace zelkor::test
