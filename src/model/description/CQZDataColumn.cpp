/*
 * Ties a column's row to its matrix and supplies what the kinds of column share: creation by kind,
 * SQL names, value reading, export tags and copying. After loading, ResolveReferences replaces row
 * references by column objects, which the SQL expressions then follow. Two sets of values are held
 * apart: LoadValues fills the column's own lists until ReleaseValues, while PrepareExport fills
 * the export lists that the tag methods read until ReleaseExport. The actual reading goes through
 * ReadValueLists, which by default hands the column to ComputedColumnReads.
 */
#include "model/description/CQZDataColumn.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DBTableUnit.h"
#include "db/SqlNames.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumnDBField.h"
#include "model/description/CQZDataColumnDatePart.h"
#include "model/description/CQZDataColumnGeo.h"
#include "model/description/CQZDataColumnMCField.h"
#include "model/description/CQZDataColumnPCA.h"
#include "model/description/CQZDataColumnQuery.h"
#include "model/description/CQZDataColumnVyraz.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/ColumnReadRules.h"
#include "model/description/ComputedColumnReads.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// The root's attributes over the column, in the root's order.
std::vector<CQZAttribute*> AttributesOfColumn(const CQZDataColumn& column) {
  // Without a current root the result is empty, so the callers' loops simply do nothing.
  CQZAttributeArray attributes;
  if (CQZMetabase* root = CQZMetabase::Current())
    (void)root->Attributes().CollectAttributesOfColumn(attributes, &column);
  return {attributes.begin(), attributes.end()};
}

} // namespace

namespace {

// The object of a column row: its matrix among the root's matrices, then
// the column among that matrix's columns.
CQZDataColumn* FindLoadedColumn(const CDBDataColumn* row) {
  // Null for a null row, without a root, or when the lookup finds no column for the row.
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->DataTables().FindColumnByRecord(row);
}

// The loop name is matched whole, the prefix only as a beginning. Its dot keeps
// "DistinctValuesMax" from being taken for a tag of a single value.
constexpr std::string_view kDistinctValueLoop = "DistinctValue";
constexpr std::string_view kDistinctValuePrefix = "DistinctValue.";

} // namespace

// Columns this one refers to are not looked up here, as they may not be loaded yet;
// ResolveReferences does it later.
CQZDataColumn::CQZDataColumn(CQZDataTable& matrix, CDBDataColumn* record) : CDBWrapName(record), m_matrix(&matrix) {}

// Makes the row as well as the object. The parent is recorded twice, as a row reference for
// storage and as a pointer for use in this session, and both must name the same column.
CQZDataColumn::CQZDataColumn(CQZDataTable& matrix, const std::string& name, CDBObjectList* subType,
                             CDBObjectList* valueSubType, CQZDataColumn* parent, CDBObjectList* datePartSubType)
    : CDBWrapName(std::make_unique<CDBDataColumn>(CDBDataColumn::NewID(), name, matrix.GetDataTableRecord(), subType,
                                                  valueSubType, parent == nullptr ? nullptr : parent->GetColumnRecord(),
                                                  datePartSubType)),
      m_matrix(&matrix), m_parentColumn(parent) {}

// For a column that stands by itself: no parent and no date part. Kind and value sub-type are
// given as ids and turned into their code list rows.
CQZDataColumn::CQZDataColumn(CQZDataTable& matrix, const std::string& name, int32_t kind, int32_t valueSubType)
    : CQZDataColumn(matrix, name, FindDBDataColumnSubType(kind), FindMetabaseValueSubType(valueSubType), nullptr,
                    FindDBDatePartSubType(static_cast<int32_t>(DatePartSubType::NotSet))) {}

