// A model object over a named row (ID, Name, Notice): answers its name and
// can be renamed, moving to its new place in the name-sorted arrays.
#pragma once

#include <memory>
#include <string>

#include "model/CDBWrap.h"

namespace zelkor {

class CDBObjectName;

class CDBWrapName : public CDBWrap {
public:
  explicit CDBWrapName(CDBObjectName* record);
  explicit CDBWrapName(std::unique_ptr<CDBObjectName> record);

  CDBObjectName* GetNameRecord() const;

  // The row's Name; empty without a row.
  std::string GetName() const override;
  // False, with nothing changed, when the name is the same (case counts).
  // Otherwise the object leaves its arrays, the row takes the name and the
  // object returns at its new place; marked changed, not saved.
  [[nodiscard]] virtual bool Rename(const std::string& newName);
};

} // namespace zelkor
