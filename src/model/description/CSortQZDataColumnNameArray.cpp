/*
 * Keeps a matrix's column list in step with its stored rows, with the database catalog and, for a
 * view, with the columns of its source matrices. Loading wraps the stored rows. The update then
 * adds what the catalog or the sources have and the list lacks, and the checks clear the Ready
 * flag of columns whose origin is gone. Statistics are read just for columns still Ready, so a
 * check has to run before LoadStatInfo to have an effect there. Problems with a single column are
 * mostly reported and passed over, while a failed catalog read or write ends the operation with
 * false.
 */
#include "model/description/CSortQZDataColumnNameArray.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/dialogs/CWaitDlg.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CColumnSet.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/SqlNames.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZDataColumnDBField.h"
#include "model/description/CQZDataColumnDatePart.h"
#include "model/description/CQZDataColumnPCA.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

// Works in two passes over the list. The first creates and registers the wrappers, the second
// resolves references. A matrix without a row counts as loaded, with the list left as it was.
bool CSortQZDataColumnNameArray::LoadColumns(CQZDataTable& matrix) {
  CDBDataTable* row = matrix.GetDataTableRecord();
  if (row == nullptr)
    return true;
  for (CDBDataColumn* columnRow : row->Columns()) {
    std::unique_ptr<CQZDataColumn> column = CQZDataColumn::CreateFromRecord(matrix, columnRow);
    // A row for which no wrapper is created is skipped and does not fail the load. Once the link
    // succeeds, ownership has left `column`, so it must not be used after this line.
    if (column != nullptr && !LinkAndHandOver(std::move(column)))
      return false;
  }
  // This has to wait until the loop above has ended: a column may refer to one that is registered
  // after it.
  for (CDBWrap* column : *this)
    static_cast<CQZDataColumn*>(column)->ResolveReferences();
  return true;
}

namespace {

constexpr std::string_view kInvalidColumnName =
    "Column '%s' in matrix '%s' doesn't match SQL rules for names of objects or is a reserved keyword. You have to "
    "change its name. Name can contains characters 'A' to 'Z', digits '0' to '9' and underscore only and cannot start "
    "with a digit!";
// The matrix comes before the column here, unlike in the other messages. Fill goes by position, so
// its arguments must be given in that order.
constexpr std::string_view kColumnNameTooLong = "Too many characters in the attribute name in matrix %s (%s)!";
constexpr std::string_view kUnknownDataType = "Unknown datatype '%s' of column '%s' in matrix '%s'!";
constexpr std::string_view kTypeOfUsedColumn = "Cannot change data type of the column %s in database table %s while "
                                               "it is used (probably in some attribute)! Remove the attribute and try "
                                               "again.";
constexpr std::string_view kTypeOfUsedViewColumn =
    "Cannot change data type of the column %s in database table %s while it is used!";
constexpr std::string_view kNoBaseDateColumn =
    "No base date/time column found for column '%s' in the database table '%s'!";
constexpr std::string_view kMissingColumn = "Missing column '%s' in the matrix '%s'!";

// The format with each "%s" replaced by the next argument.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> arguments) {
  // With kMissingColumn and the arguments "A" and "T", the first "%s" is found at 16 and becomes
  // "A", and the search goes on from 17, where it finds the second. Surplus arguments are dropped,
  // and a "%s" left without an argument stays in the text.
  std::string text(format);
  size_t from = 0;
  for (std::string_view argument : arguments) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos)
      break;
    text.replace(at, 2, argument);
    // Searching on behind the inserted text keeps a "%s" inside a column or matrix name from being
    // taken for the next placeholder.
    from = at + argument.size();
  }
  return text;
}

