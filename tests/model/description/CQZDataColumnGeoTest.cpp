// Geo columns: the distance types, the values of every sub-type over the
// places of the analysed data, preparation and its repetition, parameter
// changes, use counters, loading from the metabase and the files a column
// cannot use.
#include "model/description/CQZDataColumnGeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../AnalysedColumns.h"
#include "../RecordingAttribute.h"
#include "core/arrays/CExtObArray.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"

namespace zelkor {
namespace {

// The path of a test file; a name beginning with a backslash keeps it as
// the separator, as paths stored by other programs do.
std::string GeoDataPath(const std::string& name) {
  // "moravia.kml" gets a slash between directory and name. "\moravia.kml" is appended as it is, so
  // its backslash is the one separator there.
  return std::string(ZELKOR_MODEL_TEST_DATA) + (name.starts_with('\\') ? "" : "/") + name;
}

TEST(CQZDataColumnGeoDistance, FollowsTheDistanceType) {
  constexpr double kPi = 3.141592653589793;
  // x runs east-west and y north-south. The cylindrical cases give degrees, while the Haversine
  // cases give radians, where an x of pi is half a turn. Distance converts nothing itself, so
  // callers must pass the unit that belongs to the type.
  const struct {
    const char* what;
    int32_t type;
    SPointD p;
    SPointD q;
    double km;
  } cases[] = {
      {"Euclidean", CodeID(GeoDistanceType::Euclidean), {0, 0}, {3, 4}, 5},
      {"not set measures as Euclidean", CodeID(GeoDistanceType::NotSet), {1, 1}, {4, 5}, 5},
      {"an unknown type measures as Euclidean", 99, {0, 0}, {-3, -4}, 5},
      // Along a parallel: cos(50 degrees) * 111.32.
      {"Cylindrical east-west", CodeID(GeoDistanceType::Cylindrical), {14, 50}, {15, 50}, 71.5551167103},
      // The sum of the east-west part at 50.5 degrees and 110.574, not
      // the root of their squares.
      {"Cylindrical diagonal",
       CodeID(GeoDistanceType::Cylindrical),
       {14, 50},
       {15, 51},
       std::cos(50.5 / 180 * kPi) * 111.32 + 110.574},
      {"Cylindrical north-south", CodeID(GeoDistanceType::Cylindrical), {14, 50}, {14, 48}, 2 * 110.574},
      // Half the equator: 12756.274 * asin(1).
      {"Haversine half a circle", CodeID(GeoDistanceType::Haversine), {0, 0}, {kPi, 0}, 20037.5083427892},
      {"Haversine same point", CodeID(GeoDistanceType::Haversine), {0.3, 0.8}, {0.3, 0.8}, 0},
      {"Haversine antipodes stay within asin's range",
       CodeID(GeoDistanceType::Haversine),
       {0, kPi / 2},
       {kPi, -kPi / 2},
       20037.5083427892},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(CQZDataColumnGeo::Distance(c.type, c.p, c.q), c.km, 1e-6);
    // Swapping the points would show a formula that took the latitude of one end. The diagonal
    // case uses the middle, (50 + 51) / 2 = 50.5 degrees, which is the same from either side.
    EXPECT_NEAR(CQZDataColumnGeo::Distance(c.type, c.q, c.p), c.km, 1e-6) << "symmetric";
  }
}

// A value as the tests compare it: "NULL", the text, or the number.
struct GeoValue {
  // The default makes a plain GeoValue{} the NULL row, which kNull and ReadValues rely on.
  bool null = true;
  std::string text;
  double number = 0;
};

class GeoColumns : public test::AnalysedColumnsTest {
protected:
  // The places, keyed by placeid, initialised.
  void SetUp() override {
    AnalysedColumnsTest::SetUp();
    // Returning here leaves m_places null. The tests therefore assert Ready() first and m_places
    // next, before they touch the table.
    if (!Ready())
      return;
    LoadWithCatalog();
    // The key fixes the row order, and the expected lists of the tests are written in that order.
    m_places = InitialisedWithKey("places", "placeid");
  }