// The result can be null, so a caller must test it before use. A new kind of column needs a case
// here, or its stored rows get no object on loading.
std::unique_ptr<CQZDataColumn> CQZDataColumn::CreateFromRecord(CQZDataTable& matrix, CDBDataColumn* record) {
  switch (static_cast<AttributeSubType>(record->GetSubTypeID())) {
    case AttributeSubType::Ordinary: return std::make_unique<CQZDataColumnDBField>(matrix, record);
    case AttributeSubType::DatePart: return std::make_unique<CQZDataColumnDatePart>(matrix, record);
    case AttributeSubType::Derived: return std::make_unique<CQZDataColumnVyraz>(matrix, record);
    case AttributeSubType::MCField: return std::make_unique<CQZDataColumnMCField>(matrix, record);
    case AttributeSubType::SQLQuery: return std::make_unique<CQZDataColumnQuery>(matrix, record);
    case AttributeSubType::Geo: return std::make_unique<CQZDataColumnGeo>(matrix, record);
    case AttributeSubType::PCA: return std::make_unique<CQZDataColumnPCA>(matrix, record);
    // Hypothesis columns compute from hypotheses, a floor above: the root's
    // slot makes them. Without it, like an unknown kind, they get no object
    // and the rest of the matrix loads.
    case AttributeSubType::Hypothesis: {
      const CQZMetabase* root = CQZMetabase::Current();
      return root == nullptr ? nullptr : root->MakeHypothesisColumn(matrix, record);
    }
    default: return nullptr;
  }
}

CDBDataColumn* CQZDataColumn::GetColumnRecord() const { return static_cast<CDBDataColumn*>(GetRecord()); }

// -1 stands for a column outside the primary key, and is also the answer without a row;
// GetTagValue turns it into "No".
int32_t CQZDataColumn::GetPrimaryKeyPosition() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row == nullptr ? -1 : row->GetPrimaryKeyPosition();
}

void CQZDataColumn::SetPrimaryKeyPosition(int32_t position) {
  if (CDBDataColumn* row = GetColumnRecord())
    row->SetPrimaryKeyPosition(position);
}

// The state lives in the row alone, so a column without a row is never ready and SetReady has no
// effect on it.
bool CQZDataColumn::Ready() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row != nullptr && row->IsAvailable();
}

void CQZDataColumn::SetReady(bool ready) {
  if (CDBDataColumn* row = GetColumnRecord())
    row->SetAvailable(ready);
}

// Being registered means being found in the matrix's columns; there is no separate flag to keep in
// step with Register and Unregister.
bool CQZDataColumn::IsRegistered() const { return m_matrix->Columns().IndexOfElement(this) != -1; }

void CQZDataColumn::Register() { ListIn(m_matrix->Columns()); }

void CQZDataColumn::Unregister() { UnlistFrom(m_matrix->Columns()); }

std::string CQZDataColumn::GetSQLExpression() const { return FieldExpression(GetName()); }

// With a parent the field is ignored and the parent's expression is used, which may in turn lead
// to its own parent. Otherwise the matrix name is put before the field: matrix Loans and field
// Amount give "Loans.Amount".
std::string CQZDataColumn::FieldExpression(const std::string& field) const {
  if (m_parentColumn != nullptr)
    return m_parentColumn->GetSQLExpression();
  return m_matrix->GetName() + "." + field;
}

// Call this once the columns of all matrices are loaded, since a parent or source is searched
// among all the root's matrices. A reference whose column cannot be found becomes null, and
// FieldExpression then treats the column as one without a parent.
void CQZDataColumn::ResolveReferences() {
  const CDBDataColumn* row = GetColumnRecord();
  if (row == nullptr)
    return;
  if (row->GetParentColumn() != nullptr)
    m_parentColumn = FindLoadedColumn(row->GetParentColumn());
  if (row->GetSourceDataColumn() != nullptr)
    m_sourceColumn = FindLoadedColumn(row->GetSourceDataColumn());
}

int32_t CQZDataColumn::GetValueSubTypeID() const {
  const CDBDataColumn* row = GetColumnRecord();
  return row == nullptr ? -1 : row->GetValueSubTypeID();
}

bool CQZDataColumn::CheckSQLNames() const { return CheckFieldNames(GetName()); }

// Follows the same path as FieldExpression, so the names checked are the ones that go into the
// expression. Both must be changed together.
bool CQZDataColumn::CheckFieldNames(const std::string& field) const {
  if (m_parentColumn != nullptr)
    return m_parentColumn->CheckSQLNames();
  // The matrix name is checked first, and if it fails the field is not looked at, so one call logs
  // one name at most.
  return CheckMatrixName() && CheckSQLName(field);
}

