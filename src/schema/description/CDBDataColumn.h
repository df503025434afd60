// Data columns (tmAttribute): the columns of the data matrices, ordinary or
// derived (expression, SQL query, multi-column field part, date part, task
// results, principal component, geographical relation), with their links to
// other columns and the value statistics the object model computes.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBDataTable.h"

namespace zelkor {

class CDBHypothesis;

inline constexpr DBTableInfo kTmAttribute{"tmAttribute", 302, 0};

// The kinds of column (tsAttributeSubType) that the loading treats apart.
inline constexpr int32_t kDatePartColumn = 4;
inline constexpr int32_t kGeoColumn = 8;

class CDBDataColumn : public DBTableRow<CDBDataColumn, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmAttribute;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();
  // Add raises, Remove lowers the source hypothesis's "wSavedCountUsed", so
  // a hypothesis that columns are computed from is not deleted.
  static std::span<const CountedRef> CountedRefs();

  CDBDataColumn() = default;
  // A new column: ParentAttributeID the parent's ID (-1 without one), the
  // geo kinds row 1 of their lists, every other column its default.
  CDBDataColumn(int32_t id, std::string name, CDBDataTable* matrix, CDBObjectList* subType, CDBObjectList* valueSubType,
                CDBDataColumn* parent, CDBObjectList* datePartSubType);

  // A new, unattached copy with the next free key; Notice "-", counter 0.
  std::unique_ptr<CDBDataColumn> Clone() const;
  // Refused (shown only, never logged) while the stored counter is not 0.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Without an owner TRUE, else as its matrix answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  // Without a set TRUE. Otherwise only when the matrix belongs to the set,
  // and then a key column always; another column when the set's
  // characteristics use it or its source column.
  bool BelongsToSet(const CDBObject* set) const override;

  int32_t& UseCounter() { return m_savedCountUsed; }
  CDBDataTable* GetMatrix() const { return m_matrix; }
  CDBObjectList* GetSubType() const { return m_subType; }
  int32_t GetSubTypeID() const { return m_subType == nullptr ? -1 : m_subType->GetID(); }
  CDBObjectList* GetValueSubType() const { return m_valueSubType; }
  CDBObjectList* GetDatePartSubType() const { return m_datePartSubType; }
  CDBObjectList* GetGeoColumnSubType() const { return m_geoColumnSubType; }
  CDBObjectList* GetGeoDistanceType() const { return m_geoDistanceType; }
  CDBDataColumn* GetParentColumn() const { return m_parent; }
  int32_t GetParentID() const { return m_parentID; }
  CDBDataColumn* GetSourceDataColumn() const { return m_sourceColumn; }
  CDBHypothesis* GetSourceHypothesis() const { return m_sourceHypothesis; }
  int32_t GetSourceHypothesisID() const { return m_sourceHypothesisID; }
  CDBDataColumn* GetGeoXColumn() const { return m_geoX; }
  CDBDataColumn* GetGeoYColumn() const { return m_geoY; }
  int32_t GetGeoXID() const { return m_geoXID; }
  int32_t GetGeoYID() const { return m_geoYID; }
  const std::string& GetGeoPathName() const { return m_geoPathName; }
  void SetGeoPathName(std::string pathName) { m_geoPathName = std::move(pathName); }
  double GetGeoThreshold() const { return m_geoThreshold; }
  void SetGeoThreshold(double threshold) { m_geoThreshold = threshold; }
  const std::string& GetFormula() const { return m_formula; }
  void SetFormula(std::string formula) { m_formula = std::move(formula); }
  // A principal component's parameters: "index;IDs;loadings;means".
  const std::string& GetPCAParams() const { return m_pcaParams; }
  void SetPCAParams(std::string params) { m_pcaParams = std::move(params); }
  int32_t GetPrimaryKeyPosition() const { return m_primaryKeyPosition; }
  void SetPrimaryKeyPosition(int32_t position) { m_primaryKeyPosition = position; }
  // The value statistics the object model computed for the column. One
  // that is no finite number (over data that hold an infinity) is kept
  // undefined (NaN) and stored as NULL: no database takes an infinity
  // written into a statement.
  double GetValueMin() const { return m_valueMin; }
  double GetValueMax() const { return m_valueMax; }
  double GetValueAvg() const { return m_valueAvg; }
  double GetValueModus() const { return m_valueModus; }
  double GetValueVariability() const { return m_valueVariability; }
  void SetValueMin(double value) { m_valueMin = Statistic(value); }
  void SetValueMax(double value) { m_valueMax = Statistic(value); }
  void SetValueAvg(double value) { m_valueAvg = Statistic(value); }
  void SetValueModus(double value) { m_valueModus = Statistic(value); }
  void SetValueVariability(double value) { m_valueVariability = Statistic(value); }
  int32_t GetValueSubTypeID() const { return m_valueSubType == nullptr ? -1 : m_valueSubType->GetID(); }
  int32_t GetDatePartSubTypeID() const { return m_datePartSubType == nullptr ? -1 : m_datePartSubType->GetID(); }
  // Members only: no Save.
  void SetValueSubType(CDBObjectList* row) { m_valueSubType = row; }
  // A field of a multi-column: its place from 0, its width in characters
  // (0: delimited fields) and the delimiter of delimited fields.
  int32_t GetMCPosition() const { return m_mcPosition; }
  int32_t GetMCLength() const { return m_mcLength; }
  const std::string& GetMCDelimiter() const { return m_mcDelimiter; }
  void SetMCField(int32_t position, int32_t length, std::string delimiter) {
    m_mcPosition = position;
    m_mcLength = length;
    m_mcDelimiter = std::move(delimiter);
  }
  // A query column answers NULL for a NULL parameter without asking.
  bool GetAutoHandleNULL() const { return m_autoHandleNull; }
  void SetAutoHandleNULL(bool on) { m_autoHandleNull = on; }
  bool IsAvailable() const { return m_available; }
  void SetAvailable(bool available) { m_available = available; }

