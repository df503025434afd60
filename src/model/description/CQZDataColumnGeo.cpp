/*
 * Answers, for each row's X/Y pair, a question about the objects of a KML file, without any SQL of
 * its own for the result. PrepareSourceData must succeed first: it fills the row values of X and Y
 * and then loads the geometry, after which GetValue picks the polygon, closest-point or count
 * routine by the geo sub-type. Haversine needs radians, so the geometry is converted once at
 * loading and the row's point at each call; both sides have to stay in the same unit. The use
 * counters of the X and Y rows follow the column through adding, removing and parameter changes.
 */
#include "model/description/CQZDataColumnGeo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/files/AppLog.h"
#include "core/dialogs/CNestedWaitCursor.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "model/CQZValidator.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/ColumnReadRules.h"
#include "model/description/SourceColumnValues.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// Kilometres per degree of longitude at the equator and of latitude.
constexpr double kGeoKmPerLongitudeDegree = 111.32;
constexpr double kGeoKmPerLatitudeDegree = 110.574;
// Twice the equatorial radius of 6378.137 km.
constexpr double kGeoEarthDiameterKm = 12756.274;

// Logged, and shown unless Quiet.
void GeoReport(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

std::string GeoColumnName(const CQZDataColumn* column) { return column == nullptr ? "?" : column->GetName(); }

// Passing null through lets the constructor, SetGeoParameters and MoveUseCount treat a column
// without X or Y like any other.
CDBDataColumn* GeoRowOf(const CQZDataColumn* column) { return column == nullptr ? nullptr : column->GetColumnRecord(); }

// The value sub-type that a geo sub-type yields.
ValueSubType GeoValueSubTypeOf(int32_t geoSubType) {
  // Both name sub-types and an ID that matches neither case above the default, such as the -1
  // passed for a missing sub-type, give String.
  switch (static_cast<GeoColumnSubType>(geoSubType)) {
    case GeoColumnSubType::PointDistance: return ValueSubType::Float;
    case GeoColumnSubType::PointCount: return ValueSubType::Integer;
    default: return ValueSubType::String;
  }
}

double SquaredSine(double x) {
  const double s = std::sin(x);
  return s * s;
}

} // namespace

// The use counters are left alone here because the column is not yet part of the matrix; Add
// raises them, so a column that is built and then dropped leaves them balanced.
CQZDataColumnGeo::CQZDataColumnGeo(CQZDataTable& matrix, const std::string& name, CQZDataColumn* xColumn,
                                   CQZDataColumn* yColumn)
    : CQZDataColumn(matrix, name, FindDBDataColumnSubType(static_cast<int32_t>(AttributeSubType::Geo)),
                    FindMetabaseValueSubType(static_cast<int32_t>(ValueSubType::String)), nullptr,
                    FindDBDatePartSubType(static_cast<int32_t>(DatePartSubType::NotSet))),
      m_xColumn(xColumn), m_yColumn(yColumn) {
  CDBDataColumn* row = GetColumnRecord();
  // This sub-type goes with the String value type handed to the base above. Whoever changes one
  // must change the other, as SetGeoParameters does through GeoValueSubTypeOf.
  row->SetGeoColumnSubType(FindDBGeoColumnSubType(CodeID(GeoColumnSubType::InPolygonName)));
  row->SetGeoDistanceType(FindDBGeoDistanceType(CodeID(GeoDistanceType::Cylindrical)));
  row->SetGeoXColumn(GeoRowOf(xColumn));
  row->SetGeoYColumn(GeoRowOf(yColumn));
  SetSourcePrepared(false);
}

// X and Y stay null until ResolveReferences has run; up to then PrepareSourceData returns false
// and GetValue gives NULL.
CQZDataColumnGeo::CQZDataColumnGeo(CQZDataTable& matrix, CDBDataColumn* record) : CQZDataColumn(matrix, record) {}

bool CQZDataColumnGeo::Add() {
  if (!CQZDataColumn::Add())
    return false;
  // Counted only once the base has succeeded, so a failed Add leaves both counters as they were.
  // The null old column means that nothing is lowered.
  MoveUseCount(nullptr, m_xColumn);
  MoveUseCount(nullptr, m_yColumn);
  return true;
}

bool CQZDataColumnGeo::Remove() {
  if (!CQZDataColumn::Remove())
    return false;
  MoveUseCount(m_xColumn, nullptr);
  MoveUseCount(m_yColumn, nullptr);
  return true;
}

