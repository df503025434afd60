// A process with an object model over a fresh metabase on one driver. The
// metabase holds every table and has had its first load (parameters and
// built-in rows of every group) and an empty data source "DSN", so a test
// changes rows and parameters by SQL, sets its run options and calls
// LoadData. StartProcess begins a new
// run over the same database.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/ProcessContext.h"
#include "platform/DatabaseObjectMaker.h"
#include "support/TestDatabases.h"

namespace zelkor {

class CDBMetabase;
class CQZMetabase;

namespace test {

class ObjectModelTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override;
  void TearDown() override;
  bool Ready() const { return !IsSkipped() && !HasFailure(); }

  // Ends the running process (closing its object model) and starts a new
  // one whose metabase is connected again; run options start off, Quiet on.
  void StartProcess();
  // Every load switch of the metabase groups on or off.
  static void SetLoadSwitches(bool on);

  CQZMetabase& Root() { return *m_context->ObjectModel(); }
  CDBMetabase& Metabase() { return *m_context->Metabase(); }
  ProcessContext& Context() { return *m_context; }
  const FreshDatabase& Database() const { return *m_fresh; }

  void Execute(const std::string& sql);
  // The number of rows of the table meeting the condition (all: empty).
  int32_t CountRows(const std::string& table, const std::string& condition = "");
  // The text column of one row, "?" when there is none.
  std::string StoredText(const std::string& table, const std::string& column, const std::string& condition);
  // The metabase parameter "DSN" set by SQL.
  void SetDataSource(const std::string& source);

private:
  [[nodiscard]] bool ConnectMetabase(CDBMetabase& metabase);

  std::unique_ptr<FreshDatabase> m_fresh;
  DatabaseObjectMaker m_maker;
  std::unique_ptr<ProcessContext> m_context;
};

} // namespace test
} // namespace zelkor
