// The root of the object model: one array per kind of object, and the load
// that turns an opened metabase into objects (LoadData) with its fixed
// order of groups (CreateFromDB). The process context makes one; objects
// reach it through Current().
//
// Arrays of kinds whose classes are not part of the model yet join with
// them, each filling its step of the build order. Steps whose objects live
// a floor above the model (the tasks) are slots that floor fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CSortQZTaskNameArray.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZRelationship.h"
#include "model/description/CQZStoredPattern.h"
#include "model/knowledge/CQZMutualDepGridGroup.h"
#include "model/laq/CQZLaqGroup.h"
#include "model/laq/CQZLaqPatternGroup.h"
#include "model/reverse/CQZRMCase.h"
#include "model/system/CQZGeodataBackground.h"
#include "model/system/CQZGeodataVector.h"
#include "model/system/CQZTaskGridie.h"
#include "model/system/CQZTaskGroup.h"
#include "model/system/CQZTaskWaitie.h"
#include "model/system/CQZUser.h"
#include "model/system/CQZUserGroup.h"
#include "model/system/CQZWintab.h"

namespace zelkor {

class CQZMetabase {
public:
  // Builds the tasks of the loaded metabase as objects (each registering
  // in both task arrays); false ends the load.
  using TaskLoader = std::function<bool(CQZMetabase& root)>;
  // Hands a message to the loaded task of that ID; false when no such task
  // takes it (the tasks live a floor above the model).
  using TaskMessageHook = std::function<bool(int32_t taskID, const std::string& text)>;
  // Makes the column object of a loaded hypothesis-column row (the kinds
  // that compute from hypotheses live a floor above the model); null for
  // a row that gets none.
  using HypothesisColumnMaker = std::function<std::unique_ptr<CQZDataColumn>(CQZDataTable& matrix, CDBDataColumn* row)>;

  CQZMetabase();
  ~CQZMetabase();
  CQZMetabase(const CQZMetabase&) = delete;
  CQZMetabase& operator=(const CQZMetabase&) = delete;

  // The object model of the live process context, or null.
  static CQZMetabase* Current();

  // The whole load of the process context's metabase: the metabase tables
  // (a worker's from its task description file), the recent data sources,
  // the analysed data's source and login, the objects, the bit-string
  // cache file and the opening activity row. False at the first failure,
  // reported where it happened; the objects built so far stay. A failed
  // login fails the load: no operator can pick another source, and the
  // stored source is never changed.
  [[nodiscard]] bool LoadData();
  // The objects of the loaded tables, group by group in the fixed order;
  // false at the first loader that fails.
  [[nodiscard]] bool CreateFromDB();
  // The closing activity row (while the metabase is connected), then both
  // databases are disconnected.
  void WriteCloseActivity();

  void SetTaskLoader(TaskLoader loader) { m_taskLoader = std::move(loader); }
  void SetTaskMessageHook(TaskMessageHook hook) { m_taskMessageHook = std::move(hook); }
  void SetHypothesisColumnMaker(HypothesisColumnMaker maker) { m_hypothesisColumnMaker = std::move(maker); }
  // The slot's column for the row; null while the slot is empty.
  std::unique_ptr<CQZDataColumn> MakeHypothesisColumn(CQZDataTable& matrix, CDBDataColumn* row) const {
    return m_hypothesisColumnMaker ? m_hypothesisColumnMaker(matrix, row) : nullptr;
  }
  const TaskMessageHook& GetTaskMessageHook() const { return m_taskMessageHook; }
  // True when the tasks are built as objects: queue rows then link to them.
  bool HasTaskLoader() const { return static_cast<bool>(m_taskLoader); }

