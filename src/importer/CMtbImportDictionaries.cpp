// The readers that bind the import file to its data matrix and prepare the
// matrix: the header lookup, the database dictionary of the mining build
// task and the PMML data dictionary.
#include "importer/CMtbImport.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/CSortDBObjectListArray.h"
#include "db/GlobalMetabase.h"
#include "importer/ImportNodes.h"
#include "importer/ImportTexts.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZDataColumnGeo.h"
#include "model/description/CQZDataColumnMCField.h"
#include "model/description/CQZDataColumnPCA.h"
#include "model/description/CQZDataColumnQuery.h"
#include "model/description/CQZDataColumnVyraz.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {
namespace {

// The readers find their part of the parsed file, resolve the data matrix through LookupDataTable,
// and then change or check that matrix, recording one of the texts below at the first failure.
// DatabaseDictionary runs its steps in a fixed order: primary key, local cache flag, derived
// columns, reload. DataDictionary replaces an existing key by the positions given on the fields
// and then checks that every field names a column. The steps save their own changes, and nothing
// here undoes them when a later step fails.
constexpr std::string_view kNoHeader = "(DataTable.001) MtbImport.LookupDataTable - XML Header tag not found";
constexpr std::string_view kNoDataset =
    "(DataTable.002) MtbImport.LookupDataTable - XML tag 'Header' extension 'dataset' not found";
constexpr std::string_view kMatrixNotFound =
    "(DataTable.003) MtbImport.LookupDataTable - data matrix '%s' not found in the metabase";
constexpr std::string_view kMatrixNotInitialised =
    "(DataTable.004) MtbImport.LookupDataTable - data matrix '%s' cannot be initialised";
constexpr std::string_view kMatrixNotUsable =
    "(DataTable.005) MtbImport.LookupDataTable - data matrix '%s' cannot be used";
constexpr std::string_view kMatrixWithoutKey =
    "(DataTable.006) MtbImport.LookupDataTable - no primary key defined for the data matrix '%s'";
constexpr std::string_view kKeyNotUnique =
    "(DataTable.007) MtbImport.LookupDataTable - duplicities found in the primary key for data matrix '%s'";

constexpr std::string_view kNoBuildTask =
    "(DatabaseDictionary.001) MtbImport.DatabaseDictionary - no MiningBuildTask found";
constexpr std::string_view kNoDatabaseDictionary =
    "(DatabaseDictionary.002) MtbImport.DatabaseDictionary - no DatabaseDictionary found";
// Recorded only when the dictionary has no Table element at all and the caller requires the part;
// as soon as it describes some other table, kOtherTable is used instead.
constexpr std::string_view kNoTable = "(DatabaseDictionary.003) MtbImport.DatabaseDictionary - table '%s' not found";
// The same failure where the dictionary describes other tables: the file's
// table name differs from the analysed data's.
constexpr std::string_view kOtherTable =
    "(DatabaseDictionary.003) MtbImport.DatabaseDictionary - table '%s' not found; the DatabaseDictionary describes "
    "the table %s: give its Table element the name of the analysed data's table '%s', or rename that table";
constexpr std::string_view kReloadFailed =
    "(DatabaseDictionary.004) MtbImport.DatabaseDictionary - error loading information for table '%s'";
constexpr std::string_view kKeyColumnNotFound =
    "(DatabaseDictionary.006) MtbImport.DatabaseDictionary - column '%s' not found in the table '%s'";
constexpr std::string_view kKeyColumnDerived = "(DatabaseDictionary.007) MtbImport.DatabaseDictionary - derived column "
                                               "'%s' could not be part of the primary key in table '%s'";
constexpr std::string_view kKeyNotSaved =
    "(DatabaseDictionary.008) MtbImport.DatabaseDictionary - error saving the primary key of table '%s'";
constexpr std::string_view kCacheFlagNotSaved =
    "(DatabaseDictionary.009) MtbImport.DatabaseDictionary - error saving the LocalDataCache flag of table '%s'";
constexpr std::string_view kCacheNotDeleted =
    "(DatabaseDictionary.010) MtbImport.DatabaseDictionary - error deleting the local data cache of table '%s'";

constexpr std::string_view kNoDataDictionary =
    "(DataDictionary.001) MtbImport.DataDictionary - no DataDictionary found";
constexpr std::string_view kFieldKeyNotFound =
    "(DataDictionary.003) MtbImport.DataDictionary - matrix attribute '%s' not found in the matrix '%s'";
constexpr std::string_view kFieldKeyDerived = "(DataDictionary.004) MtbImport.DataDictionary - derived attribute '%s' "
                                              "could not be part of the primary key in matrix '%s'";
constexpr std::string_view kFieldKeyNotSaved =
    "(DataDictionary.006) MtbImport.DataDictionary - error saving the primary key of matrix '%s'";
constexpr std::string_view kFieldNotFound =
    "(DataDictionary.005) MtbImport.DataDictionary - column '%s' not found in the table '%s'";
// This text and those down to kUnknownGeoDistance concern the derived columns, which are read on
// behalf of DatabaseDictionary.
constexpr std::string_view kUnknownDataType =
    "(DataDictionary.010) MtbImport.DatabaseDictionary - unknown dataType '%s' for derived column '%s'";
constexpr std::string_view kUnknownColumnType =
    "(DataDictionary.010) MtbImport.DatabaseDictionary - unknown columnType '%s' for derived column '%s'";
constexpr std::string_view kUnknownDatePart =
    "(DataDictionary.011) MtbImport.DatabaseDictionary - unknown datePartSubType '%s' for derived column '%s'";
constexpr std::string_view kCreateFailed =
    "(DataDictionary.101) MtbImport.DatabaseDictionary - error creating attribute '%s'";
constexpr std::string_view kUnknownGeoX =
    "(DataDictionary.201) MtbImport.DatabaseDictionary - unknown geoXColumn '%s' for column '%s'";
constexpr std::string_view kUnknownGeoY =
    "(DataDictionary.202) MtbImport.DatabaseDictionary - unknown geoYColumn '%s' for column '%s'";
constexpr std::string_view kUnknownGeoSubType =
    "(DataDictionary.203) MtbImport.DatabaseDictionary - unknown GeoColumnSubType '%s' for column '%s'";
constexpr std::string_view kUnknownGeoDistance =
    "(DataDictionary.203) MtbImport.DatabaseDictionary - unknown distance type '%s' for column '%s'";

// The texts of one primary-key reader: a name that is no column, one that
// is a derived column, and a key the metabase refused to store.
struct KeyTexts {
  // Filled with the column name and then the matrix name, as is the text for a derived column;
  // notSaved takes the matrix name alone. A new text must keep that order of placeholders.
  std::string_view notFound;
  std::string_view derived;
  std::string_view notSaved;
};
// ReplacePrimaryKey serves two readers, so these tables decide whether a faulty name is reported
// as a column of a table or as an attribute of a matrix.
constexpr KeyTexts kDatabaseKeyTexts{kKeyColumnNotFound, kKeyColumnDerived, kKeyNotSaved};
constexpr KeyTexts kFieldKeyTexts{kFieldKeyNotFound, kFieldKeyDerived, kFieldKeyNotSaved};

// One key column as the file gives it, with the name not yet resolved. The position serves only
// for sorting and is not passed on, so positions 10 and 20 give the same key as 1 and 2.
struct KeyEntry {
  std::string name;
  int32_t position;
};

// An empty name finds nothing, without a search, so callers can pass an attribute's text unchecked
// and treat null as "not found". The cast relies on the column list of a matrix holding
// CQZDataColumn objects.
CQZDataColumn* FindColumn(const CQZDataTable& matrix, std::string_view name) {
  return name.empty() ? nullptr : static_cast<CQZDataColumn*>(matrix.Columns().FindByName(name));
}

// Geo columns refer to their coordinates by record ID and not by name, so this walks the columns
// of the one matrix. The ID of a column in another matrix therefore gives null.
CQZDataColumn* FindColumnByID(const CQZDataTable& matrix, int32_t id) {
  for (CDBWrap* element : matrix.Columns()) {
    auto* column = static_cast<CQZDataColumn*>(element);
    if (column->GetColumnRecord()->GetID() == id)
      return column;
  }
  return nullptr;
}

// Replaces the matrix's primary key by the named columns in position order
// (equal positions in document order) and stores it. Every name is checked
// first, so a faulty list leaves the key as it was.
bool ReplacePrimaryKey(CQZDataTable& matrix, std::vector<KeyEntry> entries, const KeyTexts& texts,
                       ImportErrorList& errors) {
  // No entries means that the file says nothing about the key: the present key stays and the call
  // succeeds.
  if (entries.empty())
    return true;
  // Entries A at 2, B at 1 and C at 1 become B, C, A. A plain sort would be free to swap B and C,
  // and the column order of the key would then no longer follow the file.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const KeyEntry& a, const KeyEntry& b) { return a.position < b.position; });
  std::vector<CQZDataColumn*> key;
  for (const KeyEntry& entry : entries) {
    CQZDataColumn* column = FindColumn(matrix, entry.name);
    if (column == nullptr)
      return CMtbImport::RecordError(errors, texts.notFound, {entry.name, matrix.GetName()});
    if (column->IsDerived())
      return CMtbImport::RecordError(errors, texts.derived, {entry.name, matrix.GetName()});
    key.push_back(column);
  }
  // Every name has been resolved by now, so the key is replaced as a whole. The object takes the
  // new key before the save, and a failed save does not put the old one back; the caller learns of
  // it by the false result.
  matrix.SetKeyColumns(key);
  return matrix.SavePrimaryKeyPositions() || CMtbImport::RecordError(errors, texts.notSaved, {matrix.GetName()});
}

// Adds the new column to the metabase and its matrix; null (recorded) when
// the insert failed, the object then freed.
template <class Column>
Column* AddColumn(std::unique_ptr<Column> column, const std::string& name, ImportErrorList& errors) {
  // Ownership leaves the caller here and the unique pointer is empty afterwards, so further work
  // on the column must go through the returned pointer.
  Column* added = AddAndHandOver(std::move(column));
  if (added == nullptr)
    CMtbImport::RecordError(errors, kCreateFailed, {name});
  return added;
}

// The argument "set" is the result of the setter that the caller has just run; when it is false
// the save is skipped. Callers whose setter returns nothing pass true. The column has already been
// inserted by AddColumn, so a failure here is recorded but does not remove it.
bool SavedOrRecorded(CQZDataColumn& column, bool set, const std::string& name, ImportErrorList& errors) {
  if (set && column.Save())
    return true;
  return CMtbImport::RecordError(errors, kCreateFailed, {name});
}

// The names of the tables the dictionary describes, quoted and joined by
// ", "; empty when it describes none.
std::string DescribedTableNames(const CXMLUzel& dictionary) {
  std::string names;
  // Tables named Loans and Clients give 'Loans', 'Clients'. The quotes are part of the result,
  // which is why kOtherTable has none around its second placeholder.
  for (const CXMLUzel* table : ChildElements(dictionary, "Table"))
    names += (names.empty() ? "'" : ", '") + table->GetAtribut("name") + "'";
  return names;
}

} // namespace

