// Categories of attributes (tmCategory), with the values (tmCategoryEnumValue)
// and intervals (tmInterval) that make them up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"

namespace zelkor {

class CDBCategoryEnumValue;
class CDBInterval;
class CDBMutualDep;

inline constexpr DBTableInfo kTmCategory{"tmCategory", 403, 1};

class CDBCategory : public DBTableRow<CDBCategory, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmCategory;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBCategory() = default;
  // A new category: BoolTypeID row 1, both flags FALSE.
  CDBCategory(int32_t id, CDBAttribute* attribute, CDBObjectList* subType, std::string name, int32_t ord);

  // Refused (shown only, never logged) while its stored counter is not 0,
  // or while its attribute's counter in memory is not 0.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // A new, unattached category of `attribute` with the next free key and
  // this one's kind, name, order number, Boolean type and both flags; no
  // values or intervals.
  std::unique_ptr<CDBCategory> CloneFor(CDBAttribute* attribute) const;
  // Relinks the category when the order number changes; no Save.
  void SetOrd(int32_t ord);
  // Without an owner TRUE, else as its attribute answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  int32_t& UseCounter() { return m_savedCountUsed; }
  CDBAttribute* GetAttribute() const { return m_attribute; }
  CDBObjectList* GetSubType() const { return m_subType; }
  CDBObjectList* GetBoolType() const { return m_boolType; }
  bool IsXCategory() const { return m_xCategory; }
  bool IsIncludeNull() const { return m_includeNull; }
  int32_t GetOrd() const { return m_ord; }
  int32_t GetSubTypeID() const;
  // The tsBoolType ID, 1 without a row.
  int32_t GetBoolTypeID() const;
  // The tsBoolType row of that ID; no Save.
  void SetBoolTypeID(int32_t id);
  void SetXCategory(bool flag) { m_xCategory = flag; }
  void SetIncludeNull(bool flag) { m_includeNull = flag; }

  DBChildList<CDBCategoryEnumValue>& EnumValues() { return m_enumValues; }
  DBChildList<CDBInterval>& Intervals() { return m_intervals; }
  DBChildList<CDBMutualDep>& MutualDeps() { return m_mutualDeps; }

private:
  friend DBTableRow;

  CDBAttribute* m_attribute = nullptr;
  CDBObjectList* m_subType = nullptr;
  CDBObjectList* m_boolType = nullptr;
  bool m_xCategory = false;
  bool m_includeNull = false;
  int32_t m_ord = 0;
  int32_t m_savedCountUsed = 0;

  DBChildList<CDBCategoryEnumValue> m_enumValues;
  DBChildList<CDBInterval> m_intervals;
  DBChildList<CDBMutualDep> m_mutualDeps;

public:
  // Valid only with a valid attribute.
  static constexpr auto kRequiredParent = &CDBCategory::m_attribute;
};

class CSortDBCategoryArray : public DBTableArray<CDBCategory> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kTmCategoryEnumValue{"tmCategoryEnumValue", 404, 1};

class CDBCategoryEnumValue : public DBTableRow<CDBCategoryEnumValue, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmCategoryEnumValue;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBCategoryEnumValue() = default;
  CDBCategoryEnumValue(int32_t id, CDBCategory* category, CDBObject* value)
      : DBTableRow(id), m_category(category), m_value(value) {}

  // Without an owner TRUE, else as its category answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  bool BelongsToSet(const CDBObject* set) const override;
  CDBCategory* GetCategory() const { return m_category; }
  CDBObject* GetValue() const { return m_value; }

private:
  friend DBTableRow;

  CDBCategory* m_category = nullptr;
  CDBObject* m_value = nullptr;

public:
  static constexpr auto kRequiredParent = &CDBCategoryEnumValue::m_category;
};

class CSortDBCategoryEnumValueArray : public DBTableArray<CDBCategoryEnumValue> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kTmInterval{"tmInterval", 405, 1};

class CDBInterval : public DBTableRow<CDBInterval, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmInterval;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBInterval() = default;
  // Left bracket row 1, right bracket row 2 of their list.
  CDBInterval(int32_t id, CDBCategory* category, CDBObject* fromValue, CDBObject* toValue);

  // Without an owner TRUE, else as its category answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  bool BelongsToSet(const CDBObject* set) const override;
  CDBCategory* GetCategory() const { return m_category; }
  CDBObject* GetFromValue() const { return m_fromValue; }
  CDBObject* GetToValue() const { return m_toValue; }
  CDBObjectList* GetLeftBracketType() const { return m_leftBracket; }
  CDBObjectList* GetRightBracketType() const { return m_rightBracket; }
  void SetBracketTypes(CDBObjectList* left, CDBObjectList* right) {
    m_leftBracket = left;
    m_rightBracket = right;
  }
  // The tsBracketType IDs, 0 without a row.
  int32_t GetLeftBracketID() const;
  int32_t GetRightBracketID() const;
  // The tsBracketType rows of these IDs; no Save.
  void SetBracketIDs(int32_t left, int32_t right);

private:
  friend DBTableRow;

  CDBCategory* m_category = nullptr;
  CDBObject* m_fromValue = nullptr;
  CDBObject* m_toValue = nullptr;
  CDBObjectList* m_leftBracket = nullptr;
  CDBObjectList* m_rightBracket = nullptr;

public:
  static constexpr auto kRequiredParent = &CDBInterval::m_category;
};

class CSortDBIntervalArray : public DBTableArray<CDBInterval> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
