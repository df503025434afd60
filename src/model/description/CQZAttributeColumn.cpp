/*
 * Ties an attribute to one column of a matrix and fills it with categories: intervals of equal
 * width, one category per chosen value, or intervals holding about equally many rows. The three
 * creators share one course: a CategoryCreationRun checks that the attribute is not in use, bad
 * parameters are refused, Begin opens the loop, each category is added and named, and Finish
 * closes with the activity parameters. A step that fails inside the loop returns false without
 * Finish, while a reached maximum or a Cancel goes on to it. The rest makes attributes on new or
 * loaded rows, clones them and moves them to another matrix. The column pointer may be null, so
 * the methods test it before use.
 */
#include "model/description/CQZAttributeColumn.h"

#include <cmath>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/AutomaticCategories.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZDataColumnDatePart.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "model/description/CategoryCreationRun.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

constexpr int32_t kEnumActivity = 20201;
constexpr int32_t kEquidistantActivity = 20203;
constexpr int32_t kEquifrequencyActivity = 20204;
// A run of 51 planned categories passes this limit, one of 50 does not; the comparison is strict.
constexpr int64_t kCreationDialogSteps = 50;
constexpr int32_t kEquifrequencyDialogCount = 100;
constexpr int32_t kMonthPart = static_cast<int32_t>(DatePartSubType::Month);
constexpr int32_t kDayOfWeekPart = static_cast<int32_t>(DatePartSubType::DayOfWeek);
constexpr std::string_view kTooManyCategories = "%s: Too many categories. Not all categories were created.";
constexpr std::string_view kTooManyValues = "%s: Too many distinct values. Not all categories were created. Consider "
                                            "more strict restriction on frequencies.";

// Goes from the row to the registered column object through the current root. Null without a root
// or when the row names no column; the attribute then exists without one. The row itself must not
// be null.
CQZDataColumn* DataColumnOfAttributeRow(const CDBAttribute* row) {
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr || row->GetDataColumn() == nullptr)
    return nullptr;
  return root->DataTables().FindColumnByRecord(row->GetDataColumn());
}

int32_t NamesLanguage() { return ProcessContext::Current()->DataParams().LanguageType(); }

// "%g" keeps six significant digits and drops trailing zeros: 2.50 becomes "2.5" and 1234567
// becomes "1.23457e+06". The text is for the activity row, not for reading the number back.
std::string ActivityNumber(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Both bounds are inclusive and 0 switches a bound off: with a minimum of 5 and a maximum of 0, a
// count of 5 passes, 4 does not, and there is no upper limit.
bool CountWithinBounds(uint32_t count, uint32_t frequencyMin, uint32_t frequencyMax) {
  return (frequencyMin == 0 || count >= frequencyMin) && (frequencyMax == 0 || count <= frequencyMax);
}

// The method makes one interval category over the bounds and names it.
template <class Value, class Plan>
bool AddPlannedCategory(CQZAttribute& attribute, CategoryCreationRun& run, const Plan& planned,
                        std::string_view name, bool mnemonic, int64_t k, const char* prefix) {
  // The category starts as "?" because its fallback name may be its own text, which depends on the
  // interval added next. Its order number is the run's count so far.
  auto* category = run.AddCategory(std::make_unique<CQZCategoryInterval>(attribute, "?", run.Created()));
  if (category == nullptr ||
      !category->AddInterval(std::make_unique<Value>(planned.from), std::make_unique<Value>(planned.to),
                             planned.leftBracketID, planned.rightBracketID))
    return false;
  // k counts from 0 but the names from 1, so the first category with the prefix "ed_" falls back
  // to "ed_1".
  const std::string fallback = mnemonic ? prefix + std::to_string(k + 1) : category->GetText();
  return run.Name(*category, name, fallback);
}

// The character of a new attribute's values by their sub-type.
DataCharacterType CharacterOfValues(int32_t valueSubTypeID) {
  // The default also takes the -1 of an attribute without a column, which thus counts as Nominal.
  switch (static_cast<ValueSubType>(valueSubTypeID)) {
    case ValueSubType::Integer:
    case ValueSubType::Boolean: return DataCharacterType::Ordinal;
    case ValueSubType::Float: return DataCharacterType::Cardinal;
    default: return DataCharacterType::Nominal;
  }
}

// The name is proposed for shift 0, so it carries no "[t...]" part, and is made unique only within
// the column's own matrix. Without a group the row gets no home group.
std::unique_ptr<CDBAttribute> NewAttributeRow(CQZDataColumn& column, CQZAttributeGroup* group) {
  const std::string name = CQZAttribute::MakeUniqueName(CQZAttribute::DefaultNameOfColumn(&column, 0),
                                                        column.GetMatrix());
  return std::make_unique<CDBAttribute>(CDBAttribute::NewID(), name, column.GetColumnRecord(),
                                        group == nullptr ? nullptr : group->GetGroupRecord());
}

} // namespace