// Either side may be null: Add has no old column and Remove no new one. When X and Y are the same
// column its counter moves twice, up on Add and down on Remove.
void CQZDataColumnGeo::MoveUseCount(CQZDataColumn* oldColumn, CQZDataColumn* newColumn) {
  if (CDBDataColumn* row = GeoRowOf(oldColumn))
    row->DecrementUseCount(row->UseCounter());
  if (CDBDataColumn* row = GeoRowOf(newColumn))
    row->IncrementUseCount(row->UseCounter());
}

int32_t CQZDataColumnGeo::GetGeoSubTypeID() const {
  const CDBObjectList* subType = GetColumnRecord()->GetGeoColumnSubType();
  return subType == nullptr ? -1 : subType->GetID();
}

// The -1 for a missing distance type makes Distance fall through to the Euclidean case and
// ToRadians leave points unchanged, so the two still agree.
int32_t CQZDataColumnGeo::GetDistanceTypeID() const {
  const CDBObjectList* distanceType = GetColumnRecord()->GetGeoDistanceType();
  return distanceType == nullptr ? -1 : distanceType->GetID();
}

bool CQZDataColumnGeo::GetValue(CQZValue& value, int32_t row) {
  const auto rowIndex = static_cast<size_t>(row);
  // Source values cut short (fewer rows read than the matrix counts) or
  // never read give no point, like an undefined coordinate.
  const std::vector<double>* xs = m_xColumn == nullptr ? nullptr : &m_xColumn->RowValues();
  const std::vector<double>* ys = m_yColumn == nullptr ? nullptr : &m_yColumn->RowValues();
  // The null tests must come before the size tests, which dereference the vectors. With 100 values
  // read, row 120 ends here and gives NULL instead of reading past the end.
  if (row < 0 || xs == nullptr || ys == nullptr || rowIndex >= xs->size() || rowIndex >= ys->size() ||
      std::isnan((*xs)[rowIndex]) || std::isnan((*ys)[rowIndex])) {
    value.SetNull(true);
    return true;
  }
  // The source values are kept as read and only this copy is converted. Under Haversine an X of
  // 180 becomes about 3.1416, the unit the loaded geometry already has.
  const SPointD point = ToRadians({(*xs)[rowIndex], (*ys)[rowIndex]});
  switch (static_cast<GeoColumnSubType>(GetGeoSubTypeID())) {
    case GeoColumnSubType::InPolygonName: SetPolygonName(value, point); break;
    // Name and distance come from the same search; the flag only selects which of the two results
    // is stored.
    case GeoColumnSubType::PointName: SetClosestPoint(value, point, false); break;
    case GeoColumnSubType::PointDistance: SetClosestPoint(value, point, true); break;
    case GeoColumnSubType::PointCount: SetPointCount(value, point); break;
    default: break;
  }
  return true;
}

// Polygons are tried in the order of the geometry array and the first hit ends the search, so
// where two overlap the earlier one gives the name. A point outside all of them gives NULL.
void CQZDataColumnGeo::SetPolygonName(CQZValue& value, const SPointD& point) const {
  for (const CQZGeoVecLine* line : m_geometry)
    if (line->IsPointInside(point)) {
      value.SetNull(false);
      (void)value.SetFromText(line->GetName()); // a text value takes any name
      return;
    }
  value.SetNull(true);
}

// Compares the point with every point of every line, so the cost of a row grows with the total
// number of points in the file. The owning line is remembered along with the distance because the
// name belongs to the line, not to the point.
void CQZDataColumnGeo::SetClosestPoint(CQZValue& value, const SPointD& point, bool distanceWanted) const {
  const CQZGeoVecLine* best = nullptr;
  double bestDistance = 0;
  for (const CQZGeoVecLine* line : m_geometry)
    for (const SPointD& q : line->Points()) {
      const double distance = GetDistance(point, q);
      // The first of equal distances wins.
      if (best == nullptr || distance < bestDistance) {
        best = line;
        bestDistance = distance;
      }
    }
  // Lines without points leave no candidate; NULL keeps that apart from a true distance of 0.
  if (best == nullptr) {
    value.SetNull(true);
    return;
  }
  value.SetNull(false);
  if (distanceWanted)
    value.SetDouble(bestDistance);
  else
    (void)value.SetFromText(best->GetName()); // a text value takes any name
}

void CQZDataColumnGeo::SetPointCount(CQZValue& value, const SPointD& point) const {
  const double threshold = GetColumnRecord()->GetGeoThreshold();
  int32_t count = 0;
  for (const CQZGeoVecLine* line : m_geometry)
    count += static_cast<int32_t>(std::count_if(line->Points().begin(), line->Points().end(),
                                                [&](const SPointD& q) { return GetDistance(point, q) < threshold; }));
  value.SetNull(false);
  value.SetDouble(count);
}