// Resolves the matrix by name, initialises it and checks that it can be used, in that order. The
// matrix pointer is set before the later checks, so it can be non-null although the result is
// false: callers must go by the result. The incoming matrixName is not read, only overwritten. The
// uniqueness check takes effect only together with checkMatrix.
bool CMtbImport::LookupDataTable(std::string& matrixName, CQZDataTable*& matrix, bool checkMatrix,
                                 bool checkPrimaryKeyUnique, CXMLSimpleParser& parser, ImportErrorList& errors) {
  matrix = nullptr;
  const CXMLUzel* header = parser.FindNode("PMML/Header");
  if (header == nullptr)
    return RecordError(errors, kNoHeader);
  CQZMetabase* root = CQZMetabase::Current();
  // Without the extension, a metabase with exactly one matrix leaves no choice and that one is
  // taken; with none or several the lookup fails. An extension whose value is empty does not fall
  // back to the single matrix: it goes on with the empty name and ends as "not found".
  if (const CXMLUzel* dataset = header->FindChildByAtribut("Extension", "name", "dataset"))
    matrixName = dataset->GetAtribut("value");
  else if (root != nullptr && root->DataTables().GetSize() == 1)
    matrixName = root->DataTables().GetTable(0)->GetName();
  else
    return RecordError(errors, kNoDataset);
  // Without a current metabase the search is skipped and the pointer keeps the null set at the
  // top, which leads to the same text as an unknown name.
  if (root != nullptr && !matrixName.empty())
    matrix = static_cast<CQZDataTable*>(root->DataTables().FindByName(matrixName));
  if (matrix == nullptr)
    return RecordError(errors, kMatrixNotFound, {matrixName});
  const LoadOptions& options = LoadOptions::Current();
  if (!matrix->Init(false, !options.NoProgress))
    return AppendError(errors, kMatrixNotInitialised, {matrix->GetName()});
  if (!matrix->IsUsable(!options.Quiet))
    return AppendError(errors, kMatrixNotUsable, {matrix->GetName()});
  // The two dictionary readers stop here. They must accept a matrix that has no key yet, because
  // DatabaseDictionary is what can give it one.
  if (!checkMatrix)
    return true;
  CQZValidator validator;
  if (!matrix->HasPrimaryKey(validator, !options.Quiet))
    return AppendError(errors, kMatrixWithoutKey, {matrix->GetName()});
  // Uniqueness is tested only once a key is known to exist, and only at the caller's wish.
  if (checkPrimaryKeyUnique && !matrix->CheckPrimaryKeyUnique(validator, !options.Quiet))
    return AppendError(errors, kKeyNotUnique, {matrix->GetName()});
  return true;
}