// Logged, and shown unless Quiet.
void ReportCatalogProblem(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// The finders below compare date-part rows by pointer, so the row passed to them has to come from
// this lookup and not be a copy.
CDBObjectList* DatePartRow(DatePartSubType subType) { return FindDBDatePartSubType(static_cast<int32_t>(subType)); }

// One column of the catalog, as the driver lists it.
struct CatalogColumn {
  std::string name;
  int sqlType;
};

// Appends to `columns`, one entry for each catalog row. After a false result the vector may hold
// part of the list, so callers drop it. A failed step to the next row is reported here; a failed
// opening just returns false.
[[nodiscard]] bool ReadCatalogColumns(CDBDataMiningDatabase& database, const std::string& table,
                                      std::vector<CatalogColumn>& columns) {
  CColumnSet set(database);
  set.SetTableFilter(table);
  if (!set.OpenCatalog())
    return false;
  OdbcError error;
  while (!set.IsEOF()) {
    columns.push_back({set.Current().columnName, set.Current().dataType});
    if (!set.MoveNext(error)) {
      ReportCatalogProblem(error.message);
      return false;
    }
  }
  return true;
}

// Adds a new column through Add; the list it registers in owns it then.
[[nodiscard]] bool AddNewColumn(std::unique_ptr<CQZDataColumn> column) {
  return AddAndHandOver(std::move(column)) != nullptr;
}

// A changed value sub-type is followed unless the column is in use.
[[nodiscard]] bool FollowValueSubType(CQZDataColumn& column, CDBObjectList* valueSubType, const std::string& message) {
  // Answers false just when saving fails. A column in use keeps its old type, and the message is
  // the sole effect, so the caller carries on with the remaining columns.
  CDBDataColumn* row = column.GetColumnRecord();
  if (row->GetValueSubType() == valueSubType)
    return true;
  if (row->UseCounter() != 0) {
    ReportCatalogProblem(message);
    return true;
  }
  row->SetValueSubType(valueSubType);
  return column.Save();
}

} // namespace

// Matches the Formula, not the column's own name, so a date part is still found after it has been
// given another name.
CQZDataColumn* CSortQZDataColumnNameArray::FindDatePartColumn(std::string_view baseColumnName,
                                                              const CDBObjectList* datePartSubType) const {
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    const CDBDataColumn* row = column->GetColumnRecord();
    if (row != nullptr && row->GetDatePartSubType() == datePartSubType &&
        EqualsNoCase(row->GetFormula(), baseColumnName))
      return column;
  }
  return nullptr;
}

// Compares the parent by identity, so a repetition is recognised whatever it is called. A null
// `parent` matches columns that have no parent; callers who may pass null must allow for that.
CQZDataColumn* CSortQZDataColumnNameArray::FindRepetition(const CQZDataColumn* parent,
                                                          const CDBObjectList* datePartSubType) const {
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    if (column->ParentColumn() == parent && column->GetColumnRecord()->GetDatePartSubType() == datePartSubType)
      return column;
  }
  return nullptr;
}

// Applies the same tests as UpdateAttributArray, but reports nothing and changes nothing. The two
// must be changed together, or this would announce columns that the update then refuses to add.
bool CSortQZDataColumnNameArray::LacksCatalogColumns(CDBDataMiningDatabase& database,
                                                     const CQZDataTable& matrix) const {
  std::vector<CatalogColumn> catalog;
  if (!matrix.IsStaticTable() || !ReadCatalogColumns(database, matrix.GetName(), catalog))
    return false;
  const CDBMetabase* metabase = GetGlobalMetabase();
  // Without a metabase to ask, names of up to 255 characters are accepted.
  const int32_t lengthMax = metabase == nullptr ? 255 : metabase->GetParams().GetNameLengthMax();
  const CDBObjectList* notSet = DatePartRow(DatePartSubType::NotSet);
  return std::any_of(catalog.begin(), catalog.end(), [&](const CatalogColumn& entry) {
    ValueSubType valueSubType{};
    return IsValidSQLName(entry.name) && static_cast<int64_t>(entry.name.size()) <= lengthMax &&
           ValueSubTypeFromSQLType(entry.sqlType, valueSubType) && FindColumn(entry.name, notSet) == nullptr;
  });
}

