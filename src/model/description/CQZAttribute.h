// An attribute of the object model: the wrapper of a tmQuantity row that
// holds the attribute's categories in order and its X-category, the class
// of rows the analysis leaves aside. It knows whether its categories' cards
// are built (any change of a category's membership makes them stale) and
// takes a new category out of all the others. Also the root's list of
// attributes by name.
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
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/description/AttributeReadTarget.h"
#include "model/description/CQZAttributeInGroup.h"
#include "model/description/CQZCategory.h"
#include "model/description/CategoryMemo.h"
#include "model/knowledge/CQZMutualDep.h"
#include "model/knowledge/CQZMutualDepGridCol.h"
#include "model/knowledge/CQZMutualDepGridRow.h"

namespace zelkor {

class CBitStringCache;
class CDBAttribute;
class CKartaVlastnosti;
class CQZAttributeGroup;
class CQZDataTable;
class CQZValidator;
class CQZDataColumn;
class CQZDataColumnSQLBase;
class CQZValue;
class CSortQZValueArray;

// The per-row walk of its column fills its cards through the read seam.
class CQZAttribute : public RootWrap<CQZAttribute, CDBWrapName>, public AttributeReadTarget {
public:
  explicit CQZAttribute(CDBAttribute* record);
  explicit CQZAttribute(std::unique_ptr<CDBAttribute> record);
  ~CQZAttribute() override;

  static CSortDBWrapArray* RegistryArray();
  // The root's object over this row; null without a row, a root or an object.
  static CQZAttribute* OfRecord(const CDBAttribute* row);
  CDBAttribute* GetAttributeRecord() const;

  // The row, then the X-category (when one is held; when it cannot be
  // inserted it is dropped and the answer is false).
  [[nodiscard]] bool Add() override;
  // Every dependency and grid line naming it, group membership and
  // category, last first, then the X-category, then the row; false at the
  // first that cannot be deleted (the rest kept).
  [[nodiscard]] bool Remove() override;
  // Registers, then builds the categories of the row and its group
  // memberships; false when one cannot be built.
  [[nodiscard]] bool LinkAfterLoad() override;
  // Into (out of) the root's list and the home group's lists.
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 200; }
  int32_t GetLogLevel() const override { return 2; }

