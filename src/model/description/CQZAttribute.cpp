/*
 * Manages an attribute's categories and fills one card per category that marks the rows whose
 * value falls in it. CreateKartaKategorie borrows the cards from the given bit-string cache when
 * there is one; otherwise it loads the attribute's local file or walks the column's rows. A walk
 * runs between BeginDataRead and EndDataRead, while the column calls back to put its rows into
 * categories. m_cardsReady tells that the cards are complete, and CategoriesChanged withdraws
 * them, together with the remembered overlap answer and the local file, after the categories were
 * altered.
 */
#include "model/description/CQZAttribute.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/dialogs/CWaitDlg.h"
#include "core/texts/Diacritics.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/LevelOrWaitProgress.h"
#include "model/ObjectOwnership.h"
#include "model/WrapLoading.h"
#include "model/cards/CBitStringCache.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/cards/LocalDataCache.h"
#include "model/description/AutomaticCategories.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataColumnSQLBase.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeInGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"

namespace zelkor {

namespace {

constexpr int32_t kOrderedMinCategories = 3;
constexpr int32_t kIntegerOrderedMinCategories = 5;
constexpr double kIntegerOrderedMinRange = 5.0;
// A card takes one bit per row, an eighth of a byte; UseValueArray works out the size of all the
// cards from it.
constexpr double kBytesPerRow = 0.125;
constexpr double kBytesPerMegabyte = 1048576.0;
constexpr int32_t kValueFrequenciesMax = 20000;
constexpr int32_t kOverlapProgressMin = 100;
constexpr uint32_t kInitializationFailsID = 30224;
constexpr uint32_t kGenerationFailsID = 30226;
constexpr uint32_t kGenerationFinishedID = 30230;
// More values than this show the wait dialog of the 'Others' category.
constexpr int32_t kOthersWaitValues = 50;

// The date-part words of column names with their Czech forms, replaced in
// this order (the longer words before the ones they contain).
constexpr std::pair<std::string_view, std::string_view> kDatePartWords[] = {
    {"DayOfWeek", "DenTýdne"},   {"DayOfYear", "DenVRoce"}, {"DayOfRange", "DenRozpětí"}, {"WeekOfYear", "TýdenVRoce"},
    {"Day", "Den"},              {"Month", "Měsíc"},        {"Year", "Rok"},              {"Sec", "Sek"},
    {"Min", "Min"},              {"Hour", "Hodina"},        {"Quarter", "Čtvrtletí"},
};

GenerationProgress& ProcessProgress() { return ProcessContext::Current()->Progress(); }

// Without an open progress dialog there is nothing to interrupt, so the answer is false.
bool Interrupted(const CGenerovaniInfoDlgObal& step) {
  return step.GetDialog() != nullptr && step.GetDialog()->CheckInterrupt();
}

// The progress of a long overlap check: a step of the open progress
// dialog, else (unless NoProgress) a wait box with Cancel.
class OverlapProgress {
public:
  // At most one of m_step and m_wait is set. With fewer than 100 categories, or with nothing to
  // show progress in, both stay empty and Step lets the check run to its end.
  OverlapProgress(const std::string& text, int32_t count) {
    if (count < kOverlapProgressMin)
      return;
    GenerationProgress& progress = ProcessProgress();
    if (progress.GetSharedDlg() != nullptr) {
      m_step.emplace(progress, text, count);
      return;
    }
    if (LoadOptions::Current().NoProgress)
      return;
    m_wait = std::make_unique<CWaitDlg>(kWaitDlgTemplate, 0, progress.GetDialogHooks());
    if (!m_wait->CreateModeless(nullptr)) {
      // A wait box whose window cannot be made is dropped, so the check goes on without progress
      // and without Cancel.
      m_wait.reset();
      return;
    }
    m_wait->AllowCancel(true);
    m_wait->SetMessageText(text);
    m_wait->SetRange(0, count);
  }
  // One category compared; false once the check is to stop.
  bool Step() {
    if (m_step.has_value()) {
      if (Interrupted(*m_step))
        return false;
      m_step->StepIt();
    }
    if (m_wait != nullptr) {
      if (m_wait->CheckCancel())
        return false;
      m_wait->StepIt();
    }
    return true;
  }

private:
  std::optional<CGenerovaniInfoDlgObal> m_step;
  std::unique_ptr<CWaitDlg> m_wait;
};

// "%s (%02d)".
std::string NumberedName(const std::string& base, int32_t counter) {
  // The longest 32-bit number with its blank and brackets takes 14 characters, so 16 leave room
  // for the closing zero.
  char number[16];
  std::snprintf(number, sizeof number, " (%02d)", counter);
  return base + number;
}


CardPools& ProcessCardPools() { return *ProcessContext::Current()->Cards(); }

// The global bit-string cache the program was given (a worker), or null.
CBitStringCache* GivenBitStringCache() {
  // Cards are borrowed only when a cache file was given. MarkCacheChangedFor looks at the
  // context's cache without this test, so a cache can be marked as changed without being one to
  // borrow from.
  if (LoadOptions::Current().BitStringCacheFile.empty())
    return nullptr;
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->BitStringCache();
}

void MarkCacheChangedFor(int32_t attributeID) {
  ProcessContext* context = ProcessContext::Current();
  CBitStringCache* cache = context == nullptr ? nullptr : context->BitStringCache();
  if (cache != nullptr && cache->HasAttribute(attributeID))
    cache->MarkChanged();
}

bool AnalysedDataOnLine() {
  return ModuleEnvironment::Current().DatabaseAccessEnabled && IsDataDatabaseInUse() && !IsDataOfflineMode();
}

// The category object of a loaded row, of its sub-type's kind; null for
// another sub-type.
std::unique_ptr<CQZCategory> NewCategoryOfRowKind(CQZAttribute& attribute, CDBCategory* row) {
  switch (static_cast<CategorySubType>(row->GetSubTypeID())) {
    case CategorySubType::Enumeration: return std::make_unique<CQZCategoryEnum>(attribute, row);
    case CategorySubType::Interval: return std::make_unique<CQZCategoryInterval>(attribute, row);
    default: return nullptr;
  }
}

// Logged, and shown unless Quiet.
void ReportStayingEmpty(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowInfoMessage(text);
}

} // namespace

CQZAttribute::CQZAttribute(CDBAttribute* record) : RootWrap(record) {}

CQZAttribute::CQZAttribute(std::unique_ptr<CDBAttribute> record) : RootWrap(std::move(record)) {}

CQZAttribute::~CQZAttribute() = default;

CSortDBWrapArray* CQZAttribute::RegistryArray() { return RootArray(&CQZMetabase::Attributes); }

CQZAttribute* CQZAttribute::OfRecord(const CDBAttribute* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : static_cast<CQZAttribute*>(root->Attributes().FindByRecord(row));
}

CQZCategory* CQZAttribute::FindCategoryByRecord(const CDBCategory* row) const {
  if (row == nullptr)
    return nullptr;
  // The X-category is kept outside m_categories, so the list cannot find it and its record is
  // compared separately.
  if (CDBWrap* category = m_categories.FindByRecord(row))
    return static_cast<CQZCategory*>(category);
  return m_xCategory != nullptr && m_xCategory->GetRecord() == row ? m_xCategory.get() : nullptr;
}

CDBAttribute* CQZAttribute::GetAttributeRecord() const { return static_cast<CDBAttribute*>(GetRecord()); }

bool CQZAttribute::Add() {
  if (!RootWrap::Add())
    return false;
  if (m_xCategory != nullptr && !m_xCategory->Add()) {
    m_xCategory.reset();
    return false;
  }
  (void)DeleteLocalDataCache(); // a file left by an attribute of the same ID
  return true;
}

bool CQZAttribute::Remove() {
  // The root owns the dependencies and the grids their lines: each one
  // removed leaves this list too.
  if (!RemoveAndDestroyAll(m_rowMutualDeps) || !RemoveAndDestroyAll(m_colMutualDeps) ||
      !RemoveAndDestroyAll(m_gridRows) || !RemoveAndDestroyAll(m_gridCols) || !RemoveAndDestroyAll(m_memberships) ||
      !RemoveAndDestroyAll(m_categories))
    return false;
  // Not being in m_categories, the X-category needs a removal of its own. The object is destroyed
  // only once Remove has succeeded; a failure leaves it in place.
  if (m_xCategory != nullptr) {
    if (!m_xCategory->Remove())
      return false;
    m_xCategory.reset();
  }
  (void)DeleteLocalDataCache(); // a file that stays is logged; the next attribute of this ID deletes it
  // The attribute itself goes last, after everything that hangs on it. A failure further up
  // returns before this point, so the attribute stays registered.
  return RootWrap::Remove();
}

// The order counts: the base class links first, then the categories are made, then the
// memberships. The first step that fails ends the chain.
bool CQZAttribute::LinkAfterLoad() { return RootWrap::LinkAfterLoad() && CreateCategories() && LinkMemberships(); }

void CQZAttribute::Register() {
  RootWrap::Register();
  if (CQZAttributeGroup* group = GetParentGroup())
    group->AddAttribute(this);
}

// Undoes Register in reverse order: the group drops the attribute before the base class
// unregisters it.
void CQZAttribute::Unregister() {
  if (CQZAttributeGroup* group = GetParentGroup())
    group->RemoveAttribute(this);
  RootWrap::Unregister();
}

CQZAttributeGroup* CQZAttribute::GetParentGroup() const {
  CQZMetabase* root = CQZMetabase::Current();
  const CDBAttributeGroup* row = GetAttributeRecord()->GetGroup();
  return root == nullptr || row == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row);
}

