/*
 * Reads a column whose values are computed one row at a time: as a plain value list, as distinct
 * values with counts, histogram and per-row numbers, as statistics, or into an attribute. The four
 * reads share one path: make a value object of the wanted sub-type, prepare the source, begin the
 * read, then give WalkComputedRows a handler. The walk computes the rows in order into that one
 * value object, lets the handler's RowStep decide whether to go on, and ends the read. Because the
 * object is reused from row to row, a handler that keeps a value clones it. Cancel comes back
 * through `interrupted`, apart from the success of the walk.
 */
#include "model/description/ComputedColumnReads.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/files/CTraceScope.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "model/LevelOrWaitProgress.h"
#include "model/description/AttributeReadTarget.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "model/description/ColumnReadRules.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

int32_t RecordCountOf(const CQZDataColumn& column) {
  // A negative record count is taken as 0, so the sizes and loops built on it never go below zero.
  return std::max(column.GetMatrix()->GetDataTableRecord()->GetRecordCount(), 0);
}

// The matrix in the analysed data, the column Ready, its sources prepared
// and its read begun.
bool StartValueRead(CQZDataColumn& column) {
  // The order matters: BeginRead comes last, so a check that fails before it leaves no begun read
  // that would need EndRead.
  return column.GetMatrix()->Exists() && column.Ready() && column.PrepareSourceData() && column.BeginRead();
}

// The progress dialog a card build hands to ReadIntoAttribute, if any.
class AttributeReadProgress {
public:
  explicit AttributeReadProgress(CGenerovaniInfoDlg* dialog) : m_dialog(dialog) {}
  // Without a dialog there is nobody to cancel, so the walk runs to its end.
  [[nodiscard]] bool Interrupted() { return m_dialog != nullptr && m_dialog->CheckInterrupt(); }
  void Step() {
    if (m_dialog != nullptr)
      m_dialog->StepIt();
  }

private:
  CGenerovaniInfoDlg* m_dialog;
};

// Computes rows 0 to RecordCount - 1 into `value` and hands each to
// `handle`, asking `progress` for Cancel after each row, then ends the
// read. False when a row or the handler failed or EndRead failed.
// `interrupted` is cleared first (a caller's stale true would fail a good
// read); Cancel sets it and ends the walk.
template <typename Progress, typename Handle>
bool WalkComputedRows(CQZDataColumn& column, CQZValue& value, Progress& progress, bool& interrupted, Handle&& handle) {
  interrupted = false;
  const int32_t rows = RecordCountOf(column);
  bool read = true;
  for (int32_t row = 0; row < rows; ++row) {
    if (!column.GetValue(value, row)) {
      read = false;
      break;
    }
    const RowStep step = handle(value, row);
    if (step != RowStep::Go) {
      // Stop and Fail both leave the loop; only Stop keeps the result a success.
      read = step == RowStep::Stop;
      break;
    }
    // Cancel leaves `read` true, so an interrupted walk still returns true when EndRead succeeds.
    // Callers must look at `interrupted` to tell a partial read from a full one.
    if (progress.Interrupted()) {
      interrupted = true;
      break;
    }
    progress.Step();
  }
  // EndRead is called before `read` is looked at, so the read is also ended after a failed row, a
  // stop or Cancel.
  const bool ended = column.EndRead();
  return ended && read;
}

// The same walk with the progress of a column read titled `stepText`.
template <typename Handle>
bool WalkComputedRows(CQZDataColumn& column, CQZValue& value, const std::string& stepText, bool& interrupted,
                      Handle&& handle) {
  const int32_t rows = RecordCountOf(column);
  // The wait flag is false for 1999 rows and true from 2000 rows on.
  LevelOrWaitProgress progress(stepText, rows, {rows > kComputedReadWaitRows, kColumnReadRedrawPercent});
  return WalkComputedRows(column, value, progress, interrupted, std::forward<Handle>(handle));
}

// Null when the metabase has no such sub-type; callers test for it before they begin the read.
std::unique_ptr<CQZValue> NewValueOfSubType(int32_t valueSubType) {
  CDBValueSubType* subType = FindMetabaseValueSubType(valueSubType);
  return subType == nullptr ? nullptr : NewValue(subType, nullptr);
}

} // namespace