// The flag "required" decides only whether an absent part is an error: an optional call without a
// build task, an extension or any table returns true and changes nothing. Once the extension is
// there, a matrix that cannot be resolved or a dictionary that describes only other tables fails
// in either case.
bool CMtbImport::DatabaseDictionary(CXMLSimpleParser& parser, bool required, ImportErrorList& errors) {
  CGenerovaniInfoDlgObal level(ImportProgress(), "Database Dictionary", 1);
  CTraceScope scope("Database Dictionary", IsThreadGateOpen());
  const CXMLUzel* buildTask = parser.FindNode("PMML/MiningBuildTask");
  // RecordError returns false, so this one expression covers both cases: for an optional part the
  // left side is true and nothing is recorded, for a required one the error is recorded and false
  // returned. The same form recurs below.
  if (buildTask == nullptr)
    return !required || RecordError(errors, kNoBuildTask);
  const CXMLUzel* dictionary = buildTask->FindChildByAtribut("Extension", "name", "DatabaseDictionary");
  if (dictionary == nullptr)
    return !required || RecordError(errors, kNoDatabaseDictionary);
  std::string matrixName;
  CQZDataTable* matrix = nullptr;
  if (!LookupDataTable(matrixName, matrix, false, false, parser, errors))
    return false;
  const CXMLUzel* table = dictionary->FindChildByAtribut("Table", "name", matrixName);
  if (table == nullptr) {
    // A key that the file gives for a table of another name would be lost
    // without a word, and the matrix then fails for having no key.
    const std::string described = DescribedTableNames(*dictionary);
    if (!described.empty())
      return RecordError(errors, kOtherTable, {matrixName, described, matrixName});
    return !required || RecordError(errors, kNoTable, {matrixName});
  }
  // The chain stops at the first failure. The reload stands last so that it, and the cache
  // deletion that goes with it, also cover the columns that ReadDerivedColumns has just added.
  return ReadDatabaseKey(*table, *matrix, errors) && ReadLocalDataCache(*table, *matrix, errors) &&
         ReadDerivedColumns(*table, *matrix, errors) && ReloadMatrix(*table, *matrix, errors);
}

