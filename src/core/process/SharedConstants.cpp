/*
 * Fills both texts along one path: the built-in pair goes through the setter that also takes
 * replacements.
 */
#include "core/process/SharedConstants.h"

#include <utility>

namespace zelkor {

void SharedConstants::InitSharedConstants() { SetYesNoTexts("Ano", "Ne"); }

void SharedConstants::SetYesNoTexts(std::string yesText, std::string noText) {
  m_yesText = std::move(yesText);
  m_noText = std::move(noText);
}

} // namespace zelkor
