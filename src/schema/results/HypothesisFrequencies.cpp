/*
 * Turns the flat cell arrays of a hypothesis table into stored frequency rows. Each public
 * function supplies a small lambda that builds one row; CellsFit compares the array with the
 * table's dimensions before AddCells walks it and adds the rows one by one. The set-difference
 * functions go through AddTwoSets, which runs that pair of steps for two arrays. Rows take their
 * keys as they are added, so the order of the loops here is the order in which the lists are read
 * back.
 */
#include "schema/results/HypothesisFrequencies.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "schema/results/CDBHypothesisCF.h"
#include "schema/results/CDBHypothesisDC.h"
#include "schema/results/CDBHypothesisDK.h"
#include "schema/results/CDBHypothesisKL.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

namespace {

// Negative dimensions are turned away before the casts, which would make them huge unsigned
// numbers. The product is taken in size_t, since two int32_t factors could overflow their own
// type.
bool CellsFit(std::string_view table, int32_t hypothesisID, std::span<const double> cells, int32_t rows, int32_t cols) {
  if (rows >= 0 && cols >= 0 && cells.size() == static_cast<size_t>(rows) * static_cast<size_t>(cols))
    return true;
  LogError("The " + std::to_string(cells.size()) + " cells given for the " + std::string(table) + " row " +
           std::to_string(hypothesisID) + " do not fill its " + std::to_string(rows) + " x " + std::to_string(cols) +
           " table.");
  return false;
}

// Adds one frequency row per cell, row by row; `make` builds the row of
// cell (row, col) with its rounded value.
template <class MakeRow>
bool AddCells(std::span<const double> cells, int32_t cols, MakeRow make) {
  for (size_t index = 0; index < cells.size(); ++index) {
    // With 3 columns, index 7 gives row 2 and column 1. A column count of 0 cannot divide here:
    // CellsFit then accepts an empty array only, and the loop body does not run.
    const auto row = static_cast<int32_t>(index / static_cast<size_t>(cols));
    const auto col = static_cast<int32_t>(index % static_cast<size_t>(cols));
    if (AddNewRow(make(row, col, RoundToInt(cells[index]))) == nullptr)
      return false;
  }
  return true;
}

// The row count is a parameter because a histogram caller passes 1. Both arrays are checked before
// the first row is written, so a second set of the wrong size does not leave the first set stored
// alone.
template <class Hypothesis, class MakeRow>
bool AddTwoSets(Hypothesis& hypothesis, std::span<const double> firstSet, std::span<const double> secondSet,
                int32_t rows, MakeRow make) {
  const int32_t cols = hypothesis.GetCols();
  if (!CellsFit(Hypothesis::TableName(), hypothesis.GetID(), firstSet, rows, cols) ||
      !CellsFit(Hypothesis::TableName(), hypothesis.GetID(), secondSet, rows, cols))
    return false;
  for (const auto& [set, cells] :
       {std::pair{CodeID(CedentType::FirstSet), firstSet}, std::pair{CodeID(CedentType::SecondSet), secondSet}}) {
    CDBCedentType* cedentType = FindDBCedentType(set);
    if (!AddCells(cells, cols,
                  [&](int32_t row, int32_t col, int32_t value) { return make(cedentType, row, col, value); }))
      return false;
  }
  return true;
}

} // namespace

bool AddKLFrequencies(CDBHypothesisKL& hypothesis, std::span<const double> cells) {
  if (!CellsFit(CDBHypothesisKL::TableName(), hypothesis.GetID(), cells, hypothesis.GetRows(), hypothesis.GetCols()))
    return false;
  return AddCells(cells, hypothesis.GetCols(), [&](int32_t row, int32_t col, int32_t value) {
    return std::make_unique<CDBKLFrequencyI>(&hypothesis, row, col, value);
  });
}

bool AddCFFrequencies(CDBHypothesisCF& hypothesis, std::span<const double> cells) {
  if (!CellsFit(CDBHypothesisCF::TableName(), hypothesis.GetID(), cells, 1, hypothesis.GetCols()))
    return false;
  // The histogram was checked as a table of one row, so the row index is 0 for every cell and is
  // dropped.
  return AddCells(cells, hypothesis.GetCols(), [&](int32_t, int32_t col, int32_t value) {
    return std::make_unique<CDBCFFrequencyI>(&hypothesis, col, value);
  });
}

bool AddDKFrequencies(CDBHypothesisDK& hypothesis, std::span<const double> firstSet,
                      std::span<const double> secondSet) {
  return AddTwoSets(hypothesis, firstSet, secondSet, hypothesis.GetRows(),
                    [&](CDBCedentType* set, int32_t row, int32_t col, int32_t value) {
                      return std::make_unique<CDBDKFrequencyI>(&hypothesis, set, row, col, value);
                    });
}

bool AddDCFrequencies(CDBHypothesisDC& hypothesis, std::span<const double> firstSet,
                      std::span<const double> secondSet) {
  return AddTwoSets(hypothesis, firstSet, secondSet, 1, [&](CDBCedentType* set, int32_t, int32_t col, int32_t value) {
    return std::make_unique<CDBDCFrequencyI>(&hypothesis, set, col, value);
  });
}

} // namespace zelkor
