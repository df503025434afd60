// The frame the automatic category methods of an attribute share: the
// in-use refusal, the activity-log suppression while they create, the
// progress (a level of the open progress dialog, else the wait dialog with
// Cancel), the CategoryCountMax test, a new category named "?"
// then named for good, and the final part (the NULL X-category, the order
// renumbered, one activity row for the whole method).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/dialogs/CBaseDialog.h"
#include "model/LevelOrWaitProgress.h"

namespace zelkor {

class CQZAttribute;
class CQZCategory;
class CSortQZValueArray;

class CategoryCreationRun {
public:
  // `tooManyText` takes the attribute's name for its "%s".
  CategoryCreationRun(CQZAttribute& attribute, int32_t activityCode, std::string_view tooManyText,
                      HeadlessDialogHooks hooks);
  ~CategoryCreationRun();
  CategoryCreationRun(const CategoryCreationRun&) = delete;
  CategoryCreationRun& operator=(const CategoryCreationRun&) = delete;

  // False, with the message, when the attribute stands in task settings.
  [[nodiscard]] bool CheckNotInUse() const;
  // Logs (and shows unless Quiet) why the arguments are refused; false.
  [[nodiscard]] bool Refuse(std::string_view reason) const;
  // Activity rows off; the progress "Creating '<name>' categories...": a
  // level of the open progress dialog, else the wait dialog with Cancel
  // when `withDialog` (nothing under NoProgress). `askLevel` off: only the
  // wait dialog's Cancel stops the loop.
  void Begin(int64_t steps, bool withDialog, bool askLevel = true);
  // Activity rows as before and the progress closed.
  void EndLoop();
  // The attribute holds CategoryCountMax ordinary categories: the "too
  // many" message is written and true.
  bool ReachedCountMax() const;
  // Cancel pressed or the progress interrupted (then true), else one step.
  bool Cancelled();
  // Inserts a new category (made with Ord = Created()); null, the category
  // freed, when it could not be inserted.
  template <class Kind>
  Kind* AddCategory(std::unique_ptr<Kind> category) {
    Kind* added = category.get();
    return InsertCategory(std::move(category)) ? added : nullptr;
  }
  int32_t Created() const { return m_created; }
  // The category takes `name` (or `fallback` when empty), made unique among
  // the attribute's categories, and is saved.
  [[nodiscard]] bool Name(CQZCategory& category, std::string_view name, const std::string& fallback) const;
  // The NULL X-category when the values hold NULL and the attribute has
  // none, the order renumbered, the activity row with `parameters`. False
  // when a row could not be written.
  [[nodiscard]] bool Finish(const CSortQZValueArray& values, const std::string& parameters);

private:
  [[nodiscard]] bool InsertCategory(std::unique_ptr<CQZCategory> category);

  CQZAttribute& m_attribute;
  int32_t m_activityCode;
  std::string m_tooManyText;
  HeadlessDialogHooks m_hooks;
  std::optional<LevelOrWaitProgress> m_progress;
  bool m_askLevel = true;
  bool m_suppressing = false;
  bool m_wasSuppressed = false;
  int32_t m_created = 0;
};

// "name=value" pairs joined by ";", as activity rows carry parameters.
std::string ActivityParameters(std::initializer_list<std::pair<std::string_view, std::string>> pairs);

} // namespace zelkor
