// A geo column: relates each row's point, given by two other columns of the
// matrix (X and Y), to the polygons or points of a KML file. Per row it
// yields the name of the polygon holding the point, the name of or distance
// to the closest point, or the number of points nearer than a threshold.
// Values are computed in memory; the analysed data are read only for X and Y.
#pragma once

#include <cstdint>
#include <string>

#include "core/values/SPointD.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZGeoVecLineArray.h"

namespace zelkor {

class CDBObjectList;

class CQZDataColumnGeo : public CQZDataColumn {
public:
  // A new column of the matrix over a new row (not yet added): sub-type
  // Geo, String values of the In-Polygon name, Cylindrical distances, X and
  // Y as given (null for none).
  CQZDataColumnGeo(CQZDataTable& matrix, const std::string& name, CQZDataColumn* xColumn, CQZDataColumn* yColumn);
  // Over a loaded row; X and Y are found by ResolveReferences.
  CQZDataColumnGeo(CQZDataTable& matrix, CDBDataColumn* record);

  // Add, then the use counters of the X and Y rows raised by one each.
  [[nodiscard]] bool Add() override;
  // Remove, then the use counters of the X and Y rows lowered by one each.
  [[nodiscard]] bool Remove() override;

  bool IsDerived() const override { return true; }
  bool IsGeo() const override { return true; }

  // The value of the row by the column's sub-type; null when X or Y is
  // undefined for the row or lies beyond the rows the source columns hold.
  // Always true.
  [[nodiscard]] bool GetValue(CQZValue& value, int32_t row) override;
  // The X and Y values read (when they are not held yet; needs the analysed
  // data and at most 250000 rows) and the KML file read afresh. True at once
  // while prepared; false without X or Y, when a read failed or was
  // interrupted, or when the file gave no object (reported).
  [[nodiscard]] bool PrepareSourceData() override;
  [[nodiscard]] bool PrepareSources() override { return PrepareSourceData(); }
  // The base's check, then the connection to the analysed data (reported
  // when missing: geo columns are computed only on-line).
  [[nodiscard]] bool CheckExists(CQZValidator& validator) const override;
  // The base's references, then X and Y among the matrix's columns.
  void ResolveReferences() override;
  // "<sub-type name> to [<X>;<Y>] from <file name>".
  std::string GetDefinitionText() const override;

  // Sets the parameters, recording each change in the change text. A
  // change clears Ready, releases the values, deletes the attributes'
  // local caches and, unlike a plain value release, drops the prepared
  // geometry, so that no stale objects (perhaps in radians) stay. With
  // `computeStatistics` the statistics are loaded again. Nothing happens
  // when every parameter equals the current one.
  void SetGeoParameters(CDBObjectList* subType, CDBObjectList* distanceType, CQZDataColumn* xColumn,
                        CQZDataColumn* yColumn, const std::string& pathName, double threshold, bool computeStatistics);

  // The distance of the column's distance type: kilometres for Cylindrical
  // (degrees) and Haversine (radians), else the Euclidean distance.
  double GetDistance(const SPointD& p, const SPointD& q) const { return Distance(GetDistanceTypeID(), p, q); }
  // The same for a distance type (tsGeoDistanceType ID); an unknown type
  // measures as Euclidean.
  static double Distance(int32_t distanceTypeID, const SPointD& p, const SPointD& q);
  // The point in radians for Haversine, else unchanged.
  SPointD ToRadians(const SPointD& point) const;
  // GeoPathName resolved against the geodata maps folder.
  std::string GetKmlPathName() const;

  CQZDataColumn* GetXColumn() const { return m_xColumn; }
  CQZDataColumn* GetYColumn() const { return m_yColumn; }
  const CQZGeoVecLineArray& Geometry() const { return m_geometry; }

  int32_t GetGeoSubTypeID() const;
  int32_t GetDistanceTypeID() const;

private:
  // Reads the per-row values of X and Y unless both hold them.
  [[nodiscard]] bool ReadSourceColumns();
  [[nodiscard]] bool ReadGeometry();
  void SetPolygonName(CQZValue& value, const SPointD& point) const;
  void SetClosestPoint(CQZValue& value, const SPointD& point, bool distanceWanted) const;
  void SetPointCount(CQZValue& value, const SPointD& point) const;
  // Moves a use count from the old column's row to the new one's.
  static void MoveUseCount(CQZDataColumn* oldColumn, CQZDataColumn* newColumn);

  CQZDataColumn* m_xColumn = nullptr;
  CQZDataColumn* m_yColumn = nullptr;
  CQZGeoVecLineArray m_geometry;
};

} // namespace zelkor
