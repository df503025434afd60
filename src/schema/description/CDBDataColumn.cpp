/*
 * Maps data columns to their database fields, creates and copies them, and turns the IDs they
 * store into pointers. Loading takes two passes: Load reads the rows and then resolves the parent,
 * date-part source and geo columns within the same table, while source hypotheses wait for a later
 * loader step because they live in another table. An ID of -1 means no reference throughout, and
 * an ID of 0 that finds no row is tolerated. The membership tests delegate to the column's matrix
 * first, so a column never belongs where its matrix does not.
 */
#include "schema/description/CDBDataColumn.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// Looks up the row with ID 1 of a code list in the global metabase. Without a metabase or that
// table the result is null, so a column built then simply starts with null geo kinds.
CDBObjectList* FirstRowOf(int32_t typeCode) {
  const CDBObjectDatabase* metabase = GetGlobalMetabaseTables();
  const CSortDBObjectArray* table = metabase == nullptr ? nullptr : metabase->FindTable(typeCode);
  return table == nullptr ? nullptr : static_cast<CDBObjectList*>(table->FindByID(1));
}

// The log entry is written even in a quiet run, where the message box is left out.
void ReportLoadFailure(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

} // namespace

std::span<const ColumnSpec> CDBDataColumn::OwnColumns() {
  using Row = CDBDataColumn;
  // The span returned below points into this array, so it has to be static. Clone names some of
  // these columns in its list of exclusions, so a renamed column must be changed there too.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_matrix>("MatrixID", &TableOf<CDBDataTable>),
      RefCol<&Row::m_subType>("AttributeSubTypeID", &TableOf<CDBDataColumnSubType>),
      RefCol<&Row::m_valueSubType>("ValueSubTypeID", &TableOf<CDBValueSubType>),
      RefIndirectCol<&Row::m_parentID>("ParentAttributeID", "AttributeID"),
      RefCol<&Row::m_datePartSubType>("DatePartSubTypeID", &TableOf<CDBDatePartSubType>),
      RefIndirectCol<&Row::m_sourceHypothesisID>("SourceHypothesisID", "HypothesisID"),
      Col<&Row::m_formula>("Formula", DBColumnType::Text),
      Col<&Row::m_mcPosition>("MCPosition", DBColumnType::Long),
      Col<&Row::m_mcLength>("MCLength", DBColumnType::Long),
      Col<&Row::m_mcDelimiter>("MCDelimiter", DBColumnType::Text),
      Col<&Row::m_autoHandleNull>("AutoHandleNULLFlag", DBColumnType::Boolean),
      RefCol<&Row::m_geoColumnSubType>("GeoColumnSubTypeID", &TableOf<CDBGeoColumnSubType>),
      RefCol<&Row::m_geoDistanceType>("GeoDistanceTypeID", &TableOf<CDBGeoDistanceType>),
      RefIndirectCol<&Row::m_geoXID>("GeoXAttributeID", "AttributeID"),
      RefIndirectCol<&Row::m_geoYID>("GeoYAttributeID", "AttributeID"),
      Col<&Row::m_geoPathName>("GeoPathName", DBColumnType::Text),
      Col<&Row::m_geoThreshold>("GeoThresholdValue", DBColumnType::Double),
      Col<&Row::m_pcaParams>("PCAParams", DBColumnType::Text),
      Col<&Row::m_primaryKeyPosition>("PrimaryKeyPosition", DBColumnType::Long),
      Col<&Row::m_valueMin>("ValueMin", DBColumnType::Double),
      Col<&Row::m_valueMax>("ValueMax", DBColumnType::Double),
      Col<&Row::m_valueAvg>("ValueAvg", DBColumnType::Double),
      Col<&Row::m_valueModus>("ValueModus", DBColumnType::Double),
      Col<&Row::m_valueVariability>("ValueVariability", DBColumnType::Double),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBDataColumn::ParentLinks() {
  // Ties a column to the Columns list of its matrix, the list that CDBDataTable::CanDelete walks.
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBDataColumn::m_matrix, &CDBDataTable::Columns>()};
  return kLinks;
}

std::span<const CountedRef> CDBDataColumn::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBDataColumn::m_sourceHypothesis>()};
  return kRefs;
}