// The delegated constructor sets the column before this body runs, and the body needs it: the
// character is derived from the sub-type of the column's values. A character missing from the code
// list is stored as null and adds no change text.
CQZAttributeColumn::CQZAttributeColumn(CQZDataColumn& column, CQZAttributeGroup* group)
    : CQZAttributeColumn(NewAttributeRow(column, group), &column) {
  CDBObjectList* character = FindDBDataCharacterType(static_cast<int32_t>(CharacterOfValues(GetValueSubTypeID())));
  GetAttributeRecord()->SetDataCharacterType(character);
  if (character != nullptr)
    AddChangeText("DBDataCharacterType", character->GetName());
}

CQZAttributeColumn::CQZAttributeColumn(CDBAttribute* record) : CQZAttribute(record), m_column(DataColumnOfAttributeRow(record)) {}

CQZAttributeColumn::CQZAttributeColumn(std::unique_ptr<CDBAttribute> record, CQZDataColumn* column)
    : CQZAttribute(std::move(record)), m_column(column) {}

// Both lists are emptied before the read, so the caller's earlier values are gone even when the
// answer is false. An interrupted read counts as failed, since its counts would be incomplete.
bool CQZAttributeColumn::ReloadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts) const {
  values.DeleteAll();
  counts.clear();
  bool tooMany = false;
  bool interrupted = false;
  // Every kind counts its values: those read by SQL and the computed ones.
  return m_column != nullptr && m_column->ReadValueCounts(values, counts, false, 0, tooMany, interrupted) &&
         !interrupted;
}

// Only months and weekdays have built-in name lists, so every other date part answers 0, just like
// a column that is no date part.
int32_t CQZAttributeColumn::GetDatePartKind() const {
  if (m_column == nullptr || !m_column->IsDatePart())
    return 0;
  const int32_t part = m_column->GetColumnRecord()->GetDatePartSubTypeID();
  return part == kMonthPart || part == kDayOfWeekPart ? part : 0;
}

