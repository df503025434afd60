// The three K x L table writers of the SDKL and KL reports: the cells with
// their shares, the row sums and the column sums. A writer writes nothing
// unless the attributes it names are unchanged since the hypothesis was
// stored.
#pragma once

namespace zelkor {

class CKLCetnost;
class COutputASCII;
class CQZAttribute;

// The row and column attributes of a table and whether each still fits it.
struct KLTableAxes {
  const CQZAttribute* row = nullptr;
  const CQZAttribute* col = nullptr;
  bool rowUnchanged = false;
  bool colUnchanged = false;
};

void WriteKLCellTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
void WriteKLRowSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
void WriteKLColSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);
// The cell, row-sum and column-sum tables, each followed by an empty line.
void WriteKLTableBlock(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes);

} // namespace zelkor
