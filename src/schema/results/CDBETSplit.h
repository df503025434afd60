// The decision tree of an ETree result: splits (tiETSplit) divide the rows by
// one attribute setting of the task, and each outcome of a split is a
// branch (tiETBranch) that stands for a category and may carry further
// splits. A split lists its branches, a branch the splits under it. The
// parent branch of a split is kept as an ID while the splits load and is
// resolved once the branches are loaded.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/ETResultRow.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBCategory;
class CDBETBranch;
class CDBETLiteralSettings;

inline constexpr DBTableInfo kTiETSplit{"tiETSplit", 571, 3};
inline constexpr DBTableInfo kTiETBranch{"tiETBranch", 572, 3};

class CDBETSplit : public ETResultRow<CDBETSplit, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiETSplit;
  static constexpr bool kTakesNewKey = true;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the splits of its ET row and, once resolved, of its parent branch.
  static std::span<const ParentLink> ParentLinks();
  // The parent branch, resolved after the branches are loaded.
  static const IndirectRef& ParentBranchRef();

  CDBETSplit() = default;
  // A split of `hypothesisET` under `parentBranch` (null: the root split).
  CDBETSplit(int32_t id, CDBHypothesisET* hypothesisET, CDBETBranch* parentBranch, CDBETLiteralSettings* literal,
             int32_t splitLevel);

  CDBHypothesis* GetHypothesis() const { return m_hypothesisET == nullptr ? nullptr : m_hypothesisET->GetHypothesis(); }
  // True while the split hangs under no branch.
  bool IsRoot() const { return m_parentBranch == nullptr; }

  DBChildList<CDBETBranch>& Branches() { return m_branches; }
  CDBHypothesisET* GetHypothesisET() const { return m_hypothesisET; }
  CDBETBranch* GetParentBranch() const { return m_parentBranch; }
  int32_t GetParentBranchID() const { return m_parentBranchID; }
  CDBETLiteralSettings* GetLiteral() const { return m_literal; }
  int32_t GetSplitLevel() const { return m_splitLevel; }
  int32_t GetSplitIndex() const { return m_splitIndex; }
  int32_t GetFreqQuality() const { return m_freqQuality; }
  double GetSignificance() const { return m_significance; }
  void SetScores(int32_t splitIndex, int32_t freqQuality, double significance) {
    m_splitIndex = splitIndex;
    m_freqQuality = freqQuality;
    m_significance = significance;
  }

private:
  friend DBTableRow;
  friend class CSortDBETSplitArray;

  CDBHypothesisET* m_hypothesisET = nullptr;
  int32_t m_parentBranchID = -1;
  int32_t m_splitLevel = 0;
  int32_t m_splitIndex = 0;
  int32_t m_freqQuality = 0;
  CDBETLiteralSettings* m_literal = nullptr;
  double m_significance = 0;
  CDBETBranch* m_parentBranch = nullptr;
  DBChildList<CDBETBranch> m_branches;
};

class CSortDBETSplitArray : public DBTableArray<CDBETSplit> {
public:
  using DBTableArray::DBTableArray;
  // Resolves every split's parent branch and lists the split under it; -1
  // and an unknown 0 leave the split a root. False, reported, for any other
  // ID that names no branch: the splits after it stay unresolved.
  [[nodiscard]] bool ResolveParentBranches() const;
  // The loader's step after tiETBranch.
  [[nodiscard]] bool RunLoaderStep() override { return ResolveParentBranches(); }
};

class CDBETBranch : public ETResultRow<CDBETBranch, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiETBranch;
  static constexpr bool kTakesNewKey = false;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the branches of its split.
  static std::span<const ParentLink> ParentLinks();

  CDBETBranch() = default;
  CDBETBranch(int32_t id, CDBETSplit* split, CDBCategory* category)
      : ETResultRow(id), m_split(split), m_category(category) {}

  CDBHypothesis* GetHypothesis() const { return m_split == nullptr ? nullptr : m_split->GetHypothesis(); }
  // The level of its split; 0 without one.
  int32_t GetSplitLevel() const { return m_split == nullptr ? 0 : m_split->GetSplitLevel(); }

  DBChildList<CDBETSplit>& Splits() { return m_splits; }
  CDBETSplit* GetSplit() const { return m_split; }
  CDBCategory* GetCategory() const { return m_category; }
  CDBCompareType* GetCompareType() const { return m_compareType; }
  void SetCompareType(CDBCompareType* compareType) { m_compareType = compareType; }
  int32_t GetFreqBranch() const { return m_freqBranch; }
  CDBCategory* GetClassCategory() const { return m_classCategory; }
  int32_t GetFreqClass() const { return m_freqClass; }
  void SetFrequencies(int32_t freqBranch, CDBCategory* classCategory, int32_t freqClass) {
    m_freqBranch = freqBranch;
    m_classCategory = classCategory;
    m_freqClass = freqClass;
  }

private:
  friend DBTableRow;

  CDBETSplit* m_split = nullptr;
  CDBCategory* m_category = nullptr;
  CDBCompareType* m_compareType = nullptr;
  int32_t m_freqBranch = 0;
  CDBCategory* m_classCategory = nullptr;
  int32_t m_freqClass = 0;
  DBChildList<CDBETSplit> m_splits;
};

class CSortDBETBranchArray : public DBTableArray<CDBETBranch> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
