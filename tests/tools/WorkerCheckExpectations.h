// What the worker programs' tests expect of a task their checks refuse: the
// procedure's check names the fault in the task's generation message, and
// through the pooler the task's one job ends with the check status and the
// message in its log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CQZValidator.h"
#include "schema/tasks/CDBTask.h"
#include "tools/GridPooler.h"

namespace zelkor::test {

template <class Procedure, class CoreTask>
void ExpectCheckRefuses(CoreTask& task, const std::string& message) {
  Procedure procedure(&task);
  ASSERT_TRUE(procedure.LoadSettings());
  CQZValidator validator;
  EXPECT_FALSE(procedure.CheckGenerovani(validator));
  EXPECT_NE(task.GetTaskRecord()->GetGenerationMsg().find(message), std::string::npos)
      << task.GetTaskRecord()->GetGenerationMsg();
}

inline void ExpectPooledCheckRefuses(const std::string& worker, const std::string& folder, CDBMetabase& metabase,
                                     CQZTask& task, const std::string& message) {
  GridPoolerRequest request;
  request.workerProgram = worker;
  request.folder = folder;
  std::vector<GridPoolerJob> ran;
  EXPECT_FALSE(RunGridPooler(request, metabase, task, ran));
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].result.m_status, -4);
  EXPECT_NE(testing::PrintToString(ran[0].result.m_log).find(message), std::string::npos)
      << testing::PrintToString(ran[0].result.m_log);
}

} // namespace zelkor::test