  // A new geo column "geo" of the places over x and y, added to the
  // metabase; null (with a failure) when that failed.
  CQZDataColumnGeo* AddGeo(CQZDataTable& places, GeoColumnSubType subType, GeoDistanceType distanceType,
                           const std::string& file, double threshold) {
    CQZDataColumn* x = Column(places, "x");
    CQZDataColumn* y = Column(places, "y");
    EXPECT_TRUE(x != nullptr && y != nullptr);
    auto geo = std::make_unique<CQZDataColumnGeo>(places, "geo", x, y);
    // The last argument is false, so the parameters are set without loading statistics. The column
    // is not ready until the test calls LoadStatInfo, which lets the tests look at the state
    // before and after it.
    geo->SetGeoParameters(FindDBGeoColumnSubType(CodeID(subType)), FindDBGeoDistanceType(CodeID(distanceType)), x, y,
                          GeoDataPath(file), threshold, false);
    // The column is handed over to its list and a plain pointer comes back. Tests that add several
    // columns call RemoveGeo in between, because each new one is again named "geo".
    return test::AddListed(std::move(geo));
  }

  // Removes the column from the metabase and deletes it.
  static void RemoveGeo(CQZDataColumnGeo* geo) {
    // The object is deleted here, so the caller's pointer must not be used afterwards. Whatever is
    // still needed, such as the source columns, has to be fetched before.
    const bool removed = RemoveAndDestroy(geo);
    EXPECT_TRUE(removed);
  }

  static std::vector<GeoValue> ReadValues(CQZDataColumn& column) {
    std::vector<GeoValue> result;
    // The values are copied out during the walk, so the result does not depend on the value object
    // handed to the callback. NULL is sorted out first, and text and number are taken from real
    // values alone.
    ForEachReadValue(column, [&result](const CQZValue& value) {
      result.push_back(value.IsNull() ? GeoValue{} : GeoValue{false, value.GetText(), value.GetDouble()});
    });
    return result;
  }

  static void ExpectValues(const std::vector<GeoValue>& actual, const std::vector<GeoValue>& expected, bool numbers) {
    // An ASSERT leaves this helper but not the calling test. It still guards the indexing below,
    // since the loop runs over the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      ASSERT_EQ(actual[i].null, expected[i].null);
      if (expected[i].null)
        continue;
      // Text() leaves the number at 0 and Number() leaves the text empty, so just one of the two
      // fields is meaningful. `numbers` picks it; comparing both would fail on correct values.
      if (numbers)
        EXPECT_NEAR(actual[i].number, expected[i].number, 0.01);
      else
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
  }

