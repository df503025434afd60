/*
 * Repeats K-means for one cluster count and picks the attempt with the smallest quality. The
 * card's rows and the pass buffers are set up once and shared by the attempts.
 */
#include "workers/mc/CMCKMeansPokusArray.h"

#include "core/values/Numbers.h"
#include "workers/mc/MCKMeansPasses.h"

namespace zelkor {

bool CMCKMeansPokusArray::RunAttempts(int32_t t, const MCData& data, CMCClusterGenerovani* parent,
                                      const CKartaVlastnosti& card, int32_t attemptCount, bool& soft,
                                      MCRunContext& context, bool& stop) {
  soft = false;
  if (attemptCount <= 0)
    return true;
  const MCKMeansRows rows(data, card);
  MCKMeansRowBuffers buffers;
  for (;;) {
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
    m_attempts.push_back(std::make_unique<CMCKMeansPokus>(m_distanceTypeID));
    context.Log("\t\t\t\t\t\tMCKMeansPokus: " + IntToString(GetSize()) + ", TargetCluster: " + IntToString(t) +
                ", PodminkaCount: " + IntToString(card.Count()));
    if (!m_attempts.back()->Run(t, data, parent, card, rows, buffers, soft, context, stop))
      return false;
    // A soft attempt stays in the list with its initial quality of 0, so a caller has to look at
    // soft before it asks GetBest for a result.
    if (soft || GetSize() >= attemptCount)
      return true;
  }
}

CMCKMeansPokus* CMCKMeansPokusArray::GetBest() const {
  CMCKMeansPokus* best = nullptr;
  for (const auto& attempt : m_attempts) {
    if (!best || CompareDoubles(attempt->GetQuality(), best->GetQuality()) < 0)
      best = attempt.get();
  }
  return best;
}

} // namespace zelkor
