// The columns of one data matrix in Name order (then ID): the matrix's own
// column list, which owns them, and the operations the matrix runs over its
// columns when it is loaded, initialised and compared with the analysed
// database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "schema/system/BuiltInRows.h"

#include "model/CSortDBWrapNameArray.h"
#include "model/description/CQZDataColumn.h"

namespace zelkor {

class CDBDataMiningDatabase;
class CDBObjectList;
class CQZDataTable;

class CSortQZDataColumnNameArray : public CSortDBWrapNameArray {
public:
  CQZDataColumn* GetColumn(int32_t index) const { return static_cast<CQZDataColumn*>(GetAt(index)); }

  // One column per tmAttribute row of the matrix's row (its kind's class),
  // each linked (which registers it here); then the references of every
  // column of the matrix are resolved. False at the first link that fails;
  // the columns registered before stay.
  [[nodiscard]] bool LoadColumns(CQZDataTable& matrix);

  // Brings the matrix's columns in line with the analysed database: new
  // database columns and their date parts are added, changed types
  // followed; a view repeats its source matrices' columns. True at once
  // for a matrix that does not exist; false when the catalog cannot be
  // read or a write fails.
  [[nodiscard]] bool UpdateAttributArray(CDBDataMiningDatabase& database, CQZDataTable& matrix);
  // Clears Ready of every column of a table whose database column is
  // missing, with message 30209; false when the catalog cannot be read.
  [[nodiscard]] bool CheckAttributesInDatabase(CDBDataMiningDatabase& database, CQZDataTable& matrix);
  // Whether the table's catalog lists a column UpdateAttributArray would
  // add (a valid name within the length limit, a known type) that the
  // matrix lacks, as after the table's columns were renamed. False when
  // the catalog cannot be read.
  bool LacksCatalogColumns(CDBDataMiningDatabase& database, const CQZDataTable& matrix) const;
  // Clears Ready of every column of a view whose source is gone; true.
  [[nodiscard]] bool CheckAttributesSource(CQZDataTable& matrix);
  // The statistics of every ready column; false when one failed or the
  // user interrupted.
  [[nodiscard]] bool LoadStatInfo(CDBDataMiningDatabase& database, CQZDataTable& matrix, bool showProgress);
  // Hypothesis columns find their source hypotheses among the loaded
  // tasks.
  void LinkSourceHypotheses();

  // The first column of the name (case ignored) with this date-part kind.
  CQZDataColumn* FindColumn(std::string_view name, const CDBObjectList* datePartSubType) const;
  // The first date part of this kind whose Formula names the base column
  // (case ignored).
  CQZDataColumn* FindDatePartColumn(std::string_view baseColumnName, const CDBObjectList* datePartSubType) const;

private:
  // The column that repeats `parent` with this date-part kind, or null.
  CQZDataColumn* FindRepetition(const CQZDataColumn* parent, const CDBObjectList* datePartSubType) const;
  // A catalog column of a table: found or added, its type followed, its
  // date parts added when it holds date-times. False when a write failed.
  [[nodiscard]] bool UpdateDatabaseField(CQZDataTable& matrix, const std::string& name, ValueSubType valueSubType);
  // A view repeats the fields and date parts of its source matrices.
  [[nodiscard]] bool RepeatSourceColumns(CQZDataTable& view);
  [[nodiscard]] bool RepeatSourceColumn(CQZDataTable& view, CQZDataColumn& u, bool prefixed);
};

} // namespace zelkor
