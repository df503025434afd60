// The length divider of 4ft-type tasks (TaskSubMode 0 and 1): each
// sub-task fixes the lengths of the leading cedent bags and partial
// cedents (and in mode 1 the literals' coefficient lengths) of the task's
// settings; the bags of the variable cedent types are left alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workers/common/CSubTaskTools.h"
#include "workers/common/SubTaskLengthGrid.h"

namespace zelkor {

class CDBFTCedentBagSettings;
class CDBFTCedentSettings;
class CDBFTLiteralSettings;

class CSubTaskMinMaxTools : public CSubTaskTools {
public:
  // mode 0 or 1.
  CSubTaskMinMaxTools(CQZTask* task, int32_t mode);
  ~CSubTaskMinMaxTools() override;

  bool Init() override;
  bool MoveTo(int32_t n) override;
  bool Next() override;
  bool Apply(int32_t index, int32_t first, int32_t last, int32_t& count) override;
  void SetArraySize(int32_t size) override;
  int32_t CountSubTasks() override;

  int32_t GetParamCount() const override { return m_grid == nullptr ? -1 : m_grid->GetParamCount(); }

private:
  // The setting row behind one parameter and its limits when the divider
  // was built; exactly one row pointer is set.
  struct ParamRow {
    CDBFTCedentBagSettings* bag = nullptr;
    CDBFTCedentSettings* cedent = nullptr;
    CDBFTLiteralSettings* literal = nullptr;
    LengthRange original;
  };

  void WriteLengths(const ParamRow& row, int32_t minLen, int32_t maxLen) const;

  int32_t m_mode;
  std::unique_ptr<SubTaskLengthGrid> m_grid;
  std::vector<ParamRow> m_rows;
};

} // namespace zelkor
