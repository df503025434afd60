// A process with an object model over a fresh metabase on one driver. The
// metabase holds every table and has had its first load (parameters and
// built-in rows of every group) and an empty data source "DSN", so a test
// changes rows and parameters by SQL, sets its run options and calls
// LoadData. StartProcess begins a new run over the same database. The
// fixture's own connection (m_db) reads and writes by SQL beside the
// process, as another program would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/DatabaseObjectMaker.h"
#include "core/process/ProcessContext.h"
#include "support/DatabaseFixture.h"

namespace zelkor {

class CQZMetabase;

namespace test {

class ObjectModelTest : public MetabaseFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // Ends the running process (closing its object model) and starts a new
  // one whose metabase is connected again; run options start off, Quiet on.
  void StartProcess();
  // Ends the running process, so that a test can run one of its own.
  void EndProcess();
  // Every load switch of the metabase groups on or off.
  static void SetLoadSwitches(bool on);

  CQZMetabase& Root() { return *m_context->ObjectModel(); }
  // The process's metabase.
  CDBMetabase& Metabase() { return *m_context->Metabase(); }
  ProcessContext& Context() { return *m_context; }

  // The text column of one row, "?" when there is none.
  std::string StoredText(const std::string& table, const std::string& column, const std::string& condition);
  // A number over the rows of the table (a join too) that meet the
  // condition ("Count(*)", say); -1 when it cannot be read.
  int32_t Counted(const std::string& table, const std::string& expression, const std::string& condition);
  // The metabase parameter "DSN" set by SQL.
  void SetDataSource(const std::string& source);

private:
  DatabaseObjectMaker m_maker;
  std::unique_ptr<ProcessContext> m_context;
};

} // namespace test
} // namespace zelkor