bool CQZAttributeColumn::CreateEquidistantCategories(const CSortQZValueArray& values, bool, const CQZValue* from,
                                                     const CQZValue* to, double length, int32_t count,
                                                     bool closeLeft, bool mnemonicNames, const std::string& names,
                                                     HeadlessDialogHooks hooks) {
  CategoryCreationRun run(*this, kEquidistantActivity, kTooManyCategories, std::move(hooks));
  if (!run.CheckNotInUse())
    return false;
  // NaN needs its own test, because `length < 0` is false for it and it would pass as a width.
  if (length < 0 || count < 0 || std::isnan(length))
    return run.Refuse("the length and the count must not be negative");
  // Neither a width nor a number of intervals leaves nothing to build by.
  if (DoublesEqual(length, 0) && count == 0)
    return run.Refuse("either the length or the count must be given");
  // A bound the caller leaves out is taken from the minimum or maximum stored in the column's row,
  // or is 0 without a column.
  const CDBDataColumn* row = m_column == nullptr ? nullptr : m_column->GetColumnRecord();
  const double low = row == nullptr ? 0.0 : row->GetValueMin();
  const double high = row == nullptr ? 0.0 : row->GetValueMax();
  double usedLength = length;
  const int32_t kind = GetValueSubTypeID();
  if (kind == static_cast<int32_t>(ValueSubType::Integer)) {
    // The stored minimum is cut to an integer and the maximum rounded: 2.7 and 9.5 give the range
    // 2 to 10. Bounds from the caller are read from valueLong, so they must be integer values.
    const EquidistantIntegers plan(from != nullptr ? from->GetValueRecord()->valueLong : static_cast<int32_t>(low),
                                   to != nullptr ? to->GetValueRecord()->valueLong
                                                 : static_cast<int32_t>(std::round(high)),
                                   length, count, closeLeft);
    run.Begin(plan.GetCount(), plan.GetCount() > kCreationDialogSteps);
    for (int64_t k = 0; k < plan.GetCount() && !run.ReachedCountMax() && !run.Cancelled(); ++k)
      if (!AddPlannedCategory<CQZValueNum>(*this, run, plan.At(k), NamePiece(names, k), mnemonicNames, k, "ed_"))
        return false;
  } else if (kind == static_cast<int32_t>(ValueSubType::Float)) {
    const EquidistantReals plan(from != nullptr ? from->GetValueRecord()->valueFloat : low,
                                to != nullptr ? to->GetValueRecord()->valueFloat : high, length, count, closeLeft);
    // For reals the activity row shows the length the plan settled on, which matters when the
    // caller gave only a count. For integers it shows the length as passed.
    usedLength = plan.GetLength();
    run.Begin(plan.GetCount(), plan.GetCount() > kCreationDialogSteps);
    for (int64_t k = 0; k < plan.GetCount() && !run.ReachedCountMax() && !run.Cancelled(); ++k)
      if (!AddPlannedCategory<CQZValueFloat>(*this, run, plan.At(k), NamePiece(names, k), mnemonicNames, k, "ed_"))
        return false;
  } else {
    // Values of any other sub-type get no intervals, but the run is still begun with zero steps so
    // that Finish below follows a Begin on every path.
    run.Begin(0, false);
  }
  // "Categories" is the number of ordinary categories the attribute holds now, not the number this
  // run made.
  return run.Finish(values, ActivityParameters({{"Categories", std::to_string(Categories().GetSize())},
                                                {"Length", ActivityNumber(usedLength)},
                                                {"Count", std::to_string(count)}}));
}

bool CQZAttributeColumn::CreateEnumCategories(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool reload,
                                              const std::string& names, int32_t countMax, uint32_t frequencyMin,
                                              uint32_t frequencyMax, bool others, HeadlessDialogHooks hooks) {
  CategoryCreationRun run(*this, kEnumActivity, kTooManyValues, std::move(hooks));
  if (!run.CheckNotInUse())
    return false;
  if (countMax < 0)
    return run.Refuse("the most categories must not be negative");
  if (reload && !ReloadValueCounts(values, counts))
    return false;
  // Every value gets a candidate, even NULL and those in the X-category, which are only marked as
  // not selectable. Skipping them would shift the positions, and the chosen indexes are used below
  // as indexes into `values`. A value without a count is taken as 0 rows.
  std::vector<ValueCount> candidates;
  for (int32_t i = 0; i < values.GetSize(); ++i) {
    const CQZValue& value = *values.GetValue(i);
    const bool inX = GetXCategory() != nullptr && GetXCategory()->Contains(value);
    candidates.push_back({i < static_cast<int32_t>(counts.size()) ? counts[static_cast<size_t>(i)] : 0,
                          !value.IsNull() && !inX});
  }
  const std::vector<size_t> chosen = SelectMostFrequent(candidates, countMax, frequencyMin, frequencyMax);
  // Turns the selection round: for each value its place among the chosen ones, or -1. With three
  // values and `chosen` {2, 0} it becomes {1, -1, 0}, so value 0 takes the second name and value 1
  // gets no category. The loop below can then run in the order of `values` and still find each
  // name.
  std::vector<int64_t> rank(candidates.size(), -1);
  std::vector<const CQZValue*> selected;
  for (size_t r = 0; r < chosen.size(); ++r) {
    rank[chosen[r]] = static_cast<int64_t>(r);
    selected.push_back(values.GetValue(static_cast<int32_t>(chosen[r])));
  }
  const int32_t datePart = GetDatePartKind();
  // Names from the caller come first; the built-in month or weekday names fill in only when that
  // text is empty.
  std::string nameText = names;
  if (nameText.empty() && datePart == kMonthPart)
    nameText = MonthNames(NamesLanguage());
  else if (nameText.empty() && datePart == kDayOfWeekPart)
    nameText = WeekdayNames(NamesLanguage());
  SetCardsReady(false);
  run.Begin(static_cast<int64_t>(chosen.size()), static_cast<int64_t>(chosen.size()) > kCreationDialogSteps);
  for (int32_t i = 0; i < values.GetSize(); ++i) {
    if (run.ReachedCountMax())
      break;
    const CQZValue& value = *values.GetValue(i);
    // Values without a rank are passed over before Cancelled is asked, so it is asked at most once
    // per chosen value, in line with the step count given to Begin.
    if (value.IsNull() || rank[static_cast<size_t>(i)] < 0)
      continue;
    if (run.Cancelled())
      break;
    auto* category = run.AddCategory(std::make_unique<CQZCategoryEnum>(*this, "?", run.Created()));
    // The category gets its own copy. The original must stay in `values`, because `selected`
    // points to it and CreateOthersCategory recognises the selected values by object.
    if (category == nullptr || !category->AddValue(CloneValue(value)))
      return false;
    // Date parts pick their name by calendar position, not by rank: month 3 takes piece 2, the
    // third name, even if January was not chosen. This holds for the caller's names too, so such a
    // list must cover the whole year or week.
    int64_t piece = rank[static_cast<size_t>(i)];
    if (datePart == kMonthPart)
      piece = value.GetValueRecord()->valueLong - 1;
    else if (datePart == kDayOfWeekPart)
      piece = WeekdayNameIndex(CQZDataColumnDatePart::GetWeekStartIndex(), value.GetValueRecord()->valueLong);
    if (!run.Name(*category, NamePiece(nameText, piece), category->GetText()))
      return false;
  }
  // The final part writes its activity rows as the caller would.
  run.EndLoop();
  // The 'Others' category continues the numbering after the last one made. `selected` names every
  // chosen value, so those not reached after an early stop stay out of 'Others' as well. A failure
  // here does not change the answer of the method.
  int32_t nextOrd = run.Created();
  if (others)
    (void)CreateOthersCategory(values, selected, nextOrd);
  return run.Finish(values, ActivityParameters({{"Categories", std::to_string(Categories().GetSize())}}));
}

