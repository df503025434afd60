// A data column in the object model: the wrapper of one tmAttribute row,
// belonging to one data matrix, which lists it in Name order. This is the
// base of every kind of column; the kinds add how their values are read or
// computed. Also the two plain column lists: a matrix's key columns in key
// order, and columns in row-ID order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapArray.h"
#include "model/description/CSortQZValueArray.h"

namespace zelkor {

class AttributeReadTarget;
class CDBDataColumn;
class CGenerovaniInfoDlg;
class CDBObjectList;
class CQZDataTable;
class CQZValidator;
class CQZValue;

class CQZDataColumn : public CDBWrapName {
public:
  // Over a loaded row of the matrix; no parent or source column yet
  // (ResolveReferences finds them).
  CQZDataColumn(CQZDataTable& matrix, CDBDataColumn* record);
  // A new column of the matrix over a new row with the next free ID, not
  // yet added: the kind, value type and date part are code-list rows;
  // `parent` is the column it repeats in a view, or null.
  CQZDataColumn(CQZDataTable& matrix, const std::string& name, CDBObjectList* subType, CDBObjectList* valueSubType,
                CQZDataColumn* parent, CDBObjectList* datePartSubType);

  // A new derived column of the kind (a tsAttributeSubType ID) over a new
  // row, not yet added: values of the value sub-type, no parent, no date
  // part.
  CQZDataColumn(CQZDataTable& matrix, const std::string& name, int32_t kind, int32_t valueSubType);

  // The column object for a loaded row, of the class its kind selects; null
  // for a row of a kind that gets no object.
  static std::unique_ptr<CQZDataColumn> CreateFromRecord(CQZDataTable& matrix, CDBDataColumn* record);

  CDBDataColumn* GetColumnRecord() const;
  CQZDataTable* GetMatrix() const { return m_matrix; }
  // The column this one repeats (a view's column repeats one of a source
  // matrix), or null.
  CQZDataColumn* ParentColumn() const { return m_parentColumn; }
  // The base date/time column of a date part, or null.
  CQZDataColumn* SourceColumn() const { return m_sourceColumn; }
  // Its place in the matrix's primary key from 0; -1 outside the key.
  int32_t GetPrimaryKeyPosition() const;
  void SetPrimaryKeyPosition(int32_t position);
  // The column stands in the analysed data and its statistics can be
  // loaded; cleared for a missing column, kept in memory only.
  bool Ready() const;
  void SetReady(bool ready);

  // In its matrix's column list.
  bool IsRegistered() const override;
  // The export templates' questions: the key, the kind, the cardinality and
  // the items of the "DistinctValue" loop ("DistinctValue.Value#n",
  // "DistinctValue.Frequency#n"); other names as every wrapper answers.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "DistinctValue" (a counted loop, no objects) and "Quantity" (the
  // attributes on the column).
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The "DistinctValue" loop runs over the prepared values, at most
  // DistinctValuesMax of them.
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override;
  void Register() override;
  void Unregister() override;

  // The SQL text that reads the column: the parent's when it repeats one,
  // else "<matrix>.<column>". Kinds computed from a formula give their own.
  virtual std::string GetSQLExpression() const;
  // Finds the parent and source columns of the row among the loaded
  // matrices (null where a matrix or column has no object).
  virtual void ResolveReferences();
  // The distinct values and attributes offered to export templates, made
  // and released around an export; false when reading them failed.
  [[nodiscard]] virtual bool PrepareExport();
  [[nodiscard]] virtual bool ReleaseExport();
  // Deletes the local data-cache files of the attributes over the column;
  // false when one could not be deleted (every one is tried).
  [[nodiscard]] bool DeleteAttributesLocalCache();