  Owning<CSortQZUserGroupNameArray>& UserGroups() { return m_userGroups; }
  Owning<CSortQZUserNameArray>& Users() { return m_users; }
  Owning<CSortQZDataTableNameArray>& DataTables() { return m_dataTables; }
  Owning<CSortQZRelationshipNameArray>& Relationships() { return m_relationships; }
  Owning<CSortQZAttributeGroupNameArray>& AttributeGroups() { return m_attributeGroups; }
  // The registered group without a parent, or null.
  CQZAttributeGroup* GetRootAttributeGroup() const { return m_rootAttributeGroup; }
  void SetRootAttributeGroup(CQZAttributeGroup* group) { m_rootAttributeGroup = group; }
  Owning<CSortQZAttributeNameArray>& Attributes() { return m_attributes; }
  Owning<CSortQZStoredPatternNameArray>& StoredPatterns() { return m_storedPatterns; }
  Owning<CSortQZMutualDepArray>& MutualDeps() { return m_mutualDeps; }
  Owning<CSortQZMutualDepGridGroupNameArray>& MutualDepGridGroups() { return m_mutualDepGridGroups; }
  Owning<CSortQZBKFTAARuleArray>& BKFTAARules() { return m_bkftaaRules; }
  Owning<CSortQZTaskGroupNameArray>& TaskGroups() { return m_taskGroups; }
  // Every task, borrowed: where registration and the queue rows look.
  Borrowing<CSortQZTaskNameArray>& RegisteredTasks() { return m_registeredTasks; }
  // Every task, owned.
  Owning<CSortQZTaskNameArray>& Tasks() { return m_tasks; }
  Owning<CSortQZTaskWaitieArray>& TaskWaities() { return m_taskWaities; }
  Owning<CSortQZTaskGridieArray>& TaskGridies() { return m_taskGridies; }
  Owning<CSortQZRMCaseNameArray>& RMCases() { return m_rmCases; }
  Owning<CSortQZLaqPatternGroupNameArray>& LaqPatternGroups() { return m_laqPatternGroups; }
  Owning<CSortQZLaqPatternNameArray>& LaqPatterns() { return m_laqPatterns; }
  Owning<CSortQZLaqGroupNameArray>& LaqGroups() { return m_laqGroups; }
  Owning<CSortQZLaqNameArray>& Laqs() { return m_laqs; }
  // The groups without a parent (null when none).
  CQZLaqPatternGroup*& TopLaqPatternGroup() { return m_topLaqPatternGroup; }
  CQZLaqGroup*& TopLaqGroup() { return m_topLaqGroup; }
  Owning<CSortQZWintabNameArray>& Wintabs() { return m_wintabs; }
  Owning<CSortQZGeodataVectorNameArray>& GeodataVectors() { return m_geodataVectors; }
  Owning<CSortQZGeodataBackgroundNameArray>& GeodataBackgrounds() { return m_geodataBackgrounds; }

  // The task step of the build: the slot's loader, or nothing while the
  // slot is empty.
  [[nodiscard]] bool LoadTasks();

private:
  // The analysed data's source from the metabase parameter "DSN", then the
  // login; false when the login failed.
  [[nodiscard]] bool SetUpAnalysedData();
  [[nodiscard]] bool LoadBitStringCache();
  void InsertRootActivity(int32_t code);

  TaskLoader m_taskLoader;
  TaskMessageHook m_taskMessageHook;
  HypothesisColumnMaker m_hypothesisColumnMaker;
  // Destroyed in reverse order: the owning task list goes before the
  // borrowing one, which never touches its elements.
  Owning<CSortQZUserGroupNameArray> m_userGroups;
  Owning<CSortQZUserNameArray> m_users;
  Owning<CSortQZDataTableNameArray> m_dataTables;
  Owning<CSortQZRelationshipNameArray> m_relationships;
  // Groups only list the attributes and memberships: freed after them.
  Owning<CSortQZAttributeGroupNameArray> m_attributeGroups;
  CQZAttributeGroup* m_rootAttributeGroup = nullptr;
  // Attributes name the columns of the matrices: freed before them.
  Owning<CSortQZAttributeNameArray> m_attributes;
  // After the users: a pattern points at its owner's account.
  Owning<CSortQZStoredPatternNameArray> m_storedPatterns;
  // Dependencies and grid lines name attributes: freed before them.
  Owning<CSortQZMutualDepArray> m_mutualDeps;
  Owning<CSortQZMutualDepGridGroupNameArray> m_mutualDepGridGroups;
  // After the dependencies: rules go first, while their dependencies live.
  Owning<CSortQZBKFTAARuleArray> m_bkftaaRules;
  Owning<CSortQZTaskGroupNameArray> m_taskGroups;
  Borrowing<CSortQZTaskNameArray> m_registeredTasks;
  Owning<CSortQZTaskNameArray> m_tasks;
  Owning<CSortQZTaskWaitieArray> m_taskWaities;
  Owning<CSortQZTaskGridieArray> m_taskGridies;
  // After the matrices, users and tasks its cases point to.
  Owning<CSortQZRMCaseNameArray> m_rmCases;
  // Groups before their members; LAQs after the patterns whose cells they
  // name.
  Owning<CSortQZLaqPatternGroupNameArray> m_laqPatternGroups;
  Owning<CSortQZLaqPatternNameArray> m_laqPatterns;
  Owning<CSortQZLaqGroupNameArray> m_laqGroups;
  Owning<CSortQZLaqNameArray> m_laqs;
  CQZLaqPatternGroup* m_topLaqPatternGroup = nullptr;
  CQZLaqGroup* m_topLaqGroup = nullptr;
  Owning<CSortQZWintabNameArray> m_wintabs;
  Owning<CSortQZGeodataVectorNameArray> m_geodataVectors;
  Owning<CSortQZGeodataBackgroundNameArray> m_geodataBackgrounds;
};

// The root's array that `member` names, or null while no root lives: where
// the wrapper classes register.
template <class Array>
CSortDBWrapArray* RootArray(Array& (CQZMetabase::*member)()) {
  CQZMetabase* root = CQZMetabase::Current();
  return root == nullptr ? nullptr : &(root->*member)();
}

} // namespace zelkor
