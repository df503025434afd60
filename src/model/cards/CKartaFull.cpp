/*
 * Answers every query from the stored length alone, with no storage per row; a negative length
 * becomes 0.
 */
#include "model/cards/CKartaFull.h"

#include <algorithm>

namespace zelkor {

CKartaFull::CKartaFull(int32_t length) : m_length(std::max(length, 0)) {}

bool CKartaFull::CheckRow(int32_t row, const char* operation) const {
  return CheckRowInside(row, m_length, "CKartaFull", operation);
}

int32_t CKartaFull::Set(int32_t row) { return CheckRow(row, "Set") ? row : -1; }

int32_t CKartaFull::Reset(int32_t row) {
  (void)CheckRow(row, "Reset"); // only to report a row outside the card
  return -1;
}

bool CKartaFull::IsSet(int32_t row) const { return CheckRow(row, "IsSet"); }

// Clamps the range to the card's rows and subtracts: with 10 rows, 5 to 20 becomes 5 to 9 and
// gives 5.
int32_t CKartaFull::CountRange(int32_t firstRow, int32_t lastRow) const {
  int32_t first = std::max(firstRow, 0);
  int32_t last = std::min(lastRow, m_length - 1);
  return first > last ? 0 : last - first + 1;
}

} // namespace zelkor
