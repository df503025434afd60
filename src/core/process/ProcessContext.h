// The process-wide objects of a program. main() builds one ProcessContext
// first; it builds the objects in a fixed order and destroys them in the
// reverse order when main returns, in place of static initialisers. Tests
// build their own.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/process/CQZDataParams.h"
#include "core/dialogs/CQZHelpTopic.h"
#include "core/files/CTickDoba.h"
#include "core/process/DatabaseSwitchValues.h"
#include "core/values/DateTime.h"
#include "core/dialogs/DialogFonts.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/SharedConstants.h"

namespace zelkor {

class Application;
class ProcessContext;
class CAppDatabase;
class CDBDataMiningDatabase;
class CDBMetabase;
class CDBKnowledgebase;
class CQZMetabase;
class CQZKnowledgebase;
class CBitStringCache;
class CardPools;
class CKartaVlastnostiArray;
class CKartaVlastnostiArrayArray;
class CLnFaktTab;

// Owns an object whose class this layer only declares: the maker that builds
// it also supplies its destruction.
template <class T>
struct ProcessObjectDeleter {
  void (*m_destroy)(T*) = nullptr;
  void operator()(T* object) const { m_destroy(object); }
};

// The schema upgrade of an older metabase lies on a floor above the
// metabase: its two stages reach the load through this hook, filled by the
// program frame. A stage left empty means that this program cannot upgrade.
struct MetabaseUpgradeHook {
  bool (*beforeLoad)(CDBMetabase& metabase) = nullptr;
  bool (*afterLoad)(CDBMetabase& metabase) = nullptr;
};

template <class T>
using ProcessSlot = std::unique_ptr<T, ProcessObjectDeleter<T>>;

// Builds a Made (T itself or a class derived from it) for a slot of T.
template <class T, class Made = T, class... Args>
ProcessSlot<T> MakeProcessObject(Args&&... args) {
  return ProcessSlot<T>(
      std::make_unique<Made>(std::forward<Args>(args)...).release(),
      ProcessObjectDeleter<T>{[](T* object) { std::default_delete<Made>()(static_cast<Made*>(object)); }});
}

// Builds the process-wide objects of the upper layers, one call per slot, in
// the order of the slots. The defaults leave a slot empty.
class ProcessObjectMaker {
public:
  virtual ~ProcessObjectMaker() = default;
  virtual ProcessSlot<CAppDatabase> MakeAppDatabase() const;
  virtual ProcessSlot<Application> MakeApplication() const;
  virtual ProcessSlot<CDBDataMiningDatabase> MakeDataMiningDatabase() const;
  virtual ProcessSlot<CDBMetabase> MakeMetabase() const;
  virtual ProcessSlot<CDBKnowledgebase> MakeKnowledgebase() const;
  // The card recycling state; made before the object model, so that it
  // outlives every card.
  virtual ProcessSlot<CardPools> MakeCardPools() const;
  virtual ProcessSlot<CQZMetabase> MakeObjectModel() const;
  // The holder of the knowledge base's objects, made after the root.
  virtual ProcessSlot<CQZKnowledgebase> MakeKnowledgeModel() const;
  virtual ProcessSlot<CBitStringCache> MakeBitStringCache() const;
  virtual ProcessSlot<CKartaVlastnostiArray> MakeCardPool() const;
  virtual ProcessSlot<CKartaVlastnostiArrayArray> MakeThreadCardPools() const;
  virtual ProcessSlot<CLnFaktTab> MakeLnFaktTab() const;
  // First step of the exit clean-up: the object model writes its closing
  // activity row and disconnects its databases.
  virtual void CloseObjectModel(ProcessContext& context) const;
};

// The switches a process reads everywhere: its module environment, its run
// options and the database layer's switches. Each context holds its own,
// fresh at the start values; outside any context one more set stands in.
struct ProcessSwitches {
  ModuleEnvironment environment;
  LoadOptions loadOptions;
  DatabaseSwitchValues database;

  // The set of the live context, or the one outside any context.
  static ProcessSwitches& Current();
  // Back to the start values, the set outside any context (a test's guard).
  static void ResetOutsideContext();
};

class ProcessContext {
public:
  // Starts with its own switches at their start values, then builds the
  // objects. The maker must outlive the context.
  explicit ProcessContext(const ProcessObjectMaker& maker);
  // Destroys the objects in reverse order, then its switches.
  ~ProcessContext();
  ProcessContext(const ProcessContext&) = delete;
  ProcessContext& operator=(const ProcessContext&) = delete;

  // The one live context; null when none exists.
  static ProcessContext* Current();

