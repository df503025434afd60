/*
 * Walks a computed column row by row to list its values, build distinct and histogram lists, fill
 * an attribute or compute statistics. Each read finds the value subtype first and then calls
 * Begin; once that succeeds, rows are asked for from 0 upward and EndRead closes the pass however
 * the loop ended. The two list reads need a Ready column, which LoadStatInfo sets together with
 * the minimum and maximum that the histogram later divides into buckets. A failed EndRead fails
 * the whole read, even when every row was computed.
 */
#include "model/ComputedColumnReads.h"

#include <algorithm>
#include <memory>

#include "core/AppLog.h"
#include "core/CGenerovaniInfoDlg.h"
#include "core/CTraceScope.h"
#include "core/LoadOptions.h"
#include "core/ModuleEnvironment.h"
#include "core/Numbers.h"
#include "core/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "model/AttributeReadTarget.h"
#include "model/CQZDataColumn.h"
#include "model/CQZDataTable.h"
#include "model/CQZValue.h"
#include "model/CSortQZValueArray.h"
#include "model/ColumnReadProgress.h"
#include "model/ColumnReadRules.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"

namespace zelkor {

namespace {

// Computed rows show the wait dialog above this many rows.
constexpr int32_t kComputedRowsThreshold = 1999;

// The text is logged in every case; Quiet suppresses only the message box.
void ReportComputedRead(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Quiet)
    ShowErrorMessage(text);
}

// A negative record count becomes 0, so the loops do not run and the casts to size_t that size the
// row values cannot turn -1 into a huge length.
int32_t RowsOf(const CQZDataColumn& column) {
  return std::max(column.GetMatrix()->GetDataTableRecord()->GetRecordCount(), 0);
}

} // namespace

// The checks come before BeginRead, so a refusal leaves no pass open. Callers return at once on
// false and do not call EndRead.
bool ComputedColumnReads::Begin(CQZDataColumn& column, bool needsReady) {
  ProcessContext* context = ProcessContext::Current();
  const CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  if (database == nullptr || !database->IsConnected() || !column.GetMatrix()->Exists())
    return false;
  if (needsReady && !column.Ready())
    return false;
  return column.BeginRead();
}

// The flag `interrupted` is only raised here, not cleared, so the caller passes it in as false. A
// Cancel does not by itself make the result false: the values read so far stay in the list, and
// the caller has to look at the flag.
bool ComputedColumnReads::ReadAllValues(CQZDataColumn& column, CExtObArray<CQZValue>& values, bool limited,
                                        int32_t maximum, bool& tooMany, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  CDBValueSubType* subType = FindMetabaseValueSubType(column.GetValueSubTypeID());
  if (subType == nullptr || !Begin(column, true))
    return false;
  const int32_t rows = RowsOf(column);
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  values.Reserve(limited ? cut : std::min(rows, kColumnListValuesMax));
  ColumnReadProgress progress("Retrieving '" + column.GetName() + "' data", rows, kComputedRowsThreshold);
  bool read = true;
  for (int32_t row = 0; row < rows; ++row) {
    // A fresh value for each row, because the list takes it over by the move below.
    std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
    if (!column.GetValue(*value, row)) {
      read = false;
      break;
    }
    values.Append(std::move(value));
    // Checked after the append, so the value that reaches the limit stays in the list. Both limit
    // outcomes set tooMany, but only FailTooMany reports an error and fails the read.
    const ListLimit limit = CheckListLimit(limited, values.GetSize(), cut, kColumnListValuesMax);
    if (limit != ListLimit::Go) {
      tooMany = true;
      if (limit == ListLimit::FailTooMany) {
        ReportComputedRead(TooManyValuesText(column.GetName()));
        read = false;
      }
      break;
    }
    if (progress.Interrupted()) {
      interrupted = true;
      break;
    }
    progress.Step();
  }
  const bool ended = column.EndRead();
  return read && ended;
}

