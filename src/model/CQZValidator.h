// Collects the messages of the checks run before a task or an export: errors
// and warnings in the order they came. A silent validator keeps the checks
// from showing their messages (some checks then pass whatever they found);
// the report flag is what CheckUsable passes on as its checks' report
// argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkor {

struct CQZValidatorItem {
  enum Kind : int32_t { Error = 1, Warning = 2, Info = 3 };
  int32_t kind;
  std::string text;
};

class CQZValidator {
public:
  void AddError(std::string text);
  void AddWarning(std::string text);
  // A finding that does not stop the check.
  void AddInfo(std::string text);

  bool IsSilent() const { return m_silent; }
  void SetSilent(bool silent) { m_silent = silent; }
  // Checks go on after a failed step, collecting every message.
  bool GetContinueOnError() const { return m_continueOnError; }
  void SetContinueOnError(bool flag) { m_continueOnError = flag; }
  bool GetReport() const { return m_report; }
  void SetReport(bool report) { m_report = report; }
  const std::vector<CQZValidatorItem>& Items() const { return m_items; }
  int32_t GetErrorCount() const { return m_errorCount; }
  int32_t GetWarningCount() const { return m_warningCount; }
  int32_t GetInfoCount() const { return m_infoCount; }

private:
  bool m_silent = false;
  bool m_report = true;
  bool m_continueOnError = false;
  std::vector<CQZValidatorItem> m_items;
  int32_t m_errorCount = 0;
  int32_t m_warningCount = 0;
  int32_t m_infoCount = 0;
};

} // namespace zelkor