  // The kind: a derived column is computed from others; only database
  // fields are not.
  virtual bool IsDerived() const { return false; }
  bool IsDatabaseColumn() const { return !IsDerived(); }
  virtual bool IsDatePart() const { return false; }
  virtual bool IsVyraz() const { return false; }
  virtual bool IsQuery() const { return false; }
  virtual bool IsMCField() const { return false; }
  virtual bool IsHypoteza() const { return false; }
  virtual bool IsPCA() const { return false; }
  virtual bool IsGeo() const { return false; }
  // A copy of the column over a copied row, added to the metabase and
  // registered in the matrix, whose column list owns it; null for the kinds
  // that are not copied (database fields and date parts) and when the copy
  // could not be added.
  virtual CQZDataColumn* Clone() const { return nullptr; }
  // The text that defines the column to a user: its SQL expression unless
  // the kind has a definition of its own.
  virtual std::string GetDefinitionText() const { return GetSQLExpression(); }
  // True while the column stands in the analysed data; otherwise the
  // missing column is reported to the validator (and to the log and a
  // message box unless Quiet or the validator is silent).
  [[nodiscard]] virtual bool CheckExists(CQZValidator& validator) const;
  // The value sub-type's Cardinal flag: Integer, Float and DateTime values
  // have a distance; texts and Booleans are nominal.
  bool IsCardinal() const;
  // The row's value sub-type (tsValueSubType ID), -1 without one.
  int32_t GetValueSubTypeID() const;
  // The sub-type the column's source is read in from the database: the
  // row's, but DateTime for date parts, which compute from a date column.
  virtual int32_t GetReadValueSubType() const { return GetValueSubTypeID(); }
  // The matrix and column names that this column's SQL names are valid SQL
  // names (those of the column it repeats, for a view's column); otherwise
  // one line naming the offender is logged and the result is false.
  [[nodiscard]] virtual bool CheckSQLNames() const;
  // The value statistics (ValueMin, ValueMax, ValueAvg, ValueModus,
  // ValueVariability) into the row, which is saved. False when they could
  // not be read: Ready is then cleared where the kind says so. The base
  // prepares the column afresh and computes every row with GetValue.
  [[nodiscard]] virtual bool LoadStatInfo();

  // Computed kinds: the value of one row (row index in key order) into
  // `value`, of the column's value sub-type. False in the base and in the
  // kinds read by SQL.
  [[nodiscard]] virtual bool GetValue(CQZValue& value, int32_t row);
  // Around the rows of one read of a computed kind; false when the read
  // cannot start.
  [[nodiscard]] virtual bool BeginRead() { return true; }
  [[nodiscard]] virtual bool EndRead() { return true; }
  // Hypothesis columns find their source hypothesis among the loaded
  // tasks; the other kinds have none.
  virtual void LinkSourceHypothesis() {}
  // Reads what the computed values need (source columns, files); set
  // SourcePrepared until the next statistics load. The base only sets it.
  [[nodiscard]] virtual bool PrepareSourceData();
  [[nodiscard]] virtual bool PrepareSources() { return true; }
  bool SourcePrepared() const { return m_sourcePrepared; }
  void SetSourcePrepared(bool prepared) { m_sourcePrepared = prepared; }

  // The values of every row in key order into `values` (emptied first).
  // With `limited` the list stops at `maximum` (cut to 250000): below that
  // ceiling with tooMany set and true, at it with message 30222, tooMany
  // set and false. Cancel sets `interrupted` and stops. The base reads the
  // rows one by one through GetValue (the computed kinds); a kind without
  // rows fails.
  [[nodiscard]] virtual bool ReadAllValues(Owning<CExtObArray<CQZValue>>& values, bool limited, int32_t maximum,
                                           bool& tooMany, bool& interrupted);
  // The distinct values with their rows, sorted; limited as ReadAllValues
  // with the list stopping at 20000 entries. The base is ReadValueLists
  // with the distinct list only.
  [[nodiscard]] virtual bool ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                             int32_t maximum, bool& tooMany, bool& interrupted);
  // One pass over the rows filling what is wanted: the sorted distinct
  // values with their rows (limited as ReadAllValues, the list stopping at
  // 20000 entries), one number per row (matrices of at most 250000 rows;
  // for texts the index of the row's value in the distinct list, -1 when it
  // is not there; computed kinds give none for texts) and a histogram of
  // `buckets` buckets between ValueMin and ValueMax. The base computes
  // every row with GetValue.
  [[nodiscard]] virtual bool ReadValueLists(bool distinctWanted, CSortQZValueArray& values,
                                            std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                            bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                            std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted);