bool CQZAttribute::LinkMemberships() {
  CQZMetabase* root = CQZMetabase::Current();
  for (CDBAttributeInGroup* row : GetAttributeRecord()->GroupMemberships().Snapshot()) {
    // The group is null when there is no root or no group object for the row; the membership is
    // made all the same.
    CQZAttributeGroup* group = root == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row->GetGroup());
    auto membership = std::make_unique<CQZAttributeInGroup>(row, *this, group);
    if (!LinkAndHandOver(std::move(membership)))
      return false;
  }
  return true;
}

CQZDataTable* CQZAttribute::GetMatrix() const {
  const CQZDataColumn* column = GetDataColumn();
  return column == nullptr ? nullptr : column->GetMatrix();
}

int32_t CQZAttribute::GetRecordCount() const {
  const CQZDataTable* matrix = GetMatrix();
  // A negative stored count is read as 0, so code that sizes cards or loops over rows gets no
  // negative number.
  return matrix == nullptr ? 0 : std::max(0, matrix->GetDataTableRecord()->GetRecordCount());
}

std::string CQZAttribute::GetMatrixFromText() const {
  const CQZDataTable* matrix = GetMatrix();
  return matrix == nullptr ? std::string() : matrix->GetFromList();
}

std::string CQZAttribute::GetMatrixWhereText() const {
  const CQZDataTable* matrix = GetMatrix();
  return matrix == nullptr ? std::string() : matrix->GetWhereText();
}

std::string CQZAttribute::GetMatrixOrderText() const {
  const CQZDataTable* matrix = GetMatrix();
  return matrix == nullptr ? std::string() : matrix->GetPrimaryKeyList();
}

CQZCategory* CQZAttribute::FindCategoryOf(const CQZValue& value) const {
  // The X-category is asked first and wins over a listed category that contains the same value.
  // Among the listed ones the first in list order wins.
  if (m_xCategory != nullptr && m_xCategory->Contains(value))
    return m_xCategory.get();
  for (CDBWrap* element : m_categories) {
    auto* category = static_cast<CQZCategory*>(element);
    if (category->Contains(value))
      return category;
  }
  return nullptr;
}

void CQZAttribute::PutRowInCategory(int32_t row, const CQZValue& value) {
  // A value that falls in no category leaves the row unset in all cards.
  if (CQZCategory* category = CategoryOfValue(value))
    category->SetRow(row);
}

CQZCategory* CQZAttribute::CategoryOfValue(const CQZValue& value) {
  CQZCategory* category = nullptr;
  // The memo spares the search through all categories for a value met before. It exists only
  // between BeginDataRead and EndDataRead; at other times each call searches. A null answer is
  // remembered as well, so a value without a category is not searched for again.
  if (m_readMemo == nullptr || !m_readMemo->Find(value, category)) {
    category = FindCategoryOf(value);
    if (m_readMemo != nullptr)
      m_readMemo->Remember(value, category);
  }
  return category;
}

void CQZAttribute::PutRowIn(CQZCategory& category, int32_t row) { category.SetRow(row); }