  const ProcessObjectMaker& Maker() const { return m_maker; }
  ProcessSwitches& Switches() { return m_switches; }
  CAppDatabase* AppDatabase() const { return m_appDatabase.get(); }
  Application* App() const { return m_application.get(); }
  // Started when the context is built; the frame restarts it with the run.
  CTickDoba& RunTimer() { return m_runTimer; }
  std::string& InputFileName() { return m_inputFileName; }
  std::string& AliasFileName() { return m_aliasFileName; }
  CDBDataMiningDatabase* DataMiningDatabase() const { return m_dataMiningDatabase.get(); }
  CDBMetabase* Metabase() const { return m_metabase.get(); }
  CDBKnowledgebase* Knowledgebase() const { return m_knowledgebase.get(); }
  CQZMetabase* ObjectModel() const { return m_objectModel.get(); }
  CQZKnowledgebase* KnowledgeModel() const { return m_knowledgeModel.get(); }
  CardPools* Cards() const { return m_cardPools.get(); }
  CBitStringCache* BitStringCache() const { return m_bitStringCache.get(); }
  CBitStringCache* SecondBitStringCache() const { return m_secondBitStringCache.get(); }
  CQZDataParams& DataParams() { return m_dataParams; }
  CKartaVlastnostiArray* CardPool() const { return m_cardPool.get(); }
  CKartaVlastnostiArrayArray* ThreadCardPools() const { return m_threadCardPools.get(); }
  CSortQZHelpTopicArray& HelpTopics() { return m_helpTopics; }
  // The shared "Yes" and "No" texts.
  SharedConstants& SharedTexts() { return m_sharedConstants; }
  DateNames& SharedDateNames() { return m_dateNames; }
  CLnFaktTab* LnFaktTab() const { return m_lnFaktTab.get(); }
  DialogFontSettings& FontSettings() { return m_fontSettings; }
  // The shared generation progress dialog; its gate is the thread gate.
  GenerationProgress& Progress() { return m_progress; }
  // Made by InitModule for the in-process pooler only.
  std::unique_ptr<std::mutex>& CardPoolLock() { return m_cardPoolLock; }
  const MetabaseUpgradeHook& UpgradeHook() const { return m_upgradeHook; }
  void SetUpgradeHook(const MetabaseUpgradeHook& hook) { m_upgradeHook = hook; }

private:
  // Built before every object: makes the context current; undoes it after
  // the last object is destroyed.
  struct Registration {
    explicit Registration(ProcessContext* context);
    ~Registration();
  };

  const ProcessObjectMaker& m_maker;
  // Alive for as long as the context is current.
  ProcessSwitches m_switches;
  Registration m_registration;
  // Built in this order, destroyed in the reverse one.
  ProcessSlot<CAppDatabase> m_appDatabase;
  ProcessSlot<Application> m_application;
  CTickDoba m_runTimer{true};
  std::string m_inputFileName;
  std::string m_aliasFileName;
  ProcessSlot<CDBDataMiningDatabase> m_dataMiningDatabase;
  ProcessSlot<CDBMetabase> m_metabase;
  ProcessSlot<CDBKnowledgebase> m_knowledgebase;
  ProcessSlot<CardPools> m_cardPools;
  ProcessSlot<CQZMetabase> m_objectModel;
  ProcessSlot<CQZKnowledgebase> m_knowledgeModel;
  ProcessSlot<CBitStringCache> m_bitStringCache;
  ProcessSlot<CBitStringCache> m_secondBitStringCache;
  CQZDataParams m_dataParams;
  ProcessSlot<CKartaVlastnostiArray> m_cardPool;
  ProcessSlot<CKartaVlastnostiArrayArray> m_threadCardPools;
  CSortQZHelpTopicArray m_helpTopics;
  SharedConstants m_sharedConstants;
  DateNames m_dateNames;
  ProcessSlot<CLnFaktTab> m_lnFaktTab;
  DialogFontSettings m_fontSettings;
  GenerationProgress m_progress;
  std::unique_ptr<std::mutex> m_cardPoolLock;
  MetabaseUpgradeHook m_upgradeHook;
};

// Fixed folder and file names of the process.
constexpr std::string_view kImExFolderName = "ImEx";
constexpr std::string_view kExportFolderName = "Export";
constexpr std::string_view kToolsFolderName = "Tools";
constexpr std::string_view kMapsFolderName = "Maps";
constexpr std::string_view kHelpFolderName = "Help";
constexpr std::string_view kGenerationLogFileName = "_Generovani.log";

} // namespace zelkor