// The reference IDs start at -1 here, not at the 0 of a default-constructed row, so that a new
// column counts as having no reference. The parent's ID and pointer are set together; the
// date-part source column stays null until it is set or resolved.
CDBDataColumn::CDBDataColumn(int32_t id, std::string name, CDBDataTable* matrix, CDBObjectList* subType,
                             CDBObjectList* valueSubType, CDBDataColumn* parent, CDBObjectList* datePartSubType)
    : DBTableRow(id, std::move(name)), m_matrix(matrix), m_subType(subType), m_valueSubType(valueSubType),
      m_parentID(parent == nullptr ? -1 : parent->GetID()), m_datePartSubType(datePartSubType),
      m_sourceHypothesisID(-1), m_autoHandleNull(true), m_geoColumnSubType(FirstRowOf(kTsGeoColumnSubType.typeCode)),
      m_geoDistanceType(FirstRowOf(kTsGeoDistanceType.typeCode)), m_geoXID(-1), m_geoYID(-1), m_geoThreshold(1.0),
      m_primaryKeyPosition(-1), m_parent(parent) {}

std::unique_ptr<CDBDataColumn> CDBDataColumn::Clone() const {
  auto clone = std::make_unique<CDBDataColumn>(NewID(), m_name, m_matrix, m_subType, m_valueSubType, m_parent,
                                               m_datePartSubType);
  // The first five excluded columns were already given to the constructor. The use counter is
  // excluded because nothing refers to the new copy yet, so it must start at 0.
  CopyColumnValues(const_cast<CDBDataColumn&>(*this), *clone, OwnColumns(),
                   {"MatrixID", "AttributeSubTypeID", "ValueSubTypeID", "ParentAttributeID", "DatePartSubTypeID",
                    "wSavedCountUsed"});
  // Resolved pointers are not database columns, so the copy above does not carry them over. The
  // IDs are derived again from the pointers: if the original holds hypothesis ID 42 but never
  // resolved it, the copy gets -1 instead of 42.
  clone->m_sourceColumn = m_sourceColumn;
  clone->m_sourceHypothesis = m_sourceHypothesis;
  clone->m_sourceHypothesisID = m_sourceHypothesis == nullptr ? -1 : m_sourceHypothesis->GetID();
  clone->SetGeoXColumn(m_geoX);
  clone->SetGeoYColumn(m_geoY);
  return clone;
}

bool CDBDataColumn::CanDelete(const WindowContext* context) {
  if (!ReadInUse(*this, m_savedCountUsed))
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        FormatMessage("Attribute '%s' cannot be deleted because it is used!", {m_name}));
}

// Pointer and ID change together, since the ID is what gets stored and the pointer is what the
// object model follows. The column passed in must already have its final ID.
void CDBDataColumn::SetGeoXColumn(CDBDataColumn* column) {
  m_geoX = column;
  m_geoXID = column == nullptr ? -1 : column->GetID();
}

void CDBDataColumn::SetGeoYColumn(CDBDataColumn* column) {
  m_geoY = column;
  m_geoYID = column == nullptr ? -1 : column->GetID();
}

// Resolution has to wait until all rows are in memory, because a column may refer to one that
// comes later in the table. A failed load skips it.
bool CSortDBDataColumnArray::Load() { return DBTableArray::Load() && ResolveColumnReferences(); }

// A linear scan over the whole table; among columns whose names differ only in case, the first one
// wins.
CDBDataColumn* CSortDBDataColumnArray::FindByName(std::string_view name, const CDBDataTable* matrix) const {
  for (decltype(GetSize()) i = 0; i < GetSize(); ++i) {
    CDBDataColumn* column = GetRow(i);
    if ((matrix == nullptr || column->m_matrix == matrix) && EqualsNoCase(column->m_name, name))
      return column;
  }
  return nullptr;
}

// Stops at the first failure, so the columns after it keep whatever references they had.
bool CSortDBDataColumnArray::ResolveColumnReferences() const {
  for (decltype(GetSize()) i = 0; i < GetSize(); ++i)
    if (!ResolveColumn(*GetRow(i)))
      return false;
  return true;
}

