// A data source list of the test's own for its process: unixODBC reads the
// data sources from the file ODBCINI names, which is the shared empty list
// of the test tree until this object names another, and again after it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor::test {

class PrivateDataSources {
public:
  // `text`: the list as odbc.ini holds it ("[Name]", "Driver=...", ...).
  explicit PrivateDataSources(const std::string& text) {
    UsePrivateOdbcConfig();
    if (const char* before = std::getenv("ODBCINI"))
      m_before = before;
    std::ofstream(m_dir.File("odbc.ini")) << text;
    setenv("ODBCINI", m_dir.File("odbc.ini").c_str(), 1);
  }
  ~PrivateDataSources() {
    if (m_before)
      setenv("ODBCINI", m_before->c_str(), 1);
    else
      unsetenv("ODBCINI");
  }
  PrivateDataSources(const PrivateDataSources&) = delete;
  PrivateDataSources& operator=(const PrivateDataSources&) = delete;

private:
  TempDir m_dir;
  std::optional<std::string> m_before;
};

} // namespace zelkor::test
