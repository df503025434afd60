// The three K x L table writers of the SDKL and KL reports: the cells with
// their shares, the row sums and the column sums. A writer writes nothing
// unless the attributes it names are unchanged since the hypothesis was
// stored.
#pragma once

#include "counting/CKLCetnost.h"
#include "reports/HypothesisReport.h"

namespace zelkor {

class COutputASCII;
class CQZAttribute;

// The row and column attributes of a table and whether each still fits it.
struct KLTableAxes {
  const CQZAttribute* row = nullptr;
  const CQZAttribute* col = nullptr;
  bool rowUnchanged = false;
  bool colUnchanged = false;
};

// The axes of a table of a KL or SDKL hypothesis, each checked against the
// version its detail row stored.
template <class Hypothesis>
KLTableAxes KLTableAxesOf(const Hypothesis& hypothesis, const CKLCetnost& table) {
  const auto* detail = hypothesis.GetDetailRecord();
  KLTableAxes axes{hypothesis.GetAttribute(0), hypothesis.GetAttribute(1), false, false};
  if (detail == nullptr)
    return axes;
  axes.rowUnchanged = AttributeUnchanged(axes.row, detail->GetQuantityRowUpdateVer(), table.GetK());
  axes.colUnchanged = AttributeUnchanged(axes.col, detail->GetQuantityColUpdateVer(), table.GetL());
  return axes;
}

void WriteKLCellTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
void WriteKLRowSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
void WriteKLColSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
// The cell, row-sum and column-sum tables, each followed by an empty line.
void WriteKLTableBlock(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);

} // namespace zelkor