bool CQZDataColumn::CheckMatrixName() const { return CheckSQLName(m_matrix->GetName()); }

bool CQZDataColumn::CheckSQLName(const std::string& name) const {
  if (IsValidSQLName(name))
    return true;
  LogError("Data column '" + GetName() + "' cannot be read: the name '" + name + "' is no valid SQL name");
  return false;
}

// Nothing has to be prepared at this level; only the flag is set.
bool CQZDataColumn::PrepareSourceData() {
  m_sourcePrepared = true;
  return true;
}

// This and the next three methods pass the column itself to ComputedColumnReads as the default way
// of reading.
bool CQZDataColumn::LoadStatInfo() { return ComputedColumnReads::LoadStatInfo(*this); }

bool CQZDataColumn::ReadIntoAttribute(AttributeReadTarget& attribute, int32_t taskID, CGenerovaniInfoDlg* progress) {
  return ComputedColumnReads::ReadIntoAttribute(*this, attribute, taskID, progress);
}

bool CQZDataColumn::ReadAllValues(Owning<CExtObArray<CQZValue>>& values, bool limited, int32_t maximum, bool& tooMany,
                                  bool& interrupted) {
  return ComputedColumnReads::ReadAllValues(*this, values, limited, maximum, tooMany, interrupted);
}

bool CQZDataColumn::ReadValueLists(bool distinctWanted, CSortQZValueArray& values, std::vector<uint32_t>& counts,
                                   bool limited, int32_t maximum, bool& tooMany, bool rowValuesWanted,
                                   std::vector<double>& rowValues, bool histogramWanted,
                                   std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) {
  return ComputedColumnReads::ReadValueLists(*this, distinctWanted, values, counts, limited, maximum, tooMany,
                                             rowValuesWanted, rowValues, histogramWanted, histogram, buckets,
                                             interrupted);
}

// Asks ReadValueLists for the distinct values and their counts only. The two local lists and the 0
// buckets just fill the parameters of the parts switched off.
bool CQZDataColumn::ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                    int32_t maximum, bool& tooMany, bool& interrupted) {
  std::vector<double> noRowValues;
  std::vector<int32_t> noHistogram;
  return ReadValueLists(true, values, counts, limited, maximum, tooMany, false, noRowValues, false, noHistogram, 0,
                        interrupted);
}

// Needs a connected data mining database; without one it fails before anything is read. The loaded
// flag is cleared at the start and set only at the very end, so EnsureValuesLoaded tries again
// after any failure.
bool CQZDataColumn::LoadValues(bool& interrupted) {
  m_valuesLoaded = false;
  m_tooManyDistinctValues = false;
  const ProcessContext* context = ProcessContext::Current();
  const CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  if (database == nullptr || !database->IsConnected())
    return false;
  // The old lists must be emptied here, because the read below fills the same members.
  ReleaseValues();
  const int32_t recordCount = m_matrix->GetDataTableRecord()->GetRecordCount();
  const auto valueSubType = static_cast<ValueSubType>(GetValueSubTypeID());
  const bool numbers = valueSubType == ValueSubType::Integer || valueSubType == ValueSubType::Float;
  interrupted = false;
  // One read fills up to three lists. Distinct values are always wanted, up to a maximum; the
  // value of each row only when the matrix has no more than kColumnRowValuesRecordsMax records;
  // the histogram only for Integer and Float.
  const bool read = ReadValueLists(true, m_distinctValues, m_distinctCounts, true, kColumnDistinctValuesMax,
                                   m_tooManyDistinctValues, recordCount <= kColumnRowValuesRecordsMax, m_rowValues,
                                   numbers, m_histogram, kColumnHistogramBuckets, interrupted);
  if (!read || interrupted) {
    // A stopped read leaves no part of the values behind.
    ReleaseValues();
    return false;
  }
  m_valuesLoaded = true;
  return true;
}