bool CQZAttributeColumn::CreateEquifrequencyCategories(CSortQZValueArray& values, std::vector<uint32_t>& counts,
                                                       bool reload, const CQZValue* from, const CQZValue* to,
                                                       int32_t count, uint32_t frequencyMin, uint32_t frequencyMax,
                                                       bool others, bool mnemonicNames, const std::string& names,
                                                       HeadlessDialogHooks hooks) {
  CategoryCreationRun run(*this, kEquifrequencyActivity, kTooManyCategories, std::move(hooks));
  if (!run.CheckNotInUse())
    return false;
  if (count < 1)
    return run.Refuse("the count must be at least 1");
  if (reload && !ReloadValueCounts(values, counts))
    return false;
  SetCardsReady(false);
  // Pointers into `values`, with the row counts at the same positions. `values` must stay
  // unchanged until CreateOthersCategory has used them.
  std::vector<const CQZValue*> kept;
  std::vector<uint32_t> keptCounts;
  for (int32_t i = 0; i < values.GetSize(); ++i) {
    const CQZValue& value = *values.GetValue(i);
    const uint32_t rows = i < static_cast<int32_t>(counts.size()) ? counts[static_cast<size_t>(i)] : 0;
    // NULL is ruled out first, so the comparisons after it see only real values. Both ends of the
    // range belong to it: from 10 to 20 keeps 10 and 20.
    if (value.IsNull() || (GetXCategory() != nullptr && GetXCategory()->Contains(value)) ||
        !CountWithinBounds(rows, frequencyMin, frequencyMax) || (from != nullptr && CompareValues(value, *from) < 0) ||
        (to != nullptr && CompareValues(*to, value) < 0))
      continue;
    kept.push_back(&value);
    keptCounts.push_back(rows);
  }
  // With no value left there is nothing to split; the answer is false and Finish is not called,
  // though the cards are already marked as not ready.
  if (kept.empty())
    return false;
  const std::vector<FrequencyGroup> groups = SplitEquifrequent(keptCounts, count);
  const std::string_view builtIn = EquifrequencyNames(NamesLanguage(), count);
  // Only the wait dialog's Cancel ends this loop early.
  run.Begin(static_cast<int64_t>(groups.size()), count > kEquifrequencyDialogCount, false);
  for (size_t k = 0; k < groups.size() && !run.ReachedCountMax() && !run.Cancelled(); ++k) {
    // A group is a run of positions in `kept`, with `end` one past its last. Its interval reaches
    // up to the first value of the next group, so neighbours share a bound and leave no gap. For
    // kept values 1 to 6 in groups [0, 3) and [3, 6) the intervals run from 1 to 4 with right
    // bracket 2, and from 4 to 6 with right bracket 1.
    const FrequencyGroup& group = groups[k];
    const bool hasNext = group.end < kept.size();
    const CQZValue& first = *kept[group.first];
    const CQZValue& last = hasNext ? *kept[group.end] : *kept.back();
    const int32_t right = CompareValues(first, last) == 0 || !hasNext ? 1 : 2;
    auto* category = run.AddCategory(std::make_unique<CQZCategoryInterval>(*this, "?", run.Created()));
    if (category == nullptr || !category->AddInterval(CloneValue(first), CloneValue(last), 1, right))
      return false;
    std::string fallback = category->GetText();
    // Mnemonic names come from the built-in list for this language and count; when there is none,
    // they are numbered "ef_1", "ef_2" and so on.
    if (mnemonicNames)
      fallback = builtIn.empty() ? "ef_" + std::to_string(k + 1) : std::string(NamePiece(builtIn, static_cast<int64_t>(k)));
    if (!run.Name(*category, NamePiece(names, static_cast<int64_t>(k)), fallback))
      return false;
  }
  // Passing `kept` as the selection sends the values dropped by the range or the frequency bounds
  // to 'Others'. Such a value may lie inside an interval made above, and is then taken out of it.
  int32_t nextOrd = run.Created();
  if (others && !CreateOthersCategory(values, kept, nextOrd))
    return false;
  return run.Finish(values, ActivityParameters({{"Categories", std::to_string(Categories().GetSize())},
                                                {"Count", std::to_string(count)}}));
}

