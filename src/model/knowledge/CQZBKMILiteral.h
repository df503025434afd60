// A literal of a dependency's condition (a tbBKMILiteral row): an attribute
// and the categories its coefficient rows choose. Its cedent owns it.
#pragma once

#include "model/knowledge/BKLiteralWrap.h"

namespace zelkor {

class CDBBKMILiteral;
class CQZBKMICedent;

class CQZBKMILiteral : public BKLiteralWrap<CDBBKMILiteral, CQZBKMICedent> {
public:
  using BKLiteralWrap::BKLiteralWrap;
  ~CQZBKMILiteral() override;
};

class CSortQZBKMILiteralOrderArray : public CSortQZBKLiteralOrderArray {};

extern template class BKLiteralWrap<CDBBKMILiteral, CQZBKMICedent>;

} // namespace zelkor
