// A hypothesis of a task (tiHypothesis) in the object model. Its task lists
// it from registration to removal and owns it while it is listed.
#pragma once

#include <cstdint>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"

namespace zelkor {

class CDBHypothesis;
class CQZTaskTop;

class CQZHypothesis : public CDBWrap {
public:
  CQZHypothesis(CDBHypothesis* record, CQZTaskTop* task);

  // One object per hypothesis row of the task, in the rows' order, each
  // linked into the task's list. False at the first link that fails.
  [[nodiscard]] static bool LoadAllForTask(CQZTaskTop& task);

  CDBHypothesis* GetHypothesisRecord() const;
  CQZTaskTop* GetTask() const { return m_task; }
  double GetWeight() const;

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  CQZTaskTop* m_task;
};

// Hypotheses by their rows' Ord, then ID.
class CSortQZHypothesisOrderArray : public CSortDBWrapOrderArray {};

} // namespace zelkor
