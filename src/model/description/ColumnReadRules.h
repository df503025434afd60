// The rules every reading of a column's data shares, whichever way its rows
// come (one SQL statement, or a value computed per row): the list limits and
// when a read stops, the histogram buckets, the counts and the statistics
// made of sums. Numbers from the database or the data are checked here, so
// a NaN, an infinity or a 64-bit count never reaches a conversion that has
// no defined result.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zelkor {

// At most this many values in one list; larger requested maxima are cut.
inline constexpr int32_t kColumnListValuesMax = 250000;
// Distinct lists and GROUP BY lists stop growing at this many entries.
inline constexpr int32_t kColumnDistinctValuesMax = 20000;
// Per-row numbers exist only for matrices of at most this many rows.
inline constexpr int32_t kColumnRowValuesRecordsMax = 250000;
// Buckets of a column's own histogram.
inline constexpr int32_t kColumnHistogramBuckets = 100;
// The statistics of a computed column before its first counted value.
inline constexpr double kStatisticsMinStart = 999999999;
inline constexpr double kStatisticsMaxStart = -999999999;

// What a read does after a value went into its list.
enum class ListLimit {
  Go,          // read on
  StopTooMany, // the too-many flag is set and reading stops; still a success
  FailTooMany, // message 30222, the too-many flag is set and reading fails
};

// The maximum cut to `ceiling`; a negative maximum counts as 0.
int32_t CutListMaximum(int32_t maximum, int32_t ceiling);

// A value list of ReadAllValues (ceiling kColumnListValuesMax) or of
// ReadValueCounts (ceiling kColumnDistinctValuesMax) holding `size` values:
// only a limited list stops, when it reaches its (cut) maximum: below the
// ceiling with StopTooMany, at the ceiling with FailTooMany.
ListLimit CheckListLimit(bool limited, int32_t size, int32_t maximum, int32_t ceiling);

// What the handler of one row asks of a walk over the rows.
enum class RowStep {
  Go,   // the next row
  Stop, // reading ends as a success
  Fail, // reading ends as a failure
};

// Message 30222 on the column: logged, and shown unless Quiet.
void ReportTooManyValues(const std::string& column);

// What a distinct list of ReadValueLists does after a new entry.
enum class DistinctLimit {
  Go,
  StopTooMany,     // the too-many flag is set and reading stops
  KeepCounting,    // the too-many flag is set; the histogram goes on, the list no longer grows
  DropListTooMany, // message 30222, the too-many flag set, both lists emptied, reading stops
};

// A distinct list holding `size` entries with the (cut) maximum: it stops
// when it is limited, or already holds more than 19999 entries, and holds at
// least the maximum.
DistinctLimit CheckDistinctLimit(bool limited, int32_t size, int32_t maximum, bool histogram);

// The bucket of x among `buckets` buckets spread from min to max: the integer
// part of (x - min) * (buckets - 1) / (max - min). False for a value that
// falls in no bucket: a NaN, a value outside the range, or an empty or
// undefined range.
[[nodiscard]] bool HistogramBucket(double x, double min, double max, int32_t buckets, int32_t& bucket);

// Message 30222: the list of the column's distinct values would be too long.
std::string TooManyValuesText(const std::string& column);

// The length of a UTF-8 text in characters.
int64_t TextLength(std::string_view text);

// Counts of rows never wrap: they stop at the largest number they hold.
uint32_t SaturatedCount(int64_t count);
void AddToCount(uint32_t& count, int64_t rows);
void AddToBucket(int32_t& bucket, int32_t rows);

// ValueVariability from SQL aggregates: -1 when the mean of squares is
// NULL (NaN), 0 when min and max agree (DoublesEqual), else the square root
// of meanOfSquares - avg * avg, never below 0 (the two means come rounded
// from the database and may cross for values that barely differ); NaN (a
// statistic stored as NULL) where the squares are beyond the double range.
double VariabilityFromMeans(double meanOfSquares, double avg, double min, double max);

// ValueAvg of a Boolean column: the share of true rows, 0 without rows.
double BooleanAverage(int64_t trueRows, int32_t recordCount);

// Sum, sum of squares, minimum and maximum of the values a computed column
// counts, and its statistics over the matrix's rows.
class StatisticsSums {
public:
  // NaN values are skipped, like NULLs.
  void Add(double x);
  int64_t Count() const { return m_count; }
  double Min() const { return m_min; }
  double Max() const { return m_max; }
  // sum / recordCount; 0 without rows.
  double Average(int32_t recordCount) const;
  // sqrt(sum of squares / recordCount - average^2), never below 0, NaN
  // where the squares are beyond the double range; 0 without rows, and for
  // numbers (not text lengths) when min and max agree.
  double Variability(int32_t recordCount, bool numbers) const;

private:
  int64_t m_count = 0;
  double m_sum = 0;
  double m_sumOfSquares = 0;
  double m_min = kStatisticsMinStart;
  double m_max = kStatisticsMaxStart;
};

} // namespace zelkor