// A view is handled before the connection test, because its columns come from its source matrices
// and not from the catalog. A table without a connection is left as it is and counts as success.
bool CSortQZDataColumnNameArray::UpdateAttributArray(CDBDataMiningDatabase& database, CQZDataTable& matrix) {
  CTraceScope trace("CSortQZDataColumnArray::UpdateAttributArray", IsMainThread());
  if (!matrix.Exists())
    return true;
  if (!matrix.IsStaticTable())
    return RepeatSourceColumns(matrix);
  if (!database.IsConnected())
    return true;
  // The catalog is read to its end before the first column is touched, so a read failure changes
  // nothing, and no catalog cursor is open while rows are written.
  std::vector<CatalogColumn> catalog;
  if (!ReadCatalogColumns(database, matrix.GetName(), catalog))
    return false;
  const CDBMetabase* metabase = GetGlobalMetabase();
  const int32_t lengthMax = metabase == nullptr ? 255 : metabase->GetParams().GetNameLengthMax();
  for (const CatalogColumn& entry : catalog) {
    if (!IsValidSQLName(entry.name)) {
      ReportCatalogProblem(Fill(kInvalidColumnName, {entry.name, matrix.GetName()}));
      // A column that is refused is left out, and the result stays true. The same holds for the
      // two tests below.
      continue;
    }
    if (static_cast<int64_t>(entry.name.size()) > lengthMax) {
      ReportCatalogProblem(Fill(kColumnNameTooLong, {matrix.GetName(), entry.name}));
      continue;
    }
    ValueSubType valueSubType{};
    if (!ValueSubTypeFromSQLType(entry.sqlType, valueSubType)) {
      ReportCatalogProblem(Fill(kUnknownDataType, {std::to_string(entry.sqlType), entry.name, matrix.GetName()}));
      continue;
    }
    if (!UpdateDatabaseField(matrix, entry.name, valueSubType))
      return false;
  }
  return true;
}

// Can be run again without harm to the list: an existing column is only checked for its type, and
// date parts already there are not added twice.
bool CSortQZDataColumnNameArray::UpdateDatabaseField(CQZDataTable& matrix, const std::string& name,
                                                     ValueSubType valueSubType) {
  CDBObjectList* valueSubTypeRow = FindMetabaseValueSubType(static_cast<int32_t>(valueSubType));
  CQZDataColumn* column = FindColumn(name, DatePartRow(DatePartSubType::NotSet));
  if (column != nullptr) {
    if (!FollowValueSubType(*column, valueSubTypeRow, Fill(kTypeOfUsedColumn, {name, matrix.GetName()})))
      return false;
  } else {
    auto field = std::make_unique<CQZDataColumnDBField>(matrix, name, valueSubTypeRow, nullptr);
    // The pointer is taken before `field` is moved away. It stays usable because the list owns the
    // column after a successful add, and a failed add returns before it is read.
    column = field.get();
    if (!AddNewColumn(std::move(field)))
      return false;
  }
  // Asks the column and not the catalog. If the catalog now says date-time but the column is in
  // use with another type, the old type was kept and no date parts are made.
  if (column->GetValueSubTypeID() != static_cast<int32_t>(ValueSubType::DateTime))
    return true;
  // Relies on the date-part kinds from Year to MonthOfRange being numbered without gaps. A new
  // kind placed between them gets a column for every date-time column.
  for (int32_t part = static_cast<int32_t>(DatePartSubType::Year);
       part <= static_cast<int32_t>(DatePartSubType::MonthOfRange); ++part) {
    CDBObjectList* partRow = FindDBDatePartSubType(part);
    if (FindDatePartColumn(name, partRow) != nullptr)
      continue;
    if (!AddNewColumn(std::make_unique<CQZDataColumnDatePart>(matrix, name, column, nullptr, partRow)))
      return false;
  }
  return true;
}

bool CSortQZDataColumnNameArray::RepeatSourceColumns(CQZDataTable& view) {
  Borrowing<CSortQZDataTableNameArray> sources;
  view.GetSourceMatrices(sources);
  const bool prefixed = view.GetDataTableRecord()->HasColumnMatrixPrefix();
  for (CDBWrap* element : sources) {
    auto* source = static_cast<CQZDataTable*>(element);
    // A copy: the source's list is not touched, but this one may be the
    // view's own list when a view names itself.
    const std::vector<CDBWrap*> columns(source->Columns().begin(), source->Columns().end());
    for (CDBWrap* sourceElement : columns) {
      auto* u = static_cast<CQZDataColumn*>(sourceElement);
      if (!RepeatSourceColumn(view, *u, prefixed))
        return false;
    }
  }
  return true;
}

