// The geometry of one geo column in file order, and its reader of KML files:
// the placemarks of a document's first folder become polygon rings or point
// sets, each with its placemark's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CExtObArray.h"
#include "core/arrays/Owning.h"
#include "model/description/CQZGeoVecLine.h"

namespace zelkor {

class CXMLSimpleParser;
class CXMLUzel;

// Owns its objects.
class CQZGeoVecLineArray : public Owning<CExtObArray<CQZGeoVecLine>> {
public:
  // Appends the objects of the KML file; objects are numbered from 1 in
  // reading order. With `polygonsWanted` every outer ring of a placemark's
  // polygons is an object of its own (inner boundaries are not read, so a
  // hole belongs to its polygon); with `pointsWanted` a placemark without
  // such a polygon gives its point. Only the first folder of the document
  // is read (the document itself when it has none). False when the file
  // cannot be read ("Error loading file" logged, and shown unless Quiet),
  // does not parse (the parser's text logged) or has no "kml/Document"
  // (no message); true also when no object was found.
  [[nodiscard]] bool LoadKml(std::string_view pathName, bool pointsWanted, bool polygonsWanted);
  // The same over the lines of a document, without the file.
  [[nodiscard]] bool LoadKmlLines(const std::vector<std::string>& lines, bool pointsWanted, bool polygonsWanted);
  // The same over the bytes of a whole document.
  [[nodiscard]] bool LoadKmlBytes(std::string_view bytes, bool pointsWanted, bool polygonsWanted);

  // Appends one object made of the points of a "coordinates" element: its
  // text split at blanks into "x,y[,altitude]" tokens, a missing or
  // malformed number read as 0. An object is made (with the counter's
  // value as ID, the counter then raised) only when there is a point.
  // False only for a null node.
  bool AddFromCoordinates(const CXMLUzel* node, int32_t& idCounter, const std::string& name);

  // Every point of every object from degrees to radians.
  void ConvertToRadians();

private:
  // The objects of the parsed document; false without "kml/Document".
  [[nodiscard]] bool ReadDocument(const CXMLSimpleParser& parser, bool pointsWanted, bool polygonsWanted);
  // The placemarks of the document's container, in document order.
  void ReadPlacemarks(const CXMLUzel& container, bool pointsWanted, bool polygonsWanted);
  // The outer rings of the geometry's polygons; true when one gave an
  // object.
  bool ReadPolygons(const CXMLUzel& geometry, int32_t& idCounter, const std::string& name);
};

} // namespace zelkor
