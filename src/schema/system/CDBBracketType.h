// The kinds of interval borders (tsBracketType), held by every object
// database. A row adds the signs that write a border of its kind.
#pragma once

#include <span>
#include <string>

#include "schema/system/CodeListUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTsBracketType{"tsBracketType", 102, -1, TableKind::Code};

class CDBBracketType : public DBTableRow<CDBBracketType, CDBObjectList> {
public:
  static constexpr const DBTableInfo& kTable = kTsBracketType;
  // "LeftBracket" and "RightBracket" (texts) after the code-list columns.
  static std::span<const ColumnSpec> OwnColumns();

  const std::string& GetLeftBracket() const { return m_leftBracket; }
  const std::string& GetRightBracket() const { return m_rightBracket; }
  void SetBrackets(std::string left, std::string right) {
    m_leftBracket = std::move(left);
    m_rightBracket = std::move(right);
  }

private:
  std::string m_leftBracket;
  std::string m_rightBracket;
};

class CSortDBBracketTypeArray : public DBTableArray<CDBBracketType, CSortDBObjectListArray> {
public:
  using DBTableArray::DBTableArray;
  // The built-in rows and the count test, then each built-in row whose signs
  // differ other than in letter case gets both back and is saved.
  [[nodiscard]] bool SetDefaultRows() override;
};

inline CDBBracketType* FindDBBracketType(int32_t id, const CDBObjectDatabase* database) {
  return FindDBRow<CDBBracketType>(id, database);
}

} // namespace zelkor