// The key of a matrix that has none yet.
bool CMtbImport::ReadDatabaseKey(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors) {
  const CXMLUzel* primaryKey = table.FindChild("PrimaryKey");
  // A key that is already defined wins over the one in the file. DataDictionary works the other
  // way round: it replaces an existing key and leaves a matrix without one alone.
  if (!matrix.KeyColumns().IsEmpty() || primaryKey == nullptr)
    return true;
  std::vector<KeyEntry> entries;
  for (const CXMLUzel* column : ChildElements(*primaryKey, "Column"))
    entries.push_back({column->GetAtribut("name"), StringToLong(column->GetAtribut("primaryKeyPosition"))});
  return ReplacePrimaryKey(matrix, std::move(entries), kDatabaseKeyTexts, errors);
}

// An empty attribute leaves the flag as it is, and a value equal to the stored flag writes
// nothing, so importing the same file again neither saves the matrix nor touches its cache.
bool CMtbImport::ReadLocalDataCache(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors) {
  const std::string value = table.GetAtribut("LocalDataCache");
  if (value.empty())
    return true;
  const bool flag = ParseYesNo(value);
  if (flag == matrix.GetDataTableRecord()->UsesLocalDataCache())
    return true;
  matrix.SetLocalDataCache(flag);
  if (!matrix.Save())
    return RecordError(errors, kCacheFlagNotSaved, {matrix.GetName()});
  // Equal flags have returned above, so a false flag here means that the cache was on until now;
  // only then is the cached data of the columns deleted. Switching the cache on ends at the first
  // operand.
  return flag || matrix.DeleteLocalCacheOfAllColumns() || RecordError(errors, kCacheNotDeleted, {matrix.GetName()});
}

