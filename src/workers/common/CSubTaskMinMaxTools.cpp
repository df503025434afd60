/*
 * Divides a task by fixing the lengths of its settings. Init flattens the tree of bags, partial
 * cedents and literals into m_rows and builds a length grid over the same parameters; MoveTo and
 * Next move the grid, and Apply writes its values back into the rows. Values and rows are matched
 * purely by position, so the order in which Init adds rows must agree with the grid's parameter
 * order.
 */
#include "workers/common/CSubTaskMinMaxTools.h"

#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {

namespace {

bool IsVariableCedentType(int32_t type) {
  return type == static_cast<int32_t>(CedentType::AntecedentVar) ||
         type == static_cast<int32_t>(CedentType::SuccedentVar);
}

} // namespace

CSubTaskMinMaxTools::CSubTaskMinMaxTools(CQZTask* task, int32_t mode) : CSubTaskTools(task), m_mode(mode) {}

CSubTaskMinMaxTools::~CSubTaskMinMaxTools() = default;

void CSubTaskMinMaxTools::SetArraySize(int32_t size) {
  CSubTaskTools::SetArraySize(size);
  // A size set before Init reaches the grid at the end of Init; one set later has to be passed on
  // here.
  if (m_grid != nullptr)
    m_grid->SetPrefixLength(size);
}

bool CSubTaskMinMaxTools::Init() {
  if (m_task == nullptr)
    return false;
  // Dropping the old grid first means that a later failure in Init leaves none: MoveTo, Next and
  // Apply then return false, and CountSubTasks gives 0.
  m_grid.reset();
  m_rows.clear();
  m_initialised = false;
  const bool withLiterals = m_mode == 1;
  std::vector<CedentBagLengths> bags;
  for (CDBWrap* wrap : m_task->GetCedentBags()) {
    auto* bag = static_cast<CQZFTCedentBagSettings*>(wrap);
    CDBFTCedentBagSettings* bagRow = bag->GetBagRecord();
    if (bagRow == nullptr || IsVariableCedentType(bag->GetCedentTypeID()))
      continue;
    CedentBagLengths& lengths = bags.emplace_back();
    // The grid walks the effective range, while the row entry keeps the stored limits for
    // restoring. If the row says 1 to 10 and the effective maximum is 4, the grid gets 1 to 4 and
    // Apply puts back 1 to 10.
    lengths.range = {bag->GetMinLengthEffective(), bag->GetMaxLengthEffective()};
    m_rows.push_back({bagRow, nullptr, nullptr, {bagRow->GetMinLen(), bagRow->GetMaxLen()}});
    for (CDBWrap* cedentWrap : bag->GetCedentSettingsArray()) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(cedentWrap);
      CDBFTCedentSettings* cedentRow = cedent->GetCedentRecord();
      PartialCedentLengths& cedentLengths = lengths.cedents.emplace_back();
      cedentLengths.range = {cedent->GetMinLen(), cedent->GetMaxLengthEffective()};
      m_rows.push_back({nullptr, cedentRow, nullptr, {cedentRow->GetMinLen(), cedentRow->GetMaxLen()}});
      for (CDBWrap* literalWrap : cedent->GetLiterals()) {
        CDBFTLiteralSettings* literalRow = static_cast<CQZFTLiteralSettings*>(literalWrap)->GetLiteralRecord();
        const LengthRange range{literalRow->GetMinLen(), literalRow->GetMaxLen()};
        // The grid receives the literal ranges in both modes, but they become parameters only in
        // mode 1. A bag with one cedent of two literals adds four rows in mode 1 and two in mode
        // 0.
        cedentLengths.literals.push_back(range);
        if (withLiterals)
          m_rows.push_back({nullptr, nullptr, literalRow, range});
      }
    }
  }
  if (m_rows.empty()) {
    // A message not saved is reported by the database layer; false follows.
    (void)m_task->AddGenerationMsg("SubTaskMinMaxTools::Init - CalcMinMaxParamCount"); // reported by the database layer
    return false;
  }
  m_grid = std::make_unique<SubTaskLengthGrid>(std::move(bags), withLiterals);
  // Apply indexes the grid's values by row position, so a grid with a different parameter count is
  // rejected.
  if (m_grid->GetParamCount() != static_cast<int32_t>(m_rows.size())) {
    // A message not saved is reported by the database layer; false follows.
    (void)m_task->AddGenerationMsg("SubTaskMinMaxTools::Init - InitMinMaxParamArray"); // reported by the database layer
    m_grid.reset();
    return false;
  }
  m_grid->SetPrefixLength(m_arraySize);
  m_initialised = true;
  return true;
}

bool CSubTaskMinMaxTools::MoveTo(int32_t n) { return m_grid != nullptr && m_grid->MoveTo(n); }

bool CSubTaskMinMaxTools::Next() { return m_grid != nullptr && m_grid->Next(); }

int32_t CSubTaskMinMaxTools::CountSubTasks() { return m_grid == nullptr ? 0 : m_grid->CountSubTasks(); }

void CSubTaskMinMaxTools::WriteLengths(const ParamRow& row, int32_t minLen, int32_t maxLen) const {
  // Init sets exactly one of the three pointers in each entry, so the order of these tests does
  // not matter.
  if (row.bag != nullptr)
    row.bag->SetLengths(minLen, maxLen);
  else if (row.cedent != nullptr)
    row.cedent->SetLengths(minLen, maxLen);
  else if (row.literal != nullptr)
    row.literal->SetLengths(minLen, maxLen);
}

bool CSubTaskMinMaxTools::Apply(int32_t, int32_t, int32_t, int32_t& count) {
  count = 1;
  std::vector<int32_t> values;
  if (m_grid == nullptr || !m_grid->FixedValues(values))
    return false;
  // A setting the sub-task leaves open gets its own limits back, whatever
  // an earlier sub-task of the job fixed.
  for (size_t position = 0; position < m_rows.size(); ++position) {
    const ParamRow& row = m_rows[position];
    // A row with limits 1 to 3 that one sub-task fixed at 2 holds 2 to 2; when the next leaves it
    // open, 1 to 3 is written back.
    if (values[position] == SubTaskLengthGrid::kNotFixed)
      WriteLengths(row, row.original.min, row.original.max);
    else
      WriteLengths(row, values[position], values[position]);
  }
  return true;
}

} // namespace zelkor
