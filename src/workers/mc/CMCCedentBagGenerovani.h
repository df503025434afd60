// The attribute sets of a clustering task: from every MC cedent one of its
// subsets, combined like an odometer whose last cedent turns fastest. Sets
// without any attribute are passed over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workers/mc/CMCCedentGenerovani.h"

namespace zelkor {

class CMCCedentBagGenerovani {
public:
  // The cedents are borrowed from the task. onInterrupt marks the task row
  // interrupted when a user break ends the enumeration.
  CMCCedentBagGenerovani(std::vector<const MCCedentView*> cedents, std::function<void()> onInterrupt);

  // The next attribute set; false when the sets are exhausted, when a
  // cedent has no subset at all, or on a user break.
  [[nodiscard]] bool Next(const MCInterruptCheck& interrupted);
  // The literal settings of the current set, cedent by cedent, each in
  // position order; false for an empty set.
  bool CollectLiteralSettings(std::vector<const MCLiteralView*>& literals) const;
  // The texts of the cedents with a non-empty subset joined by " && ";
  // "(empty)" for none.
  std::string GetText() const;

private:
  [[nodiscard]] bool First(const MCInterruptCheck& interrupted);
  bool HasLiteral() const;

  std::vector<const MCCedentView*> m_cedents;
  std::function<void()> m_onInterrupt;
  std::vector<std::unique_ptr<CMCCedentGenerovani>> m_enumerators;
};

} // namespace zelkor