// Columns are made in document order and the first failure stops the rest. Those already added
// stay, and a repeated import passes over them because ReadDerivedColumn recognises them.
bool CMtbImport::ReadDerivedColumns(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors) {
  const CXMLUzel* derived = table.FindChild("DerivedColumns");
  if (derived == nullptr)
    return true;
  for (const CXMLUzel* element : ChildElements(*derived, "DerivedColumn"))
    if (!ReadDerivedColumn(*element, matrix, errors))
      return false;
  return true;
}

// Passes over a column that is already there, otherwise resolves the coded attributes and makes
// the object that fits columnType. The date part is resolved first because the test for an
// existing column needs it. The data type and column type are looked up only for a column to be
// made, so an unknown text in them goes unnoticed for an existing one.
bool CMtbImport::ReadDerivedColumn(const CXMLUzel& element, CQZDataTable& matrix, ImportErrorList& errors) {
  const std::string name = element.GetAtribut("name");
  const std::string datePart = element.GetAtribut("datePartSubType");
  const CDBObjectList* datePartRow = FindCodeRow<CDBDatePartSubType>(datePart);
  if (datePartRow == nullptr)
    return RecordError(errors, kUnknownDatePart, {datePart, name});
  const CQZDataColumn* existing = FindColumn(matrix, name);
  // A principal component has no date part: it is found as "NotSet", or a
  // second import would make it again.
  const int32_t existingPart = existing == nullptr ? -1 : existing->GetColumnRecord()->GetDatePartSubTypeID();
  // The column counts as imported when both its name and its date part agree. A stored part of -1
  // is compared as NotSet, so it matches an element whose datePartSubType is the NotSet row. A
  // column of the same name with another date part does not end the method here.
  if (existing != nullptr &&
      (existingPart == -1 ? static_cast<int32_t>(DatePartSubType::NotSet) : existingPart) == datePartRow->GetID())
    return true;
  const std::string dataType = element.GetAtribut("dataType");
  CDBObjectList* valueType = FindCodeRow<CDBValueSubType>(dataType);
  if (valueType == nullptr)
    return RecordError(errors, kUnknownDataType, {dataType, name});
  const std::string columnType = element.GetAtribut("columnType");
  const CDBObjectList* kindRow = FindCodeRow<CDBDataColumnSubType>(columnType);
  if (kindRow == nullptr)
    return RecordError(errors, kUnknownColumnType, {columnType, name});
  const std::string formula = element.GetAtribut("formula");
  switch (static_cast<AttributeSubType>(kindRow->GetID())) {
    case AttributeSubType::Derived: {
      auto* column = AddColumn(std::make_unique<CQZDataColumnVyraz>(matrix, name), name, errors);
      // The null test must come first: SetFormula is evaluated before SavedOrRecorded is entered,
      // and it may not run on a column whose insert failed.
      return column != nullptr && SavedOrRecorded(*column, column->SetFormula(formula, valueType, false), name, errors);
    }
    // This kind gets all its values through the constructor, so the insert is the only write and
    // no further save follows.
    case AttributeSubType::MCField:
      return AddColumn(std::make_unique<CQZDataColumnMCField>(matrix, name, formula,
                                                              StringToLong(element.GetAtribut("MCPosition")),
                                                              StringToLong(element.GetAtribut("MCLength")),
                                                              element.GetAtribut("MCDelimiter"), valueType, "-"),
                       name, errors) != nullptr;
    // The formula and data type are not used for this kind, yet dataType must still have been a
    // known text for the element to get this far.
    case AttributeSubType::PCA: {
      const std::string params = element.GetAtribut("PCAparams");
      auto* column = AddColumn(std::make_unique<CQZDataColumnPCA>(matrix, name, params), name, errors);
      if (column != nullptr)
        column->GetColumnRecord()->SetPCAParams(params);
      return column != nullptr && SavedOrRecorded(*column, true, name, errors);
    }
    case AttributeSubType::SQLQuery: {
      auto* column = AddColumn(std::make_unique<CQZDataColumnQuery>(matrix, name), name, errors);
      // An empty flag counts as on; only a text that is given goes through ParseYesNo. Testing
      // ParseYesNo alone would lose that default.
      const std::string autoNull = element.GetAtribut("autoHandleNULLFlag");
      return column != nullptr &&
             SavedOrRecorded(*column, column->SetQuery(formula, valueType, autoNull.empty() || ParseYesNo(autoNull)),
                             name, errors);
    }
    case AttributeSubType::Geo: return CreateGeoColumn(element, matrix, name, errors);
    // A column type that has a code row but no case above is passed over: no column is made and
    // the import goes on. A text without a row has already failed.
    default: return true;
  }
}