  // Points into the metabase loaded last. A test that loads again must look the table up again, as
  // the test of the use counters does.
  CQZDataTable* m_places = nullptr;
};

const GeoValue kNull{};
GeoValue Text(const char* text) { return {false, text, 0}; }
GeoValue Number(double number) { return {false, "", number}; }

// The places in key order: Praha (14.42, 50.08), Brno (16.61, 49.19), then
// three rows missing x, y or both.
TEST_P(GeoColumns, ValuesOfEverySubTypeOverThePlaces) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // The threshold is in the unit of the distance type: kilometres for the cylindrical and
  // Haversine counts, degrees for the Euclidean one. The distance cases explain the counts: the
  // point closest to Praha is 159.36 or 113.20 km away, beyond 100, so the count is 0. Cylindrical
  // distances come out longer than Haversine ones because they add the two legs instead of taking
  // the direct line.
  const struct {
    const char* what;
    GeoColumnSubType subType;
    GeoDistanceType distanceType;
    double threshold;
    ValueSubType valueSubType;
    std::vector<GeoValue> values;
  } cases[] = {
      {"polygon",
       GeoColumnSubType::InPolygonName,
       GeoDistanceType::Cylindrical,
       0,
       ValueSubType::String,
       {Text("Bohemia"), Text("Moravia"), kNull, kNull, kNull}},
      {"polygon in radians",
       GeoColumnSubType::InPolygonName,
       GeoDistanceType::Haversine,
       0,
       ValueSubType::String,
       {Text("Bohemia"), Text("Moravia"), kNull, kNull, kNull}},
      {"closest point",
       GeoColumnSubType::PointName,
       GeoDistanceType::Cylindrical,
       0,
       ValueSubType::String,
       {Text("Jihlava"), Text("Olomouc"), kNull, kNull, kNull}},
      {"cylindrical distance",
       GeoColumnSubType::PointDistance,
       GeoDistanceType::Cylindrical,
       0,
       ValueSubType::Float,
       {Number(159.36), Number(90.60), kNull, kNull, kNull}},
      {"haversine distance",
       GeoColumnSubType::PointDistance,
       GeoDistanceType::Haversine,
       0,
       ValueSubType::Float,
       {Number(113.20), Number(64.29), kNull, kNull, kNull}},
      {"cylindrical count",
       GeoColumnSubType::PointCount,
       GeoDistanceType::Cylindrical,
       100,
       ValueSubType::Integer,
       {Number(0), Number(2), kNull, kNull, kNull}},
      {"haversine count",
       GeoColumnSubType::PointCount,
       GeoDistanceType::Haversine,
       100,
       ValueSubType::Integer,
       {Number(0), Number(2), kNull, kNull, kNull}},
      {"euclidean count",
       GeoColumnSubType::PointCount,
       GeoDistanceType::Euclidean,
       2,
       ValueSubType::Integer,
       {Number(1), Number(2), kNull, kNull, kNull}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQZDataColumnGeo* geo = AddGeo(*m_places, c.subType, c.distanceType, "moravia.kml", c.threshold);
    ASSERT_NE(geo, nullptr);
    // The value type follows from the geo sub-type alone, so it is right before anything is read
    // from the file: names are strings, distances floats and counts integers.
    EXPECT_EQ(geo->GetValueSubTypeID(), static_cast<int32_t>(c.valueSubType));
    ASSERT_TRUE(geo->LoadStatInfo());
    EXPECT_TRUE(geo->Ready());
    // The flag is false for the name sub-types, whose expected values carry text, and true for
    // distances and counts.
    ExpectValues(ReadValues(*geo), c.values, c.valueSubType != ValueSubType::String);
    RemoveGeo(geo);
  }
}

TEST_P(GeoColumns, StatisticsOfNamesCountCharactersOfEveryRow) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  CQZDataColumnGeo* geo =
      AddGeo(*m_places, GeoColumnSubType::InPolygonName, GeoDistanceType::Cylindrical, "moravia.kml", 0);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // For names the statistics describe text lengths. "Bohemia" and "Moravia" both have 7
  // characters, which gives the maximum.
  const CDBDataColumn& row = *geo->GetColumnRecord();
  // Bohemia, Moravia and three rows of no name (length 0).
  EXPECT_DOUBLE_EQ(row.GetValueMin(), 0);
  EXPECT_DOUBLE_EQ(row.GetValueMax(), 7);
  // The NULL rows count in the divisor too: (7 + 7 + 0 + 0 + 0) / 5 = 2.8.
  EXPECT_DOUBLE_EQ(row.GetValueAvg(), 14.0 / 5);
  // The standard deviation over five rows, divided by 5 and not by 4. The squares sum to 49 + 49 =
  // 98, so it is the root of 19.6 - 7.84 = 11.76, about 3.43.
  EXPECT_NEAR(row.GetValueVariability(), std::sqrt(98.0 / 5 - 2.8 * 2.8), 1e-9);
}

// The reads of computed columns: distinct values with their rows, one
// number per row, the histogram between the statistics' bounds, the limit.
TEST_P(GeoColumns, ComputedListsOfACount) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // Praha 1, Brno 2, three NULL rows.
  CQZDataColumnGeo* geo = AddGeo(*m_places, GeoColumnSubType::PointCount, GeoDistanceType::Euclidean, "moravia.kml", 2);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // The minimum is 1 and not 0: for numbers the NULL rows stay out of the bounds, unlike the names
  // above, where they count as length 0.
  EXPECT_DOUBLE_EQ(geo->GetColumnRecord()->GetValueMin(), 1);
  EXPECT_DOUBLE_EQ(geo->GetColumnRecord()->GetValueMax(), 2);
  // The sum 1 + 2 is divided by all five rows, NULL ones included, which gives 0.6.
  EXPECT_DOUBLE_EQ(geo->GetColumnRecord()->GetValueAvg(), 3.0 / 5);

  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  std::vector<double> rowValues;
  std::vector<int32_t> histogram;
  // Both flags start as true so that the checks below prove the call cleared them.
  bool tooMany = true;
  bool interrupted = true;
  ASSERT_TRUE(
      geo->ReadValueLists(true, values, counts, false, 0, tooMany, true, rowValues, true, histogram, 10, interrupted));
  EXPECT_FALSE(tooMany);
  EXPECT_FALSE(interrupted);
  // NULL is a distinct value of its own and sorts before the numbers. `counts` runs parallel to
  // `values`: three NULL rows, one row with 1 and one with 2.
  ASSERT_EQ(values.GetSize(), 3);
  EXPECT_TRUE(values.GetValue(0)->IsNull());
  EXPECT_EQ(values.GetValue(1)->GetText(), "1");
  EXPECT_EQ(values.GetValue(2)->GetText(), "2");
  EXPECT_EQ(counts, (std::vector<uint32_t>{3, 1, 1}));
  // Here there is one entry per row in row order, not per distinct value. NULL becomes NaN, which
  // must be tested with isnan because NaN does not compare equal even to itself.
  ASSERT_EQ(rowValues.size(), 5u);
  EXPECT_EQ(rowValues[0], 1);
  EXPECT_EQ(rowValues[1], 2);
  for (size_t i = 2; i < rowValues.size(); ++i)
    EXPECT_TRUE(std::isnan(rowValues[i])) << i;
  // Ten bins span the statistics' bounds 1 to 2, each 0.1 wide. The 1 falls in the first. The 2
  // lies on the upper bound, which would be an eleventh bin, and is counted in the last. The NULL
  // rows are in none, so the bins sum to 2.
  EXPECT_EQ(histogram, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

  Owning<CExtObArray<CQZValue>> all;
  // Five rows meet a limit of 2. Hitting the limit is no failure: the call returns true, sets
  // tooMany and leaves the first two values in the list.
  ASSERT_TRUE(geo->ReadAllValues(all, true, 2, tooMany, interrupted));
  EXPECT_TRUE(tooMany);
  EXPECT_EQ(all.GetSize(), 2);
  // The count column has to go before the next AddGeo, which uses the name "geo" again.
  RemoveGeo(geo);

  // Names get no per-row numbers.
  geo = AddGeo(*m_places, GeoColumnSubType::InPolygonName, GeoDistanceType::Euclidean, "moravia.kml", 0);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // rowValues still holds the five numbers of the count column. The call must empty it, not just
  // leave it alone, for a column of names.
  ASSERT_TRUE(
      geo->ReadValueLists(true, values, counts, false, 0, tooMany, true, rowValues, false, histogram, 10, interrupted));
  // NULL, "Bohemia" and "Moravia".
  EXPECT_EQ(values.GetSize(), 3);
  EXPECT_TRUE(rowValues.empty());
  RemoveGeo(geo);
}

TEST_P(GeoColumns, TiesGoToThePointReadFirstAndTheThresholdItselfIsNotBelowIt) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // Praha to the two equal points First and Second at (15, 50).
  const double tie = CQZDataColumnGeo::Distance(CodeID(GeoDistanceType::Euclidean), {14.42, 50.08}, {15, 50});
  // `tie` is the root of 0.58 squared plus 0.08 squared, about 0.5855. It comes from Distance
  // itself, so the threshold equals the computed distance to the last bit. A point counts only
  // when it is strictly nearer than the threshold: at `tie` none does, and 1e-6 more lets both in.
  const struct {
    const char* what;
    GeoColumnSubType subType;
    double threshold;
    GeoValue praha;
  } cases[] = {
      {"name of the first of equal points", GeoColumnSubType::PointName, 0, Text("First")},
      {"exactly at the threshold", GeoColumnSubType::PointCount, tie, Number(0)},
      {"just beyond the threshold", GeoColumnSubType::PointCount, tie + 1e-6, Number(2)},
      {"no point near", GeoColumnSubType::PointCount, 0.1, Number(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQZDataColumnGeo* geo = AddGeo(*m_places, c.subType, GeoDistanceType::Euclidean, "ties.kml", c.threshold);
    ASSERT_NE(geo, nullptr);
    ASSERT_TRUE(geo->LoadStatInfo());
    const std::vector<GeoValue> values = ReadValues(*geo);
    // Asserted before values[0] is read below, since the walk may have given nothing.
    ASSERT_FALSE(values.empty());
    // Just the Praha row is compared, so both sides are wrapped as lists of one.
    ExpectValues({values[0]}, {c.praha}, c.subType == GeoColumnSubType::PointCount);
    RemoveGeo(geo);
  }
}

TEST_P(GeoColumns, ASecondStatisticsLoadGivesTheSameValues) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // Haversine is used because its points are converted from degrees. A second conversion would
  // shrink the coordinates by pi / 180 once more and change the distances.
  for (const GeoColumnSubType subType : {GeoColumnSubType::PointCount, GeoColumnSubType::PointDistance}) {
    SCOPED_TRACE(static_cast<int32_t>(subType));
    CQZDataColumnGeo* geo = AddGeo(*m_places, subType, GeoDistanceType::Haversine, "moravia.kml", 100);
    ASSERT_NE(geo, nullptr);
    ASSERT_TRUE(geo->LoadStatInfo());
    const std::vector<GeoValue> first = ReadValues(*geo);
    const double firstMax = geo->GetColumnRecord()->GetValueMax();
    // The geometry is replaced, not appended to, and its points are
    // converted to radians once.
    ASSERT_TRUE(geo->LoadStatInfo());
    // Appending would make this 4, the file's two points twice over.
    EXPECT_EQ(geo->Geometry().GetSize(), 2);
    ExpectValues(ReadValues(*geo), first, true);
    EXPECT_DOUBLE_EQ(geo->GetColumnRecord()->GetValueMax(), firstMax);
    RemoveGeo(geo);
  }
}

TEST_P(GeoColumns, ChangedParametersDropThePreparedGeometry) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  CQZDataColumnGeo* geo =
      AddGeo(*m_places, GeoColumnSubType::InPolygonName, GeoDistanceType::Cylindrical, "moravia.kml", 0);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // The starting point for what follows: polygons are loaded and the column is prepared, so a
  // later false can only come from the parameter change.
  ASSERT_TRUE(geo->SourcePrepared());
  // A reference to the live record, not a copy. The calls below read the current settings through
  // it, so the last one passes on the PointName set by the one before.
  const CDBDataColumn& row = *geo->GetColumnRecord();