// A cancelled read returns true here, with the values read so far and `interrupted` set, whereas
// ReadValueLists returns false in that case.
bool ComputedColumnReads::ReadAllValues(CQZDataColumn& column, Owning<CExtObArray<CQZValue>>& values, bool limited,
                                        int32_t maximum, bool& tooMany, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  std::unique_ptr<CQZValue> value = NewValueOfSubType(column.GetValueSubTypeID());
  if (value == nullptr || !StartValueRead(column))
    return false;
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  // A limited list reserves its cut maximum; an unlimited one reserves the row count, held at the
  // ceiling so that a huge matrix does not claim memory for all its rows at once.
  values.Reserve(limited ? cut : std::min(RecordCountOf(column), kColumnListValuesMax));
  const auto handle = [&](const CQZValue& rowValue, int32_t) {
    // The walk overwrites rowValue with the next row, so the list needs its own copy.
    values.Append(CloneValue(rowValue));
    // The check follows the append, so the value that reaches the maximum is kept: with a maximum
    // of 100 the list ends with 100 values and `tooMany` set.
    const ListLimit limit = CheckListLimit(limited, values.GetSize(), cut, kColumnListValuesMax);
    if (limit == ListLimit::Go)
      return RowStep::Go;
    tooMany = true;
    if (limit == ListLimit::StopTooMany)
      return RowStep::Stop;
    ReportTooManyValues(column.GetName());
    // The values gathered so far stay in the list although the read fails.
    return RowStep::Fail;
  };
  return WalkComputedRows(column, *value, "Retrieving '" + column.GetName() + "' data", interrupted, handle);
}

bool ComputedColumnReads::ReadValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                                         std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                         bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                         std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) {
  // The outputs are emptied before anything can fail, so a read that never starts leaves no
  // results of an earlier call behind.
  tooMany = false;
  values.DeleteAll();
  counts.clear();
  rowValues.clear();
  histogram.clear();
  std::unique_ptr<CQZValue> value = NewValueOfSubType(column.GetValueSubTypeID());
  if (value == nullptr || !StartValueRead(column))
    return false;
  const CDBDataColumn& record = *column.GetColumnRecord();
  const int32_t recordCount = RecordCountOf(column);
  // When this is false, rowValues stays empty, which a caller can tell from a vector of undefined
  // numbers.
  const bool perRow = rowValuesWanted && recordCount <= kColumnRowValuesRecordsMax &&
                      column.GetValueSubTypeID() != static_cast<int32_t>(ValueSubType::String);
  // A range of nearly zero width would put max - min = 0 under the bucket formula, so such a
  // column gets no histogram and its distinct list follows the limits of a read without one.
  const bool withHistogram =
      histogramWanted && buckets > 0 && !IsNearlyZero(record.GetValueMax() - record.GetValueMin());
  // A row the walk never reaches keeps an undefined number.
  if (perRow)
    rowValues.assign(static_cast<size_t>(recordCount), kUndefinedValue);
  if (withHistogram)
    histogram.assign(static_cast<size_t>(buckets), 0);
  values.Reserve(std::min(CutListMaximum(maximum, kColumnListValuesMax), kColumnDistinctValuesMax));
  const auto handle = [&](const CQZValue& rowValue, int32_t row) {
    // Once `tooMany` is set, the whole block is skipped: no entry is added and the counts of known
    // entries stop too, so they cover only the rows up to that point.
    if (distinctWanted && !tooMany) {
      int32_t index = 0;
      // A hit gives the position of the equal entry, and counts[i] belongs to values[i].
      if (values.FindInsertPos(&rowValue, index)) {
        AddToCount(counts[static_cast<size_t>(index)], 1);
      } else {
        std::unique_ptr<CDBWrap> entry = CloneValue(rowValue);
        index = values.Add(entry);
        // The count goes in at the position where the sorted list put the value, or the two lists
        // would drift apart. With values 10, 30 and counts 2, 5, a new 20 lands at index 1 and the
        // counts become 2, 1, 5.
        counts.insert(counts.begin() + index, 1);
        const DistinctLimit limit = CheckDistinctLimit(limited, values.GetSize(), maximum, withHistogram);
        tooMany = limit != DistinctLimit::Go;
        // This leaves before the per-row number is stored, so this row and the later ones keep the
        // undefined number. KeepCounting falls through to the steps below instead.
        if (limit == DistinctLimit::StopTooMany)
          return RowStep::Stop;
        if (limit == DistinctLimit::DropListTooMany) {
          ReportTooManyValues(column.GetName());
          values.DeleteAll();
          counts.clear();
          return RowStep::Fail;
        }
      }
    }
    if (perRow)
      rowValues[static_cast<size_t>(row)] = rowValue.GetDouble();
    int32_t bucket = 0;
    // NULLs and values outside the recorded range are left out. With a range of 0 to 10 and 100
    // buckets, 5 gives 5 * 99 / 10 = 49.5, bucket 49, and 10 gives bucket 99, the last.
    if (withHistogram && !rowValue.IsNull() &&
        HistogramBucket(rowValue.GetDouble(), record.GetValueMin(), record.GetValueMax(), buckets, bucket))
      AddToBucket(histogram[static_cast<size_t>(bucket)], 1);
    return RowStep::Go;
  };
  const bool read =
      WalkComputedRows(column, *value, "Creating '" + column.GetName() + "' value list", interrupted, handle);
  // After Cancel the lists hold only part of the rows, so the read counts as failed.
  return read && !interrupted;
}

