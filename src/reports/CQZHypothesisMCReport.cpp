// The report and summary line of a cluster set: its attributes, the
// clustering's characteristics, the table of the final clusters, the
// drawing of the cluster tree and the set's summary values.
#include <string>
#include <vector>

#include "core/values/Numbers.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CQZMCCluster.h"
#include "model/description/CQZAttribute.h"
#include "reports/HypothesisReport.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

namespace {

// Keeps one entry per literal setting, in setting order, with null for a null setting. Since the
// column names and the dashes of the totals line both come from this list, dropping an entry would
// shift the columns. Entries must be checked for null before use, as MCAttributeName does.
std::vector<const CQZAttribute*> MCSetAttributes(const CQZHypothesisMC& set) {
  std::vector<CQZMCLiteralSettings*> literals;
  (void)set.GetLiteralSettings(literals); // none leaves the list empty
  std::vector<const CQZAttribute*> attributes;
  for (const CQZMCLiteralSettings* literal : literals)
    attributes.push_back(literal == nullptr ? nullptr : literal->GetAttribute());
  return attributes;
}

std::string MCAttributeName(const CQZAttribute* attribute) {
  return attribute == nullptr ? std::string("?") : attribute->GetName();
}

// A missing row becomes empty text, so the line's label is still printed with nothing after it.
std::string MCRowName(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetName(); }

// A distance with 8 decimals; "undef." when there is none.
std::string MCDistanceText(double value) { return IsNaN(value) ? std::string("undef.") : FormatDouble(value, 8); }

// The texts joined by tabs.
std::string MCJoinedByTabs(const std::vector<std::string>& texts) {
  std::string joined;
  // The tab goes before each text but the first: "x", "y", "z" give two tabs and no trailing one,
  // and an empty list gives an empty string.
  for (size_t i = 0; i < texts.size(); ++i)
    joined += (i == 0 ? "" : "\t") + texts[i];
  return joined;
}

// One line of the overview: the cluster (or "Total"), its size, the centre
// texts, the centre values and the three distances.
std::string MCOverviewLine(const std::string& name, int32_t freq, const std::string& centre,
                           const std::string& values, double avg, double min, double max) {
  // Cluster lines and the totals line share this column order, which has to match the heading in
  // WriteClustersOverview. The centre may hold tabs of its own, one column per attribute.
  return name + "\t" + std::to_string(freq) + "\t" + centre + "\t" + values + "\t" + MCDistanceText(avg) + "\t" +
         MCDistanceText(min) + "\t" + MCDistanceText(max);
}

// Null when the set's task is missing or of another class; WriteReport then drops the class match
// line and leaves the algorithm and distance texts empty.
const CDBTaskMC* MCTaskRow(const CQZHypothesisMC& set) {
  const auto* task = dynamic_cast<const CQZTaskMC*>(set.GetTask());
  return task == nullptr ? nullptr : task->GetProcedureRecord();
}

MeasureTable MCSummaryValues(const CMCCetnost& table) {
  // The lambda holds a reference to the table, so the table must outlive the returned value. Both
  // callers use the result within the statement that creates it.
  return {CMCCetnost::kSummaryValueCount, [&table](int32_t i) { return table.GetSummaryValue(i); },
          &CMCCetnost::GetSummaryValueName, &CMCCetnost::GetSummaryValueDescription};
}

} // namespace

void CQZHypothesisMC::WriteReportHeader(COutputASCII& output) const {
  output.AddLine("*** Cluster-set ID: " + std::to_string(GetHypothesisRecord()->GetOrd()));
  output.AddEmptyLine();
  output.AddLine2("Input Attributes", "Number of categories", 1);
  // A null attribute is still listed, as "?" with 0 categories, so the lines agree in number with
  // the columns of the clusters overview.
  for (const CQZAttribute* attribute : MCSetAttributes(*this))
    output.AddLine2(MCAttributeName(attribute), std::to_string(attribute == nullptr ? 0 : attribute->GetCategoryCount()),
                    1);
  output.AddEmptyLine();
  WriteReportCondition(output, *this);
}

// Walks the set's whole cluster list but prints a line for the leaves alone; the totals line is
// taken from the table's statistics, not added up from the printed lines.
void CQZHypothesisMC::WriteClustersOverview(COutputASCII& output, const CMCCetnost& table) const {
  const std::vector<const CQZAttribute*> attributes = MCSetAttributes(*this);
  std::vector<std::string> names;
  for (const CQZAttribute* attribute : attributes)
    names.push_back(MCAttributeName(attribute));
  output.AddLine("Final clusters overview");
  output.AddEmptyLine();
  // The two leading tabs skip the ID and Freq columns, which puts "Center" above the first
  // attribute name.
  output.AddIndentedLine("\t\tCenter\t", 1);
  output.AddIndentedLine("Cluster ID\tFreq\t" + MCJoinedByTabs(names) + "\tVector\tIntraD Avg\tIntraD Min\tIntraD Max",
                         1);
  for (int32_t at = 0; at < m_clusters.GetSize(); ++at) {
    const CQZMCCluster* cluster = m_clusters.GetCluster(at);
    if (!cluster->IsLeaf())
      continue;
    // One text per vector. They line up with the attribute names only if the vectors follow the
    // order and number of the literal settings.
    std::vector<std::string> centre;
    for (int32_t v = 0; v < cluster->GetVectors().GetSize(); ++v)
      centre.push_back(cluster->GetVectors().GetVector(v)->GetText());
    const CDBMCCluster* row = cluster->GetClusterRecord();
    output.AddIndentedLine(MCOverviewLine(cluster->GetPathName(), row->GetFreq(), MCJoinedByTabs(centre),
                                          CQZMCVector::FormatVectorValues(cluster->GetVectors()),
                                          row->GetIntraDistanceAvg(), row->GetIntraDistanceMin(),
                                          row->GetIntraDistanceMax()),
                           1);
  }
  // The totals: a dash for every attribute's centre and one for the values.
  output.AddIndentedLine(MCOverviewLine("Total", table.GetObjectCount(),
                                        MCJoinedByTabs(std::vector<std::string>(attributes.size(), "-")), "-",
                                        table.GetWeightedMean(), table.GetIntraDistanceMin().GetMin(),
                                        table.GetIntraDistanceMax().GetMax()),
                         1);
}

