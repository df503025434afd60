// A literal of a background-knowledge 4ft rule (a tbFTAALiteral row, kept
// in memory only): an attribute and the categories its coefficient rows
// (tbFTAtomicAssociationCoefficient) choose. Its cedent owns it.
#pragma once

#include "model/knowledge/BKLiteralWrap.h"

namespace zelkor {

class CDBBKFTAALiteral;
class CQZBKFTAACedent;

class CQZBKFTAALiteral : public BKLiteralWrap<CDBBKFTAALiteral, CQZBKFTAACedent> {
public:
  using BKLiteralWrap::BKLiteralWrap;
  // A new literal on the attribute in the cedent: a row under the cedent's
  // rule and type (its key comes with Add).
  CQZBKFTAALiteral(CQZBKFTAACedent& cedent, CQZAttribute& attribute);
  ~CQZBKFTAALiteral() override;
};

class CSortQZBKFTAALiteralOrderArray : public CSortQZBKLiteralOrderArray {};

extern template class BKLiteralWrap<CDBBKFTAALiteral, CQZBKFTAACedent>;

} // namespace zelkor
