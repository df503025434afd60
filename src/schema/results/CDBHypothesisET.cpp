/*
 * Maps the tree result row to its columns and keeps the pointer from the hypothesis back to it in
 * step with linking and unlinking.
 */
#include "schema/results/CDBHypothesisET.h"

#include "schema/description/CDBCategory.h"

namespace zelkor {

std::span<const ColumnSpec> CDBHypothesisET::OwnColumns() {
  using Row = CDBHypothesisET;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
      Col<&Row::m_freqTree>("FreqTree", DBColumnType::Long),
      Col<&Row::m_freqQuality>("FreqQuality", DBColumnType::Long),
      RefCol<&Row::m_classCategory>("ClassCategoryID", &TableOf<CDBCategory>),
      Col<&Row::m_freqClass>("FreqClass", DBColumnType::Long),
  };
  return kColumns;
}

void CDBHypothesisET::LinkToParent() {
  ETResultRow::LinkToParent();
  if (m_hypothesis != nullptr)
    m_hypothesis->SetHypothesisET(this);
}

void CDBHypothesisET::UnlinkFromParent() {
  // If rows A and B were linked to one hypothesis in that order, it points to B, and unlinking A
  // must leave that alone.
  if (m_hypothesis != nullptr && m_hypothesis->GetHypothesisET() == this)
    m_hypothesis->SetHypothesisET(nullptr);
  ETResultRow::UnlinkFromParent();
}

// The object is not used, only the key goes into the text: 12 gives "(ID= 12)!".
std::string MissingETreeNode(const CDBObject&, int32_t id) {
  return FormatMessage("Could not find the referenced ETree-Node (ID= %d)!", {id});
}

} // namespace zelkor