void CQZAttribute::ReportError(const std::string& text, int32_t taskID) {
  CQZMetabase* root = CQZMetabase::Current();
  // When a task is named and the hook answers true, the message counts as delivered and is neither
  // logged nor shown.
  if (taskID != -1 && root != nullptr && root->GetTaskMessageHook() && root->GetTaskMessageHook()(taskID, text))
    return;
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

void CQZAttribute::ReportError(const std::string& text, int32_t taskID, CQZValidator& validator) {
  // The validator gets the text before the hook is asked, so it holds the error even when the hook
  // takes the message over.
  validator.AddError(text);
  CQZMetabase* root = CQZMetabase::Current();
  if (taskID != -1 && root != nullptr && root->GetTaskMessageHook() && root->GetTaskMessageHook()(taskID, text))
    return;
  LogError(text);
  if (!LoadOptions::Current().Quiet && !validator.IsSilent())
    ShowErrorMessage(text);
}

// Without continue-on-error the first failed check ends it with false. With it, all checks run,
// each reporting its own errors, and the answer is true even if some failed. Only a missing matrix
// or column gives false in both modes.
bool CQZAttribute::CheckBeforeBuild(CQZValidator& validator, int32_t taskID) {
  const bool goOn = validator.GetContinueOnError();
  CQZDataTable* matrix = GetMatrix();
  const CQZDataColumn* column = GetDataColumn();
  if (matrix == nullptr || column == nullptr)
    return false;
  bool passed = true;
  if (!matrix->CheckUsable(validator)) {
    if (!goOn)
      return false;
    passed = false;
  }
  if (!column->Ready()) {
    if (!goOn)
      return false;
    passed = false;
  }
  // Both conditions and both texts are worked out here, before the loop looks at either, so
  // `column` must already be known not to be null.
  const struct {
    bool failed;
    std::string text;
  } steps[] = {
      {!AllCategoriesHaveValueSubType(m_categories, GetValueSubTypeID()),
       "Data type of categories in the attribute " + GetName() + " and the underlying database column " +
           column->GetName() + " are not the same!"},
      {m_categories.IsEmpty(), "No categories defined for the attribute " + GetName() + "!"},
  };
  for (const auto& step : steps) {
    if (!step.failed)
      continue;
    ReportError(step.text, taskID, validator);
    if (!goOn)
      return false;
    passed = false;
  }
  // Comparing all pairs of categories can take long, so it comes last: when errors stop the
  // checks, an attribute that already failed never gets here.
  if (HasOverlappingCategories()) {
    ReportError("Categories are overlapping for the attribute " + GetName() + "!", taskID, validator);
    if (!goOn)
      return false;
    passed = false;
  }
  return passed || goOn;
}

bool CQZAttribute::HasOverlappingCategories() {
  const int32_t stamp = GetAttributeRecord()->GetUpdateVersion();
  // The answer is kept per update stamp. CategoriesChanged sets m_overlapStamp to -1, so the next
  // call compares again although the record's stamp did not move.
  if (m_overlapStamp != stamp) {
    m_overlapResult = FindOverlap();
    m_overlapStamp = stamp;
  }
  return m_overlapResult;
}

bool CQZAttribute::FindOverlap() const {
  std::string text;
  const int32_t count = m_categories.GetSize();
  // Every pair is compared: a long list shows its progress and may be
  // cancelled, which answers "no overlap" for this stamp.
  OverlapProgress progress("Verifying that no categories overlap in '" + GetName() + "'", count);
  // A non-empty text ends both loops, so only the first overlapping pair is reported. Starting j
  // at i + 1 compares each pair once: 4 categories take 6 comparisons.
  for (int32_t i = 0; i < count && text.empty(); ++i) {
    if (!progress.Step())
      return false;
    for (int32_t j = i + 1; j < count && text.empty(); ++j)
      if (m_categories.GetCategory(i)->Overlaps(*m_categories.GetCategory(j)))
        text = "Category '" + m_categories.GetCategory(i)->GetCategoryName() + "' and '" +
               m_categories.GetCategory(j)->GetCategoryName() + "'  in '" + GetName() + "' are nondisjunct!";
  }
  // The X-category is not in the list, so the loops above never saw it. It is compared with each
  // listed category, unless a pair was already found.
  for (int32_t i = 0; i < count && text.empty() && m_xCategory != nullptr; ++i)
    if (m_xCategory->Overlaps(*m_categories.GetCategory(i)))
      text = "Category '" + m_categories.GetCategory(i)->GetCategoryName() + "' and x-category in '" + GetName() +
             "' are nondisjunct!";
  if (text.empty())
    return false;
  // The message names the two categories, while CheckBeforeBuild only names the attribute. Since
  // HasOverlappingCategories keeps the answer, the pair is not reported again until the stamp
  // changes or the categories do.
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
  return true;
}

void CQZAttribute::CategoriesChanged() {
  // Cleared here and not left to DeleteLocalDataCache, which returns before releasing the cards
  // when the file cannot be deleted. Without this line the old cards would then still count as
  // ready.
  m_cardsReady = false;
  m_overlapStamp = -1;
  // The stamp is never raised here: a file left would be read back as
  // current.
  (void)DeleteLocalDataCache(); // a file that stays is logged where its removal failed
}

bool CQZAttribute::BuildCategoryCards(int32_t taskID) { return m_cardsReady || CreateKartaKategorie(taskID); }

bool CQZAttribute::CreateKartaKategorie(int32_t taskID) {
  if (m_cardsReady)
    return true;
  // With a given cache the cards come from it or not at all: when borrowing fails, the data is not
  // read instead.
  if (CBitStringCache* cache = GivenBitStringCache()) {
    if (!BorrowCardsFromCache(*cache))
      return false;
    m_cardsReady = true;
    return true;
  }
  return BuildCardsFromData(taskID);
}

bool CQZAttribute::BuildCardsFromData(int32_t taskID) {
  // Columns read by SQL and computed ones alike walk their rows.
  CQZDataColumn* column = GetDataColumn();
  CQZDataTable* matrix = GetMatrix();
  const bool localCache = matrix != nullptr && matrix->GetDataTableRecord()->UsesLocalDataCache();
  // The local file is tried before the data connection is tested, so cards saved earlier can be
  // used while the analysed data is off line.
  if (localCache && LoadKartaKategorieLocalDataCache())
    return true;
  if (localCache && ProcessProgress().CheckGenerationInterrupt())
    return false;
  if (column == nullptr || matrix == nullptr || !AnalysedDataOnLine())
    return false;
  // CheckBeforeBuild makes the same comparison; it is repeated here only when the cards are built
  // for no task.
  if (taskID == -1 && !AllCategoriesHaveValueSubType(m_categories, GetValueSubTypeID())) {
    ReportError("Data type of categories in the attribute " + GetName() + " and the underlying database column " +
                    column->GetName() + " are not the same!",
                taskID);
    return false;
  }
  if (!column->Ready())
    return false;
  CQZValidator validator;
  if (!matrix->CheckUsable(validator))
    ReportError("Data matrix '" + matrix->GetName() +
                    "' not properly initialised (e.g. no primary key defined, no records found)!",
                taskID);
  CGenerovaniInfoDlgObal step(ProcessProgress(), "Attribute: " + GetName(), GetRecordCount());
  CTraceScope scope("CQZAttribute::CreateKartaKategorie " + GetName(), IsMainThread());
  // The cards must be in place before the column walks its rows, since each row is set in a card.
  // EndDataRead wraps the read so that it runs after a failure too and drops the memo.
  BeginDataRead();
  if (!EndDataRead(column->ReadIntoAttribute(*this, taskID, step.GetDialog())))
    return false;
  // Saved after EndDataRead, so the file also holds the rows that the item shift puts in the
  // X-category.
  if (localCache)
    (void)SaveKartaKategorieLocalDataCache(); // failing only means reading the data next time
  return true;
}

// Gives the column only if the cards would have to be read from the data by SQL. Ready cards, a
// given cache, a matrix with a local data cache, a column of another kind or data that is off line
// all give null. The conditions follow those of BuildCardsFromData, but this function reports
// nothing itself when one is not met.
CQZDataColumnSQLBase* CQZAttribute::ColumnReadWithOthers(int32_t taskID) const {
  CQZDataTable* matrix = GetMatrix();
  auto* column = dynamic_cast<CQZDataColumnSQLBase*>(GetDataColumn());
  if (m_cardsReady || GivenBitStringCache() != nullptr || column == nullptr || matrix == nullptr ||
      matrix->GetDataTableRecord()->UsesLocalDataCache() || !AnalysedDataOnLine() || !column->Ready() ||
      (taskID == -1 && !AllCategoriesHaveValueSubType(m_categories, GetValueSubTypeID())))
    return nullptr;
  CQZValidator validator;
  return matrix->CheckUsable(validator) ? column : nullptr;
}

void CQZAttribute::BeginDataRead() {
  // The attribute's cards are about to be replaced, so a cache that holds this attribute no longer
  // matches and is marked first.
  MarkCacheChangedFor(GetRecord()->GetID());
  GiveEmptyCards();
  m_readMemo = std::make_unique<CategoryMemo>(GetValueSubTypeID());
}

bool CQZAttribute::EndDataRead(bool read) {
  // The memo holds plain pointers to categories, which may be removed or replaced later, so it
  // must not outlive the read.
  m_readMemo.reset();
  // After a failed read the cards may be only partly filled, so m_cardsReady is set further down
  // and not before this test.
  if (!read)
    return false;
  PutShiftedRowsInXCategory();
  m_cardsReady = true;
  return true;
}

void CQZAttribute::GiveEmptyCards() {
  CardPools& pools = ProcessCardPools();
  const int32_t rows = GetRecordCount();
  // Decided once for the whole attribute, so all its cards are created in the same form.
  const bool sparse = UseValueArray();
  CQZCategoryArray categories;
  GetAllCategories(categories);
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    categories.GetAt(i)->SetKarta(pools, CKartaVlastnosti::Create(pools, 0, rows, sparse));
}

void CQZAttribute::PutShiftedRowsInXCategory() {
  // Widened: the magnitude of the least 32-bit shift has no 32-bit value.
  const int64_t shift = GetItemShift();
  const int32_t rows = GetRecordCount();
  if (m_xCategory == nullptr || shift == 0)
    return;
  // Row i takes the value of row i + shift, so some rows have no source. With 10 rows, a shift of
  // 2 puts rows 9 and 8 in the X-category, and a shift of -2 rows 0 and 1. The minimum keeps a
  // shift wider than the table from running past its rows.
  const auto moved = static_cast<int32_t>(std::min<int64_t>(rows, shift < 0 ? -shift : shift));
  for (int32_t k = 0; k < moved; ++k)
    m_xCategory->SetRow(shift < 0 ? k : rows - 1 - k);
}

void CQZAttribute::ReleaseBitStrings() {
  m_cardsReady = false;
  MarkCacheChangedFor(GetRecord()->GetID());
  ProcessContext* context = ProcessContext::Current();
  // Without pools there is nowhere to give the cards back to, so the categories keep them;
  // m_cardsReady is already false by then.
  if (context == nullptr || context->Cards() == nullptr)
    return;
  CQZCategoryArray categories;
  GetAllCategories(categories);
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    categories.GetAt(i)->SetKarta(*context->Cards(), nullptr);
}

bool CQZAttribute::UseValueArray() const {
  const int32_t count = m_categories.GetSize() + (m_xCategory != nullptr ? 1 : 0);
  // Multiplied as doubles, since categories times rows can exceed 32 bits. Over 8,388,608 rows one
  // card takes 1 MB, so 8 listed categories and an X-category make 9 MB.
  const double megabytes = static_cast<double>(count) * GetRecordCount() * kBytesPerRow / kBytesPerMegabyte;
  // Value arrays are chosen once the estimated size reaches the threshold, equality included; a
  // threshold of 0 therefore always chooses them.
  return ProcessContext::Current()->DataParams().BitStringValueArrayThresholdMB() <= megabytes;
}

bool CQZAttribute::BorrowCardsFromCache(CBitStringCache& cache) {
  CQZCategoryArray categories;
  GetAllCategories(categories);
  // All categories are checked before any card is lent, so a card missing from the cache is
  // noticed while the categories are still untouched.
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    if (cache.GetCard(categories.GetAt(i)->GetRecord()->GetID()) == nullptr)
      return false;
  CardPools& pools = ProcessCardPools();
  for (int32_t i = 0; i < categories.GetSize(); ++i) {
    CKartaVlastnosti* card = cache.LendCard(categories.GetAt(i)->GetRecord()->GetID());
    if (card == nullptr) { // only referred to by the cache: not its to lend
      // Categories earlier in the loop already hold borrowed cards. All are released, so that the
      // attribute is not left with cards for only some of its categories.
      ReleaseBitStrings();
      return false;
    }
    categories.GetAt(i)->BorrowKarta(pools, card);
  }
  return true;
}

bool CQZAttribute::AddToBitStringCache(CBitStringCache& cache) const {
  CQZCategoryArray categories;
  GetAllCategories(categories);
  std::vector<CBitStringCache::Category> cached;
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    cached.push_back({categories.GetAt(i)->GetRecord()->GetID(), categories.GetAt(i)->GetKarta()});
  // The update stamp and the row count are stored with the cards, so that a later reader can tell
  // whether they still fit the attribute.
  return cache.AddAttribute(GetRecord()->GetID(), GetAttributeRecord()->GetUpdateVersion(), GetRecordCount(),
                            cached);
}

std::string CQZAttribute::GetLocalDataCacheFileName() const {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase == nullptr ? std::string()
                             : LocalDataCacheFileName(LocalDataCacheFolder(*metabase), GetRecord()->GetID());
}

bool CQZAttribute::SaveKartaKategorieLocalDataCache() {
  CDBMetabase* metabase = GetGlobalMetabase();
  if (metabase == nullptr)
    return false;
  CGenerovaniInfoDlgObal step(ProcessProgress(), "Caching bitstrings of categories " + GetName() + " onto the local disk",
                              1);
  CTraceScope scope("CQZAttribute::SaveKartaKategorieLocalDataCache " + GetName(), IsMainThread());
  // The cards are written in the order of GetAllCategories, which is also the order the load asks
  // for. If the two differed, each saved file would be found stale and deleted.
  CQZCategoryArray categories;
  GetAllCategories(categories);
  std::vector<CBitStringCache::Category> cached;
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    cached.push_back({categories.GetAt(i)->GetRecord()->GetID(), categories.GetAt(i)->GetKarta()});
  return SaveLocalDataCache(LocalDataCacheFolder(*metabase), GetRecord()->GetID(),
                            GetAttributeRecord()->GetUpdateVersion(), GetRecordCount(), cached);
}

bool CQZAttribute::LoadKartaKategorieLocalDataCache() {
  CDBMetabase* metabase = GetGlobalMetabase();
  const CQZDataTable* matrix = GetMatrix();
  // With the error code, exists does not throw, and a failed lookup counts as no file. Testing
  // here, ahead of the progress step, avoids opening a step for an attribute that has nothing to
  // load.
  std::error_code error;
  if (metabase == nullptr || matrix == nullptr || !matrix->GetDataTableRecord()->UsesLocalDataCache() ||
      !std::filesystem::exists(GetLocalDataCacheFileName(), error))
    return false;
  CGenerovaniInfoDlgObal step(ProcessProgress(), "Attribute: " + GetName() + " from local cache", 1);
  CTraceScope scope("CQZAttribute::LoadKartaKategorieLocalDataCache " + GetName(), IsMainThread());
  CQZCategoryArray categories;
  GetAllCategories(categories);
  std::vector<int32_t> categoryIDs;
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    categoryIDs.push_back(categories.GetAt(i)->GetRecord()->GetID());
  // The cards are collected here first and handed to the categories only when there is one for
  // each and none is null. A load that fails leaves the categories' own cards as they were.
  std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
  if (!LoadLocalDataCache(LocalDataCacheFolder(*metabase), GetRecord()->GetID(),
                          GetAttributeRecord()->GetUpdateVersion(), GetRecordCount(), categoryIDs, cards) ||
      cards.size() != categoryIDs.size() ||
      std::find(cards.begin(), cards.end(), nullptr) != cards.end())
    return false;
  CardPools& pools = ProcessCardPools();
  for (int32_t i = 0; i < categories.GetSize(); ++i)
    categories.GetAt(i)->SetKarta(pools, std::move(cards[static_cast<size_t>(i)]));
  m_cardsReady = true;
  return true;
}

bool CQZAttribute::DeleteLocalDataCache() {
  CDBMetabase* metabase = GetGlobalMetabase();
  // The zelkor:: prefix is needed, because inside the class the plain name means this member
  // function. When the file cannot be deleted the cards are kept; with no metabase there is no
  // file to delete, and they are released all the same.
  if (metabase != nullptr && !zelkor::DeleteLocalDataCache(LocalDataCacheFolder(*metabase), GetRecord()->GetID()))
    return false;
  ReleaseBitStrings();
  return true;
}

CKartaVlastnosti* CQZAttribute::GetXCategoryCard() const {
  return m_xCategory == nullptr ? nullptr : m_xCategory->GetKarta();
}

CQZCategory* CQZAttribute::FindCategoryOfRow(int32_t row) const {
  const int32_t index = GetCategoryIndexOfRow(row, false);
  return index == -1 ? nullptr : m_categories.GetCategory(index);
}

// Asks the categories one after another, so the cost grows with their number. The X-category has
// no index in the list and is reported as one past its end: 4 for an attribute with 4 listed
// categories. The answer is -1 when no category asked holds the row.
int32_t CQZAttribute::GetCategoryIndexOfRow(int32_t row, bool includeX) const {
  for (int32_t i = 0; i < m_categories.GetSize(); ++i)
    if (m_categories.GetCategory(i)->IsRowSet(row))
      return i;
  if (includeX && m_xCategory != nullptr && m_xCategory->IsRowSet(row))
    return m_categories.GetSize();
  return -1;
}

// Takes indexes of listed categories only. The index that GetCategoryIndexOfRow gives for the
// X-category lies outside the list; that card comes from GetXCategoryCard.
const CKartaVlastnosti* CQZAttribute::GetCategoryCard(int32_t index) const {
  return m_categories.GetCategory(index)->GetKarta();
}

int32_t CQZAttribute::GetValueSubTypeID() const {
  const CQZDataColumn* column = GetDataColumn();
  return column == nullptr ? -1 : column->GetValueSubTypeID();
}

int32_t CQZAttribute::GetItemShift() const { return GetAttributeRecord()->GetItemShift(); }

// Appends without clearing, so callers pass an empty array. The listed categories come first in
// their order and the X-category last; saving, loading and copying cards match card and category
// by this position.
void CQZAttribute::GetAllCategories(CQZCategoryArray& categories) const {
  for (CDBWrap* element : m_categories)
    categories.Append(static_cast<CQZCategory*>(element));
  if (m_xCategory != nullptr)
    categories.Append(m_xCategory.get());
}

bool CQZAttribute::CreateCategories() {
  for (CDBCategory* row : GetAttributeRecord()->Categories().Snapshot()) {
    if (!row->IsValid())
      continue;
    std::unique_ptr<CQZCategory> category = NewCategoryOfRowKind(*this, row);
    if (category == nullptr) {
      LogError("Category '" + row->GetName() + "' of attribute '" + GetName() + "' is of a kind that cannot be loaded");
      return false;
    }
    // The result is looked at only after the category has been handed over. Returning at once
    // would destroy an object that its list may already hold.
    const bool linked = category->LinkAfterLoad();
    if (row->IsXCategory())
      m_xCategory = std::move(category);
    else
      (void)HandOverIfRegistered(std::move(category)); // its list holds it; one that registered nowhere goes
    if (!linked)
      return false;
  }
  return true;
}

std::unique_ptr<CQZCategory> CQZAttribute::ReleaseCategory(CQZCategory* category) {
  return m_categories.Take(category);
}

// With deleteOld the old X-category is removed and the new one is added as a new row. Without it
// the category came out of the ordered list and is stored already, so it is only saved with its
// flag changed. A null category leaves the attribute without an X-category.
bool CQZAttribute::SetXCategory(std::unique_ptr<CQZCategory> category, bool deleteOld) {
  if (deleteOld && m_xCategory != nullptr) {
    if (!m_xCategory->Remove())
      return false;
    m_xCategory.reset();
  }
  m_xCategory = std::move(category);
  // Comes before anything is stored, so the old cards and the local file are withdrawn even when
  // storing then fails.
  CategoriesChanged();
  if (m_xCategory == nullptr)
    return Save();
  // Not in the ordered list (a new category, or one ReleaseCategory took
  // out), and the flag keeps it out for good.
  assert(m_categories.IndexOfElement(m_xCategory.get()) == -1 && "the ordered list owns its categories");
  CDBCategory* row = m_xCategory->GetCategoryRecord();
  row->SetXCategory(true);
  if (deleteOld ? m_xCategory->Add() : m_xCategory->Save())
    return Save();
  // Nothing was stored: a new category is dropped, a listed one goes back
  // to the list as it was.
  std::unique_ptr<CQZCategory> failed = std::move(m_xCategory);
  if (!deleteOld) {
    row->SetXCategory(false);
    static_cast<void>(m_categories.Add(failed)); // its place in the order is free: it came from there
  }
  return false;
}

bool CQZAttribute::SubtractFromOthers(CQZCategory& category) {
  // A copy of the list, because RemoveAndDestroy takes emptied categories out of m_categories
  // while the loop is running.
  const std::vector<CDBWrap*> others(m_categories.begin(), m_categories.end());
  for (CDBWrap* element : others) {
    auto* other = static_cast<CQZCategory*>(element);
    if (other == &category)
      continue;
    bool emptied = false;
    if (!other->Subtract(category, emptied))
      return false;
    if (!emptied)
      continue;
    if (!other->CanDelete(nullptr)) {
      ReportStayingEmpty("Category '" + other->GetCategoryName() + "' will stay empty.");
      continue;
    }
    if (!RemoveAndDestroy(other))
      return false;
  }
  if (m_xCategory != nullptr && m_xCategory.get() != &category) {
    bool emptied = false;
    if (!m_xCategory->Subtract(category, emptied))
      return false;
    // An emptied X-category leaves through SetXCategory, which removes it and also saves the
    // attribute.
    if (emptied && !SetXCategory(nullptr, true))
      return false;
  }
  CategoriesChanged();
  return RenumberOrder(m_categories);
}

bool CQZAttribute::CreateOthersCategory(const CSortQZValueArray& values, const std::vector<const CQZValue*>& selected,
                                        int32_t& nextOrd) {
  CQZCategoryEnum* others = nullptr;
  LevelOrWaitProgress progress("Creating 'Others' category for '" + GetName() + "'", values.GetSize(),
                               {values.GetSize() > kOthersWaitValues});
  for (const CDBWrap* element : values) {
    // An interruption ends only the collecting. The values gathered so far stay in the new
    // category and are still subtracted from the other ones below.
    if (progress.Interrupted())
      break;
    progress.Step();
    const auto* value = static_cast<const CQZValue*>(element);
    // std::find compares pointers here, so `selected` must point at the elements of `values`
    // themselves; an equal value held elsewhere would not be recognised and would land in the new
    // category.
    if (value->IsNull() || std::find(selected.begin(), selected.end(), value) != selected.end() ||
        (m_xCategory != nullptr && m_xCategory->Contains(*value)))
      continue;
    // Made at the first value left over, so no empty category arises when all values are selected,
    // null or in the X-category. nextOrd moves on only in that case too.
    if (others == nullptr) {
      const std::string name = m_categories.MakeUniqueName(
          std::string(OthersCategoryName(ProcessContext::Current()->DataParams().LanguageType())));
      // Its values could only be stored under a stored category.
      others = AddAndHandOver(std::make_unique<CQZCategoryEnum>(*this, name, nextOrd++));
      if (others == nullptr)
        return false;
    }
    // The category gets a copy of its own, since the element stays in `values`.
    if (!others->AddValue(CloneValue(*value)))
      return false;
  }
  return others == nullptr || SubtractFromOthers(*others);
}

bool CQZAttribute::IsBoolean() const {
  // Only listed categories count: an attribute with two of them and an X-category can still be
  // boolean.
  if (m_categories.GetSize() != 2)
    return false;
  for (int32_t i = 0; i < 2; ++i)
    if (m_categories.GetCategory(i)->GetBoolTypeID() == static_cast<int32_t>(BoolType::NotSet))
      return false;
  return true;
}

bool CQZAttribute::HasNumericCategories() const {
  const CQZDataColumn* column = GetDataColumn();
  const CDBObjectList* subType = column == nullptr ? nullptr : column->GetColumnRecord()->GetValueSubType();
  // The cast gives null both for a missing column and for a sub-type of another class, so one test
  // covers the two.
  const auto* valueSubType = dynamic_cast<const CDBValueSubType*>(subType);
  if (valueSubType == nullptr || !valueSubType->GetCardinal())
    return false;
  // With no listed categories the loop has nothing to refuse and the answer is true;
  // HasOrderedCategories rules that case out by its minimum count first.
  for (const CDBWrap* element : m_categories)
    if (!static_cast<const CQZCategory*>(element)->IsNumeric())
      return false;
  return true;
}

bool CQZAttribute::HasOrderedCategories() const {
  const int32_t count = m_categories.GetSize();
  if (count < kOrderedMinCategories)
    return false;
  if (HasNumericCategories())
    return true;
  const CQZDataColumn* column = GetDataColumn();
  if (column == nullptr)
    return false;
  const CDBDataColumn* row = column->GetColumnRecord();
  switch (static_cast<AttributeSubType>(row->GetSubTypeID())) {
    case AttributeSubType::Ordinary:
      if (row->GetValueSubTypeID() == static_cast<int32_t>(ValueSubType::Float))
        return true;
      // An integer column needs a range of at least 5 as well as 5 categories: values from 1 to 6
      // are wide enough, values from 1 to 5 are not.
      return row->GetValueSubTypeID() == static_cast<int32_t>(ValueSubType::Integer) &&
             row->GetValueMax() - row->GetValueMin() >= kIntegerOrderedMinRange &&
             count >= kIntegerOrderedMinCategories;
    case AttributeSubType::DatePart: return true;
    default: return false;
  }
}

bool CQZAttribute::GetValueFrequencies(CSortQZValueArray& values, std::vector<uint32_t>& counts) {
  CQZDataColumn* column = GetDataColumn();
  const CQZDataTable* matrix = GetMatrix();
  if (column == nullptr || matrix == nullptr || !matrix->GetDataTableRecord()->IsInitialised() || !column->Ready())
    return false;
  bool tooMany = false;
  bool interrupted = false;
  // Whether there were too many values does not enter this answer; a caller that has to know uses
  // GetColumnValueCounts, which passes it on.
  return column->ReadValueCounts(values, counts, true, kValueFrequenciesMax, tooMany, interrupted) && !interrupted;
}

std::string CQZAttribute::GetShortName() const { return GetAttributeRecord()->GetShortName(); }

std::string CQZAttribute::GetDefaultName() const { return DefaultNameOfColumn(GetDataColumn(), GetItemShift()); }

std::string CQZAttribute::DefaultNameOfColumn(const CQZDataColumn* column, int32_t itemShift) {
  if (column == nullptr)
    return "?";
  std::string name = column->GetName();
  const int32_t language = ProcessContext::Current()->DataParams().LanguageType() % 3;
  if (language != 0)
    for (const auto& [english, czech] : kDatePartWords) {
      // DayOfWeek becomes DenTýdne, and in language 2 DenTydne. If Day were replaced first, the
      // name would turn into DenOfWeek and the longer word would no longer match. Language 2
      // strips the diacritics from the whole name, including letters that came from the column.
      name = ReplaceAll(name, english, czech);
      if (language == 2)
        RemoveDiacriticsInPlace(name);
    }
  if (name.empty())
    return "?";
  name = CapitalizeSingleCase(name);
  if (itemShift != 0) {
    char suffix[24];
    // %+d writes the sign in both directions: a shift of 1 gives [t+1], a shift of -2 gives [t-2].
    std::snprintf(suffix, sizeof suffix, "[t%+d]", itemShift);
    name += suffix;
  }
  return name;
}

void CQZAttribute::SetShortName(const std::string& shortName) {
  CDBAttribute* row = GetAttributeRecord();
  // Setting the same name again returns here, so no change text is recorded for it.
  if (row->GetShortName() == shortName)
    return;
  row->SetShortName(shortName);
  AddChangeText("ShortName", shortName);
}

bool CQZAttribute::GetColumnValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                        bool& truncated, bool& interrupted) const {
  // Both flags are set before the column is tested, so the caller finds defined values even when
  // there is no column to read.
  truncated = false;
  interrupted = false;
  CQZDataColumn* column = GetDataColumn();
  return column != nullptr &&
         column->ReadValueCounts(values, counts, limited, limited ? kValueFrequenciesMax : 0, truncated,
                                 interrupted) &&
         !interrupted;
}