// The sub-type and the distance type are checked before the column is
// made, so an unknown one leaves no half-set column behind.
bool CMtbImport::CreateGeoColumn(const CXMLUzel& element, CQZDataTable& matrix, const std::string& name,
                                 ImportErrorList& errors) {
  // Both coordinates must already be columns of this matrix. The original texts are kept because
  // the error quotes what the file says, not the converted number.
  const std::string xText = element.GetAtribut("geoXAttributeID");
  CQZDataColumn* x = FindColumnByID(matrix, StringToLong(xText));
  if (x == nullptr)
    return RecordError(errors, kUnknownGeoX, {xText, name});
  const std::string yText = element.GetAtribut("geoYAttributeID");
  CQZDataColumn* y = FindColumnByID(matrix, StringToLong(yText));
  if (y == nullptr)
    return RecordError(errors, kUnknownGeoY, {yText, name});
  const std::string subTypeText = element.GetAtribut("geoColumnSubType");
  CDBObjectList* subType = FindCodeRow<CDBGeoColumnSubType>(subTypeText);
  if (subType == nullptr)
    return RecordError(errors, kUnknownGeoSubType, {subTypeText, name});
  const std::string distanceText = element.GetAtribut("geoDistanceType");
  CDBObjectList* distance = FindCodeRow<CDBGeoDistanceType>(distanceText);
  if (distance == nullptr)
    return RecordError(errors, kUnknownGeoDistance, {distanceText, name});
  // Unlike the codes above, an unreadable threshold is no error and becomes 0. The assignment
  // after a failed conversion makes that hold whatever the conversion left in the variable.
  double threshold = 0;
  if (!StringToDouble(element.GetAtribut("geoThresholdValue"), threshold))
    threshold = 0;
  auto* column = AddColumn(std::make_unique<CQZDataColumnGeo>(matrix, name, x, y), name, errors);
  if (column == nullptr)
    return false;
  // The sub-type, distance type, path name and threshold are not among the constructor's
  // arguments, so they are set after the insert and need the second save below.
  column->SetGeoParameters(subType, distance, x, y, element.GetAtribut("geoPathName"), threshold, false);
  return SavedOrRecorded(*column, true, name, errors);
}