  // The same parameters change nothing.
  geo->SetGeoParameters(row.GetGeoColumnSubType(), row.GetGeoDistanceType(), geo->GetXColumn(), geo->GetYColumn(),
                        row.GetGeoPathName(), row.GetGeoThreshold(), false);
  EXPECT_TRUE(geo->Ready());
  EXPECT_TRUE(geo->SourcePrepared());
  EXPECT_EQ(geo->Geometry().GetSize(), 2);

  // Another sub-type: the polygons must not stay for a points column.
  geo->SetGeoParameters(FindDBGeoColumnSubType(CodeID(GeoColumnSubType::PointName)), row.GetGeoDistanceType(),
                        geo->GetXColumn(), geo->GetYColumn(), row.GetGeoPathName(), row.GetGeoThreshold(), false);
  // Without the statistics the change leaves the column neither ready nor prepared, and the next
  // preparation has to read the file again.
  EXPECT_FALSE(geo->Ready());
  EXPECT_FALSE(geo->SourcePrepared());
  ASSERT_TRUE(geo->PrepareSources());
  // The file gives two polygons and also two points, so the size alone would not reveal leftover
  // polygons. The name of the first object does.
  ASSERT_EQ(geo->Geometry().GetSize(), 2);
  EXPECT_EQ(geo->Geometry().GetAt(0)->GetName(), "Jihlava");