bool CQZAttribute::GetTagValue(std::string& text, std::string_view name) {
  if (EqualsNoCase(name, "DerivedFieldTransformation")) {
    bool allEnumerations = true;
    // A single listed category that is not an enumeration is enough for Discretize. Without listed
    // categories the answer is MapValues, and the X-category is not looked at.
    for (int32_t i = 0; i < m_categories.GetSize(); ++i)
      allEnumerations = allEnumerations && m_categories.GetCategory(i)->GetCategoryRecord()->GetSubTypeID() ==
                                               static_cast<int32_t>(CategorySubType::Enumeration);
    text = allEnumerations ? "MapValues" : "Discretize";
    return true;
  }
  if (EqualsNoCase(name, "IncludeNULLCategory")) {
    text.clear();
    // Names only the first listed category that includes null. When there is none the text stays
    // empty, but the answer is still true, because the tag itself is known.
    for (int32_t i = 0; i < m_categories.GetSize() && text.empty(); ++i)
      if (m_categories.GetCategory(i)->IsIncludeNull())
        text = m_categories.GetCategory(i)->GetCategoryName();
    return true;
  }
  return RootWrap::GetTagValue(text, name);
}

bool CQZAttribute::GetTagArray(TagArray*& array, std::string_view name) {
  if (RootWrap::GetTagArray(array, name))
    return true;
  // The map lasts only for this call, but what it refers to are members of the attribute, so the
  // array found stays valid after the return.
  CTagQZObjectArrayMap map("MtbExport.QZAttribute.Array");
  (void)map.Add("Category", &m_categories);          // distinct names: both are stored
  (void)map.Add("AttributeInGroup", &m_memberships); // always true
  return map.Lookup(name, array);
}