double CQZDataColumnGeo::Distance(int32_t distanceTypeID, const SPointD& p, const SPointD& q) {
  switch (static_cast<GeoDistanceType>(distanceTypeID)) {
    case GeoDistanceType::Cylindrical: {
      // A degree of longitude shrinks with the cosine of the latitude, so the mean of both
      // latitudes scales it. Only this angle becomes radians; the differences below stay in
      // degrees for the per-degree factors. From (10, 50) to (11, 51) the mean is 50.5, giving
      // about 70.81 km east-west plus 110.574 km north-south, 181.38 km together.
      const double meanLatitude = (p.y + q.y) * 0.5 / 180 * std::numbers::pi;
      // East-west plus north-south, not their Euclidean sum.
      return std::abs(std::cos(meanLatitude) * (p.x - q.x)) * kGeoKmPerLongitudeDegree +
             std::abs(p.y - q.y) * kGeoKmPerLatitudeDegree;
    }
    case GeoDistanceType::Haversine: {
      // Rounding can lift the sum slightly above 1, where asin yields NaN and the distance
      // comparisons would fail; the cap prevents that. For (0, 0) and (pi, 0) the sum is 1, asin
      // gives pi/2 and the distance is about 20037.5 km, half the equator.
      const double h = std::min(
          SquaredSine((q.y - p.y) * 0.5) + std::cos(p.y) * std::cos(q.y) * SquaredSine((q.x - p.x) * 0.5), 1.0);
      return std::asin(std::sqrt(h)) * kGeoEarthDiameterKm;
    }
    default: {
      const double dx = q.x - p.x;
      const double dy = q.y - p.y;
      return std::sqrt(dx * dx + dy * dy);
    }
  }
}

// Tests the same distance type as ReadGeometry does before converting the loaded points; a new
// type that needs radians has to be added in both places.
SPointD CQZDataColumnGeo::ToRadians(const SPointD& point) const {
  return GetDistanceTypeID() == CodeID(GeoDistanceType::Haversine) ? PointToRadians(point) : point;
}

// Without a process context or a metabase the relative folder "Maps" takes the place of the
// configured one.
std::string CQZDataColumnGeo::GetKmlPathName() const {
  const ProcessContext* context = ProcessContext::Current();
  const CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  const std::string base = metabase == nullptr ? std::string("Maps") : metabase->GetParams().GetGeodataMapsFolder();
  return ResolvePath(GetColumnRecord()->GetGeoPathName(), base);
}

bool CQZDataColumnGeo::PrepareSourceData() {
  if (SourcePrepared())
    return true;
  if (m_xColumn == nullptr || m_yColumn == nullptr)
    return false;
  if (!ReadSourceColumns() || !ReadGeometry())
    return false;
  // Set only after both reads have succeeded, so a failed or interrupted attempt is made again at
  // the next call.
  SetSourcePrepared(true);
  return true;
}

bool CQZDataColumnGeo::ReadSourceColumns() { return ReadSourceColumnValues(*GetMatrix(), {m_xColumn, m_yColumn}); }

bool CQZDataColumnGeo::ReadGeometry() {
  // Emptied before loading, so a failed read leaves no objects of an earlier file and the
  // conversion to radians below never meets points already converted.
  m_geometry.DeleteAll();
  const std::string pathName = GetKmlPathName();
  // The two load flags are opposites: polygons are asked for only by the In-Polygon sub-type,
  // points by the others.
  const bool polygons = GetGeoSubTypeID() == CodeID(GeoColumnSubType::InPolygonName);
  // A stored path may hold backslashes; here they separate directories.
  if (!m_geometry.LoadKml(ToNativePath(pathName), !polygons, polygons))
    return false;
  // A file that loads but holds no objects counts as a failure; otherwise the column would look
  // prepared with nothing to compare against.
  if (m_geometry.IsEmpty()) {
    GeoReport("CQZDataColumnGeo::PrepareSourceData - no geo objects defined! (" + GetName() + ", " + pathName + ")");
    return false;
  }
  if (GetDistanceTypeID() == CodeID(GeoDistanceType::Haversine))
    m_geometry.ConvertToRadians();
  return true;
}

bool CQZDataColumnGeo::CheckExists(CQZValidator& validator) const {
  return CQZDataColumn::CheckExists(validator) && CheckOnlineColumn(validator, "GeoDistance", GetName());
}

