// A DAd task: classification rules of the 4ft family. Its default
// definition names each partial cedent after its cedent type and judges
// by one p-Implication; its data filter and testing records stay empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CDataFiltr.h"
#include "tasks/CQZTaskFT.h"

namespace zelkor {

// One record of a DAd testing run; nothing in this system fills them.
struct CTestovaniRec {};
using CTestovaniRecArray = std::vector<CTestovaniRec>;

class CQZTaskDad : public CQZTaskFT {
public:
  static constexpr int32_t kTaskSubType = 3;

  explicit CQZTaskDad(CDBTask* record);
  // A new DAd task; nothing written before Add.
  CQZTaskDad(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix);

  [[nodiscard]] bool Add() override;
  // The links, then the first Condition partial cedent takes MinLen 0 in
  // memory.
  [[nodiscard]] bool LinkAfterLoad() override;
  CQZTask* Clone() override;
  void WriteTaskParameters(COutputASCII& report) override;

  const CDataFiltr& GetDataFilter() const { return m_dataFilter; }
  const CTestovaniRecArray& GetTestingRecords() const { return m_testingRecords; }

protected:
  explicit CQZTaskDad(std::unique_ptr<CDBTask> record);
  [[nodiscard]] bool AddDefaultDefinition();

private:
  CDataFiltr m_dataFilter;
  CTestovaniRecArray m_testingRecords;
};

} // namespace zelkor
