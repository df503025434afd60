/*
 * Turns an opened metabase into the object model and ends the session again. LoadData reads the
 * tables, settles the source of the analysed data, builds the objects by walking the step table,
 * reads the bit-string cache and then logs the opening; the first failure stops it. The order
 * matters: the step table puts objects before those that point to them, and the cache needs the
 * loaded attributes. The offline mode that SetUpAnalysedData may switch on later decides whether a
 * missing cache is tolerated. WriteCloseActivity logs the end and disconnects both databases.
 */
#include "model/CQZMetabase.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/CDBParams.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"
#include "model/cards/CBitStringCache.h"
#include "schema/system/CDBActivityLog.h"

namespace zelkor {

namespace {

// Opening and closing rows share this group and level; only the activity code tells them apart.
constexpr int32_t kRootLogGroup = 999;
constexpr int32_t kRootLogLevel = 2;
constexpr int32_t kLoadActivity = 90001;
constexpr int32_t kCloseActivity = 90002;
// Stands in for a source name when the metabase names none; the text below does so when the data
// may not be reached at all. SetUpAnalysedData returns before any login in both cases, so neither
// text is used to connect.
constexpr std::string_view kNotAvailable = "<Analyzed data not available>";
constexpr std::string_view kNoConnect = "<NoConnect>";

// One step of the build order: the load switch that turns it on (none:
// always) and its loader. A step without a loader waits for the classes
// of its objects, which fill it when they join the model.
struct CreateStep {
  // Labels the step for readers of the table; CreateFromDB does not use it.
  std::string_view objects;
  // A pointer to a member and not a value, so the switch is read from the current options when the
  // build runs, not when this constant table is made.
  bool LoadOptions::* loadSwitch;
  bool (*load)(CQZMetabase& root);
};

// The step of a root array whose class loads it.
template <auto Array>
bool LoadArray(CQZMetabase& root) {
  // Array is a pointer to one of the root's accessor methods: it is called on the root first, then
  // the array it returns loads itself.
  return (root.*Array)().LoadFromDB();
}

// Users come before everything that names an owner; data matrices before
// their relationships, joins, columns and attributes; attributes before
// the knowledge objects; task groups before tasks; tasks before the queue
// rows, the reverse cases and the links of hypothesis columns.
constexpr std::array kCreateSteps{
    CreateStep{"user groups", nullptr, &LoadArray<&CQZMetabase::UserGroups>},
    CreateStep{"users", nullptr, &LoadArray<&CQZMetabase::Users>},
    CreateStep{"data matrices", &LoadOptions::SourceData, &LoadArray<&CQZMetabase::DataTables>},
    CreateStep{"relationships", &LoadOptions::SourceData, &LoadArray<&CQZMetabase::Relationships>},
    CreateStep{"matrix joins", &LoadOptions::SourceData,
               [](CQZMetabase& root) { return root.DataTables().LoadJoins(); }},
    CreateStep{"attribute groups", &LoadOptions::SourceData, &LoadArray<&CQZMetabase::AttributeGroups>},
    CreateStep{"attributes", &LoadOptions::SourceData, &LoadArray<&CQZMetabase::Attributes>},
    CreateStep{"stored patterns", &LoadOptions::SourceData, &LoadArray<&CQZMetabase::StoredPatterns>},
    CreateStep{"mutual dependencies", &LoadOptions::BackgroundKnowledge, &LoadArray<&CQZMetabase::MutualDeps>},
    CreateStep{"mutual-influence grid groups", &LoadOptions::BackgroundKnowledge,
               &LoadArray<&CQZMetabase::MutualDepGridGroups>},
    CreateStep{"background-knowledge rules", &LoadOptions::BackgroundKnowledge, &LoadArray<&CQZMetabase::BKFTAARules>},
    CreateStep{"task groups", &LoadOptions::MainData, &LoadArray<&CQZMetabase::TaskGroups>},
    CreateStep{"tasks", &LoadOptions::MainData, [](CQZMetabase& root) { return root.LoadTasks(); }},
    CreateStep{"LAQ pattern groups", &LoadOptions::LaqData, &LoadArray<&CQZMetabase::LaqPatternGroups>},
    CreateStep{"LAQ patterns", &LoadOptions::LaqData, &LoadArray<&CQZMetabase::LaqPatterns>},
    CreateStep{"LAQ groups", &LoadOptions::LaqData, &LoadArray<&CQZMetabase::LaqGroups>},
    CreateStep{"LAQs", &LoadOptions::LaqData, &LoadArray<&CQZMetabase::Laqs>},
    CreateStep{"task pooler queue", &LoadOptions::TaskPooler, &LoadArray<&CQZMetabase::TaskWaities>},
    CreateStep{"grid queue", &LoadOptions::GridPooler, &LoadArray<&CQZMetabase::TaskGridies>},
    CreateStep{"reverse cases", &LoadOptions::ReverseDredger, &LoadArray<&CQZMetabase::RMCases>},
    CreateStep{"reverse-case data presets", &LoadOptions::ReverseDredger,
               [](CQZMetabase& root) { return root.RMCases().LinkPresetCases(); }},
    CreateStep{"workspace tabs", &LoadOptions::QZWorkspace, &LoadArray<&CQZMetabase::Wintabs>},
    CreateStep{"vector layers", &LoadOptions::QZWorkspace, &LoadArray<&CQZMetabase::GeodataVectors>},
    CreateStep{"raster backgrounds", &LoadOptions::QZWorkspace, &LoadArray<&CQZMetabase::GeodataBackgrounds>},
    CreateStep{"links of hypothesis columns", &LoadOptions::Interpretation,
               [](CQZMetabase& root) {
                 // This step reports success whatever the linking finds, so it cannot end the
                 // load.
                 root.DataTables().LinkAllSourceHypotheses();
                 return true;
               }},
};

// The analysed data can be reached: databases in use and not offline.
bool AnalysedDataReachable() {
  // The answer can change during a load: SetUpAnalysedData switches to offline mode when no source
  // is stored, and from then on this is false.
  return ModuleEnvironment::Current().DatabaseAccessEnabled && IsDataDatabaseInUse() && !IsDataOfflineMode();
}

} // namespace

CQZMetabase::CQZMetabase() = default;

CQZMetabase::~CQZMetabase() = default;

CQZMetabase* CQZMetabase::Current() {
  ProcessContext* context = ProcessContext::Current();
  return context == nullptr ? nullptr : context->ObjectModel();
}

bool CQZMetabase::LoadData() {
  CTraceScope scope("CQZMetabase::LoadData", IsMainThread());
  ProcessContext* context = ProcessContext::Current();
  CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  // The helpers below use the context and both databases without testing them again, so this check
  // must stay ahead of them.
  if (metabase == nullptr || context->DataMiningDatabase() == nullptr) {
    LogError("CQZMetabase::LoadData - no metabase to load!");
    return false;
  }
  if (!metabase->DBLoadData())
    return false;
  // Only a metabase opened by a DSN goes into the recent list; one opened by a connect string is
  // left out.
  if (!metabase->UsesConnectString()) {
    CTraceScope recent("CQZMetabase::LoadData - updateMostRecentDBString", IsMainThread());
    context->DataParams().AddRecentDSN(metabase->GetDSN(), "RecentDSN");
  }
  // The source is settled first, and a failed login means that no objects are built.
  if (!SetUpAnalysedData() || !CreateFromDB())
    return false;
  // The cache is read before the opening row, so that a load that fails
  // here leaves no row saying it succeeded.
  if (!LoadBitStringCache())
    return false;
  if (LoadOptions::Current().ActivityLog)
    InsertRootActivity(kLoadActivity);
  return true;
}

bool CQZMetabase::SetUpAnalysedData() {
  ProcessContext& context = *ProcessContext::Current();
  CDBDataMiningDatabase& data = *context.DataMiningDatabase();
  // Unreachable data are no failure: the objects are still loaded, with a placeholder as the
  // source.
  if (!AnalysedDataReachable()) {
    data.SetDSN(std::string(kNoConnect));
    return true;
  }
  const CDBParams* parameter = context.Metabase()->GetParams().FindByName("DSN");
  const std::string source = parameter == nullptr ? std::string() : parameter->strValue;
  if (source.empty()) {
    // Offline mode is switched on here so that later steps, such as LoadBitStringCache, no longer
    // count on the data.
    SetDataOfflineMode(true);
    data.SetDSN(std::string(kNotAvailable));
    return true;
  }
  // A stored text such as "FILEDSN=loans.dsn" is a whole connect string, while "Loans" is a plain
  // source name. The search respects case.
  if (source.find("FILEDSN") != std::string::npos)
    data.SetConnectString(source);
  else
    data.SetDSN(source);
  // A connection that is already open is kept, without a second login.
  if (data.IsConnected())
    return true;
  CTraceScope login("CQZMetabase::LoadData - data database login", IsMainThread());
  // The database layer has reported the failed connection (password masked).
  return data.DBInit();
}

// Run this after CreateFromDB, because the lookup searches the loaded attributes. Without a
// configured file there is nothing to read and the load goes on. With one, a missing cache object
// or a failed read ends the load only if the analysed data cannot be reached either.
bool CQZMetabase::LoadBitStringCache() {
  const std::string& path = LoadOptions::Current().BitStringCacheFile;
  if (path.empty())
    return true;
  CBitStringCache* cache = ProcessContext::Current()->BitStringCache();
  if (cache == nullptr) {
    LogError("CQZMetabase::LoadData - no bit-string cache to read '" + path + "'!");
  } else {
    // A record of a loaded attribute must have its matrix's row count.
    cache->SetAttributeLookup([this](int32_t attributeID) -> std::optional<CBitStringCache::KnownAttribute> {
      const auto* attribute = static_cast<const CQZAttribute*>(m_attributes.FindByID(attributeID));
      // An empty answer tells the cache that the attribute is not loaded; with source data
      // switched off this holds for every ID.
      if (attribute == nullptr)
        return std::nullopt;
      return CBitStringCache::KnownAttribute{attribute->GetRecordCount(), attribute->UseValueArray()};
    });
    cache->SetFrequencyMax(ProcessContext::Current()->DataParams().BitStringValueArrayFrequencyMax());
    // The lookup and the frequency limit are set before this call, so that both are in place while
    // the file is read.
    if (cache->LoadDataBin(path))
      return true;
  }
  // Where the analysed data can be reached the cards are computed from
  // them instead.
  return AnalysedDataReachable();
}

bool CQZMetabase::CreateFromDB() {
  CTraceScope scope("CQZMetabase::CreateFromDB", IsMainThread());
  for (const CreateStep& step : kCreateSteps) {
    // A step that is switched off is passed over without failing, so later steps may meet empty
    // arrays. With MainData off, for example, the queue steps can still run with no tasks loaded.
    if (step.load == nullptr || (step.loadSwitch != nullptr && !(LoadOptions::Current().*step.loadSwitch)))
      continue;
    if (!step.load(*this))
      return false;
  }
  return true;
}

// An empty slot counts as success, so a metabase loads without task objects when no loader was
// set.
bool CQZMetabase::LoadTasks() { return !m_taskLoader || m_taskLoader(*this); }

void CQZMetabase::InsertRootActivity(int32_t code) {
  const CDBMetabase* metabase = ProcessContext::Current()->Metabase();
  auto row = std::make_unique<CDBActivityLog>(ModuleEnvironment::Current().ModuleNumber, kRootLogGroup,
                                              metabase->GetConnectArgument(), kRootLogLevel);
  // The code is filled in before the row is moved away. The result of adding it is dropped on
  // purpose: a row that cannot be written neither fails the load nor stops the closing.
  row->activityCode = code;
  (void)AddNewRow(std::move(row));
}

void CQZMetabase::WriteCloseActivity() {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr)
    return;
  CDBMetabase* metabase = context->Metabase();
  // The closing row is written to the metabase itself, so it has to come before DBDone. The
  // disconnects below do not depend on the log switch.
  if (metabase != nullptr && metabase->IsOpen() && LoadOptions::Current().ActivityLog)
    InsertRootActivity(kCloseActivity);
  if (metabase != nullptr)
    metabase->DBDone();
  if (CDBDataMiningDatabase* data = context->DataMiningDatabase())
    data->DBDone();
}

} // namespace zelkor