std::string CQZAttribute::MakeUniqueName(const std::string& name, const CQZDataTable* matrix) {
  CQZMetabase* root = CQZMetabase::Current();
  if (root == nullptr)
    return name;
  const CSortQZAttributeNameArray& attributes = root->Attributes();
  std::string base = name;
  std::string unique = name;
  int32_t counter = 1;
  const size_t size = name.size();
  // A name that already ends in a two-digit number is counted on and gets no second suffix: "Age
  // (02)" has the base "Age" and goes on with "Age (03)". The number is raised even when the given
  // name itself would be free.
  if (size > 5 && name[size - 1] == ')' && name[size - 4] == '(' && IsDigit(name[size - 3]) &&
      IsDigit(name[size - 2])) {
    base = name.substr(0, size - 5);
    counter = (name[size - 3] - '0') * 10 + (name[size - 2] - '0') + 1;
    unique = NumberedName(base, counter++);
  }
  // Ends at the first name not in use: "Age" is followed by "Age (01)", then "Age (02)". A null
  // matrix makes the name unique among all attributes, not only those of one matrix.
  while (attributes.FindByNameInMatrix(unique, matrix) != nullptr)
    unique = NumberedName(base, counter++);
  return unique;
}

double CQZAttribute::GetCategoryPosition(int32_t index) const {
  const int32_t count = m_categories.GetSize();
  // Spreads the listed categories evenly from 0 to 1: of 5, index 0 gives 0, index 2 gives 0.5 and
  // index 4 gives 1. A single category would mean dividing by 0 and therefore gets position 0.
  return count < 2 ? 0.0 : static_cast<double>(index) / (count - 1);
}