// When the values are already there, interrupted is left as it was passed in, so a caller should
// set it to false beforehand.
bool CQZDataColumn::EnsureValuesLoaded(bool& interrupted) { return m_valuesLoaded || LoadValues(interrupted); }

// Values and counts belong together by position, so they are cleared together, along with the
// flags that describe them.
void CQZDataColumn::ReleaseValues() {
  m_distinctValues.DeleteAll();
  m_distinctCounts.clear();
  m_rowValues.clear();
  m_histogram.clear();
  m_tooManyDistinctValues = false;
  m_valuesLoaded = false;
}

// A value sub-type that is not found, as for a column without a row, counts as not cardinal.
bool CQZDataColumn::IsCardinal() const {
  const CDBValueSubType* subType = FindMetabaseValueSubType(GetValueSubTypeID());
  return subType != nullptr && subType->GetCardinal();
}

// A missing column is always reported to the validator and the log; the message box is held back
// when loading is quiet or the validator is silent.
bool CQZDataColumn::CheckExists(CQZValidator& validator) const {
  if (Ready())
    return true;
  const std::string text =
      "Database column '" + GetName() + "' not found in the database table '" + m_matrix->GetName() + "'.";
  validator.AddError(text);
  LogError(text);
  if (!LoadOptions::Current().Quiet && !validator.IsSilent())
    ShowErrorMessage(text);
  return false;
}

// Gathers what the export tags read, so it must run before GetTagValue, GetTagArray and
// GetTagArrayCount are asked for values or attributes. Cardinal columns get no list of distinct
// values, but their attributes are collected all the same.
bool CQZDataColumn::PrepareExport() {
  if (LoadOptions::Current().LoadDistinctValueLists && !IsCardinal()) {
    CGenerovaniInfoDlgObal step(ProcessContext::Current()->Progress(), "DB Column: " + GetName(), 1);
    bool tooMany = false;
    bool interrupted = false;
    if (!ReadValueCounts(m_exportValues, m_exportCounts, true, LoadOptions::Current().DistinctValuesMax, tooMany,
                         interrupted))
      return false;
    // Cuts both lists to the same length so that one index fits value and count. With a maximum of
    // 3 and 5 values read, the last two go; a negative maximum counts as 0 and empties both.
    const int32_t kept = std::max(LoadOptions::Current().DistinctValuesMax, 0);
    while (m_exportValues.GetSize() > kept)
      m_exportValues.DeleteAt(m_exportValues.GetSize() - 1);
    m_exportCounts.resize(static_cast<size_t>(m_exportValues.GetSize()));
  }
  // A fresh list each time, so that attributes from an earlier export are not listed again; the
  // "Quantity" loop walks it.
  m_exportAttributes = std::make_unique<Borrowing<CSortDBWrapArray>>();
  for (CQZAttribute* attribute : AttributesOfColumn(*this))
    (void)m_exportAttributes->InsertElement(attribute);
  return true;
}

// Drops the export lists only; the values loaded by LoadValues stay.
bool CQZDataColumn::ReleaseExport() {
  m_exportValues.DeleteAll();
  m_exportCounts.clear();
  m_exportAttributes.reset();
  return true;
}

// The column's own names are tried first, without regard to case, then the tags of distinct
// values, and the base class answers the rest. All answers are built on every call, so an entry
// added to the table should be cheap to work out.
bool CQZDataColumn::GetTagValue(std::string& text, std::string_view name) {
  const auto yesNo = [](bool yes) { return std::string(yes ? "Yes" : "No"); };
  const int32_t keyPosition = GetPrimaryKeyPosition();
  const struct {
    std::string_view name;
    std::string text;
  } kAnswers[] = {
      {"PrimaryKey", yesNo(keyPosition != -1)},
      {"PrimaryKeyPosition", std::to_string(keyPosition)},
      {"DerivedColumn", yesNo(IsDerived() || IsMCField())},
      {"MCColumn", yesNo(IsMCField())},
      {"GeoColumn", yesNo(IsGeo())},
      {"PCAColumn", yesNo(IsPCA())},
      {"Cardinality", IsCardinal() ? "Cardinal" : "Nominal"},
      {"DistinctValuesMax", std::to_string(LoadOptions::Current().DistinctValuesMax)},
  };
  for (const auto& answer : kAnswers)
    if (EqualsNoCase(name, answer.name)) {
      text = answer.text;
      return true;
    }
  if (StartsWithNoCase(name, kDistinctValuePrefix))
    return GetDistinctValueTag(text, name);
  return CDBWrapName::GetTagValue(text, name);
}