// Ordinary columns and date parts are repeated; other kinds are passed over with true. A
// repetition that already exists just has its type followed.
bool CSortQZDataColumnNameArray::RepeatSourceColumn(CQZDataTable& view, CQZDataColumn& u, bool prefixed) {
  const CDBDataColumn* uRow = u.GetColumnRecord();
  CDBObjectList* datePart = uRow->GetDatePartSubType();
  const auto kind = static_cast<AttributeSubType>(uRow->GetSubTypeID());
  if (kind != AttributeSubType::Ordinary && kind != AttributeSubType::DatePart)
    return true;
  CQZDataColumn* column = FindRepetition(&u, datePart);
  if (column == nullptr && kind == AttributeSubType::Ordinary) {
    // Two sources may each have a column of the same name, so the name is made unique within this
    // list before the field is created.
    const std::string name = MakeUniqueName(prefixed ? u.GetSQLExpression() : u.GetName());
    auto field = std::make_unique<CQZDataColumnDBField>(view, name, uRow->GetValueSubType(), &u);
    return AddNewColumn(std::move(field));
  }
  if (column == nullptr) {
    // The new date part has to rest on the view's own repetition of the base column, not on the
    // source's column. That repetition must therefore be in the list already.
    CQZDataColumn* base = FindRepetition(u.SourceColumn(), DatePartRow(DatePartSubType::NotSet));
    // Testing `base` alone is not enough: with a null source column, the search above may have
    // returned some column that has no parent.
    if (u.SourceColumn() == nullptr || base == nullptr) {
      ReportCatalogProblem(Fill(kNoBaseDateColumn, {u.GetSQLExpression(), view.GetName()}));
      return true;
    }
    return AddNewColumn(std::make_unique<CQZDataColumnDatePart>(view, base->GetName(), base, &u, datePart));
  }
  return FollowValueSubType(*column, uRow->GetValueSubType(),
                            Fill(kTypeOfUsedViewColumn, {column->GetSQLExpression(), view.GetName()}));
}

// Only ever clears Ready, never sets it. The result tells whether the catalog could be read, not
// whether columns were missing.
bool CSortQZDataColumnNameArray::CheckAttributesInDatabase(CDBDataMiningDatabase& database, CQZDataTable& matrix) {
  CTraceScope trace("CSortQZDataColumnArray::CheckAttributesInDatabase", IsMainThread());
  std::vector<CatalogColumn> catalog;
  if (!ReadCatalogColumns(database, matrix.GetName(), catalog))
    return false;
  std::vector<std::string> names;
  for (const CatalogColumn& entry : catalog) {
    ValueSubType valueSubType{};
    // A column whose SQL type has no value sub-type is left out of the names, so a matrix column
    // resting on it is treated as missing.
    if (ValueSubTypeFromSQLType(entry.sqlType, valueSubType))
      names.push_back(entry.name);
  }
  const auto listed = [&names](std::string_view name) {
    return std::any_of(names.begin(), names.end(), [name](const std::string& n) { return EqualsNoCase(n, name); });
  };
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    const CDBDataColumn* row = column->GetColumnRecord();
    bool present = true;
    switch (static_cast<AttributeSubType>(row->GetSubTypeID())) {
      case AttributeSubType::Ordinary: present = listed(column->GetName()); break;
      case AttributeSubType::MCField:
      // These two kinds are looked up by their Formula, since their own name need not occur in the
      // catalog.
      case AttributeSubType::DatePart: present = listed(row->GetFormula()); break;
      // A component whose parameters no longer name its sources.
      case AttributeSubType::PCA: {
        auto* component = dynamic_cast<CQZDataColumnPCA*>(column);
        present = component != nullptr && component->ParseParameters();
        break;
      }
      // The remaining kinds are not compared with the catalog and keep their Ready flag.
      default: break;
    }
    if (!present) {
      ReportCatalogProblem(Fill(kMissingColumn, {column->GetName(), matrix.GetName()}));
      column->SetReady(false);
    }
  }
  return true;
}

