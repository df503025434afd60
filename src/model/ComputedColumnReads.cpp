#include "model/ComputedColumnReads.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/CTraceScope.h"
#include "core/ModuleEnvironment.h"
#include "core/Numbers.h"
#include "core/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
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
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

int32_t RecordCountOf(const CQZDataColumn& column) {
  return column.GetMatrix()->GetDataTableRecord()->GetRecordCount();
}

// The matrix in the analysed data, the column Ready, its sources prepared
// and its read begun.
bool StartComputedRead(CQZDataColumn& column) {
  return column.GetMatrix()->Exists() && column.Ready() && column.PrepareSourceData() && column.BeginRead();
}

// Computes rows 0 to RecordCount - 1 into `value` and hands each to
// `handle`, with the progress of `stepText`, then ends the read. False when
// a row or the handler failed or EndRead failed. `interrupted` is cleared
// first; Cancel sets it and ends the walk.
template <typename Handle>
bool WalkComputedRows(CQZDataColumn& column, CQZValue& value, const std::string& stepText, bool& interrupted,
                      Handle&& handle) {
  interrupted = false;
  const int32_t rows = RecordCountOf(column);
  ColumnReadProgress progress(stepText, rows, kComputedReadWaitRows);
  bool read = true;
  for (int32_t row = 0; row < rows; ++row) {
    if (!column.GetValue(value, row)) {
      read = false;
      break;
    }
    const RowStep step = handle(value, row);
    if (step != RowStep::Go) {
      read = step == RowStep::Stop;
      break;
    }
    if (progress.Interrupted()) {
      interrupted = true;
      break;
    }
    progress.Step();
  }
  return column.EndRead() && read;
}

std::unique_ptr<CQZValue> NewColumnValue(const CQZDataColumn& column) {
  CDBValueSubType* subType = FindMetabaseValueSubType(column.GetValueSubTypeID());
  return subType == nullptr ? nullptr : NewValue(subType, nullptr);
}

// Characters of a UTF-8 text: the bytes that do not continue a character.
double CharacterCount(const std::string& text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

bool ReadComputedValues(CQZDataColumn& column, CExtObArray<CQZValue>& values, bool limited, int32_t maximum,
                        bool& tooMany, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  std::unique_ptr<CQZValue> value = NewColumnValue(column);
  if (value == nullptr || !StartComputedRead(column))
    return false;
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  values.Reserve(limited ? cut : std::min(RecordCountOf(column), kColumnListValuesMax));
  const auto handle = [&](const CQZValue& rowValue, int32_t) {
    values.Append(CloneValue(rowValue));
    const ListLimit limit = CheckListLimit(limited, values.GetSize(), cut, kColumnListValuesMax);
    if (limit == ListLimit::Go)
      return RowStep::Go;
    tooMany = true;
    if (limit == ListLimit::StopTooMany)
      return RowStep::Stop;
    ReportTooManyValues(column.GetName());
    return RowStep::Fail;
  };
  return WalkComputedRows(column, *value, "Retrieving '" + column.GetName() + "' data", interrupted, handle);
}

bool ReadComputedValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                            std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                            bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                            std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted) {
  tooMany = false;
  values.DeleteAll();
  counts.clear();
  rowValues.clear();
  histogram.clear();
  std::unique_ptr<CQZValue> value = NewColumnValue(column);
  if (value == nullptr || !StartComputedRead(column))
    return false;
  const CDBDataColumn& row = *column.GetColumnRecord();
  const int32_t recordCount = RecordCountOf(column);
  const bool perRow = rowValuesWanted && recordCount <= kColumnRowValuesRecordsMax &&
                      column.GetValueSubTypeID() != static_cast<int32_t>(ValueSubType::String);
  const bool withHistogram = histogramWanted && buckets > 0 && !IsNearlyZero(row.GetValueMax() - row.GetValueMin());
  if (perRow)
    rowValues.assign(static_cast<size_t>(std::max(recordCount, 0)), kUndefinedValue);
  if (withHistogram)
    histogram.assign(static_cast<size_t>(buckets), 0);
  const int32_t cut = CutListMaximum(maximum, kColumnListValuesMax);
  values.Reserve(std::min(cut, kColumnDistinctValuesMax));
  const auto handle = [&](const CQZValue& rowValue, int32_t rowIndex) {
    if (distinctWanted && !tooMany) {
      int32_t index = 0;
      if (values.FindInsertPos(&rowValue, index)) {
        AddToCount(counts[static_cast<size_t>(index)], 1);
      } else {
        std::unique_ptr<CDBWrap> entry = CloneValue(rowValue);
        index = values.Add(entry);
        counts.insert(counts.begin() + index, 1);
        const DistinctLimit limit = CheckDistinctLimit(limited, values.GetSize(), maximum, withHistogram);
        tooMany = limit != DistinctLimit::Go;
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
      rowValues[static_cast<size_t>(rowIndex)] = rowValue.GetDouble();
    int32_t bucket = 0;
    if (withHistogram && !rowValue.IsNull() &&
        HistogramBucket(rowValue.GetDouble(), row.GetValueMin(), row.GetValueMax(), buckets, bucket))
      AddToBucket(histogram[static_cast<size_t>(bucket)], 1);
    return RowStep::Go;
  };
  const bool read =
      WalkComputedRows(column, *value, "Creating '" + column.GetName() + "' value list", interrupted, handle);
  return read && !interrupted;
}

bool LoadComputedStatInfo(CQZDataColumn& column) {
  CTraceScope trace("CQZDataColumn::LoadStatInfo " + column.GetName(), IsMainThread());
  const ProcessContext* context = ProcessContext::Current();
  const CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  if (database == nullptr || !database->IsConnected() || !column.GetMatrix()->Exists())
    return false;
  column.ReleaseValues();
  column.SetSourcePrepared(false);
  std::unique_ptr<CQZValue> value = NewColumnValue(column);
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
      sums.Add(CharacterCount(rowValue.IsNull() ? std::string() : rowValue.GetText()));
    else if (!rowValue.IsNull())
      sums.Add(rowValue.GetDouble());
    return RowStep::Go;
  };
  if (!WalkComputedRows(column, *value, "Computing statistics for '" + column.GetName() + "'", interrupted, handle) ||
      interrupted) {
    column.SetReady(false);
    return false;
  }
  const int32_t recordCount = RecordCountOf(column);
  CDBDataColumn& row = *column.GetColumnRecord();
  row.SetValueMin(sums.Min());
  row.SetValueMax(sums.Max());
  row.SetValueAvg(sums.Average(recordCount));
  row.SetValueVariability(sums.Variability(recordCount, numbers));
  column.SetReady(true);
  return column.Save();
}

} // namespace zelkor
