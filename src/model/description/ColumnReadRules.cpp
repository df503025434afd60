/*
 * Holds the limits and arithmetic used while a column's values are read: when a list of distinct
 * values must stop, which histogram bucket a number falls in, and how counts and statistics are
 * built up. The counters saturate at their type's maximum instead of wrapping. StatisticsSums
 * gathers running sums in one pass, and its averages divide by the record count the caller gives.
 */
#include "model/description/ColumnReadRules.h"

#include <algorithm>
#include <cmath>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"

namespace zelkor {

int32_t CutListMaximum(int32_t maximum, int32_t ceiling) { return std::clamp(maximum, 0, ceiling); }

// With maximum 100 and ceiling 1000, size 99 goes on and size 100 gives StopTooMany. With maximum
// 5000 the cut is at the ceiling, so size 1000 gives FailTooMany.
ListLimit CheckListLimit(bool limited, int32_t size, int32_t maximum, int32_t ceiling) {
  if (!limited || size < CutListMaximum(maximum, ceiling))
    return ListLimit::Go;
  return size < ceiling ? ListLimit::StopTooMany : ListLimit::FailTooMany;
}

void ReportTooManyValues(const std::string& column) {
  const std::string text = TooManyValuesText(column);
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

DistinctLimit CheckDistinctLimit(bool limited, int32_t size, int32_t maximum, bool histogram) {
  // An unlimited read is tested as well once it holds kColumnDistinctValuesMax values.
  const bool reached =
      (limited || size >= kColumnDistinctValuesMax) && size >= CutListMaximum(maximum, kColumnListValuesMax);
  if (!reached)
    return DistinctLimit::Go;
  if (histogram)
    return DistinctLimit::KeepCounting;
  return size < kColumnDistinctValuesMax ? DistinctLimit::StopTooMany : DistinctLimit::DropListTooMany;
}

bool HistogramBucket(double x, double min, double max, int32_t buckets, int32_t& bucket) {
  if (buckets <= 0)
    return false;
  // With min 0, max 100 and 11 buckets, 25 gives 2.5 and so bucket 2, while 100 gives exactly 10,
  // the last bucket.
  const double position = (x - min) * (buckets - 1) / (max - min);
  // Written so that NaN (from x, the range or 0/0) fails every test.
  if (!(position >= 0 && position < buckets))
    return false;
  // The cast comes after the range test, since converting a NaN or an out-of-range double to an
  // integer is undefined.
  bucket = static_cast<int32_t>(position);
  return true;
}

std::string TooManyValuesText(const std::string& column) {
  return "Too many distinct values in '" + column +
         "' to create list! Consider creating a derived column to decrease number of distinct values.";
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): the bytes C3 A9 count as
// one.
int64_t TextLength(std::string_view text) {
  int64_t count = 0;
  for (char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return count;
}

uint32_t SaturatedCount(int64_t count) {
  return static_cast<uint32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<uint32_t>::max()));
}

// Negative `rows` count as 0, so the count never falls.
void AddToCount(uint32_t& count, int64_t rows) { count = SaturatedCount(int64_t{count} + std::max<int64_t>(rows, 0)); }

void AddToBucket(int32_t& bucket, int32_t rows) {
  // Added in 64 bits, so the sum cannot overflow before it is cut to the int32_t maximum.
  bucket = static_cast<int32_t>(std::min<int64_t>(int64_t{bucket} + rows, std::numeric_limits<int32_t>::max()));
}

namespace {

// The square root of meanOfSquares - avg * avg, never below 0; NaN where
// the squares left the double range (an infinity less an infinity), which
// is stored as NULL rather than as a deviation of 0.
double DeviationFromMeans(double meanOfSquares, double avg) {
  const double variance = meanOfSquares - avg * avg;
  // Rounding can bring the variance of nearly equal values slightly below 0, where sqrt would give
  // NaN.
  return std::isnan(variance) ? variance : std::sqrt(std::max(0.0, variance));
}

} // namespace

double VariabilityFromMeans(double meanOfSquares, double avg, double min, double max) {
  // A NaN mean of squares gives -1, tested before the range so that it wins even when min equals
  // max.
  if (std::isnan(meanOfSquares))
    return -1;
  if (DoublesEqual(max, min))
    return 0;
  return DeviationFromMeans(meanOfSquares, avg);
}

double BooleanAverage(int64_t trueRows, int32_t recordCount) {
  return recordCount <= 0 ? 0 : static_cast<double>(trueRows) / recordCount;
}

void StatisticsSums::Add(double x) {
  // A NaN is left out entirely; once added, it would turn both sums into NaN for good.
  if (std::isnan(x))
    return;
  if (m_count == 0) {
    m_min = x;
    m_max = x;
  } else {
    m_min = std::min(m_min, x);
    m_max = std::max(m_max, x);
  }
  ++m_count;
  m_sum += x;
  m_sumOfSquares += x * x;
}

double StatisticsSums::Average(int32_t recordCount) const { return recordCount <= 0 ? 0 : m_sum / recordCount; }

// For 1, 2, 3 and a record count of 3, the squares' mean is 14/3 and the average 2, so the result
// is the root of 0.667, about 0.816. With `numbers`, equal extremes give exactly 0 without
// rounding residue.
double StatisticsSums::Variability(int32_t recordCount, bool numbers) const {
  if (recordCount <= 0 || (numbers && DoublesEqual(m_min, m_max)))
    return 0;
  return DeviationFromMeans(m_sumOfSquares / recordCount, Average(recordCount));
}

} // namespace zelkor