// Works only when the table asks for it through reloadTableInfo. The cached column data goes only
// after a successful reload, since it may no longer match the table as now read.
bool CMtbImport::ReloadMatrix(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors) {
  if (!ParseYesNo(table.GetAtribut("reloadTableInfo")))
    return true;
  // LookupDataTable has already initialised this matrix with false as the first argument; the
  // reload passes true.
  if (!matrix.Init(true, !LoadOptions::Current().Quiet))
    return RecordError(errors, kReloadFailed, {matrix.GetName()});
  return matrix.DeleteLocalCacheOfAllColumns() || RecordError(errors, kCacheNotDeleted, {matrix.GetName()});
}

// Nothing is created here: a field without a column is an error, so derived columns named in the
// fields must exist beforehand, for example from DatabaseDictionary. The fields are walked twice,
// first for their key positions and then for the check of their names.
bool CMtbImport::DataDictionary(CXMLSimpleParser& parser, bool required, ImportErrorList& errors) {
  // The 2 agrees with the two StepIt calls below, one after the key and one after the check of the
  // fields.
  CGenerovaniInfoDlgObal level(ImportProgress(), "Data Dictionary", 2);
  CTraceScope scope("Data Dictionary", IsThreadGateOpen());
  const CXMLUzel* dictionary = parser.FindNode("PMML/DataDictionary");
  if (dictionary == nullptr)
    return !required || RecordError(errors, kNoDataDictionary);
  std::string matrixName;
  CQZDataTable* matrix = nullptr;
  if (!LookupDataTable(matrixName, matrix, false, false, parser, errors))
    return false;
  const std::vector<CXMLUzel*> fields = ChildElements(*dictionary, "DataField");
  // With fields id at position 1, name without a position and year at position 2, the key becomes
  // id, year. If no field carries a position the list is empty and the key stays as it was.
  if (!matrix->KeyColumns().IsEmpty()) {
    std::vector<KeyEntry> entries;
    for (const CXMLUzel* field : fields)
      if (const CXMLUzel* position = field->FindChildByAtribut("Extension", "name", "PrimaryKeyPosition"))
        entries.push_back({field->GetAtribut("name"), StringToLong(position->GetAtribut("value"))});
    // The key is stored before the fields are checked, so an unknown field further down ends the
    // reader with the new key already in place.
    if (!ReplacePrimaryKey(*matrix, std::move(entries), kFieldKeyTexts, errors))
      return false;
  }
  level.StepIt();
  for (const CXMLUzel* field : fields) {
    const std::string name = field->GetAtribut("name");
    // A field with an empty name fails here as well, because FindColumn gives null for it.
    if (FindColumn(*matrix, name) == nullptr)
      return RecordError(errors, kFieldNotFound, {name, matrix->GetName()});
  }
  level.StepIt();
  return true;
}

} // namespace zelkor