CQZAttribute* CQZAttributeColumn::Clone() {
  // The order matters: the row is stored first, then its category rows are copied, and only then
  // does LinkAfterLoad build category objects from them. The copy finds its column through its own
  // row.
  CDBAttribute* added = AddNewRow(GetAttributeRecord()->Clone());
  if (added == nullptr)
    return nullptr;
  const bool categoriesCopied = added->CopyCategoriesFrom(*GetAttributeRecord());
  auto copy = std::make_unique<CQZAttributeColumn>(added);
  const bool linked = copy->LinkAfterLoad();
  if (!categoriesCopied || !linked || !copy->IsRegistered()) {
    // Nothing of a half copy stays: its categories and row go again.
    if (!copy->Remove())
      LogError("The incomplete copy of attribute '" + GetName() + "' could not be removed");
    if (copy->IsRegistered())
      copy->Unregister();
    return nullptr;
  }
  // From here the registry owns the copy, so only the returned pointer may be used. The check
  // above has made sure that it is registered.
  CQZAttributeColumn* registered = HandOverIfRegistered(std::move(copy));
  registered->LogCopy();
  if (AreCardsReady())
    (void)registered->CopyCardsFrom(*this); // without copies the clone builds its own
  return registered;
}

bool CQZAttributeColumn::RebindToMatrix(const CQZDataTable& matrix) {
  if (m_column == nullptr)
    return false;
  // The new column is matched by name, and its value sub-type must agree because the existing
  // categories hold values of that sub-type.
  auto* column = static_cast<CQZDataColumn*>(matrix.Columns().FindByName(m_column->GetName()));
  if (column == nullptr || column->GetValueSubTypeID() != m_column->GetValueSubTypeID())
    return false;
  // The pointer and the row change together, and CategoriesChanged then drops what was derived
  // from the old column's rows. When the column is already the right one the cards stay, and only
  // the save follows.
  if (column != m_column) {
    m_column = column;
    GetAttributeRecord()->SetDataColumn(column->GetColumnRecord());
    CategoriesChanged();
  }
  return Save();
}

} // namespace zelkor
