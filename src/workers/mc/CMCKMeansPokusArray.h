// The K-means attempts made for one cluster count, and the best of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workers/mc/CMCKMeansPokus.h"

namespace zelkor {

class CMCKMeansPokusArray {
public:
  explicit CMCKMeansPokusArray(int32_t distanceTypeID) : m_distanceTypeID(distanceTypeID) {}

  // Up to attemptCount attempts, ending early at the first soft one. No
  // attempt for a count <= 0 (true). False for a failed attempt or a user
  // break (stop set).
  [[nodiscard]] bool RunAttempts(int32_t t, const MCData& data, CMCClusterGenerovani* parent,
                                 const CKartaVlastnosti& card, int32_t attemptCount, bool& soft, MCRunContext& context,
                                 bool& stop);
  // The attempt of the smallest quality, the first on ties; none without attempts.
  CMCKMeansPokus* GetBest() const;

  int32_t GetSize() const { return static_cast<int32_t>(m_attempts.size()); }
  CMCKMeansPokus& GetAt(int32_t index) const { return *m_attempts[static_cast<size_t>(index)]; }

private:
  int32_t m_distanceTypeID;
  std::vector<std::unique_ptr<CMCKMeansPokus>> m_attempts;
};

} // namespace zelkor
