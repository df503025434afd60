// The importer's command line: the common switches and the importer's own
// ("Input:", "Alias:", "ReplaceMB", "NoCheckPrimaryKeyUnique").
#pragma once

#include <string>
#include <string_view>

#include "core/process/CQZBaseCommandLineInfo.h"

namespace zelkor {

class CAppCommandLineInfo : public CQZBaseCommandLineInfo {
public:
  // The common switches first; then a switch parameter is tested against
  // the importer's own in their fixed order, the first match taking it.
  void ParseParam(std::string_view param, bool isFlag, bool isLast) override;

  std::string m_inputFileName;
  std::string m_aliasFileName;
  bool m_replaceMetabase = false;
  bool m_noCheckPrimaryKeyUnique = false;
};

} // namespace zelkor