// Recomputes the statistics in the column's record and saves them. Ready is not required
// beforehand, unlike in StartValueRead, because this method is what sets it.
bool ComputedColumnReads::LoadStatInfo(CQZDataColumn& column) {
  CTraceScope trace("CQZDataColumn::LoadStatInfo " + column.GetName(), IsMainThread());
  const ProcessContext* context = ProcessContext::Current();
  const CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  if (database == nullptr || !database->IsConnected() || !column.GetMatrix()->Exists())
    return false;
  column.ReleaseValues();
  // Clearing the flag makes PrepareSourceData prepare the source anew instead of relying on an
  // earlier preparation.
  column.SetSourcePrepared(false);
  std::unique_ptr<CQZValue> value = NewValueOfSubType(column.GetValueSubTypeID());
  if (value == nullptr || !column.PrepareSourceData() || !column.BeginRead()) {
    column.SetReady(false);
    return false;
  }
  const auto subType = static_cast<ValueSubType>(column.GetValueSubTypeID());
  const bool text = subType == ValueSubType::String;
  const bool numbers =
      subType == ValueSubType::Integer || subType == ValueSubType::Float || subType == ValueSubType::Boolean;
  if (!text && !numbers) {
    // Dates and other sub-types have no statistics of their own here.
    if (!column.EndRead())
      return false;
    column.SetReady(true);
    return column.Save();
  }
  StatisticsSums sums;
  bool interrupted = false;
  const auto handle = [&](const CQZValue& rowValue, int32_t) {
    if (text)
      sums.Add(rowValue.IsNull() ? 0 : static_cast<double>(TextLength(rowValue.GetText())));
    else if (!rowValue.IsNull())
      sums.Add(rowValue.GetDouble());
    return RowStep::Go;
  };
  // The walk returns true after Cancel, so `interrupted` is tested as well; otherwise statistics
  // of part of the rows would be saved.
  if (!WalkComputedRows(column, *value, "Computing statistics for '" + column.GetName() + "'", interrupted, handle) ||
      interrupted) {
    column.SetReady(false);
    return false;
  }
  const int32_t recordCount = RecordCountOf(column);
  CDBDataColumn& record = *column.GetColumnRecord();
  // If no value was counted, the start values are stored: minimum 999999999 and maximum
  // -999999999.
  record.SetValueMin(sums.Min());
  record.SetValueMax(sums.Max());
  // The divisor is the number of rows, not of counted values: 2, NULL and 4 give 6 / 3 = 2.
  record.SetValueAvg(sums.Average(recordCount));
  record.SetValueVariability(sums.Variability(recordCount, numbers));
  column.SetReady(true);
  return column.Save();
}

// The value object takes the attribute's sub-type, not the column's, since the attribute receives
// the values.
bool ComputedColumnReads::ReadIntoAttribute(CQZDataColumn& column, AttributeReadTarget& attribute, int32_t taskID,
                                            CGenerovaniInfoDlg* progress) {
  if (CDBMetabase* metabase = GetGlobalMetabase(); metabase != nullptr && taskID != -1)
    (void)metabase->GetParams().RefreshTaskGenLock(taskID);
  std::unique_ptr<CQZValue> value = NewValueOfSubType(attribute.GetValueSubTypeID());
  if (value == nullptr || !column.PrepareSourceData() || !column.BeginRead())
    return false;
  const int64_t shift = attribute.GetItemShift();
  const int64_t attributeRows = attribute.GetRecordCount();
  const auto handle = [&](const CQZValue& rowValue, int32_t row) {
    // With an ItemShift of 10, rows 0 to 9 give negative targets and are computed but not stored;
    // row 10 becomes attribute row 0.
    const int64_t target = row - shift;
    if (target >= 0 && target < attributeRows)
      attribute.PutRowInCategory(static_cast<int32_t>(target), rowValue);
    return RowStep::Go;
  };
  AttributeReadProgress steps(progress);
  bool interrupted = false;
  // A failed walk is reported through the attribute; a Cancel after which the read ended well
  // returns false without a message.
  if (!WalkComputedRows(column, *value, steps, interrupted, handle)) {
    attribute.ReportError("Error loading values from attribute '" + attribute.GetName() + "'!", taskID);
    return false;
  }
  return !interrupted;
}

} // namespace zelkor
