// The metabase rows of a matrix "Loans" of ten rows (its data out of reach)
// with three attributes A1, A2 and A3, for the tests of clustering task
// settings.
#pragma once

#include <string>

namespace zelkor::test {

// `execute` runs one SQL statement on the test's metabase.
template <class Execute>
void AddMCAttributeRows(Execute execute) {
  execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 10, 0, 0)");
  for (const std::string id : {"1", "2", "3"}) {
    execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (" + id + ", 'A" + id + "', 1, 1, 1, 0)");
    execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
            "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" + id + ", 'A" + id + "', " + id +
            ", 1, 1, 2, 1, 0, 0, 0)");
  }
}

} // namespace zelkor::test