bool CQZAttribute::GetRowPositions(int32_t row, const std::vector<CQZAttribute*>& attributes,
                                   std::vector<double>& positions) {
  positions.assign(attributes.size(), 0.0);
  for (size_t i = 0; i < attributes.size(); ++i) {
    // With includeX false, a row in the X-category comes back as -1, as does a row in no category;
    // neither has a position.
    const int32_t index = attributes[i]->GetCategoryIndexOfRow(row, false);
    if (index == -1) {
      // Rows count from 0 in the code and from 1 in the message.
      LogError("Value of attribute '" + attributes[i]->GetName() + "' at row " + std::to_string(row + 1) +
               " belongs to X-category!");
      return false;
    }
    positions[i] = attributes[i]->GetCategoryPosition(index);
  }
  return true;
}

bool CQZAttribute::CopyCardsFrom(const CQZAttribute& source) {
  CQZCategoryArray mine;
  CQZCategoryArray theirs;
  GetAllCategories(mine);
  source.GetAllCategories(theirs);
  // Only the row count and the number of categories are compared. The cards are then paired by
  // position, so the caller must make sure that the categories of both attributes correspond.
  if (GetRecordCount() != source.GetRecordCount() || !source.m_cardsReady || mine.GetSize() != theirs.GetSize())
    return false;
  CardPools& pools = ProcessCardPools();
  for (int32_t i = 0; i < mine.GetSize(); ++i) {
    mine.GetAt(i)->SetKarta(pools, CKartaVlastnosti::Create(pools, theirs.GetAt(i)->GetKarta()));
  }
  m_cardsReady = true;
  return true;
}

