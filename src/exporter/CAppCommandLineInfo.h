// The exporter's command line: the common switches and the exporter's own
// (what to export, the template, output and alias files, the completion
// message's peer, the load switches and the schema script job).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/process/CQZBaseCommandLineInfo.h"

namespace zelkor::exporter {

class CAppCommandLineInfo : public CQZBaseCommandLineInfo {
public:
  static constexpr std::string_view kDefaultSchemaFile = "QZMetabaseSchema.sql";

  // The common switches first; then a switch parameter is tested against
  // the exporter's own in their fixed order, the first match taking it.
  void ParseParam(std::string_view param, bool isFlag, bool isLast) override;

  int32_t m_dataTableId = -1;
  bool m_dataTableIdGiven = false;
  std::string m_dataTableName;
  bool m_dataTableNameGiven = false;
  std::string m_bitStringCache;
  bool m_bitStringCacheGiven = false;
  bool m_version = false;
  bool m_survey = false;
  int32_t m_reverseDredgerPid = 0;
  bool m_reverseDredgerPidGiven = false;
  int32_t m_individualId = -1;
  bool m_noEscapeSeq = false;
  bool m_noEscapeSeqUnicode = false;
  bool m_noDistinctValues = false;
  bool m_noConnectDB = false;
  bool m_exportSchema = false;
  std::string m_schemaFile;
  std::string m_sqlPlatform;
  std::string m_templateFile;
  std::string m_outputFile;
  std::string m_aliasFile;
};

} // namespace zelkor::exporter
