// The importer program: its switches, its document (the metabase connected
// and loaded) and its one job, the PMML import of the file the command line
// names, posted as command 32772 once the document is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Application.h"

namespace zelkor {

class CAppCommandLineInfo;

inline constexpr uint32_t kSourceImportCommand = 32772;
inline constexpr uint32_t kTaskImportCommand = 32771;

class CQZMtbImporterApp : public Application {
public:
  CQZMtbImporterApp();

  int32_t ModuleNumber() const override;
  std::unique_ptr<CQZBaseCommandLineInfo> MakeCommandLineInfo() const override;
  std::string UsageText() const override;
  // Source, main, task description and interpretation data and every
  // result group; nothing else.
  void SetLoadOptions() override;
  // The import and alias paths and the key check are kept; false, logged
  // (and shown unless "Quiet") beside the usage line, without a data
  // source. "ReplaceMB" copies
  // the configured metabase file before the metabase is opened.
  [[nodiscard]] bool ApplySwitches(const CQZBaseCommandLineInfo& info) override;
  // Connects and loads the metabase; false, logged with the connection's
  // display name, when either fails.
  [[nodiscard]] bool OpenDocument() override;
  uint32_t StartCommand() const override { return kSourceImportCommand; }
  [[nodiscard]] bool OnCommand(uint32_t command, CommandQueue& queue) override;

  // The import job. True when the import ran and stored the whole file, or
  // stored part of it (PartialRunText then says what it stored and left
  // out); false when it stored nothing. The exit command is posted whenever
  // the import ran. A failed update of the matrices or a Cancel before the
  // import ends it false without import.
  [[nodiscard]] bool OnSourceImport(CommandQueue& queue);
  // The matrices brought into line with the analysed database and the used
  // ones initialised; true at once without an analysed-data connection.
  [[nodiscard]] static bool UpdateDatabase();

  bool ChecksPrimaryKeyUnique() const { return m_checkPrimaryKeyUnique; }

  // After an import that stored part of its file: what it stored, then the
  // texts of what it left out.
  std::string PartialRunText() const override { return m_partialRunText; }

private:
  bool m_checkPrimaryKeyUnique = true;
  std::string m_partialRunText;
};

// The "ReplaceMB" copy of the settings' source metabase file over their
// target file: nothing unless both are set. One log line says what
// happened; the run goes on either way.
void ReplaceMetabaseFile();

} // namespace zelkor
