// What the end-to-end tests of the set-difference workers share: the sets
// of their brute-force references, the SQL test of a stored cedent, the
// emptying of a partial cedent, and the pooler request of a run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalysedColumns.h"
#include "core/files/AppLog.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/ProcessContext.h"
#include "db/DBTableUnit.h"
#include "db/GlobalMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"
#include "tools/GridPooler.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor::test {

// One set (or cedent) of a reference: a category's card, or every row (-1).
struct SetChoice {
  int32_t categoryID;
  const CKartaVlastnosti* card;
};

// Every category of the attribute, after every row (`all`) when the cedent
// may be empty. The category of missing values takes no part in literals.
inline std::vector<SetChoice> SetChoices(CQZAttribute* attribute, const CKartaVlastnosti* all) {
  std::vector<SetChoice> choices;
  if (all != nullptr)
    choices.push_back({-1, all});
  if (attribute == nullptr)
    return choices;
  for (int32_t i = 0; i < attribute->GetCategoryCount(); ++i) {
    const CQZCategory* category = attribute->Categories().GetCategory(i);
    choices.push_back({category->GetRecord()->GetID(), category->GetKarta()});
  }
  return choices;
}

// SQL over tiHypothesis: the cedent of the type holds one literal of that
// one category, or none (-1).
inline std::string StoredCedentIs(int32_t cedentType, int32_t category) {
  const std::string literals = "FROM tiLiteralI l WHERE l.HypothesisID = tiHypothesis.HypothesisID AND "
                               "l.CedentTypeID = " +
                               std::to_string(cedentType);
  if (category < 0)
    return "0 = (SELECT Count(*) " + literals + ")";
  return "1 = (SELECT Count(*) " + literals +
         ") AND 1 = (SELECT Count(*) FROM tiCoefficient c WHERE c.LiteralIID IN "
         "(SELECT l.LiteralIID " +
         literals + ") AND c.CategoryID = " + std::to_string(category) + ")";
}

// The task's first partial cedent of the type without literals; it and its
// bag may be empty, so that the engine's own length checks let the
// procedure's checks speak.
inline bool EmptyFirstPartialCedent(CQZTask& task, int32_t cedentType) {
  auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
  cedent->GetCedentRecord()->SetLengths(0, 1);
  task.GetCedentBag(cedentType)->GetBagRecord()->SetLengths(0, 5);
  while (cedent->GetLiterals().GetSize() > 0)
    if (!RemoveAndDestroy(cedent->GetLiterals().GetLiteral(0)))
      return false;
  return true;
}

// A new quantifier setting of the task (class `Settings` over the code
// rows of its type and units tables), appended; the task's list owns it.
template <class Settings, class TypeTable, class UnitsTable, class Task>
Settings* AddSetQuantifier(Task& task, int32_t type, int32_t mode, int32_t relation, double value, int32_t units) {
  const CDBObjectDatabase* tables = GetGlobalMetabaseTables();
  auto setting = std::make_unique<Settings>(
      &task, FindDBRow<TypeTable>(type, tables), FindDBRow<CDBSDQuantifierSourceType>(mode, tables),
      FindCodeRow(kTsCompareType.typeCode, relation), FindDBRow<UnitsTable>(units, tables), -1);
  setting->GetQuantifierRecord()->SetValuePar(value);
  return AddAndHandOver(std::move(setting));
}

// A run of the worker with one job over the task as it stands, or with
// `jobs` jobs sharing the sub-tasks of its first `arraySize` length
// settings (TaskSubMode 0).
inline GridPoolerRequest SetDifferenceRequest(const std::string& worker, const std::string& folder, int32_t jobs,
                                              int32_t arraySize) {
  GridPoolerRequest request;
  request.workerProgram = worker;
  request.folder = folder;
  request.jobCount = jobs;
  request.taskSubMode = jobs == 1 ? -1 : 0;
  request.taskSubArraySize = jobs == 1 ? -1 : arraySize;
  return request;
}

// The loans and four attributes over them (paid, code, district,
// clientid) that the tasks of both workers take, and the cards their
// references read.
class SetDifferenceLoansTest : public AnalysedColumnsTest {
protected:
  bool MakeAttributes() {
    m_loans = InitialisedWithKey("loans", "loanid");
    if (m_loans == nullptr)
      return false;
    m_paid = EnumAttribute(*m_loans, "paid");
    m_code = EnumAttribute(*m_loans, "code");
    m_district = EnumAttribute(*m_loans, "district");
    m_client = EnumAttribute(*m_loans, "clientid");
    return m_paid != nullptr && m_code != nullptr && m_district != nullptr && m_client != nullptr;
  }
  // The four attributes' cards for the task and the all-rows card; the
  // row count of the loans.
  int32_t PrepareReference(int32_t taskID) {
    for (CQZAttribute* attribute : {m_district, m_code, m_paid, m_client})
      EXPECT_TRUE(attribute->BuildCategoryCards(taskID));
    const int32_t rows = m_paid->GetRecordCount();
    m_allRowsCard = CKartaVlastnosti::Create(*Context().Cards(), CKartaVlastnosti::kKindBit, rows, false);
    for (int32_t row = 0; row < rows; ++row)
      (void)m_allRowsCard->Set(row);
    return rows;
  }
  void ReleaseReference() { CKartaVlastnosti::Release(*Context().Cards(), std::move(m_allRowsCard)); }