  virtual CQZDataColumn* GetDataColumn() const { return nullptr; }
  // A copy on a new row with copies of the categories, linked and logged
  // as a copy, given copies of the cards when these are ready. Null when
  // the copy could not be stored (nothing of it is left). The base copies
  // nothing.
  virtual CQZAttribute* Clone() { return nullptr; }
  // Moves the attribute to the column of the same name in `matrix`
  // (cards then stale), saved. False when there is none, its values are of
  // another sub-type, or the row could not be saved.
  [[nodiscard]] virtual bool RebindToMatrix(const CQZDataTable&) { return false; }
  // The column's distinct values with their row counts, at most 20 000 of
  // them; false when the matrix is not initialised, the column not ready or
  // the read failed.
  [[nodiscard]] virtual bool GetValueFrequencies(CSortQZValueArray& values, std::vector<uint32_t>& counts);
  std::string GetShortName() const;
  // Stores the short name when it differs (case counts), noted for the
  // activity row; the caller saves.
  void SetShortName(const std::string& shortName);
  // The distinct values of the column in value order with the row count of
  // each, every one of them unless `limited`; false without a column that
  // reads its values, on a failed read or an interrupt.
  [[nodiscard]] bool GetColumnValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                          bool& truncated, bool& interrupted) const;
  // "DerivedFieldTransformation": "MapValues" when every ordinary category
  // enumerates values, else "Discretize"; "IncludeNULLCategory": the first
  // ordinary category holding NULL, else empty; other names as the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "Category" (the ordinary categories) and "AttributeInGroup".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The name proposed for a new attribute of the column: the column's name
  // (date-part words in the language of LanguageType), a one-case name
  // capitalised, "[t%+d]" with a shift; "?" without a column or name.
  std::string GetDefaultName() const;
  // The same for a column and a shift.
  static std::string DefaultNameOfColumn(const CQZDataColumn* column, int32_t itemShift);
  // `name` when no attribute of `matrix` (null: of any matrix) carries it;
  // else numbered " (01)", " (02)"... (a numbered name counts on from its
  // number).
  static std::string MakeUniqueName(const std::string& name, const CQZDataTable* matrix);
  // The column's matrix, or null.
  CQZDataTable* GetMatrix() const;
  std::string GetName() const override { return CDBWrapName::GetName(); }
  // The tsValueSubType ID of the column's values, -1 without a column.
  int32_t GetValueSubTypeID() const override;
  int32_t GetItemShift() const override;
  // The matrix's RecordCount, 0 without a matrix: the length of every card.
  int32_t GetRecordCount() const override;
  std::string GetMatrixFromText() const override;
  std::string GetMatrixWhereText() const override;
  std::string GetMatrixOrderText() const override;
  // The X-category takes the row when it holds the value, else the first
  // ordinary category in order that does; else the row stays in no card.
  void PutRowInCategory(int32_t row, const CQZValue& value) override;
  bool TakesRowsByCategory() const override { return true; }
  CQZCategory* CategoryOfValue(const CQZValue& value) override;
  void PutRowIn(CQZCategory& category, int32_t row) override;
  // To the task while one is named and the root's task-message hook takes
  // it; otherwise to the error log and, unless Quiet, a message box.
  void ReportError(const std::string& text, int32_t taskID) override;

  // The same for a check: also into the validator; the message box stays
  // shut for a silent validator.
  void ReportError(const std::string& text, int32_t taskID, CQZValidator& validator);
  // The checks before building: matrix, column, value types of the
  // categories, at least one category, no overlap. A failed step ends the
  // check with false unless the validator goes on after errors (then
  // true, with every message).
  [[nodiscard]] bool CheckBeforeBuild(CQZValidator& validator, int32_t taskID);
  // Two categories, or the X-category and a category, share a value; the
  // first such pair is reported. The answer is kept for the row's change
  // stamp (these programs never raise it: a category change drops it).
  bool HasOverlappingCategories();
  // A category was changed: the cards, the overlap answer and the local
  // data-cache file are stale.
  void CategoriesChanged();

  // The cards: ready at once, else CreateKartaKategorie.
  [[nodiscard]] bool BuildCategoryCards(int32_t taskID);
  // Builds every category's card: from the bit-string cache file the
  // program was given (a worker; a missing card fails without a message
  // and nothing is read), else by walking the column's rows. `taskID` -1
  // when no task asks. False when the cards could not be built; the cards
  // are then not ready.
  [[nodiscard]] virtual bool CreateKartaKategorie(int32_t taskID);
  // Every category gives its card up (Release; borrowed ones are only let
  // go); the cards are no longer ready.
  void ReleaseBitStrings();
  // The dense cards of all categories would need at least the threshold
  // of megabytes: new cards then start as row lists.
  bool UseValueArray() const;
  // The cards of the categories of GetAllCategories, borrowed from the
  // cache; false (nothing taken) when one of them is not cached there.
  [[nodiscard]] bool BorrowCardsFromCache(CBitStringCache& cache);
  // Into the cache with its ID, stamp, row count and its categories' cards
  // (which stay the categories'); false as the cache's AddAttribute.
  [[nodiscard]] bool AddToBitStringCache(CBitStringCache& cache) const;
  // The attribute's file in the metabase's local data-cache folder.
  std::string GetLocalDataCacheFileName() const;
  // Writes the cards into that file (they stay the categories'); false
  // when it could not be written.
  [[nodiscard]] bool SaveKartaKategorieLocalDataCache();
  // The cards from that file while the matrix keeps local caches: ready
  // when every category got its card. False when there is no such file or
  // it does not read; a stale file (stamp, row count, category IDs) is
  // deleted and the cards stay not ready.
  [[nodiscard]] bool LoadKartaKategorieLocalDataCache();
  // Removes the file and releases the cards; false only when the file is
  // there and cannot be removed.
  [[nodiscard]] bool DeleteLocalDataCache();
  CKartaVlastnosti* GetXCategoryCard() const;
  // The first ordinary category whose card holds the row, or null.
  CQZCategory* FindCategoryOfRow(int32_t row) const;
  // Its index; else, when asked and the X-category holds it, the number of
  // ordinary categories; else -1.
  int32_t GetCategoryIndexOfRow(int32_t row, bool includeX) const;

  // The number of attributes this one stands for in a cedent's length:
  // 1 for an ordinary attribute, -1 for a family not yet generated.
  virtual int32_t GetAttributeCount() const { return 1; }

  // What the frequency tables read: the ordinary categories' cards.
  int32_t GetCategoryCount() const { return m_categories.GetSize(); }
  bool HasCategoryCards() const { return m_cardsReady; }
  const CKartaVlastnosti* GetCategoryCard(int32_t index) const;

  // The ordinary categories, owned; each lists itself here (its Register).
  Owning<CSortQZCategoryOrderArray>& Categories() { return m_categories; }
  const CSortQZCategoryOrderArray& Categories() const { return m_categories; }
  CQZCategory* GetXCategory() const { return m_xCategory.get(); }
  // The ordered categories, then the X-category; borrowed.
  void GetAllCategories(CQZCategoryArray& categories) const;
  // Builds the category objects of the row's valid tmCategory rows and
  // links them; false for a category of another sub-type than enumeration
  // or interval (fuzzy intervals cannot be loaded) and at the first link
  // that fails. The categories made so far stay.
  [[nodiscard]] bool CreateCategories();
  // Makes `category` (null: none) the X-category, which the attribute then
  // owns. With `deleteOld` the previous one is deleted from the metabase
  // and memory and the new one is inserted; else the new one is saved.
  // False when the category's row could not be written: a new category is
  // freed, one taken from the ordered list returns to it.
  [[nodiscard]] bool SetXCategory(std::unique_ptr<CQZCategory> category, bool deleteOld);
  // Takes an ordinary category out of the ordered list and hands it over
  // (for SetXCategory); null when it is not listed.
  std::unique_ptr<CQZCategory> ReleaseCategory(CQZCategory* category);
  // Takes `category` out of every other category; those left empty are
  // deleted when they may be (else reported), an emptied X-category is
  // dropped; the order is renumbered. False when a row could not be written
  // or a split failed.
  [[nodiscard]] bool SubtractFromOthers(CQZCategory& category);

  // The 'Others' enumeration category of every value that is not NULL, not
  // among `selected` (the same objects) and not in the X-category, with
  // Ord `nextOrd` (then advanced), taken out of all other categories. True
  // as well when no value is left (no category then). Cancel of its
  // progress ends the walk over the values; what was gathered is kept.
  [[nodiscard]] bool CreateOthersCategory(const CSortQZValueArray& values, const std::vector<const CQZValue*>& selected,
                                          int32_t& nextOrd);

  // The registered group of the row's home group, or null.
  CQZAttributeGroup* GetParentGroup() const;
  // The memberships in further groups; owned.
  Owning<CSortQZAttributeInGroupArray>& GroupMemberships() { return m_memberships; }
  // The rows and columns of influence grids that show this attribute.
  CSortQZMutualDepGridRowArray& GridRows() { return m_gridRows; }
  CSortQZMutualDepGridColArray& GridCols() { return m_gridCols; }
  // The dependencies in which it is the row (the column) attribute.
  CSortQZMutualDepBorrowedArray& RowMutualDeps() { return m_rowMutualDeps; }
  CSortQZMutualDepBorrowedArray& ColMutualDeps() { return m_colMutualDeps; }
  // One of its categories (the X-category too) over this row, or null.
  CQZCategory* FindCategoryByRecord(const CDBCategory* row) const;
  // One membership per tmQuantityInGroup row of the row, in the row's
  // order, with the registered group of its row (or none); false at the
  // first that does not link.
  [[nodiscard]] bool LinkMemberships();

  // index / (number of ordinary categories - 1); 0 with fewer than two
  // categories, where the quotient has no meaning.
  double GetCategoryPosition(int32_t index) const;
  // One position per attribute: that of the ordinary category holding the
  // row. False (logged) at the first attribute whose ordinary categories do
  // not hold the row.
  [[nodiscard]] static bool GetRowPositions(int32_t row, const std::vector<CQZAttribute*>& attributes,
                                            std::vector<double>& positions);
  // Gives the i-th category of GetAllCategories a copy of the source's i-th
  // card; ready. False (nothing copied) unless both matrices have the same
  // row count, the source's cards are ready and both lists are as long.
  [[nodiscard]] bool CopyCardsFrom(const CQZAttribute& source);
  // Releases the cards, checks and builds them anew under the progress
  // step "Preparing bit-strings". False on a failed check, an interrupt or
  // a failed build; with `showMessages` (and not Quiet) the outcome is
  // shown.
  [[nodiscard]] bool PrepareBitStrings(bool showMessages);
  // Ready, or prepared without messages.
  [[nodiscard]] bool EnsureBitStrings();

  // The column whose rows this attribute's cards would be built from by
  // its SQL read alone, while nothing else comes first (cards ready, a
  // bit-string cache given, a local data cache, a column or matrix not
  // ready, categories of another type): such attributes over one matrix
  // may be read in one statement. Null otherwise.
  CQZDataColumnSQLBase* ColumnReadWithOthers(int32_t taskID) const;
  // Around such a read: empty cards and the category memo first; after
  // it, the memo dropped and, when `read`, the shifted rows placed and the
  // cards ready. Answers `read`.
  void BeginDataRead();
  [[nodiscard]] bool EndDataRead(bool read);

  bool AreCardsReady() const { return m_cardsReady; }
  void SetCardsReady(bool ready) { m_cardsReady = ready; }
  bool HasNumericCategories() const;
  // Exactly two categories, neither of Boolean type "not set".
  bool IsBoolean() const;
  bool HasOrderedCategories() const;