  // Another distance type with the statistics: ready again, the points in
  // radians for the new type.
  geo->SetGeoParameters(row.GetGeoColumnSubType(), FindDBGeoDistanceType(CodeID(GeoDistanceType::Haversine)),
                        geo->GetXColumn(), geo->GetYColumn(), row.GetGeoPathName(), row.GetGeoThreshold(), true);
  EXPECT_TRUE(geo->Ready());
  // 15.59 degrees are about 0.2721 radians. The cylindrical type kept degrees, so the switch must
  // read or convert the points again; the tight tolerance would also show a double conversion.
  EXPECT_NEAR(geo->Geometry().GetAt(0)->Points().front().x, 15.59 / 180 * 3.141592653589793, 1e-12);
  ExpectValues(ReadValues(*geo), {Text("Jihlava"), Text("Olomouc"), kNull, kNull, kNull}, false);
}

TEST_P(GeoColumns, RowsWithoutSourceValuesAreNull) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  CQZDataColumnGeo* geo = AddGeo(*m_places, GeoColumnSubType::PointCount, GeoDistanceType::Euclidean, "moravia.kml", 5);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // The value is created for the column's own sub-type, an integer for a count.
  std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(geo->GetValueSubTypeID()), nullptr);
  ASSERT_TRUE(geo->GetValue(*value, 0));
  EXPECT_FALSE(value->IsNull());
  // There are five rows, 0 to 4: one just past the end, one far beyond it and one before the
  // start. A row out of range is no error; GetValue returns true and sets NULL.
  for (const int32_t row : {5, 1000, -1}) {
    SCOPED_TRACE(row);
    // The NULL state is cleared first, otherwise the result of the previous call would satisfy the
    // check.
    value->SetNull(false);
    ASSERT_TRUE(geo->GetValue(*value, row));
    EXPECT_TRUE(value->IsNull());
  }
  // Source values released after the preparation: no point, no value.
  geo->GetXColumn()->ReleaseValues();
  value->SetNull(false);
  // Row 0 had a value a few lines above. GetValue does not read released sources again by itself,
  // and a missing coordinate gives NULL instead of a point at 0.
  ASSERT_TRUE(geo->GetValue(*value, 0));
  EXPECT_TRUE(value->IsNull());
}