void CQZDataColumnGeo::ResolveReferences() {
  CQZDataColumn::ResolveReferences();
  const CDBDataColumn* row = GetColumnRecord();
  if (row == nullptr)
    return;
  // Matches by the identity of the row object, not by name. A reference that no column of the
  // matrix holds sets the member to null, which PrepareSourceData refuses; a row without a
  // reference leaves the member as it was.
  const auto find = [this](const CDBDataColumn* reference) -> CQZDataColumn* {
    for (CDBWrap* wrap : GetMatrix()->Columns())
      if (auto* column = static_cast<CQZDataColumn*>(wrap); column->GetColumnRecord() == reference)
        return column;
    return nullptr;
  };
  if (row->GetGeoXColumn() != nullptr)
    m_xColumn = find(row->GetGeoXColumn());
  if (row->GetGeoYColumn() != nullptr)
    m_yColumn = find(row->GetGeoYColumn());
}

std::string CQZDataColumnGeo::GetDefinitionText() const {
  const CDBObjectList* subType = GetColumnRecord()->GetGeoColumnSubType();
  const std::string& path = GetColumnRecord()->GetGeoPathName();
  // Both separators are searched because stored paths may use either: "maps\areas.kml" and
  // "maps/areas.kml" both show as "areas.kml".
  const size_t separator = path.find_last_of("/\\");
  const std::string fileName = separator == std::string::npos ? path : path.substr(separator + 1);
  return (subType == nullptr ? std::string("?") : subType->GetName()) + " to [" + GeoColumnName(m_xColumn) + ";" +
         GeoColumnName(m_yColumn) + "] from " + fileName;
}

void CQZDataColumnGeo::SetGeoParameters(CDBObjectList* subType, CDBObjectList* distanceType, CQZDataColumn* xColumn,
                                        CQZDataColumn* yColumn, const std::string& pathName, double threshold,
                                        bool computeStatistics) {
  CDBDataColumn* row = GetColumnRecord();
  // Paths are compared without case, so a path that differs only in case is no change and is not
  // stored.
  if (subType == row->GetGeoColumnSubType() && distanceType == row->GetGeoDistanceType() && xColumn == m_xColumn &&
      yColumn == m_yColumn && EqualsNoCase(pathName, row->GetGeoPathName()) &&
      DoublesEqual(threshold, row->GetGeoThreshold()))
    return;
  if (subType != row->GetGeoColumnSubType()) {
    row->SetGeoColumnSubType(subType);
    AddChangeText("GeoColumnSubType", subType == nullptr ? "-" : subType->GetName());
  }
  if (distanceType != row->GetGeoDistanceType()) {
    row->SetGeoDistanceType(distanceType);
    AddChangeText("GeoDistanceType", distanceType == nullptr ? "-" : distanceType->GetName());
  }
  // Derived again from the new sub-type before any statistics are computed, since the values
  // change type with it: a switch to PointDistance makes the column Float.
  row->SetValueSubType(
      FindMetabaseValueSubType(static_cast<int32_t>(GeoValueSubTypeOf(subType == nullptr ? -1 : subType->GetID()))));
  if (xColumn != m_xColumn) {
    // Has to run before the member is overwritten, because the old column is still needed to lower
    // its counter.
    MoveUseCount(m_xColumn, xColumn);
    m_xColumn = xColumn;
    row->SetGeoXColumn(GeoRowOf(xColumn));
    AddChangeText("GeoXDataColumn", xColumn == nullptr ? "-" : xColumn->GetName());
  }
  if (yColumn != m_yColumn) {
    MoveUseCount(m_yColumn, yColumn);
    m_yColumn = yColumn;
    row->SetGeoYColumn(GeoRowOf(yColumn));
    AddChangeText("GeoYDataColumn", yColumn == nullptr ? "-" : yColumn->GetName());
  }
  if (!EqualsNoCase(pathName, row->GetGeoPathName())) {
    row->SetGeoPathName(pathName);
    AddChangeText("GeoPathName", pathName);
  }
  if (!DoublesEqual(threshold, row->GetGeoThreshold())) {
    row->SetGeoThreshold(threshold);
    AddChangeDouble("GeoThresholdValue", threshold);
  }
  SetReady(false);
  ReleaseValues();
  // A prepared geometry belongs to the old parameters (its points perhaps
  // already in radians): the next read prepares the column afresh.
  SetSourcePrepared(false);
  m_geometry.DeleteAll();
  (void)DeleteAttributesLocalCache(); // a cache that stays is reported where it is deleted
  if (computeStatistics) {
    CNestedWaitCursor waitCursor;
    (void)LoadStatInfo(); // a failure leaves Ready cleared, as the change row records
  }
  // Recorded last so that the change text shows the state after the optional statistics run.
  AddChangeLong("Ready", Ready() ? 1 : 0);
}

} // namespace zelkor
