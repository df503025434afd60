// The shared Yes/No texts every program sets at start-up. One instance is
// owned by the program frame; tests make their own.
#pragma once

#include <string>

namespace zelkor {

class SharedConstants {
public:
  // Sets the built-in texts: Yes "Ano", No "Ne".
  void InitSharedConstants();
  // The user-interface start-up replaces them by its own texts.
  void SetYesNoTexts(std::string yesText, std::string noText);

  const std::string& YesNoText(bool flag) const { return flag ? m_yesText : m_noText; }

private:
  std::string m_yesText;
  std::string m_noText;
};

} // namespace zelkor