// The walk prepares the column first: source values released since the
// last preparation are read again, else every row would be NULL.
TEST_P(GeoColumns, AnAttributeGetsTheNamesOfItsShiftedRowsAfterAFreshPreparation) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  CQZDataColumnGeo* geo =
      AddGeo(*m_places, GeoColumnSubType::PointName, GeoDistanceType::Cylindrical, "moravia.kml", 0);
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(geo->LoadStatInfo());
  // With shift s the attribute's row n takes the column's row n + s. For shift 1, row 0 gets
  // "Olomouc" from row 1, and the last attribute row has no source, so four rows arrive instead of
  // five.
  const std::vector<std::vector<std::pair<int32_t, std::string>>> expected = {
      {{0, "Jihlava"}, {1, "Olomouc"}, {2, "NULL"}, {3, "NULL"}, {4, "NULL"}},
      {{0, "Olomouc"}, {1, "NULL"}, {2, "NULL"}, {3, "NULL"}},
  };
  for (int32_t shift : {0, 1}) {
    SCOPED_TRACE(shift);
    // The x values are dropped and the column is marked as not prepared, so the walk has to start
    // with a full preparation. Names in the result prove that x was read again.
    geo->GetXColumn()->ReleaseValues();
    geo->SetSourcePrepared(false);
    test::RecordingAttribute attribute({"closest", ValueSubType::String, 5, "places", "places.placeid"}, shift);
    ASSERT_TRUE(geo->ReadIntoAttribute(attribute, -1, nullptr));
    EXPECT_TRUE(geo->SourcePrepared());
    EXPECT_EQ(attribute.rows, expected[static_cast<size_t>(shift)]);
    EXPECT_TRUE(attribute.errors.empty());
  }
}

