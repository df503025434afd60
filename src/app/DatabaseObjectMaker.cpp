#include "app/DatabaseObjectMaker.h"

#include "db/CDBDataMiningDatabase.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "hypotheses/CQZDataColumnHypoteza.h"
#include "model/CQZMetabase.h"
#include "model/knowledge/CQZKnowledgebase.h"
#include "model/cards/CBitStringCache.h"
#include "model/cards/CardPools.h"
#include "schema/MetabaseTables.h"
#include "tasks/CQZTask.h"
#include "upgrade/MetabaseUpgrade.h"

namespace zelkor {

// A catalog that does not check out is logged here; the databases are then
// built without tables and the metabase's load fails.
DatabaseObjectMaker::DatabaseObjectMaker() : m_catalogInstalled(InstallTableCatalog(MetabaseCatalog())) {}

ProcessSlot<CDBDataMiningDatabase> DatabaseObjectMaker::MakeDataMiningDatabase() const {
  return MakeProcessObject<CDBDataMiningDatabase>();
}

// The global pointer is cleared before the metabase goes, so that no row
// reaches a destroyed metabase.
ProcessSlot<CDBMetabase> DatabaseObjectMaker::MakeMetabase() const {
  // The metabase reaches its upgrade, a floor above it, through the context.
  if (ProcessContext* context = ProcessContext::Current())
    context->SetUpgradeHook(MetabaseUpgradeStages());
  auto metabase = std::make_unique<CDBMetabase>();
  SetGlobalMetabase(metabase.get());
  return ProcessSlot<CDBMetabase>(metabase.release(), ProcessObjectDeleter<CDBMetabase>{[](CDBMetabase* object) {
                                    if (GetGlobalMetabase() == object)
                                      SetGlobalMetabase(nullptr);
                                    std::default_delete<CDBMetabase>()(object);
                                  }});
}

ProcessSlot<CDBKnowledgebase> DatabaseObjectMaker::MakeKnowledgebase() const {
  return MakeProcessObject<CDBKnowledgebase>();
}

// The root's task step and hypothesis-column kinds are filled from here:
// the task and hypothesis classes live a floor above the object model.
ProcessSlot<CQZMetabase> DatabaseObjectMaker::MakeObjectModel() const {
  ProcessSlot<CQZMetabase> root = MakeProcessObject<CQZMetabase>();
  root->SetTaskLoader([](CQZMetabase& model) { return CQZTask::CreateTasks(model); });
  root->SetHypothesisColumnMaker(&CQZDataColumnHypoteza::MakeForRecord);
  CQZMetabase* model = root.get();
  root->SetTaskMessageHook(
      [model](int32_t taskID, const std::string& text) { return CQZTask::ReportToTask(*model, taskID, text); });
  return root;
}

ProcessSlot<CQZKnowledgebase> DatabaseObjectMaker::MakeKnowledgeModel() const {
  return MakeProcessObject<CQZKnowledgebase>();
}

// Every thread acts as the main one. The frequency maximum stays 0 (the
// workers read no user settings) until the settings are read: the data
// parameters are made after this slot.
ProcessSlot<CardPools> DatabaseObjectMaker::MakeCardPools() const {
  ProcessSlot<CardPools> pools = MakeProcessObject<CardPools>();
  pools->SetSettings(CardSettings{0, true});
  return pools;
}

ProcessSlot<CBitStringCache> DatabaseObjectMaker::MakeBitStringCache() const {
  return MakeProcessObject<CBitStringCache>();
}

void DatabaseObjectMaker::CloseObjectModel(ProcessContext& context) const {
  if (CQZMetabase* root = context.ObjectModel()) {
    root->WriteCloseActivity();
    return;
  }
  if (CDBMetabase* metabase = context.Metabase())
    metabase->DBDone();
  if (CDBDataMiningDatabase* data = context.DataMiningDatabase())
    data->DBDone();
}

} // namespace zelkor