// Fills up to three results in one pass over the rows. As in ReadAllValues, `interrupted` is not
// cleared, and since it is part of the result here, a caller that passes in true gets false even
// after a full pass.
bool ComputedColumnReads::ReadValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                                         std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                         bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                         std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  counts.clear();
  rowValues.clear();
  histogram.clear();
  CDBValueSubType* subType = FindMetabaseValueSubType(column.GetValueSubTypeID());
  if (subType == nullptr || !Begin(column, true))
    return false;
  const CDBDataColumn& record = *column.GetColumnRecord();
  const int32_t rows = RowsOf(column);
  // When the rows are too many or the column holds texts, rowValues stays empty and the read goes
  // on without it.
  const bool perRow = rowValuesWanted && rows <= kColumnRowValuesRecordsMax &&
                      column.GetValueSubTypeID() != static_cast<int32_t>(ValueSubType::String);
  // Equal minimum and maximum leave no span to divide into buckets, so the histogram then stays
  // empty. Both bounds come from the column's record, not from this pass.
  const bool withHistogram =
      histogramWanted && buckets > 0 && !IsNearlyZero(record.GetValueMax() - record.GetValueMin());
  if (perRow)
    rowValues.assign(static_cast<size_t>(rows), 0);
  if (withHistogram)
    histogram.assign(static_cast<size_t>(buckets), 0);
  values.Reserve(std::min(CutListMaximum(maximum, kColumnListValuesMax), kColumnDistinctValuesMax));
  // One value is overwritten by each row; the distinct list therefore gets a clone, never this
  // object.
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  ColumnReadProgress progress("Creating '" + column.GetName() + "' value list", rows, kComputedRowsThreshold);
  bool failed = false;
  for (int32_t row = 0; row < rows; ++row) {
    if (!column.GetValue(*value, row)) {
      failed = true;
      break;
    }
    DistinctLimit limit = DistinctLimit::Go;
    // Once tooMany is set, the list and its counts stand still, even for values already listed.
    // Rows read after that still feed the row values and the histogram.
    if (distinctWanted && !tooMany) {
      int32_t index = 0;
      // The counts run parallel to the sorted values, so both change at the same index. With
      // values A, C and counts 2, 1, a first B goes in at index 1 and the counts become 2, 1, 1; a
      // second B finds index 1 and makes them 2, 2, 1.
      if (values.FindInsertPos(value.get(), index)) {
        AddToCount(counts[static_cast<size_t>(index)], 1);
      } else {
        std::unique_ptr<CDBWrap> entry = CloneValue(*value);
        index = values.Add(entry);
        counts.insert(counts.begin() + index, 1);
        limit = CheckDistinctLimit(limited, values.GetSize(), maximum, withHistogram);
        tooMany = limit != DistinctLimit::Go;
      }
    }
    // A partial list is not handed back: values and counts are emptied together, while tooMany
    // stays set to tell the caller why.
    if (limit == DistinctLimit::DropListTooMany) {
      ReportComputedRead(TooManyValuesText(column.GetName()));
      values.DeleteAll();
      counts.clear();
      failed = true;
      break;
    }
    if (perRow)
      rowValues[static_cast<size_t>(row)] = value->GetDouble();
    int32_t bucket = 0;
    if (withHistogram && !value->IsNull() &&
        HistogramBucket(value->GetDouble(), record.GetValueMin(), record.GetValueMax(), buckets, bucket))
      AddToBucket(histogram[static_cast<size_t>(bucket)], 1);
    // Tested only after the row value and the bucket are stored, so the row that reached the limit
    // is still counted in them.
    if (limit == DistinctLimit::StopTooMany)
      break;
    if (progress.Interrupted()) {
      interrupted = true;
      break;
    }
    progress.Step();
  }
  const bool ended = column.EndRead();
  return ended && !failed && !interrupted;
}

// Works on a column that is not Ready, as it needs no statistics. The task's generation lock is
// refreshed once before the pass, and its result does not affect the read; a taskID of -1 skips
// it.
bool ComputedColumnReads::ReadIntoAttribute(CQZDataColumn& column, AttributeReadTarget& attribute, int32_t taskID,
                                            CGenerovaniInfoDlg* progress) {
  if (CDBMetabase* metabase = GetGlobalMetabase(); metabase != nullptr && taskID != -1)
    (void)metabase->GetParams().RefreshTaskGenLock(taskID);
  CDBValueSubType* subType = FindMetabaseValueSubType(attribute.GetValueSubTypeID());
  if (subType == nullptr || !Begin(column, false))
    return false;
  const int32_t rows = RowsOf(column);
  const int64_t shift = attribute.GetItemShift();
  const int64_t attributeRows = attribute.GetRecordCount();
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  bool read = true;
  for (int32_t row = 0; row < rows; ++row) {
    if (!column.GetValue(*value, row)) {
      attribute.ReportError("Error loading values from attribute '" + attribute.GetName() + "'!", taskID);
      read = false;
      break;
    }
    // With a shift of 100 and 50 attribute rows, table rows 100 to 149 go to attribute rows 0 to
    // 49; the others are computed but not stored. The subtraction is done in 64 bits, so it is
    // range-checked before the narrowing cast.
    const int64_t target = row - shift;
    if (target >= 0 && target < attributeRows)
      attribute.PutRowInCategory(static_cast<int32_t>(target), *value);
    if (progress != nullptr) {
      if (progress->CheckInterrupt()) {
        read = false;
        break;
      }
      progress->StepIt();
    }
  }
  const bool ended = column.EndRead();
  return read && ended;
}

// Cached values are released first, and Ready is not required because this pass is what sets it.
bool ComputedColumnReads::LoadStatInfo(CQZDataColumn& column) {
  CTraceScope trace("CQZDataColumn::LoadStatInfo " + column.GetName(), IsMainThread());
  CDBValueSubType* subType = FindMetabaseValueSubType(column.GetValueSubTypeID());
  column.ReleaseValues();
  if (subType == nullptr || !Begin(column, false)) {
    column.SetReady(false);
    return false;
  }
  const auto type = static_cast<ValueSubType>(column.GetValueSubTypeID());
  const bool text = type == ValueSubType::String;
  const bool numbers = type == ValueSubType::Integer || type == ValueSubType::Float || type == ValueSubType::Boolean;
  const int32_t rows = RowsOf(column);
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  StatisticsSums sums;
  ColumnReadProgress progress("Computing statistics for '" + column.GetName() + "'", rows, kComputedRowsThreshold);
  bool counted = true;
  // For a subtype that is neither text nor number the loop ends at once; the column still becomes
  // Ready and is saved, with its statistics fields untouched.
  for (int32_t row = 0; (text || numbers) && row < rows; ++row) {
    if (!column.GetValue(*value, row) || progress.Interrupted()) {
      counted = false;
      break;
    }
    if (text)
      sums.Add(value->IsNull() ? 0 : static_cast<double>(TextLength(value->GetText())));
    else if (!value->IsNull())
      sums.Add(value->GetDouble());
    progress.Step();
  }
  const bool ended = column.EndRead();
  if (!counted || !ended) {
    column.SetReady(false);
    return false;
  }
  if (text || numbers) {
    // Written only after a complete pass, so a failed or cancelled one leaves the record's earlier
    // statistics in place.
    CDBDataColumn& record = *column.GetColumnRecord();
    record.SetValueMin(sums.Min());
    record.SetValueMax(sums.Max());
    record.SetValueAvg(sums.Average(rows));
    record.SetValueVariability(sums.Variability(rows, numbers));
  }
  column.SetReady(true);
  return column.Save();
}

} // namespace zelkor