bool CQZAttribute::PrepareBitStrings(bool showMessages) {
  // Needed first: with m_cardsReady still set, BuildCategoryCards would return at once and nothing
  // would be built anew.
  ReleaseBitStrings();
  CGenerovaniInfoDlgObal step(ProcessProgress(), "Preparing bit-strings", 1);
  CQZValidator validator;
  // Governs only the messages of this function; an error found by the checks goes through
  // ReportError, which does not know showMessages.
  const bool show = showMessages && !LoadOptions::Current().Quiet;
  if (!CheckBeforeBuild(validator, -1)) {
    if (show)
      ShowErrorMessage(LoadResourceString(kInitializationFailsID));
    return false;
  }
  if (Interrupted(step))
    return false;
  if (!BuildCategoryCards(-1)) {
    if (show)
      ShowErrorMessage(LoadResourceString(kGenerationFailsID));
    return false;
  }
  if (show)
    ShowInfoMessage(LoadResourceString(kGenerationFinishedID));
  return true;
}

// Keeps cards that are ready, whereas PrepareBitStrings always releases and rebuilds them.
bool CQZAttribute::EnsureBitStrings() { return m_cardsReady || PrepareBitStrings(false); }

bool CQZAttributeArray::PrepareBitStrings() {
  // An empty array counts as ready. When nothing is to be done, no progress step is opened.
  const bool allReady = std::all_of(begin(), end(), [](const CQZAttribute* a) { return a->AreCardsReady(); });
  if (allReady)
    return true;
  CGenerovaniInfoDlgObal step(ProcessProgress(), "Attributes initialization", GetSize());
  for (CQZAttribute* attribute : *this) {
    if (Interrupted(step))
      return false;
    // Ready attributes are passed over, because preparing them would discard their cards. After an
    // interruption those finished so far stay ready, and a second call goes on with the rest.
    if (!attribute->AreCardsReady() && !attribute->PrepareBitStrings(false))
      return false;
    step.StepIt();
  }
  return true;
}