  // Walks the rows in key order and hands attribute row i the value of
  // table row i + ItemShift; the task's generation lock is refreshed first
  // (taskID -1: none). The base computes the rows through GetValue. False
  // when a row cannot be read (reported through the attribute) or
  // `progress` asks to stop.
  [[nodiscard]] virtual bool ReadIntoAttribute(AttributeReadTarget& attribute, int32_t taskID,
                                               CGenerovaniInfoDlg* progress);

  // The per-row values that computed columns read from their sources: the
  // distinct values (at most 20000), a number per row for matrices of at
  // most 250000 rows, and a 100-bucket histogram of Integer and Float
  // columns. False without a connection, when the read fails or was
  // interrupted.
  [[nodiscard]] bool LoadValues(bool& interrupted);
  [[nodiscard]] bool EnsureValuesLoaded(bool& interrupted);
  void ReleaseValues();
  bool ValuesLoaded() const { return m_valuesLoaded; }
  bool TooManyDistinctValues() const { return m_tooManyDistinctValues; }
  const CSortQZValueArray& DistinctValues() const { return m_distinctValues; }
  const std::vector<uint32_t>& DistinctCounts() const { return m_distinctCounts; }
  const std::vector<int32_t>& Histogram() const { return m_histogram; }
  const std::vector<double>& RowValues() const { return m_rowValues; }
  // Between PrepareExport and ReleaseExport: the distinct values offered to
  // the templates with their rows, and the attributes on the column (none
  // are listed until attributes exist in the object model).
  const CSortQZValueArray& ExportValues() const { return m_exportValues; }
  const std::vector<uint32_t>& ExportCounts() const { return m_exportCounts; }
  CSortDBWrapArray* ExportAttributes() const { return m_exportAttributes.get(); }

protected:
  // Makes the object of a kind over a loaded row.
  using KindMaker = std::unique_ptr<CQZDataColumn> (*)(CQZDataTable& matrix, CDBDataColumn* record);
  // Clone for the kinds that copy: the copied row inserted, the object that
  // `make` gives over it linked and the copy logged.
  CQZDataColumn* CloneAs(KindMaker make) const;
  // The matrix's name and `field` (a column of its table) are valid SQL
  // names; otherwise one line naming the offender is logged.
  [[nodiscard]] bool CheckFieldNames(const std::string& field) const;
  // Logged, and shown unless Quiet.
  static void ReportUnlessQuiet(const std::string& text);
  // The matrix's name is a valid SQL name; otherwise it is logged.
  [[nodiscard]] bool CheckMatrixName() const;
  // "<matrix>.<field>", or the parent's expression in a view.
  std::string FieldExpression(const std::string& field) const;
  void SetParentColumn(CQZDataColumn* column) { m_parentColumn = column; }
  void SetSourceColumnObject(CQZDataColumn* column) { m_sourceColumn = column; }

private:
  CQZDataTable* m_matrix;
  CQZDataColumn* m_sourceColumn = nullptr;
  CQZDataColumn* m_parentColumn = nullptr;
  bool m_valuesLoaded = false;
  bool m_sourcePrepared = false;
  bool m_tooManyDistinctValues = false;
  CSortQZValueArray m_distinctValues;
  std::vector<uint32_t> m_distinctCounts;
  std::vector<int32_t> m_histogram;
  std::vector<double> m_rowValues;
  CSortQZValueArray m_exportValues;
  std::vector<uint32_t> m_exportCounts;
  std::unique_ptr<Borrowing<CSortDBWrapArray>> m_exportAttributes;

  [[nodiscard]] bool CheckSQLName(const std::string& name) const;
  // The text of a "DistinctValue." item; false for an unknown field word or
  // an item outside the prepared list.
  bool GetDistinctValueTag(std::string& text, std::string_view name) const;
};

// Columns in list order, borrowed: a matrix's primary-key columns.
class CQZDataColumnArray : public Borrowing<CExtObArray<CQZDataColumn>> {};

// Columns by row ID.
class CSortQZDataColumnArray : public CSortDBWrapArray {
public:
  CQZDataColumn* GetColumn(int32_t index) const { return static_cast<CQZDataColumn*>(GetAt(index)); }
};

} // namespace zelkor
