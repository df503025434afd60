/*
 * Turns the placemarks of a KML document into geometry objects appended to this array. The loaders
 * differ in their input; each ends in a parsed node tree handed to ReadDocument, which picks the
 * container and lets ReadPlacemarks walk it. Polygons are tried before points for each placemark,
 * and both end in AddFromCoordinates, which splits the coordinate text and appends the object. One
 * ID counter is passed by reference through the whole walk, so objects are numbered across
 * placemarks. Points stay in the file's degrees until ConvertToRadians is called.
 */
#include "model/description/CQZGeoVecLineArray.h"

#include "core/files/AppLog.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/xml/CXMLUzel.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// Room for this many more objects before a file is read.
constexpr int32_t kGeoObjectsReserved = 100;

// The children of that name in document order, borrowed into `children`.
void CollectChildren(const CXMLUzel& node, std::string_view name, Borrowing<CSortXMLUzelNameArray>& children) {
  (void)CollectByName(children, node.GetChildren(), name);
}

// The first child in document order (the child list is sorted by name), or
// null.
const CXMLUzel* FirstChildOf(const CXMLUzel& node) {
  const CXMLUzel* first = nullptr;
  for (const CXMLUzel* child : node.GetChildren())
    if (first == nullptr || child->GetSerial() < first->GetSerial())
      first = child;
  return first;
}

// A coordinate field as a number: missing or malformed fields are 0.
double CoordinateOf(std::string_view field) {
  double value = 0;
  return !field.empty() && StringToDouble(field, value) ? value : 0.0;
}

// Takes the first two comma-separated fields and drops the rest: "12.5,50.1,300" gives {12.5,
// 50.1}. Without a comma the whole token is x, and y stays empty and becomes 0.
SPointD PointOfToken(std::string_view token) {
  const size_t firstComma = token.find(',');
  const std::string_view x = token.substr(0, firstComma);
  std::string_view y;
  if (firstComma != std::string_view::npos) {
    y = token.substr(firstComma + 1);
    y = y.substr(0, y.find(','));
  }
  return {CoordinateOf(x), CoordinateOf(y)};
}

} // namespace

bool CQZGeoVecLineArray::LoadKml(std::string_view pathName, bool pointsWanted, bool polygonsWanted) {
  std::vector<std::string> lines;
  // Shared: every process building a geo column of the same map reads it at
  // once, and an exclusive open fails at once rather than waiting.
  if (!ReadTextFileLinesShared(pathName, lines)) {
    const std::string text = "Error loading file '" + std::string(pathName) + "'";
    LogError(text);
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(text);
    return false;
  }
  return LoadKmlLines(lines, pointsWanted, polygonsWanted);
}

bool CQZGeoVecLineArray::LoadKmlLines(const std::vector<std::string>& lines, bool pointsWanted, bool polygonsWanted) {
  CXMLSimpleParser parser;
  (void)parser.CreateRootNode();
  // The parser logs its own error text.
  return parser.Parse(lines) && ReadDocument(parser, pointsWanted, polygonsWanted);
}

bool CQZGeoVecLineArray::LoadKmlBytes(std::string_view bytes, bool pointsWanted, bool polygonsWanted) {
  CXMLSimpleParser parser;
  (void)parser.CreateRootNode();
  return parser.ParseBytes(bytes) && ReadDocument(parser, pointsWanted, polygonsWanted);
}

bool CQZGeoVecLineArray::ReadDocument(const CXMLSimpleParser& parser, bool pointsWanted, bool polygonsWanted) {
  const CXMLUzel* document = parser.FindNode("kml/Document");
  if (document == nullptr)
    return false;
  const CXMLUzel* folder = document->FindChild("Folder");
  ReserveMore(kGeoObjectsReserved);
  ReadPlacemarks(folder != nullptr ? *folder : *document, pointsWanted, polygonsWanted);
  return true;
}

void CQZGeoVecLineArray::ReadPlacemarks(const CXMLUzel& container, bool pointsWanted, bool polygonsWanted) {
  int32_t idCounter = 1;
  Borrowing<CSortXMLUzelNameArray> placemarks;
  CollectChildren(container, "Placemark", placemarks);
  for (const CXMLUzel* placemark : placemarks) {
    const std::string name = placemark->GetChildText("name");
    // The geometry may sit in a Geometry or MultiGeometry element or directly in the placemark; in
    // the last case the placemark itself is the node to search.
    const CXMLUzel* geometry = placemark->FindChild("Geometry");
    if (geometry == nullptr)
      geometry = placemark->FindChild("MultiGeometry");
    if (geometry == nullptr)
      geometry = placemark;
    bool found = false;
    if (polygonsWanted)
      found = ReadPolygons(*geometry, idCounter, name);
    // A point is read only when no polygon was taken, so a placemark with both gives its polygons
    // alone if both kinds are wanted.
    if (pointsWanted && !found) {
      const CXMLUzel* point = geometry->FindChild("Point");
      (void)AddFromCoordinates(point == nullptr ? nullptr : point->FindChild("coordinates"), idCounter, name);
    }
  }
}

bool CQZGeoVecLineArray::ReadPolygons(const CXMLUzel& geometry, int32_t& idCounter, const std::string& name) {
  Borrowing<CSortXMLUzelNameArray> polygons;
  CollectChildren(geometry, "Polygon", polygons);
  // Covers a MultiGeometry nested in the given node, as when a Geometry element surrounds it.
  if (polygons.IsEmpty())
    if (const CXMLUzel* multi = geometry.FindChild("MultiGeometry"))
      CollectChildren(*multi, "Polygon", polygons);
  bool found = false;
  for (const CXMLUzel* polygon : polygons) {
    // The coordinates are looked for in the first child of outerBoundaryIs or, when that element
    // is missing or has no child, in the polygon itself.
    const CXMLUzel* ring = polygon;
    if (const CXMLUzel* outer = polygon->FindChild("outerBoundaryIs"); outer != nullptr && FirstChildOf(*outer))
      ring = FirstChildOf(*outer);
    if (AddFromCoordinates(ring->FindChild("coordinates"), idCounter, name))
      found = true;
  }
  return found;
}

bool CQZGeoVecLineArray::AddFromCoordinates(const CXMLUzel* node, int32_t& idCounter, const std::string& name) {
  if (node == nullptr)
    return false;
  const std::string text = node->GetText();
  std::vector<SPointD> points;
  size_t begin = 0;
  while (begin < text.size()) {
    if (text[begin] == ' ') {
      ++begin;
      continue;
    }
    // The last token has no blank after it, so it runs to the end of the text. "1,2  3,4" gives
    // two tokens, the doubled blank being skipped above.
    size_t end = text.find(' ', begin);
    if (end == std::string::npos)
      end = text.size();
    points.push_back(PointOfToken(std::string_view(text).substr(begin, end - begin)));
    begin = end;
  }
  if (points.empty())
    return true;
  // The ID is taken only here, after the empty case has returned, so blank coordinates leave no
  // gap in the numbering.
  auto line = std::make_unique<CQZGeoVecLine>(idCounter++);
  line->Points() = std::move(points);
  line->SetName(name);
  Append(std::move(line));
  return true;
}

// Converts in place and leaves no mark that it was done, so it must run once, after everything is
// loaded: a second call would scale the points again.
void CQZGeoVecLineArray::ConvertToRadians() {
  for (CQZGeoVecLine* line : *this)
    for (SPointD& point : line->Points())
      point = PointToRadians(point);
}

} // namespace zelkor
