// The in-memory table of one code list: attached to its database's register
// of code lists, loaded and then completed with its built-in rows, which
// are upserted one by one.
#pragma once

#include <string>
#include <string_view>

#include "db/CDBObjectList.h"
#include "db/CSortDBObjectArray.h"

namespace zelkor {

class CSortDBObjectListArray : public CSortDBObjectArray {
public:
  // Also enters the array into the database's register of code lists.
  void AttachDatabase(CDBObjectDatabase* database) override;
  bool IsCodeTable() const override { return true; }
  bool IsUserDataTable() const override { return false; }

  // While database access is on, the table's load. While it is off nothing
  // is read: the built-in rows alone fill the table (their inserts send
  // nothing), the row count is not tested and the answer is true.
  [[nodiscard]] bool DBLoad(CDBColumnArray& columns) override;

  // The first row, in table order, whose KeyName, ShortName or Name (tested
  // in this order) equals the text, case ignored; null for none.
  CDBObjectList* FindByName(std::string_view text) const;

  // The upsert of one built-in row. An existing row gets the given values
  // where they differ (texts compared with case) and is saved once when any
  // changed; a failed save is reported by the save alone. A missing row is
  // made and added. Returns the row, or null when its insert failed (the
  // row is then dropped). Rows with other keys are never touched.
  CDBObjectList* SetDefaultRow(int32_t id, const std::string& keyName, const std::string& name,
                               const std::string& shortName, int32_t ord, const std::string& notice);
};

} // namespace zelkor