// Resolves one column in the order parent, date-part source, GeoX, GeoY. Each lookup goes through
// the table itself, so the pointers found refer to rows of this same array.
bool CSortDBDataColumnArray::ResolveColumn(CDBDataColumn& column) const {
  // Returns false so that a caller can report the failure and give up in one statement.
  const auto missing = [&column](std::string_view format, MessageArg what) {
    ReportLoadFailure(FormatMessage(format, {column.GetID(), column.m_name, what}));
    return false;
  };
  if (column.m_parentID != -1) {
    column.m_parent = FindRow(column.m_parentID);
    if (column.m_parent == nullptr) {
      // A parent ID of 0 without a matching row is accepted as no parent and does not fail the
      // load.
      if (column.m_parentID == 0)
        return true;
      return missing("Could not find the referenced parent Attribute (ID= %d, name= %s, ParentID= %d)!",
                     column.m_parentID);
    }
  }
  const int32_t kind = column.GetSubTypeID();
  if (kind == kDatePartColumn) {
    // The source is found by name, not by ID: a date-part column called "OrderDate.Year" looks for
    // "OrderDate" in its own matrix. Renaming either column alone therefore breaks the link at the
    // next load.
    column.m_sourceColumn = FindByName(TextBeforeLastChar(column.m_name, '.'), column.m_matrix);
    if (column.m_sourceColumn == nullptr) {
      const std::string text =
          FormatMessage("Could not find the referenced source Attribute (ID= %d, name= %s, Source= %s)!",
                        {column.GetID(), column.m_name, column.m_formula});
      LogError(text);
      // Besides failing the load, a lost source marks the column unavailable, which a missing
      // parent or geo column does not do.
      column.m_available = false;
      if (!LoadOptions::Current().Quiet)
        ShowErrorMessage(text);
      return false;
    }
  }
  if (kind == kGeoColumn) {
    // Member pointers let GeoX and GeoY share one loop. With GeoXID 17 and GeoYID -1, the first
    // pass looks up row 17 and the second is skipped.
    const struct {
      int32_t CDBDataColumn::*id;
      CDBDataColumn* CDBDataColumn::*resolved;
      std::string_view message;
    } kGeoRefs[] = {
        {&CDBDataColumn::m_geoXID, &CDBDataColumn::m_geoX,
         "Could not find the referenced GeoX Attribute (ID= %d, name= %s, GeoXID= %d)!"},
        {&CDBDataColumn::m_geoYID, &CDBDataColumn::m_geoY,
         "Could not find the referenced GeoY Attribute (ID= %d, name= %s, GeoYID= %d)!"},
    };
    for (const auto& ref : kGeoRefs) {
      const int32_t id = column.*ref.id;
      if (id == -1)
        continue;
      column.*ref.resolved = FindRow(id);
      if (column.*ref.resolved == nullptr) {
        if (id == 0)
          return true;
        return missing(ref.message, id);
      }
    }
  }
  return true;
}

bool CDBDataColumn::BelongsTo(const CDBObject* owner, bool deep) const {
  // A column without a matrix belongs to no owner. The deep flag is passed on, so a column of a
  // task's parent matrix belongs to that task only in a deep test.
  return owner == nullptr || (m_matrix != nullptr && m_matrix->BelongsTo(owner, deep));
}

bool CDBDataColumn::BelongsToSet(const CDBObject* set) const {
  if (set == nullptr)
    return true;
  if (m_matrix == nullptr || !m_matrix->BelongsToSet(set))
    return false;
  // Only -1 marks a column outside the key; position 0 already counts as a key column.
  if (m_primaryKeyPosition != -1)
    return true;
  const auto* reverseCase = dynamic_cast<const CDBRMCase*>(set);
  // A derived column also counts when the set uses only the column it is taken from, such as
  // "OrderDate" for "OrderDate.Year".
  return reverseCase != nullptr && (reverseCase->UsesDataColumn(this) ||
                                    (m_sourceColumn != nullptr && reverseCase->UsesDataColumn(m_sourceColumn)));
}

bool CSortDBDataColumnArray::ResolveSourceHypotheses() const {
  // Without a database or hypothesis table the lookup list is null, and every column with an ID
  // other than -1 or 0 is then reported as missing its hypothesis.
  const CSortDBObjectArray* hypotheses = GetDatabase() == nullptr ? nullptr : FindTableOf<CDBHypothesis>(GetDatabase());
  bool allFound = true;
  for (decltype(GetSize()) i = 0; i < GetSize(); ++i) {
    CDBDataColumn& column = *GetRow(i);
    const int32_t id = column.m_sourceHypothesisID;
    if (id == -1)
      continue;
    column.m_sourceHypothesis = hypotheses == nullptr ? nullptr : static_cast<CDBHypothesis*>(hypotheses->FindByID(id));
    if (column.m_sourceHypothesis != nullptr || id == 0)
      continue;
    const std::string text =
        FormatMessage("Could not find the referenced source hypothesis (ID= %d, name= %s, HypoID= %d)!",
                      {column.GetID(), column.m_name, id});
    LogError(text);
    // Only this column is put out of use; the walk continues so that one run reports all missing
    // hypotheses.
    column.m_available = false;
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(text);
    allFound = false;
  }
  return allFound;
}

} // namespace zelkor