void CQZHypothesisMC::WriteClusterHierarchy(COutputASCII& output) const {
  output.AddLine("Cluster hierachy");
  output.AddEmptyLine();
  // WriteTree descends into the children itself, so starting from anything but a top-level cluster
  // would print its subtree again.
  for (int32_t at = 0; at < m_clusters.GetSize(); ++at)
    if (m_clusters.GetCluster(at)->IsTopLevel())
      m_clusters.GetCluster(at)->WriteTree(output);
}

// Prints the cluster before its children, which follow in stored order, so each subtree forms one
// unbroken run of lines. A cluster without a parent has an empty prefix and is marked "Root"
// instead of being drawn as a branch.
void CQZMCCluster::WriteTree(COutputASCII& output) const {
  const std::string prefix = GetTreePrefix();
  if (m_parent != nullptr)
    WriteTreeElement(output, prefix, GetText());
  else
    output.AddIndentedLine(prefix + "  Root " + GetText(), 1);
  for (int32_t at = 0; at < m_children.GetSize(); ++at)
    m_children.GetCluster(at)->WriteTree(output);
}

std::string CQZMCCluster::GetTreePrefix() const {
  if (m_parent == nullptr)
    return std::string();
  // Recurses up to the root and extends the parent's prefix on the way back. The flag passed is
  // whether the parent, not this cluster, is the last among its siblings: for a grandchild of a
  // root, the root's flag shapes the first step and the child's flag the second.
  return TreeDrawPrefix(m_parent->GetTreePrefix(), m_parent->IsLastSibling());
}

// A child is compared by address with the last entry of its parent's list. A top-level cluster has
// no such list, so the set's full list is searched, which requires the owning set to be present.
bool CQZMCCluster::IsLastSibling() const {
  if (m_parent != nullptr) {
    const CSortQZMCClusterOrderArray& siblings = m_parent->GetChildClusters();
    return !siblings.IsEmpty() && siblings.GetCluster(siblings.GetSize() - 1) == this;
  }
  // No top-level cluster follows it in the set's list.
  const CSortQZMCClusterOrderArray& clusters = m_set->GetClusters();
  // Turns true once this cluster has been passed. In a list T1, x, T2, y where only T1 and T2 are
  // top-level, T1 gives false on reaching T2, while T2 skips y and gives true. A cluster absent
  // from the list gives false.
  bool found = false;
  for (int32_t at = 0; at < clusters.GetSize(); ++at) {
    const CQZMCCluster* cluster = clusters.GetCluster(at);
    if (cluster == this)
      found = true;
    else if (found && cluster->IsTopLevel())
      return false;
  }
  return found;
}

void CQZHypothesisMC::WriteReport(COutputASCII& output) const {
  const CMCCetnost& table = GetStatistics();
  const CDBTaskMC* taskRow = MCTaskRow(*this);
  WriteReportHeader(output);
  output.AddLine("Clustering characteristics:");
  output.AddLine2("Distinct attributes:", std::to_string(GetAttributeCount()), 1);
  output.AddLine2("Total objects:", std::to_string(table.GetObjectCount()), 1);
  // The class match count is printed only when the task names a class attribute.
  if (taskRow != nullptr && taskRow->GetClassAttribute() != nullptr)
    output.AddLine2("Class match objects:", std::to_string(table.GetClassMatchCount()), 1);
  output.AddEmptyLine();
  output.AddLine2("Algorithm type:", MCRowName(taskRow == nullptr ? nullptr : taskRow->GetAlgorithmType()), 1);
  output.AddLine2("Distance measurement:", MCRowName(taskRow == nullptr ? nullptr : taskRow->GetDistanceType()), 1);
  output.AddEmptyLine();
  WriteClustersOverview(output, table);
  output.AddEmptyLine();
  std::vector<CQZMCCluster*> finals;
  (void)GetFinalClusters(finals); // none leaves the list empty
  // The tree is drawn only if the list holds more than the final clusters: 4 finals among 7
  // clusters print it, 4 among 4 do not.
  if (static_cast<int32_t>(finals.size()) < m_clusters.GetSize()) {
    WriteClusterHierarchy(output);
    output.AddEmptyLine();
  }
  output.AddLine("Additional characteristics:");
  WriteValueLines(output, MCSummaryValues(table));
  output.AddEmptyLine();
}

// The namespace qualifier is needed because this member hides the free function of the same name.
void CQZHypothesisMC::WriteSummaryLine(COutputASCII& output) const {
  zelkor::WriteSummaryLine(output, GetHypothesisRecord()->GetOrd(), GetText(),
                           CollectValues({MCSummaryValues(GetStatistics())}));
}

} // namespace zelkor
