/*
 * Carries one automatic creation of an attribute's categories from its first checks to its
 * activity row. A caller tests its preconditions, calls Begin, then for each category polls
 * Cancelled and ReachedCountMax, adds and names the category, and ends with Finish. Begin raises
 * the process-wide CDBWrap::ActivityLogSuppressed flag and EndLoop puts it back; the destructor
 * calls EndLoop too, so a run left early does not keep activity logging off.
 */
#include "model/description/CategoryCreationRun.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBTableUnit.h"
#include "model/CDBWrap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/system/CDBActivityLog.h"

namespace zelkor {

namespace {

constexpr int32_t kCreationActivityGroup = 200;
constexpr int32_t kCreationActivityLevel = 2;
constexpr int32_t kDefaultAttributeCategoryCountMax = 10000;

// Replaces the first "%s" only; a text without one comes back unchanged.
std::string WithAttributeName(std::string_view text, const std::string& name) {
  std::string result(text);
  if (const size_t at = result.find("%s"); at != std::string::npos)
    result.replace(at, 2, name);
  return result;
}

// Logged, and shown unless Quiet.
void ReportCreationProblem(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// Without a process context or an open metabase the limit is the default, 10000.
int32_t AttributeCategoryCountMax() {
  const ProcessContext* context = ProcessContext::Current();
  const CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  return metabase == nullptr ? kDefaultAttributeCategoryCountMax : metabase->GetParams().GetCategoryCountMax();
}

} // namespace

CategoryCreationRun::CategoryCreationRun(CQZAttribute& attribute, int32_t activityCode, std::string_view tooManyText,
                                         HeadlessDialogHooks hooks)
    : m_attribute(attribute), m_activityCode(activityCode), m_tooManyText(tooManyText), m_hooks(std::move(hooks)) {}

CategoryCreationRun::~CategoryCreationRun() { EndLoop(); }

bool CategoryCreationRun::CheckNotInUse() const {
  if (m_attribute.GetAttributeRecord()->GetSavedCountUsed() == 0)
    return true;
  ReportCreationProblem(WithAttributeName("Attribute '%s' is already used in task settings and therefore its categories cannot be changed!",
                  m_attribute.GetName()));
  return false;
}

bool CategoryCreationRun::Refuse(std::string_view reason) const {
  ReportCreationProblem("Attribute '" + m_attribute.GetName() + "': no categories created, " + std::string(reason) + ".");
  return false;
}

// The flag's earlier value is kept so that a run inside an already suppressed stretch leaves it
// suppressed. A second Begin needs an EndLoop before it, or it would save the raised flag as the
// earlier value.
void CategoryCreationRun::Begin(int64_t steps, bool withDialog, bool askLevel) {
  m_wasSuppressed = CDBWrap::ActivityLogSuppressed;
  CDBWrap::ActivityLogSuppressed = true;
  m_suppressing = true;
  m_askLevel = askLevel;
  // A caller that gave no hooks of its own gets the process's.
  const bool ownHooks = m_hooks.printLine || m_hooks.takeInterrupt;
  // The step count is capped at INT32_MAX before narrowing, so a huge 64-bit count cannot turn
  // negative.
  m_progress.emplace("Creating '" + m_attribute.GetName() + "' categories...",
                     static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX)),
                     WaitDialogChoice{withDialog, 0, ownHooks ? &m_hooks : nullptr});
}

// Can be called repeatedly: m_suppressing lets only the first call after Begin restore the flag,
// so the destructor changes nothing after Finish.
void CategoryCreationRun::EndLoop() {
  if (m_suppressing)
    CDBWrap::ActivityLogSuppressed = m_wasSuppressed;
  m_suppressing = false;
  m_progress.reset();
}

// Tested before adding: with a limit of 100 it is true once 100 categories exist, so the 101st is
// not made.
bool CategoryCreationRun::ReachedCountMax() const {
  if (m_attribute.Categories().GetSize() < AttributeCategoryCountMax())
    return false;
  ReportCreationProblem(WithAttributeName(m_tooManyText, m_attribute.GetName()));
  return true;
}

// Before Begin or after EndLoop there is no progress, and the answer is false.
bool CategoryCreationRun::Cancelled() {
  if (!m_progress.has_value())
    return false;
  if (m_progress->Interrupted(m_askLevel))
    return true;
  m_progress->Step();
  return false;
}

// The counter moves only on success, so a failed insert leaves no gap in the Ord values taken from
// Created().
bool CategoryCreationRun::InsertCategory(std::unique_ptr<CQZCategory> category) {
  if (AddAndHandOver(std::move(category)) == nullptr)
    return false;
  ++m_created;
  return true;
}

bool CategoryCreationRun::Name(CQZCategory& category, std::string_view name, const std::string& fallback) const {
  const std::string chosen = name.empty() ? fallback : std::string(name);
  const std::string old = category.GetCategoryName();
  // A name that stays the same skips MakeUniqueName. A failed rename is only logged, and the
  // category is still saved under the name it has.
  if (chosen != old && !category.Rename(m_attribute.Categories().MakeUniqueName(chosen)))
    LogError("Category '" + category.GetName() + "' could not be renamed");
  if (category.Save())
    return true;
  // Nothing was stored: the name in memory goes back to the stored one.
  (void)category.Rename(old); // its own stored name is free for it
  return false;
}

// A false return before EndLoop leaves the progress open and the flag raised until the destructor
// runs.
bool CategoryCreationRun::Finish(const CSortQZValueArray& values, const std::string& parameters) {
  if (m_attribute.GetXCategory() == nullptr && HasNullValue(values)) {
    auto nullCategory = std::make_unique<CQZCategoryEnum>(m_attribute, "NULL", -1);
    nullCategory->SetIncludeNULL(true);
    if (!m_attribute.SetXCategory(std::move(nullCategory), true))
      return false;
  }
  if (!RenumberOrder(m_attribute.Categories()))
    return false;
  // The flag goes back before the activity row is made, so the row is written under the caller's
  // own setting.
  EndLoop();
  if (LoadOptions::Current().ActivityLog) {
    auto row = m_attribute.NewActivityLog(kCreationActivityGroup, m_activityCode, m_attribute.GetName(), kCreationActivityLevel);
    row->paramText = parameters;
    (void)AddNewRow(std::move(row)); // reported by the database layer; the categories stand
  }
  return true;
}

// Names and values are joined as they are, without escaping: the pairs a=1 and b=2 give "a=1;b=2".
std::string ActivityParameters(std::initializer_list<std::pair<std::string_view, std::string>> pairs) {
  std::string text;
  for (const auto& [name, value] : pairs) {
    if (!text.empty())
      text += ';';
    text.append(name).append("=").append(value);
  }
  return text;
}

} // namespace zelkor
