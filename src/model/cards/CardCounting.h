// Fused counts of the rows that two or three cards share, without building
// the AND and without allocating: the inner step of every frequency table.
// The cards are bit strings (dense or sparse), full cards or record cards of
// one matrix; dense pairs and triples are counted word by word.
#pragma once

#include <cstdint>

namespace zelkor {

class CKartaVlastnosti;

// Rows set in both cards.
int32_t CountAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b);
// Rows set in all three cards.
int32_t CountAnd(const CKartaVlastnosti& a, const CKartaVlastnosti& b, const CKartaVlastnosti& c);

} // namespace zelkor