// The name must begin with the prefix, which GetTagValue has checked. "DistinctValue.Frequency#2"
// leaves the field "Frequency#2" and the index 2, which is the third count.
bool CQZDataColumn::GetDistinctValueTag(std::string& text, std::string_view name) const {
  const std::string_view field = name.substr(kDistinctValuePrefix.size());
  int32_t index = 0;
  // Without a '#', or when no number that fits follows it, from_chars leaves the index at 0 and
  // the first item is meant. A minus sign is accepted, so the range check below has to catch
  // negative numbers.
  if (const size_t hash = name.find('#'); hash != std::string_view::npos) {
    const std::string_view digits = name.substr(hash + 1);
    (void)std::from_chars(digits.data(), digits.data() + digits.size(), index);
  }
  // Only the beginning is compared because the field still carries its "#" and number.
  const bool value = StartsWithNoCase(field, "Value");
  if (!value && !StartsWithNoCase(field, "Frequency")) {
    text = "Unknown param name - " + std::string(name);
    return false;
  }
  // The templates loop only below GetTagArrayCount; another index finds
  // no item.
  if (index < 0 || index >= m_exportValues.GetSize()) {
    text.clear();
    return false;
  }
  text = value ? m_exportValues.GetValue(index)->GetText() : std::to_string(m_exportCounts[static_cast<size_t>(index)]);
  return true;
}

// The distinct values are offered without an array, since the loop over them runs by the number
// from GetTagArrayCount. The attributes are null outside PrepareExport and ReleaseExport.
bool CQZDataColumn::GetTagArray(TagArray*& array, std::string_view name) {
  CTagQZObjectArrayMap map("MtbExport.QZDataColumn.Array");
  (void)map.Add(kDistinctValueLoop, nullptr);
  (void)map.Add("Quantity", m_exportAttributes.get());
  return map.Lookup(name, array);
}

// Never more than the values at hand, and never below 0: 8 values with a maximum of 5 give 5, and
// a negative maximum gives 0.
int32_t CQZDataColumn::GetTagArrayCount(const TagArray* array, std::string_view name) {
  if (EqualsNoCase(name, kDistinctValueLoop))
    return std::min(m_exportValues.GetSize(), std::max(LoadOptions::Current().DistinctValuesMax, 0));
  return CDBWrapName::GetTagArrayCount(array, name);
}

bool CQZDataColumn::DeleteAttributesLocalCache() {
  bool deleted = true;
  // The call stands before the && on purpose: the other way round, the first failure would keep
  // the remaining caches from being deleted.
  for (CQZAttribute* attribute : AttributesOfColumn(*this))
    deleted = attribute->DeleteLocalDataCache() && deleted;
  return deleted;
}

// At this level there is no value to give for a row, so the passed value is left untouched.
bool CQZDataColumn::GetValue(CQZValue&, int32_t) { return false; }

void CQZDataColumn::ReportUnlessQuiet(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// The row is inserted first, as the copy is built over the inserted row by the function given for
// its kind. Null means that the insert, the linking or the registering failed.
CQZDataColumn* CQZDataColumn::CloneAs(KindMaker make) const {
  CDBDataColumn* added = AddNewRow(GetColumnRecord()->Clone());
  if (added == nullptr)
    return nullptr;
  std::unique_ptr<CQZDataColumn> copy = make(*m_matrix, added);
  const bool linked = copy->LinkAfterLoad();
  // The hand-over comes before the result of linking is tested, so that a copy already listed in
  // the matrix is not destroyed by its local pointer on the way out.
  CQZDataColumn* registered = HandOverIfRegistered(std::move(copy));
  if (!linked || registered == nullptr)
    return nullptr;
  registered->LogCopy();
  return registered;
}

} // namespace zelkor