  // Members only: no Save, no relinking.
  void SetDatePartSubType(CDBObjectList* row) { m_datePartSubType = row; }
  void SetGeoColumnSubType(CDBObjectList* row) { m_geoColumnSubType = row; }
  void SetGeoDistanceType(CDBObjectList* row) { m_geoDistanceType = row; }
  void SetSourceDataColumn(CDBDataColumn* column) { m_sourceColumn = column; }
  void SetGeoXColumn(CDBDataColumn* column);
  void SetGeoYColumn(CDBDataColumn* column);

private:
  friend DBTableRow;
  friend class CSortDBDataColumnArray;

  static double Statistic(double value) {
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
  }

  CDBDataTable* m_matrix = nullptr;
  CDBObjectList* m_subType = nullptr;
  CDBObjectList* m_valueSubType = nullptr;
  int32_t m_parentID = 0;
  CDBObjectList* m_datePartSubType = nullptr;
  int32_t m_sourceHypothesisID = 0;
  std::string m_formula;
  int32_t m_mcPosition = 0;
  int32_t m_mcLength = 0;
  std::string m_mcDelimiter;
  bool m_autoHandleNull = false;
  CDBObjectList* m_geoColumnSubType = nullptr;
  CDBObjectList* m_geoDistanceType = nullptr;
  int32_t m_geoXID = 0;
  int32_t m_geoYID = 0;
  std::string m_geoPathName;
  double m_geoThreshold = 0.0;
  std::string m_pcaParams;
  int32_t m_primaryKeyPosition = 0;
  double m_valueMin = 0.0;
  double m_valueMax = 0.0;
  double m_valueAvg = 0.0;
  double m_valueModus = 0.0;
  double m_valueVariability = 0.0;
  int32_t m_savedCountUsed = 0;

  CDBDataColumn* m_parent = nullptr;
  CDBHypothesis* m_sourceHypothesis = nullptr;
  CDBDataColumn* m_geoX = nullptr;
  CDBDataColumn* m_geoY = nullptr;
  CDBDataColumn* m_sourceColumn = nullptr;
  bool m_available = true;

public:
  // Valid only with a valid matrix.
  static constexpr auto kRequiredParent = &CDBDataColumn::m_matrix;
};

class CSortDBDataColumnArray : public DBTableArray<CDBDataColumn> {
public:
  using DBTableArray::DBTableArray;

  // The load, then the column references within the table.
  [[nodiscard]] bool Load() override;
  // The first column in key order with this name (case ignored) in the
  // matrix (any matrix when null), or null.
  CDBDataColumn* FindByName(std::string_view name, const CDBDataTable* matrix) const;
  // Parent, date-part source, GeoX and GeoY columns of every column; false,
  // reported, at the first that cannot be found.
  [[nodiscard]] bool ResolveColumnReferences() const;
  // The source hypothesis of every results column, looked up in the
  // hypotheses (tiHypothesis) of the table's database once they are
  // loaded. Each column whose hypothesis is missing is reported and marked
  // unavailable, and the walk goes on; false when any was missing.
  [[nodiscard]] bool ResolveSourceHypotheses() const;
  // The interpretation loader's step after the hypotheses: the source
  // hypotheses resolved; a missing one does not fail the load.
  [[nodiscard]] bool RunLoaderStep() override {
    (void)ResolveSourceHypotheses();
    return true;
  }

private:
  [[nodiscard]] bool ResolveColumn(CDBDataColumn& column) const;
};

} // namespace zelkor
