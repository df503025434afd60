/*
 * Maps the two bracket texts to columns and puts the built-in signs back into rows that have lost
 * them.
 */
#include "schema/system/CDBBracketType.h"

#include "core/texts/Texts.h"

namespace zelkor {

std::span<const ColumnSpec> CDBBracketType::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBBracketType::m_leftBracket>("LeftBracket", DBColumnType::Text),
      Col<&CDBBracketType::m_rightBracket>("RightBracket", DBColumnType::Text),
  };
  return kColumns;
}

bool CSortDBBracketTypeArray::SetDefaultRows() {
  // The base rows and built-in rows come first, because the loop below only corrects rows that
  // exist.
  if (!CSortDBObjectListArray::SetDefaultRows() || !SetBuiltInRows(*this, kTsBracketTypeRows))
    return false;
  for (const BuiltInBracketTypeBrackets& builtIn : kTsBracketTypeBrackets) {
    CDBBracketType* row = FindRow(builtIn.id);
    // A built-in ID without a row is skipped; one differing sign is enough to rewrite both.
    if (row == nullptr || (EqualsNoCase(row->GetLeftBracket(), builtIn.leftBracket) &&
                           EqualsNoCase(row->GetRightBracket(), builtIn.rightBracket)))
      continue;
    row->SetBrackets(builtIn.leftBracket, builtIn.rightBracket);
    (void)row->Save(); // a failed UPDATE is reported by the row and does not fail the load
  }
  return true;
}

} // namespace zelkor