  TempDir m_dir;
  CQZDataTable* m_loans = nullptr;
  int32_t m_tasks = 0;
  CQZAttribute* m_district = nullptr;
  CQZAttribute* m_code = nullptr;
  CQZAttribute* m_paid = nullptr;
  CQZAttribute* m_client = nullptr;
  int32_t m_construction = 1;
  bool m_strict = false;
  std::unique_ptr<CKartaVlastnosti> m_allRowsCard;
};

// A break that answers yes once it was asked `calls` times.
class BreakAfter final : public GenerationBreak {
public:
  explicit BreakAfter(int32_t calls) : m_calls(calls) {}
  bool IsUserBreak() override { return m_calls >= 0 && --m_calls < 0; }

private:
  int32_t m_calls;
};

// The procedure run in this process, the trace switched on into the
// test's folder, the progress's clock stepping `tickStep` ms per reading.
class InProcessSetRun {
public:
  InProcessSetRun(const std::filesystem::path& folder, ProcessContext& context, uint32_t tickStep)
      : m_saved(AppLog::Process().Settings()), m_context(context) {
    LogSettings& settings = AppLog::Process().Settings();
    settings.traceLogFolder = folder.string() + "/";
    settings.traceOn = true;
    GenerationProgressHooks hooks;
    hooks.tickCount = [this, tickStep] { return m_ticks += tickStep; };
    context.Progress().SetHooks(hooks);
    context.Progress().SetProgressOff(true);
  }
  ~InProcessSetRun() {
    AppLog::Process().Settings() = m_saved;
    m_context.Progress().SetHooks({});
    m_context.Progress().SetProgressOff(false);
  }
  InProcessSetRun(const InProcessSetRun&) = delete;
  InProcessSetRun& operator=(const InProcessSetRun&) = delete;

  // Check, Init, Generovani and Done of the procedure, as a job runs them.
  template <class Procedure>
  static bool Run(Procedure& procedure) {
    CQZValidator validator;
    if (!procedure.CheckGenerovani(validator) || !procedure.InitGenerovani(CQZTask::kWorkerPlatformType))
      return false;
    const bool generated = procedure.Generovani();
    procedure.DoneGenerovani();
    return generated;
  }

private:
  LogSettings m_saved;
  ProcessContext& m_context;
  uint32_t m_ticks = 0;
};

// Runs of the procedure (class `Procedure` over the core tasks `makeTask`
// gives) cut short by the time limit and by a user break: each still
// answers true, leaves GenerationInterrupted set and has verified fewer
// candidates than a whole run; a run within its limit verifies them all.
template <class Procedure, class MakeTask>
void ExpectTimeLimitAndBreakStopTheRun(const std::filesystem::path& folder, MakeTask makeTask) {
  struct Case {
    const char* name;
    uint32_t limitSeconds;
    uint32_t tickStep;
    int32_t breakAfter; // -1: no break
  };
  const Case cases[] = {
      {"whole run", 0, 700, -1},
      {"limit of 1 s, 0.7 s a reading", 1, 700, -1},
      {"a limit not reached", 3600, 1, -1},
      {"a break at the tenth question", 0, 1, 10},
  };
  int64_t whole = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new task may bring the process a new context: the current one
    // is read after it.
    auto* task = makeTask();
    ASSERT_NE(task, nullptr);
    ASSERT_NE(ProcessContext::Current(), nullptr);
    BreakAfter userBreak(c.breakAfter);
    {
      InProcessSetRun run(folder, *ProcessContext::Current(), c.tickStep);
      Procedure procedure(task);
      ASSERT_TRUE(procedure.LoadSettings());
      procedure.SetGenerationTimeLimit(c.limitSeconds);
      procedure.SetGenerationBreak(&userBreak);
      ASSERT_TRUE(InProcessSetRun::Run(procedure));
    }
    const CDBTask* row = task->GetTaskRecord();
    const bool stopped = c.breakAfter >= 0 || c.limitSeconds == 1;
    EXPECT_EQ(row->IsGenerationInterrupted(), stopped);
    if (whole == 0)
      whole = row->GetGenerationNrOfTests();
    if (stopped) {
      EXPECT_LT(row->GetGenerationNrOfTests(), whole);
    } else {
      EXPECT_EQ(row->GetGenerationNrOfTests(), whole);
    }
  }
  EXPECT_GT(whole, 0);
}

} // namespace zelkor::test
