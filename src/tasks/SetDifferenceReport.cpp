#include "tasks/SetDifferenceReport.h"

#include "core/StringTable.h"

namespace zelkor {

namespace {

constexpr uint32_t kSetConstructionLines = 30368;
constexpr uint32_t kSetDisjunctionLines = 30371;

} // namespace

void WriteSetDifferenceParameters(COutputASCII& report, bool joinedSet, std::optional<bool> strictDisjunction) {
  report.AddLine("Task parameters");
  report.AddIndentedLine(LoadResourceStringLine(kSetConstructionLines, joinedSet ? 0 : 1), 1);
  if (strictDisjunction.has_value())
    report.AddIndentedLine(LoadResourceStringLine(kSetDisjunctionLines, *strictDisjunction ? 0 : 1), 1);
  report.AddEmptyLine();
}

} // namespace zelkor
