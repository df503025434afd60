#include "upgrade/BeforeLoadLadder.h"

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBRecordset.h"
#include "db/RowStatements.h"
#include "upgrade/BeforeLoadSteps.h"

namespace zelkor {

namespace {

bool IsGroupStep(const UpgradeStep& step) {
  return step.kind == StepKind::Statement || step.kind == StepKind::InfoWhenFound;
}

} // namespace

BeforeLoadLadder::BeforeLoadLadder(CDBMetabase& metabase) : m_metabase(metabase) {}

bool BeforeLoadLadder::Run() { return Run(BeforeLoadSteps()); }

bool BeforeLoadLadder::Run(std::span<const UpgradeStep> steps) {
  CTraceScope scope("CDBMetabase::UpdateNovaVerzeBeforeLoad", IsThreadGateOpen());
  // The version is read once; only the version write changes the copy.
  const CDBParams* version = m_metabase.GetParams().GetVersionRow();
  m_working = version != nullptr ? version->longValue : kMetabaseVersion;
  m_found = false;
  size_t index = 0;
  while (index < steps.size()) {
    if (m_working > steps[index].block) {
      ++index;
    } else if (IsGroupStep(steps[index])) {
      const size_t end = GroupEnd(steps, index);
      if (!RunGroup(steps.subspan(index, end - index)))
        return false;
      index = end;
    } else {
      index = RunStructureStep(steps, index);
    }
  }
  return true;
}

// The services report their own failures; a step whose work is there
// already fails that way, and the ladder goes on.
size_t BeforeLoadLadder::RunStructureStep(std::span<const UpgradeStep> steps, size_t index) {
  const UpgradeStep& step = steps[index];
  switch (step.kind) {
  case StepKind::SkipIfColumnThere:
    if (m_working == step.block && HasColumn(step))
      return SkipSameTable(steps, index);
    return index + 1;
  case StepKind::SkipGroupIfNoColumn:
    if (HasColumn(step))
      return index + 1;
    LogError("The column '" + std::string(step.column) + "' of the table '" + std::string(step.table) +
             "' is gone: the statements of the version " + std::to_string(step.block) +
             " were run before and are skipped.");
    return GroupEnd(steps, index + 1);
  case StepKind::ValueProbe: {
    int32_t value = 0;
    m_found = m_metabase.SelectValue(&value, 4, step.column, step.table, step.defaultText, "");
    return index + 1;
  }
  case StepKind::VersionWrite:
    (void)m_metabase.GetParams().SetVersion(step.block + 1); // reported by the row; the load goes on
    m_working = step.block + 1;
    return index + 1;
  default:
    break;
  }
  CSortDBObjectArray* table = FindTable(step);
  if (table == nullptr)
    return index + 1;
  switch (step.kind) {
  case StepKind::DeleteAllRows:
    (void)table->DeleteAllRows(); // as every structure step: reported by its service, passed over
    break;
  case StepKind::Create:
  case StepKind::CreateKeyIndex:
    (void)table->CreateTable(step.kind == StepKind::CreateKeyIndex); // reported by its service, passed over
    break;
  case StepKind::Add:
  case StepKind::AddQuiet:
  case StepKind::AddTrueDefault:
    AddColumn(*table, step);
    break;
  case StepKind::AddCodeList:
  case StepKind::AddKeyedCodeList:
    AddCodeListColumns(*table, step.kind);
    break;
  case StepKind::Drop:
    (void)table->DropColumn(std::string(step.column)); // reported by its service, passed over
    break;
  default:
    break;
  }
  return index + 1;
}

size_t BeforeLoadLadder::SkipSameTable(std::span<const UpgradeStep> steps, size_t index) const {
  size_t next = index + 1;
  while (next < steps.size() && steps[next].block == steps[index].block && steps[next].table == steps[index].table)
    ++next;
  return next;
}

size_t BeforeLoadLadder::GroupEnd(std::span<const UpgradeStep> steps, size_t index) {
  const int32_t block = index < steps.size() ? steps[index].block : 0;
  while (index < steps.size() && steps[index].block == block && IsGroupStep(steps[index]))
    ++index;
  return index;
}

// With SendCommit the group is one transaction, rolled back when a
// statement fails, so that a server which refuses every statement after a
// failed one in an open transaction takes the next steps again.
bool BeforeLoadLadder::RunGroup(std::span<const UpgradeStep> group) {
  const int32_t block = group.front().block;
  const bool sendCommit = m_metabase.IsSendCommit();
  OdbcConnection& connection = m_metabase.Connection();
  OdbcError error;
  if (sendCommit && !connection.BeginTrans(error))
    return ReactToGroupFailure(block, "BEGIN TRANSACTION", error);
  for (const UpgradeStep& step : group) {
    const std::string text(FixedStatementText(step.text, m_metabase.GetDriverKind()));
    if (step.kind == StepKind::InfoWhenFound) {
      if (m_found)
        ShowInfoMessage(text);
      continue;
    }
    if (!IsFixedStatementSent(step.text, m_metabase.GetDriverKind()))
      continue;
    if (!m_metabase.ExecuteDataStatement(text, error)) {
      OdbcError rollbackError;
      if (sendCommit && connection.InTransaction() && !connection.RollbackTrans(rollbackError))
        LogError("\t" + DriverText(rollbackError));
      return ReactToGroupFailure(block, text, error);
    }
  }
  if (sendCommit && !connection.CommitTrans(error))
    return ReactToGroupFailure(block, "COMMIT", error);
  return true;
}

// The boxes appear also with Quiet: the upgrade stops, and the user has to
// know why the metabase does not open.
bool BeforeLoadLadder::ReactToGroupFailure(int32_t block, const std::string& statement, const OdbcError& error) const {
  const StatementGroupRule rule = FindStatementGroupRule(block);
  int32_t number = rule.number;
  switch (rule.reaction) {
  case GroupReaction::Discard:
    return true;
  case GroupReaction::ShowNumber:
    break;
  case GroupReaction::ShowWorkingVersion:
    number = m_working;
    break;
  case GroupReaction::ShowWorkingVersionPlusOne:
    number = m_working + 1;
    break;
  case GroupReaction::ReportAndGoOn:
    break;
  }
  const std::string message = "Error updating database to new version " + std::to_string(number) + "!";
  LogError(message);
  LogError("\t" + statement);
  LogError("\t" + DriverText(error));
  // A failure that does not end the upgrade shows its boxes, as a failed
  // structure step does, only without Quiet.
  const bool goOn = rule.reaction == GroupReaction::ReportAndGoOn;
  if (!goOn || !LoadOptions::Current().Quiet) {
    ShowErrorMessage(message);
    ShowInfoMessage(error.message);
  }
  return goOn;
}

void BeforeLoadLadder::AddColumn(CSortDBObjectArray& table, const UpgradeStep& step) const {
  const std::string column(step.column);
  const std::string defaultText = step.kind == StepKind::AddTrueDefault ? TrueLiteral() : std::string(step.defaultText);
  const std::string type = TypeWordName(m_metabase, step.type);
  if (step.kind == StepKind::AddQuiet)
    (void)table.AddColumnQuiet(column, type, defaultText, step.fkIndex); // a column there already fails so: passed over
  else
    (void)table.AddColumn(column, type, defaultText, step.fkIndex); // a column there already fails so: passed over
}

void BeforeLoadLadder::AddCodeListColumns(CSortDBObjectArray& table, StepKind kind) const {
  for (const CodeListColumn& column : CodeListColumns(kind))
    (void)table.AddColumn(std::string(column.name), // reported; a column there already is passed over
                          TypeWordName(m_metabase, column.type), "", false);
}

// The stored literal goes into an UPDATE: the metabase hands it over only
// when it is a literal at all, its dialect's own otherwise.
std::string BeforeLoadLadder::TrueLiteral() const {
  if (m_metabase.GetParams().FindByName("TRUEStr") == nullptr)
    return "1";
  return m_metabase.GetTrueLiteral();
}

bool BeforeLoadLadder::HasColumn(const UpgradeStep& step) {
  DBRecordset probe(m_metabase.Connection());
  OdbcError error;
  const bool opened = probe.Open("SELECT " + std::string(step.column) + " FROM " + std::string(step.table), error);
  probe.Close();
  return opened;
}

CSortDBObjectArray* BeforeLoadLadder::FindTable(const UpgradeStep& step) const {
  CSortDBObjectArray* table = m_metabase.FindTableByName(step.table);
  if (table == nullptr)
    LogError("The metabase has no table '" + std::string(step.table) + "' to upgrade!");
  return table;
}

} // namespace zelkor
