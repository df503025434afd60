/*
 * Maps the splits and branches of a decision tree to their columns and ties them into one tree.
 * The two tables refer to each other: a branch names its split and a split its parent branch.
 * Splits therefore take in the parent as a plain ID, and ResolveParentBranches turns the IDs into
 * pointers once the branches exist.
 */
#include "schema/results/CDBETSplit.h"

#include "schema/description/CDBCategory.h"
#include "schema/tasks/CDBETLiteralSettings.h"

namespace zelkor {

std::span<const ColumnSpec> CDBETSplit::OwnColumns() {
  using Row = CDBETSplit;
  // ETParentBranchID is bound to m_parentBranchID, not to the pointer, because the branch rows are
  // not there yet while splits are read.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisET>("HypothesisETID", &TableOf<CDBHypothesisET>),
      RefIndirectCol<&Row::m_parentBranchID>("ETParentBranchID", "ETBranchID"),
      Col<&Row::m_splitLevel>("SplitLevel", DBColumnType::Long),
      Col<&Row::m_splitIndex>("SplitIndex", DBColumnType::Long),
      Col<&Row::m_freqQuality>("FreqQuality", DBColumnType::Long),
      RefCol<&Row::m_literal>("ETLiteralDID", &TableOf<CDBETLiteralSettings>),
      Col<&Row::m_significance>("SplitSignificanceCoef", DBColumnType::Double),
  };
  return kColumns;
}

// The second link needs m_parentBranch, which is still null for a split just read;
// ResolveParentBranches makes that link later.
std::span<const ParentLink> CDBETSplit::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBETSplit::m_hypothesisET, &CDBHypothesisET::Splits>(),
      LinkInto<&CDBETSplit::m_parentBranch, &CDBETBranch::Splits>(),
  };
  return kLinks;
}

const IndirectRef& CDBETSplit::ParentBranchRef() {
  static constexpr IndirectRef kRef =
      Indirect<&CDBETSplit::m_parentBranchID, &CDBETSplit::m_parentBranch>(&MissingETreeNode);
  return kRef;
}

// Sets the ID and the pointer together so that the stored column and the tree in memory agree: a
// parent with ID 12 gives 12, a null parent gives -1, the ID that resolving takes as a root.
// Index, frequency and significance stay 0 until SetScores.
CDBETSplit::CDBETSplit(int32_t id, CDBHypothesisET* hypothesisET, CDBETBranch* parentBranch,
                       CDBETLiteralSettings* literal, int32_t splitLevel)
    : ETResultRow(id), m_hypothesisET(hypothesisET),
      m_parentBranchID(parentBranch == nullptr ? -1 : parentBranch->GetID()), m_splitLevel(splitLevel),
      m_literal(literal), m_parentBranch(parentBranch) {}

bool CSortDBETSplitArray::ResolveParentBranches() const {
  return ResolveParentsAndLink<&CDBETSplit::m_parentBranch, &CDBETBranch::Splits>(*this, CDBETSplit::ParentBranchRef());
}

std::span<const ColumnSpec> CDBETBranch::OwnColumns() {
  using Row = CDBETBranch;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_split>("ETSplitID", &TableOf<CDBETSplit>),
      RefCol<&Row::m_category>("BranchCategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_compareType>("CategoryCompareTypeID", &TableOf<CDBCompareType>),
      Col<&Row::m_freqBranch>("FreqBranch", DBColumnType::Long),
      RefCol<&Row::m_classCategory>("ClassCategoryID", &TableOf<CDBCategory>),
      Col<&Row::m_freqClass>("FreqClass", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBETBranch::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBETBranch::m_split, &CDBETSplit::Branches>()};
  return kLinks;
}

} // namespace zelkor