// The kind decides for most columns, while a date part depends on its parent. It reads the
// parent's Ready flag, so the source matrices have to be checked before the view.
bool CSortQZDataColumnNameArray::CheckAttributesSource(CQZDataTable& view) {
  CTraceScope trace("CSortQZDataColumnArray::CheckAttributesSource", IsMainThread());
  Borrowing<CSortQZDataTableNameArray> sources;
  view.GetSourceMatrices(sources);
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    const int32_t kind = column->GetColumnRecord()->GetSubTypeID();
    bool passes = kind >= static_cast<int32_t>(AttributeSubType::Ordinary) &&
                  kind <= static_cast<int32_t>(AttributeSubType::Geo) &&
                  kind != static_cast<int32_t>(AttributeSubType::Hypothesis);
    if (kind == static_cast<int32_t>(AttributeSubType::DatePart)) {
      const CQZDataColumn* parent = column->ParentColumn();
      // Replaces the answer given by the kind: the parent must exist, be Ready and belong to a
      // matrix that is still among the view's sources.
      passes = parent != nullptr && parent->Ready() && sources.IndexOfElement(parent->GetMatrix()) != -1;
    }
    if (!passes) {
      ReportCatalogProblem(Fill(kMissingColumn, {column->GetSQLExpression(), view.GetName()}));
      column->SetReady(false);
    }
  }
  return true;
}

// False means either a failed column or an interruption, and the caller cannot tell them apart.
// Columns read before that point keep what they loaded.
bool CSortQZDataColumnNameArray::LoadStatInfo(CDBDataMiningDatabase& database, CQZDataTable& matrix,
                                              bool showProgress) {
  CTraceScope trace("CSortQZAttributeArray::LoadStatInfo", IsMainThread());
  if (!database.IsConnected())
    return true;
  // Statistics go in ID order, so that a date/time column has its range
  // before the parts made after it read it.
  Borrowing<CSortQZDataColumnArray> columns;
  for (CDBWrap* element : *this)
    (void)columns.InsertElement(element); // IDs differ: every column is listed
  GenerationProgress& progress = ProcessContext::Current()->Progress();
  // Progress goes to the shared generation dialog if there is one, otherwise to a wait dialog of
  // its own, or nowhere. `onProgress` and `waiting` are never both true.
  const bool onProgress = showProgress && progress.GetSharedDlg() != nullptr;
  std::optional<CGenerovaniInfoDlgObal> level;
  if (onProgress)
    level.emplace(progress, "Loading attributes information", columns.GetSize());
  CWaitDlg wait(kWaitDlgTemplate, 0);
  // CreateModeless stands last so that the dialog is created only when the other conditions hold.
  const bool waiting = showProgress && !onProgress && !LoadOptions::Current().NoProgress && wait.CreateModeless(nullptr);
  if (waiting) {
    wait.AllowCancel(true);
    wait.SetMessageText(Fill("Reading table '%s' columns information.", {matrix.GetName()}));
    wait.SetRange(0, columns.GetSize());
  }
  bool interrupted = false;
  for (CDBWrap* element : columns) {
    // Cancelling is noticed between columns, so a column whose reading has begun is finished
    // first.
    if ((onProgress && progress.CheckGenerationInterrupt()) || (waiting && wait.CheckCancel())) {
      interrupted = true;
      break;
    }
    auto* column = static_cast<CQZDataColumn*>(element);
    // For a matrix that does not exist, nothing is read and each column loses its Ready flag.
    // Columns that are not Ready are skipped but still advance the progress, which was sized by
    // the full count.
    if (!matrix.Exists())
      column->SetReady(false);
    else if (column->Ready() && !column->LoadStatInfo())
      return false;
    if (level)
      level->StepIt();
    if (waiting)
      wait.StepIt();
  }
  return !interrupted;
}

void CSortQZDataColumnNameArray::LinkSourceHypotheses() {
  for (CDBWrap* element : *this)
    static_cast<CQZDataColumn*>(element)->LinkSourceHypothesis();
}

// The name alone does not decide: the date-part row must match too, so callers looking for a plain
// column pass the NotSet row. Columns without a row are passed over, and null means none was
// found.
CQZDataColumn* CSortQZDataColumnNameArray::FindColumn(std::string_view name,
                                                      const CDBObjectList* datePartSubType) const {
  for (CDBWrap* element : *this) {
    auto* column = static_cast<CQZDataColumn*>(element);
    const CDBDataColumn* row = column->GetColumnRecord();
    if (row != nullptr && row->GetDatePartSubType() == datePartSubType && EqualsNoCase(column->GetName(), name))
      return column;
  }
  return nullptr;
}

} // namespace zelkor
