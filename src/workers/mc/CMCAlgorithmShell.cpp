#include "workers/mc/CMCAlgorithmShell.h"

namespace zelkor {

bool CMCAlgorithmShell::GetClassMatchCount(int32_t& count) const {
  count = 0;
  for (const CMCClusterGenerovani* cluster : GetFinalClusters())
    count += cluster->GetClassFrequency();
  return true;
}

} // namespace zelkor