CQZAttribute* CSortQZAttributeNameArray::FindByNameInMatrix(std::string_view name, const CQZDataTable* matrix) const {
  for (int32_t i = 0; i < GetSize(); ++i) {
    CQZAttribute* attribute = GetAttribute(i);
    // Case does not matter and the first match in the list wins. A null matrix accepts the name in
    // any matrix, which MakeUniqueName relies on.
    if (EqualsNoCase(attribute->GetName(), name) && (matrix == nullptr || attribute->GetMatrix() == matrix))
      return attribute;
  }
  return nullptr;
}

bool CSortQZAttributeNameArray::CollectAttributesOfColumn(CQZAttributeArray& attributes,
                                                          const CQZDataColumn* column) const {
  bool found = false;
  // Attributes are appended to what the array already holds. A null column matches nothing, not
  // even an attribute without a column.
  for (int32_t i = 0; i < GetSize(); ++i)
    if (column != nullptr && GetAttribute(i)->GetDataColumn() == column) {
      attributes.Append(GetAttribute(i));
      found = true;
    }
  return found;
}

bool CSortQZAttributeNameArray::LoadFromDB() {
  return LoadWrappers<CDBAttribute>([](CDBAttribute* row) -> std::unique_ptr<CQZAttribute> {
    if (!row->IsValid())
      return nullptr;
    return std::make_unique<CQZAttributeColumn>(row);
  });
}

bool CSortQZAttributeNameArray::ValidateBitStringCache(CBitStringCache& cache) {
  // The two vectors grow together, so index i means the same attribute in both. The first loop
  // collects what each attribute expects, the cache checks all of them in one call, and the second
  // loop hands out the cards.
  std::vector<CBitStringCache::ValidatedAttribute> validated;
  std::vector<CQZAttribute*> attributes;
  for (int32_t i = 0; i < GetSize(); ++i) {
    CQZAttribute* attribute = GetAttribute(i);
    // An attribute the cache does not hold is left out altogether and keeps its cards and its
    // ready flag.
    if (!cache.HasAttribute(attribute->GetRecord()->GetID()))
      continue;
    CQZCategoryArray categories;
    attribute->GetAllCategories(categories);
    CBitStringCache::ValidatedAttribute entry;
    entry.attributeID = attribute->GetRecord()->GetID();
    entry.stamp = attribute->GetAttributeRecord()->GetUpdateVersion();
    for (int32_t k = 0; k < categories.GetSize(); ++k)
      entry.categoryIDs.push_back(categories.GetAt(k)->GetRecord()->GetID());
    validated.push_back(std::move(entry));
    attributes.push_back(attribute);
  }
  (void)cache.Validate(validated); // always true: each attribute's answer is its `ready`
  CardPools& pools = ProcessCardPools();
  for (size_t i = 0; i < validated.size(); ++i) {
    CQZCategoryArray categories;
    attributes[i]->GetAllCategories(categories);
    // GetAllCategories gives the same order as when the IDs were collected, so card k belongs to
    // category k. A shorter card list or a null entry leaves the category's present card alone.
    for (int32_t k = 0; k < categories.GetSize() && static_cast<size_t>(k) < validated[i].cards.size(); ++k)
      if (validated[i].cards[static_cast<size_t>(k)] != nullptr)
        categories.GetAt(k)->SetKarta(pools, std::move(validated[i].cards[static_cast<size_t>(k)]));
    // Set for a refused attribute too, so a flag left from earlier cards does not survive the
    // check.
    attributes[i]->SetCardsReady(validated[i].ready);
  }
  return true;
}

} // namespace zelkor
