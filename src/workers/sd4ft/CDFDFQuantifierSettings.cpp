/*
 * Reads one quantifier setting from the core task's record into the plain numbers the evaluators
 * work with, and refuses threshold units that do not fit the type or mode. The getters go back to
 * the record on each call, so nothing is cached here; CheckGenerovani judges a fresh copy from
 * GetParams and sends its message to the task.
 */
#include "workers/sd4ft/CDFDFQuantifierSettings.h"

#include "core/texts/StringTable.h"
#include "db/CDBObjectList.h"
#include "model/CQZValidator.h"
#include "tasks/CQZDFQuantifierSettings.h"
#include "tasks/CQZTaskDF.h"
#include "workers/common/CCedentGenerovaniBag.h"

namespace zelkor {

namespace {

// A missing row becomes ID 0: as a type it yields no evaluator, as a source it matches no mode.
int32_t IDOf(const CDBObjectList* row) { return row == nullptr ? 0 : row->GetID(); }
std::string ShortNameOf(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetShortName(); }

} // namespace

DFQuantifierParams CDFDFQuantifierSettings::GetParams() const {
  const CDBDFQuantifierSettings* row = m_core->GetQuantifierRecord();
  DFQuantifierParams params;
  params.typeID = IDOf(row->GetQuantifierType());
  params.sourceTypeID = IDOf(row->GetSourceType());
  params.relationID = IDOf(row->GetCompareType());
  params.valueTypeID = IDOf(row->GetValueType());
  params.valuePar = row->GetValuePar();
  params.rows = TaskRowCount(m_core->GetTask());
  return params;
}

bool CDFDFQuantifierSettings::IsPrimaryIM() const { return m_core->GetQuantifierRecord()->GetPrimaryIM(); }

std::string CDFDFQuantifierSettings::GetTypeName() const {
  return ShortNameOf(m_core->GetQuantifierRecord()->GetQuantifierType());
}

bool CDFDFQuantifierSettings::CheckGenerovani(CQZValidator& validator) {
  const CDBDFQuantifierSettings* row = m_core->GetQuantifierRecord();
  const DFQuantifierParams params = GetParams();
  const bool absolute = params.valueTypeID == 4;
  std::string message;
  // A type outside 1 to 29 is not Aggregate either, so it too passes only with absolute units.
  // Type 1 in mode 5 with unit 2 gets past this test and is refused by the next.
  if (GetDFQuantifierKind(params.typeID) != DFQuantifierKind::Aggregate && !absolute)
    message = std::string(LoadResourceString(31236));
  else if (params.sourceTypeID >= 5 && params.sourceTypeID <= 8 && !absolute)
    message = "Mode of '" + ShortNameOf(row->GetSourceType()) +
              "' is compatible with absolute threshold units only, while there is '" +
              ShortNameOf(row->GetValueType()) + "' set!";
  if (message.empty())
    return true;
  m_core->GetTask()->AddGenerationMessage(message, validator);
  return false;
}

} // namespace zelkor
