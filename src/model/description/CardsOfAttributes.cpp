#include "model/description/CardsOfAttributes.h"

#include <string>
#include <utility>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumnSQLBase.h"
#include "model/description/CQZDataTable.h"

namespace zelkor {

namespace {

// Attributes over columns of one matrix, read together.
struct MatrixRead {
  const CQZDataTable* matrix;
  std::vector<CQZAttribute*> attributes;
  std::vector<CQZDataColumnSQLBase::AttributeRead> reads;
};

std::vector<MatrixRead> GroupByMatrix(const std::vector<CQZAttribute*>& attributes, int32_t taskID) {
  std::vector<MatrixRead> groups;
  for (CQZAttribute* attribute : attributes) {
    CQZDataColumnSQLBase* column = attribute->ColumnReadWithOthers(taskID);
    if (column == nullptr)
      continue;
    const CQZDataTable* matrix = attribute->GetMatrix();
    auto group = groups.begin();
    while (group != groups.end() && group->matrix != matrix)
      ++group;
    if (group == groups.end())
      group = groups.insert(groups.end(), MatrixRead{matrix, {}, {}});
    group->attributes.push_back(attribute);
    group->reads.push_back({attribute, column});
  }
  return groups;
}

// True when the group's cards are built, or when its read failed and each
// attribute is to be read alone; false when the user broke off or the data
// changed while they were read (reported).
bool ReadTogether(const MatrixRead& group, int32_t taskID) {
  std::string names;
  for (const CQZAttribute* attribute : group.attributes)
    names += (names.empty() ? "" : ", ") + attribute->GetName();
  CGenerovaniInfoDlgObal step(ProcessContext::Current()->Progress(), "Attributes: " + names,
                              group.attributes.front()->GetRecordCount());
  CTraceScope scope("BuildCardsOfAttributes " + names, IsMainThread());
  for (CQZAttribute* attribute : group.attributes)
    attribute->BeginDataRead();
  bool interrupted = false;
  bool dataChanged = false;
  std::string error;
  const bool read = CQZDataColumnSQLBase::ReadIntoAttributes(group.reads, taskID, step.GetDialog(), interrupted,
                                                             dataChanged, error);
  for (CQZAttribute* attribute : group.attributes)
    (void)attribute->EndDataRead(read); // answers `read`, told above
  if (dataChanged) {
    // Reads one by one would each find the data as they are by then: the
    // attributes' cards would hold rows of different states.
    group.attributes.front()->ReportError(error, taskID);
    return false;
  }
  if (!read && !interrupted && !error.empty())
    LogNotice("The attributes " + names + " are read one by one: " + error);
  return read || !interrupted;
}

} // namespace

bool ReadAttributesTogether(const std::vector<CQZAttribute*>& attributes, int32_t taskID) {
  for (const MatrixRead& group : GroupByMatrix(attributes, taskID))
    if (group.attributes.size() > 1 && !ReadTogether(group, taskID))
      return false;
  return true;
}

bool BuildCardsOfAttributes(const std::vector<CQZAttribute*>& attributes, int32_t taskID) {
  if (!ReadAttributesTogether(attributes, taskID))
    return false;
  for (CQZAttribute* attribute : attributes)
    if (!attribute->BuildCategoryCards(taskID))
      return false;
  return true;
}

} // namespace zelkor
