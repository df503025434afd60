/*
 * Builds the single context that owns the process-wide objects and gives the rest of the program
 * access to it. A ProcessObjectMaker supplies the objects; its functions here return empty slots,
 * so a program gets only what its own maker creates. Registration publishes the context in
 * g_current and withdraws it again. The environment, load options and database switches are all
 * reached through ProcessSwitches::Current(), which falls back to a static set while no context
 * lives.
 */
#include "core/process/ProcessContext.h"

#include <cassert>


namespace zelkor {
namespace {

// Not owned: it points at the live context, or is null when there is none. It has no lock of its
// own.
ProcessContext* g_current = nullptr;
ProcessSwitches g_outsideContext;

GenerationProgressHooks ProgressHooks() {
  GenerationProgressHooks hooks;
  // Lets the progress object ask the thread gate through a function pointer.
  hooks.threadGateOpen = &IsThreadGateOpen;
  return hooks;
}

} // namespace

ProcessSlot<CAppDatabase> ProcessObjectMaker::MakeAppDatabase() const { return {}; }
ProcessSlot<Application> ProcessObjectMaker::MakeApplication() const { return {}; }
ProcessSlot<CDBDataMiningDatabase> ProcessObjectMaker::MakeDataMiningDatabase() const { return {}; }
ProcessSlot<CDBMetabase> ProcessObjectMaker::MakeMetabase() const { return {}; }
ProcessSlot<CDBKnowledgebase> ProcessObjectMaker::MakeKnowledgebase() const { return {}; }
ProcessSlot<CQZMetabase> ProcessObjectMaker::MakeObjectModel() const { return {}; }
ProcessSlot<CQZKnowledgebase> ProcessObjectMaker::MakeKnowledgeModel() const { return {}; }
ProcessSlot<CardPools> ProcessObjectMaker::MakeCardPools() const { return {}; }
ProcessSlot<CBitStringCache> ProcessObjectMaker::MakeBitStringCache() const { return {}; }
ProcessSlot<CKartaVlastnostiArray> ProcessObjectMaker::MakeCardPool() const { return {}; }
ProcessSlot<CKartaVlastnostiArrayArray> ProcessObjectMaker::MakeThreadCardPools() const { return {}; }
ProcessSlot<CLnFaktTab> ProcessObjectMaker::MakeLnFaktTab() const { return {}; }
void ProcessObjectMaker::CloseObjectModel(ProcessContext&) const {}

ProcessContext::Registration::Registration(ProcessContext* context) {
  // The check vanishes in builds with NDEBUG; a second context would then replace the first, and
  // the end of either would clear the pointer.
  assert(g_current == nullptr && "only one process context may live at a time");
  g_current = context;
}

ProcessContext::Registration::~Registration() {
  g_current = nullptr;
}

// Because the registration is a member, it is undone even if a later Make call throws, when the
// destructor of the context itself would not run. MakeBitStringCache is called twice, so it has to
// hand out a separate cache each time.
ProcessContext::ProcessContext(const ProcessObjectMaker& maker)
    : m_maker(maker), m_registration(this), m_appDatabase(maker.MakeAppDatabase()),
      m_application(maker.MakeApplication()), m_dataMiningDatabase(maker.MakeDataMiningDatabase()),
      m_metabase(maker.MakeMetabase()), m_knowledgebase(maker.MakeKnowledgebase()),
      m_cardPools(maker.MakeCardPools()), m_objectModel(maker.MakeObjectModel()),
      m_knowledgeModel(maker.MakeKnowledgeModel()), m_bitStringCache(maker.MakeBitStringCache()),
      m_secondBitStringCache(maker.MakeBitStringCache()), m_cardPool(maker.MakeCardPool()),
      m_threadCardPools(maker.MakeThreadCardPools()), m_lnFaktTab(maker.MakeLnFaktTab()), m_progress(ProgressHooks()) {}

ProcessContext::~ProcessContext() = default;

ProcessContext* ProcessContext::Current() { return g_current; }

// The answer changes when a context begins or ends. Switches set before that stay in the outside
// set, as nothing here copies them over, and a reference kept from earlier goes on pointing there.
ProcessSwitches& ProcessSwitches::Current() { return g_current != nullptr ? g_current->Switches() : g_outsideContext; }
// Assigns in place, so references to the outside set stay valid; the switches of a live context
// are not touched.
void ProcessSwitches::ResetOutsideContext() { g_outsideContext = ProcessSwitches{}; }
ModuleEnvironment& ModuleEnvironment::Current() { return ProcessSwitches::Current().environment; }
LoadOptions& LoadOptions::Current() { return ProcessSwitches::Current().loadOptions; }
DatabaseSwitchValues& DatabaseSwitchValues::Current() { return ProcessSwitches::Current().database; }

} // namespace zelkor
