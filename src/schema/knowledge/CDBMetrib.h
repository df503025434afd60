// Meta-attributes of the knowledge base (tmMetrib) with their
// meta-categories (tmMecat) and levels (tmMelev).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "schema/knowledge/KnowledgebaseRow.h"

namespace zelkor {

class CDBMecat;
class CDBMelev;
// Declared rather than included: CDBMetribMutualDep.h includes this header, so including it here
// would form a cycle.
class CDBMetribMutualDep;
class CDBLaqTemplateMap;

inline constexpr DBTableInfo kTmMetrib{"tmMetrib", 800, -1};

// ByName orders the children; its tie-break on the key keeps two names
// that differ only in case.
class CDBMetrib : public DBTableRow<CDBMetrib, KnowledgebaseRow<CDBObjectName>> {
public:
  static constexpr const DBTableInfo& kTable = kTmMetrib;
  static std::span<const ColumnSpec> OwnColumns();

  // Refused while it has children, is counted as used, is a side of a
  // dependency or is mapped by a template; told in a box only.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Into (out of) the children of the parent looked up by ParentMetribID.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  // Returns a reference, so the caller changes the member itself: the same number that is stored
  // as wSavedCountUsed and that CanDelete hands to ReadInUse.
  int32_t& UseCounter() { return m_savedCountUsed; }
  // -1 for a root.
  int32_t GetParentMetribID() const { return m_parentMetribID; }
  CDBObjectList* GetValueSubType() const { return m_valueSubType; }
  CDBObjectList* GetValueType() const { return m_valueType; }
  CDBObjectList* GetVariabilityType() const { return m_variabilityType; }
  const std::string& GetShortName() const { return m_shortName; }

  // The lists are handed out by non-const reference because child rows add and remove themselves
  // through these accessors when they are linked and unlinked.
  DBChildList<CDBMecat>& Mecats() { return m_mecats; }
  DBChildList<CDBMelev>& Melevs() { return m_melevs; }
  DBChildList<CDBMetrib, ByName>& Children() { return m_children; }
  // A dependency with this meta-attribute on both sides stands in both RowMutualDeps and
  // ColMutualDeps, so adding the two sizes would count it twice.
  DBChildList<CDBMetribMutualDep>& RowMutualDeps() { return m_rowMutualDeps; }
  DBChildList<CDBMetribMutualDep>& ColMutualDeps() { return m_colMutualDeps; }
  DBChildList<CDBLaqTemplateMap>& TemplateMaps() { return m_templateMaps; }

private:
  friend DBTableRow;
  // Null for a root; the lookup is repeated on each call and nothing is cached.
  CDBMetrib* FindParent() const;

  CDBObjectList* m_valueSubType = nullptr;
  std::string m_shortName;
  bool m_showName = false;
  // The default makes a new row a root. Change the key only while the row is unlinked, since
  // UnlinkFromParent uses it to find the list to leave.
  int32_t m_parentMetribID = -1;
  std::string m_description;
  CDBObjectList* m_valueType = nullptr;
  CDBObjectList* m_variabilityType = nullptr;
  int32_t m_savedCountUsed = 0;
  // Mapped to the wUpdateVer column; this class offers no accessor for it.
  int32_t m_updateVersion = 0;

  // None of the lists is a column: they are absent from OwnColumns and are filled by the child
  // rows as those are linked.
  DBChildList<CDBMecat> m_mecats;
  DBChildList<CDBMelev> m_melevs;
  DBChildList<CDBMetrib, ByName> m_children;
  // While either dependency list or m_templateMaps has an entry, CanDelete refuses.
  DBChildList<CDBMetribMutualDep> m_rowMutualDeps;
  DBChildList<CDBMetribMutualDep> m_colMutualDeps;
  DBChildList<CDBLaqTemplateMap> m_templateMaps;
};

class CSortDBMetribArray : public KnowledgebaseTableArray<CDBMetrib> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

inline constexpr DBTableInfo kTmMecat{"tmMecat", 801, -1};

// A category of one meta-attribute, listed in its Mecats. It may also narrow the row side of a
// dependency.
class CDBMecat : public DBTableRow<CDBMecat, KnowledgebaseRow<CDBObjectName>> {
public:
  static constexpr const DBTableInfo& kTable = kTmMecat;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBMetrib* GetMetrib() const { return m_metrib; }
  CDBObject* GetFromValue() const { return m_fromValue; }
  // Holds the dependencies that name this category in RowMecatID; a dependency has no category for
  // its column side.
  DBChildList<CDBMetribMutualDep>& MutualDeps() { return m_mutualDeps; }

private:
  friend DBTableRow;
  CDBMetrib* m_metrib = nullptr;
  CDBObjectList* m_type = nullptr;
  int32_t m_ord = 0;
  // Typed as a plain CDBObject although the column refers to the CDBValue table, so code that
  // needs the value's own members has to cast.
  CDBObject* m_fromValue = nullptr;
  CDBObjectList* m_leftBracketType = nullptr;
  double m_intervalWidth = 0;
  int32_t m_intervalCount = 0;
  DBChildList<CDBMetribMutualDep> m_mutualDeps;
};

class CSortDBMecatArray : public KnowledgebaseTableArray<CDBMecat> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

inline constexpr DBTableInfo kTmMelev{"tmMelev", 802, -1};

// A level of one meta-attribute, listed in its Melevs. Unlike a category it keeps no list of
// dependencies, because they refer to no level.
class CDBMelev : public DBTableRow<CDBMelev, KnowledgebaseRow<CDBObjectName>> {
public:
  static constexpr const DBTableInfo& kTable = kTmMelev;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();

  CDBMetrib* GetMetrib() const { return m_metrib; }
  CDBObject* GetValue() const { return m_value; }

private:
  friend DBTableRow;
  CDBMetrib* m_metrib = nullptr;
  std::string m_nameBelow;
  std::string m_nameAbove;
  CDBObjectList* m_type = nullptr;
  int32_t m_ord = 0;
  // Refers to a CDBValue row through the base type, like the from-value of a category.
  CDBObject* m_value = nullptr;
};

class CSortDBMelevArray : public KnowledgebaseTableArray<CDBMelev> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

} // namespace zelkor
