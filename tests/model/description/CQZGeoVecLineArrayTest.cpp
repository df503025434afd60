// The KML reader of geo columns: which placemarks of which folder become
// objects, polygons against points, the coordinates text, and the files and
// documents it refuses.
#include "model/description/CQZGeoVecLineArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

std::string DataFile(const std::string& name) { return std::string(ZELKOR_MODEL_TEST_DATA) + "/" + name; }

// One object as read: ID, name, number of points, first point.
struct Object {
  int32_t id;
  std::string name;
  size_t points;
  SPointD first;
};

void ExpectObjects(const CQZGeoVecLineArray& array, const std::vector<Object>& expected) {
  ASSERT_EQ(array.GetSize(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    const CQZGeoVecLine& line = *array.GetAt(static_cast<int32_t>(i));
    EXPECT_EQ(line.GetID(), expected[i].id);
    EXPECT_EQ(line.GetName(), expected[i].name);
    ASSERT_EQ(line.Points().size(), expected[i].points);
    EXPECT_DOUBLE_EQ(line.Points().front().x, expected[i].first.x);
    EXPECT_DOUBLE_EQ(line.Points().front().y, expected[i].first.y);
    EXPECT_FALSE(line.HasBoundingBox());
  }
}

TEST(CQZGeoVecLineArray, ReadsThePlacemarksOfTheFirstFolderOrOfTheDocument) {
  const std::vector<Object> regionPolygons = {
      {1, "Square", 5, {0, 0}},   {2, "Overlap", 5, {5, 5}},  {3, "Open", 4, {20, 0}},
      {4, "Islands", 4, {40, 0}}, {5, "Islands", 4, {42, 0}}, {6, "Islands", 4, {44, 0}},
  };
  std::vector<Object> regionBoth = regionPolygons;
  regionBoth.push_back({7, "Spot", 1, {14.42, 50.08}});
  const struct {
    const char* file;
    bool points;
    bool polygons;
    std::vector<Object> objects;
  } cases[] = {
      // Outer rings only, one object per polygon of a MultiGeometry; the
      // placemark before the folder and the second folder are not read;
      // a polygon without points makes no object and takes no ID.
      {"regions.kml", false, true, regionPolygons},
      {"regions.kml", true, false, {{1, "Spot", 1, {14.42, 50.08}}}},
      // A placemark with a polygon gives no point.
      {"regions.kml", true, true, regionBoth},
      // No folder: the document's own placemarks. The altitude is ignored,
      // a malformed or missing number is 0, and a placemark without a name
      // keeps an empty one.
      {"points.kml",
       true,
       false,
       {{1, "A", 1, {0, 0}}, {2, "B", 1, {3, 4}}, {3, "C", 1, {-3, -4}}, {4, "Bad", 2, {0, 50}}, {5, "", 1, {9, 9}}}},
      {"points.kml", false, true, {{1, "Ring", 4, {1, 1}}}},
      {"points.kml", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.points ? " points" : "") + (c.polygons ? " polygons" : ""));
    CQZGeoVecLineArray array;
    ASSERT_TRUE(array.LoadKml(DataFile(c.file), c.points, c.polygons));
    ExpectObjects(array, c.objects);
  }
}

// Processes building geo columns over one map read it at the same time.
TEST(CQZGeoVecLineArray, AMapAnotherReaderHoldsStillLoads) {
  CExtStdioFile otherReader;
  ASSERT_TRUE(otherReader.Open(DataFile("points.kml"), CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
  CQZGeoVecLineArray array;
  EXPECT_TRUE(array.LoadKml(DataFile("points.kml"), true, false));
  EXPECT_GT(array.GetSize(), 0);
}

TEST(CQZGeoVecLineArray, LoadingAppendsWithIDsFromOneAgain) {
  CQZGeoVecLineArray array;
  ASSERT_TRUE(array.LoadKml(DataFile("points.kml"), true, false));
  ASSERT_TRUE(array.LoadKml(DataFile("points.kml"), true, false));
  ASSERT_EQ(array.GetSize(), 10);
  EXPECT_EQ(array.GetAt(5)->GetID(), 1);
  EXPECT_EQ(array.GetAt(5)->GetName(), "A");
}

TEST(CQZGeoVecLineArray, CoordinatesTextSplitsAtBlanksAndCommas) {
  const struct {
    const char* text;
    std::vector<SPointD> points;
  } cases[] = {
      {"14.42,50.08,0", {{14.42, 50.08}}},
      {"abc,50", {{0, 50}}},
      {"  1,2   3,4  ", {{1, 2}, {3, 4}}},
      {"5", {{5, 0}}},
      {",7", {{0, 7}}},
      {"1,2,3,4", {{1, 2}}},
      {"-1.5e1,2x", {{-15, 0}}},
      {"1;2", {{0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CQZGeoVecLineArray array;
    const std::string document = std::string("<kml><Document><Placemark><name>p</name><Point><coordinates>") + c.text +
                                 "</coordinates></Point></Placemark></Document></kml>";
    ASSERT_TRUE(array.LoadKmlBytes(document, true, false));
    ASSERT_EQ(array.GetSize(), 1);
    const std::vector<SPointD>& points = array.GetAt(0)->Points();
    ASSERT_EQ(points.size(), c.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_DOUBLE_EQ(points[i].x, c.points[i].x);
      EXPECT_DOUBLE_EQ(points[i].y, c.points[i].y);
    }
  }
}

TEST(CQZGeoVecLineArray, AddFromCoordinatesRefusesOnlyANullNode) {
  CQZGeoVecLineArray array;
  int32_t counter = 4;
  EXPECT_FALSE(array.AddFromCoordinates(nullptr, counter, "x"));
  EXPECT_EQ(counter, 4);
  EXPECT_TRUE(array.IsEmpty());
}

TEST(CQZGeoVecLineArray, RefusesWhatIsNoKmlDocument) {
  LoadOptions::Current().Quiet = true;
  const struct {
    const char* what;
    std::string bytes;
    bool read;
  } cases[] = {
      {"no kml/Document",
       "<kml><Folder><Placemark><Point><coordinates>1,1</coordinates></Point></Placemark>"
       "</Folder></kml>",
       false},
      {"not XML", "<kml><Document><Placemark></kml>", false},
      {"a document type", "<!DOCTYPE kml [<!ENTITY x \"y\">]><kml><Document/></kml>", false},
      {"an empty document", "<kml><Document></Document></kml>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQZGeoVecLineArray array;
    EXPECT_EQ(array.LoadKmlBytes(c.bytes, true, true), c.read);
    EXPECT_TRUE(array.IsEmpty());
  }
}

TEST(CQZGeoVecLineArray, AMissingFileIsReported) {
  LoadOptions::Current().Quiet = true;
  test::ErrorLogWatch log;
  CQZGeoVecLineArray array;
  const std::string path = DataFile("no-such-file.kml");
  EXPECT_FALSE(array.LoadKml(path, true, true));
  EXPECT_NE(log.NewText().find("Error loading file '" + path + "'"), std::string::npos);
}

} // namespace
} // namespace zelkor
