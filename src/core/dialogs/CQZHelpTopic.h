// Help topics of the running module, read from "<install root>Help/
// <module>.hlp.txt" at start-up when help topics are enabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/CSortObArray.h"
#include "core/arrays/Owning.h"

namespace zelkor {

class CQZHelpTopic {
public:
  CQZHelpTopic(std::string key, std::string second, std::string third, std::string fourth);

  const std::string& Key() const { return m_key; }
  const std::string& Second() const { return m_second; }
  const std::string& Third() const { return m_third; }
  const std::string& Fourth() const { return m_fourth; }

private:
  std::string m_key;
  std::string m_second;
  std::string m_third;
  std::string m_fourth;
};

// The topics sorted by key, case ignored; it owns them. Equal keys are all
// kept, the one inserted last first.
class CSortQZHelpTopicArray : public Owning<CSortObArray<CQZHelpTopic>> {
public:
  CSortQZHelpTopicArray() { SetDuplicates(true); }

  int Compare(const CQZHelpTopic* a, const CQZHelpTopic* b) const override;

  // The help file of a program: "<install root>Help/<name>.hlp.txt", where
  // the name is the program's file name without extension and without a
  // final "64".
  static std::string HelpFilePath(std::string_view installRoot, std::string_view programFileName);

  // Empties the array and reads the file: the first line is a header; empty
  // lines and lines starting with ';' are skipped; every other line gives one
  // topic of up to four tab-separated fields. False, logged and shown unless
  // Quiet, when the file cannot be opened, is empty or fails while reading;
  // the topics read before a failure stay.
  [[nodiscard]] bool LoadHelpTopics(const std::string& filePath);

  // Inserts at the first position of the topics with an equal key.
  void Insert(std::unique_ptr<CQZHelpTopic> topic);
};

} // namespace zelkor