TEST_P(GeoColumns, UseCountersAndTheColumnLoadedAgain) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  CQZDataColumnGeo* geo =
      AddGeo(*m_places, GeoColumnSubType::PointName, GeoDistanceType::Haversine, "\\moravia.kml", 0);
  ASSERT_NE(geo, nullptr);
  // Adding the geo column counts one use on both of its source columns.
  EXPECT_EQ(Column(*m_places, "x")->GetColumnRecord()->UseCounter(), 1);
  EXPECT_EQ(Column(*m_places, "y")->GetColumnRecord()->UseCounter(), 1);

  // Loading again builds new objects from the stored rows. `geo` and the old m_places are not used
  // from here on, and the table is looked up afresh.
  LoadWithCatalog();
  m_places = Initialised("places");
  ASSERT_NE(m_places, nullptr);
  // The cast checks that loading created the geo class from the stored row and not a plain column.
  auto* loaded = dynamic_cast<CQZDataColumnGeo*>(Column(*m_places, "geo"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsGeo());
  EXPECT_TRUE(loaded->IsDerived());
  std::string tag;
  EXPECT_TRUE(loaded->GetTagValue(tag, "GeoColumn"));
  EXPECT_EQ(tag, "Yes");
  // The sources are compared as pointers: the loaded column must refer to the table's own column
  // objects, not to copies.
  ASSERT_EQ(loaded->GetXColumn(), Column(*m_places, "x"));
  ASSERT_EQ(loaded->GetYColumn(), Column(*m_places, "y"));
  // Still 1 after the load: restoring the reference must not count the use a second time.
  EXPECT_EQ(loaded->GetXColumn()->GetColumnRecord()->UseCounter(), 1);
  // The text shows the file name alone, so the directory has to be cut off at a backslash as well
  // as at a slash.
  EXPECT_EQ(loaded->GetDefinitionText(), "Closest-Point name to [x;y] from moravia.kml");
  // The matrix's initialisation loaded its statistics from the file named
  // with a backslash.
  EXPECT_TRUE(loaded->Ready());
  ExpectValues(ReadValues(*loaded), {Text("Jihlava"), Text("Olomouc"), kNull, kNull, kNull}, false);

  // Taken before the removal, which deletes `loaded` and with it the way to its source columns.
  CQZDataColumn* x = loaded->GetXColumn();
  CQZDataColumn* y = loaded->GetYColumn();
  RemoveGeo(loaded);
  EXPECT_EQ(x->GetColumnRecord()->UseCounter(), 0);
  EXPECT_EQ(y->GetColumnRecord()->UseCounter(), 0);
}

TEST_P(GeoColumns, FilesWithoutObjectsFailThePreparation) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // Two different failures: the first file cannot be loaded, while the second gives no objects to
  // measure against. The logged texts are matched as fragments, since the rest depends on the
  // path.
  const struct {
    const char* file;
    const char* logged;
  } cases[] = {
      {"no-such-file.kml", "Error loading file '"},
      {"empty.kml", "CQZDataColumnGeo::PrepareSourceData - no geo objects defined! (geo, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CQZDataColumnGeo* geo = AddGeo(*m_places, GeoColumnSubType::PointName, GeoDistanceType::Euclidean, c.file, 0);
    ASSERT_NE(geo, nullptr);
    // Set up after the column is added, right before the load whose message is looked for.
    test::ErrorLogWatch log;
    EXPECT_FALSE(geo->LoadStatInfo());
    // A failed load must leave the column neither ready nor prepared, yet still in a state that
    // RemoveGeo can take out.
    EXPECT_FALSE(geo->Ready());
    EXPECT_FALSE(geo->SourcePrepared());
    EXPECT_NE(log.NewText().find(c.logged), std::string::npos) << log.NewText();
    RemoveGeo(geo);
  }
}

TEST_P(GeoColumns, WithoutSourceColumnsNothingIsPrepared) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_places, nullptr);
  // A local column that is not added to the metabase, with y missing. SetGeoParameters is not
  // called either, so the text below shows the defaults: the In-Polygon sub-type, an empty path
  // and "?" for the missing column.
  CQZDataColumnGeo geo(*m_places, "geo", Column(*m_places, "x"), nullptr);
  EXPECT_FALSE(geo.PrepareSourceData());
  EXPECT_EQ(geo.GetDefinitionText(), "In-Polygon name to [x;?] from ");
  CQZValidator validator;
  // CheckExists succeeds even though the preparation just failed: a missing source column does not
  // make it report the column as absent.
  EXPECT_TRUE(geo.CheckExists(validator)) << "connected to the analysed data";
}

ZELKOR_ON_BOTH_DRIVERS(GeoColumns);

} // namespace
} // namespace zelkor
