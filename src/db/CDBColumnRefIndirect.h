// A foreign key kept as a number and resolved later by its row class (a
// parent in the same table, or a row that loads later); 0 for none.
#pragma once

#include "db/CDBColumn.h"

namespace zelkor {

class CDBColumnRefIndirect : public CDBColumn {
public:
  // `referencedKeyName` is the key column name of the referenced table,
  // under which the key offset is looked up.
  CDBColumnRefIndirect(std::string name, std::string referencedKeyName);

  void SetFromVariant(const DBVariant& value) override;
  // "NULL" (any case) and -1 give 0.
  void SetFromText(std::string_view text) override;
  bool IsRefIndirectColumn() const override { return true; }
  std::string GetSQLName() const override { return m_referencedKeyName; }

private:
  std::string m_referencedKeyName;
};

} // namespace zelkor
