/*
 * Gives the import's section readers element children by name, the current process's progress
 * object and a cancel test.
 */
#include "importer/ImportNodes.h"

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/xml/CXMLUzel.h"
#include "core/process/ProcessContext.h"

namespace zelkor {

std::vector<CXMLUzel*> ChildElements(const CXMLUzel& parent, std::string_view name) {
  Borrowing<CSortXMLUzelNameArray> found;
  std::vector<CXMLUzel*> nodes;
  if (CollectByName(found, parent.GetChildren(), name))
    nodes.assign(found.begin(), found.end());
  return nodes;
}

GenerationProgress& ImportProgress() { return ProcessContext::Current()->Progress(); }

bool LevelInterrupted(const CGenerovaniInfoDlgObal& level) {
  // A level without a dialog has nothing to ask, so it counts as not interrupted.
  return level.GetDialog() != nullptr && level.GetDialog()->CheckInterrupt();
}

} // namespace zelkor