protected:
  // The cards built by walking the column's rows (steps after the cache).
  [[nodiscard]] bool BuildCardsFromData(int32_t taskID);
  // Each category of GetAllCategories gets an empty card of the row count.
  void GiveEmptyCards();
  // The rows the shift moves outside the matrix join the X-category.
  void PutShiftedRowsInXCategory();

private:
  // The first overlapping pair, reported; false when none.
  bool FindOverlap() const;
  // The category a value falls in, the X-category first; null for none.
  CQZCategory* FindCategoryOf(const CQZValue& value) const;

  Owning<CSortQZCategoryOrderArray> m_categories;
  std::unique_ptr<CQZCategory> m_xCategory;
  bool m_cardsReady = false;
  // The categories of the values seen, while the rows are read into cards.
  std::unique_ptr<CategoryMemo> m_readMemo;
  bool m_overlapResult = false;
  int32_t m_overlapStamp = -1;
  Owning<CSortQZAttributeInGroupArray> m_memberships;
  CSortQZMutualDepGridRowArray m_gridRows;
  CSortQZMutualDepGridColArray m_gridCols;
  CSortQZMutualDepBorrowedArray m_rowMutualDeps;
  CSortQZMutualDepBorrowedArray m_colMutualDeps;
};

// Attributes in the order callers give, borrowed (for example those of a
// task).
class CQZAttributeArray : public Borrowing<CExtObArray<CQZAttribute>> {
public:
  // Each attribute without cards prepares them, in order, under the
  // progress step "Attributes initialization"; false at an interrupt or the
  // first that fails.
  [[nodiscard]] bool PrepareBitStrings();
};

// Attributes by Name, then ID: the root's list (owning), a group's
// (borrowing).
class CSortQZAttributeNameArray : public CSortDBWrapNameArray {
public:
  CQZAttribute* GetAttribute(int32_t index) const { return static_cast<CQZAttribute*>(GetAt(index)); }
  // One column attribute per valid tmQuantity row, in table order, each
  // linked; false at the first that fails.
  [[nodiscard]] bool LoadFromDB();
  // Every attribute cached with its current stamp takes its categories'
  // cards out of the cache (ready when each got one); attributes cached
  // with another stamp are dropped from the cache. True.
  bool ValidateBitStringCache(CBitStringCache& cache);
  // The attribute of that name (case ignored) whose column lies in
  // `matrix`, or in any matrix when it is null.
  CQZAttribute* FindByNameInMatrix(std::string_view name, const CQZDataTable* matrix) const;
  // Appends every attribute over the column; true when there was one.
  bool CollectAttributesOfColumn(CQZAttributeArray& attributes, const CQZDataColumn* column) const;
};

} // namespace zelkor
