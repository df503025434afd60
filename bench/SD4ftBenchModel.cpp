/*
 * Builds a small metabase by SQL, loads it as an object model, adds two tasks to it and fills its
 * category cards with seeded random rows. The making is a chain of steps that return bool: one
 * process context writes the schema and rows and is closed, then a second one loads them and
 * receives the tasks. The first step that fails prints its reason and ends the chain, and the
 * half-made model is destroyed. UseRows comes after the chain and must succeed before Cards is
 * called. The SQL and the card filling walk the same attribute list, so ids and category counts
 * agree.
 */
#include "SD4ftBenchModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>

#include "BenchLoadSwitches.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/MetabaseSchema.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/TaskProcedure.h"
#include "tasks/CQZDFQuantifierSettings.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskDF.h"

namespace zelkor {

namespace {

// The id serves as both AttributeID and QuantityID; categories is the number of tmCategory rows
// and also of cards made for the attribute.
struct SD4ftBenchAttribute {
  int32_t id;
  std::string name;
  int32_t categories;
};

// The attributes of both tasks: the small task's four, then the pooled
// task's sets, succedent and one antecedent attribute per part.
std::vector<SD4ftBenchAttribute> SD4ftBenchAttributes() {
  std::vector<SD4ftBenchAttribute> attributes = {
      {SD4ftBenchModel::kFirstSet, "First", 2},        {SD4ftBenchModel::kSecondSet, "Second", 2},
      {SD4ftBenchModel::kAntecedent, "Ante", 4},       {SD4ftBenchModel::kSuccedent, "Succ", 32},
      {SD4ftBenchModel::kPooledFirstSet, "PFirst", 4}, {SD4ftBenchModel::kPooledSecondSet, "PSecond", 4},
      {SD4ftBenchModel::kPooledSuccedent, "PSucc", 8}};
  // With four parts this adds ids 8 to 11, named PAnte1 to PAnte4. They stand last because their
  // number depends on the machine, so the ids before them stay fixed.
  for (int32_t part = 0; part < SD4ftBenchModel::PooledParts(); ++part)
    attributes.push_back({SD4ftBenchModel::kPooledAntecedent + part, "PAnte" + std::to_string(part + 1), 4});
  return attributes;
}

// The cedent type each literal of the small task goes to.
constexpr std::pair<int32_t, int32_t> kSD4ftBenchLiterals[] = {{SD4ftBenchModel::kFirstSet, 5},
                                                               {SD4ftBenchModel::kSecondSet, 6},
                                                               {SD4ftBenchModel::kAntecedent, 2},
                                                               {SD4ftBenchModel::kSuccedent, 3}};

// Returns false in every case, so a caller can print and fail in one expression, as in "ok ||
// SD4ftBenchFail(...)".
bool SD4ftBenchFail(const char* what) {
  std::fprintf(stderr, "sd4ft_bench: %s\n", what);
  return false;
}

// The matrix, its attributes and their categories, by SQL.
std::vector<std::string> SD4ftBenchRowsSQL() {
  std::vector<std::string> sql = {
      "UPDATE tpParamsDB SET strValue = '' WHERE Name = 'DSN'",
      "INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
      "wSavedCountUsed) VALUES (1, 'Rows', 1, 1, 0, 0, 0)"};
  // Category ids run on across the attributes while Ord starts again at 1: First gets ids 1 and 2,
  // Second 3 and 4, Ante 5 to 8, Succ 9 to 40.
  int32_t categoryID = 0;
  for (const SD4ftBenchAttribute& attribute : SD4ftBenchAttributes()) {
    const std::string id = std::to_string(attribute.id);
    const std::string& name = attribute.name;
    sql.push_back("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
                  "wSavedCountUsed) VALUES (" +
                  id + ", '" + name + "', 1, 1, 1, 0)");
    // Categories refer to a quantity, not to the attribute, so each attribute needs this row with
    // the same id. Names are put into the SQL unescaped and must hold no quote.
    sql.push_back("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, "
                  "UserID, DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
                  id + ", '" + name + "', '" + name + "', 1, " + id + ", 1, 1, 2, 1, 0, 0, 0)");
    for (int32_t k = 1; k <= attribute.categories; ++k)
      sql.push_back("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID, BoolTypeID) "
                    "VALUES (" +
                    std::to_string(++categoryID) + ", '" + name + std::to_string(k) + "', " + id + ", " +
                    std::to_string(k) + ", 1, 1)");
  }
  return sql;
}

} // namespace

SD4ftBenchModel* SD4ftBenchModel::Shared() {
  // Made once, on the first call. A failure is kept too: later calls return null again without
  // another try.
  static std::unique_ptr<SD4ftBenchModel> model = [] {
    std::unique_ptr<SD4ftBenchModel> made(new SD4ftBenchModel());
    if (!made->Make())
      made.reset();
    return made;
  }();
  return model.get();
}

SD4ftBenchModel::~SD4ftBenchModel() {
  // The card must go back while the context still lives, because the pools are reached through it.
  if (m_allRows != nullptr && m_context != nullptr)
    CKartaVlastnosti::Release(*m_context->Cards(), std::move(m_allRows));
  m_context.reset();
  std::error_code ignored;
  // The folder is empty for a model from MakeOn, or when no temporary folder could be made, and
  // then nothing is deleted. The error code keeps the removal from throwing out of the destructor.
  if (!m_folder.empty())
    std::filesystem::remove_all(m_folder, ignored);
}

// Leaves m_folder empty, so Folder() gives an empty path and the caller's database is not removed
// with the model.
std::unique_ptr<SD4ftBenchModel> SD4ftBenchModel::MakeOn(std::string connect) {
  std::unique_ptr<SD4ftBenchModel> made(new SD4ftBenchModel());
  if (!made->MakeIn(std::move(connect)))
    made.reset();
  return made;
}

bool SD4ftBenchModel::Make() {
  std::string folder = (std::filesystem::temp_directory_path() / "zelkor-sd4ft-bench-XXXXXX").string();
  // mkdtemp writes the real name over the X characters in place, so the path is copied to m_folder
  // only afterwards, and only on success.
  if (mkdtemp(folder.data()) == nullptr)
    return SD4ftBenchFail("no temporary folder");
  m_folder = folder;
  return MakeIn("Driver={SQLite3};Database=" + (m_folder / "metabase.db").string() +
                ";SyncPragma=OFF;JournalMode=MEMORY;");
}

bool SD4ftBenchModel::MakeIn(std::string connect) {
  m_connect = std::move(connect);
  if (!m_maker.IsCatalogInstalled())
    return SD4ftBenchFail("the metabase catalog was refused");
  // A process-wide setting, made before the first context exists; nothing here sets it back.
  ModuleEnvironment::Current().GridWorker = true;
  return MakeMetabase() && LoadModel() && MakeTask() && MakePooledTask();
}

// Creates the schema, loads the still unfilled metabase once, then writes the rows by SQL. Those
// rows bypass the tables already loaded, so the context is thrown away and LoadModel reads
// everything again.
bool SD4ftBenchModel::MakeMetabase() {
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions::Current().Quiet = true;
  CDBMetabase& metabase = *m_context->Metabase();
  metabase.SetConnectString(m_connect);
  if (!metabase.DBInit() || !CreateMetabaseSchema(metabase))
    return SD4ftBenchFail("cannot make the metabase (is the SQLite3 ODBC driver installed?)");
  SetEveryLoadSwitch(true);
  const bool loaded = metabase.DBLoadData();
  // Switched off before the result is looked at, so that a failed load does not leave the switches
  // on.
  SetEveryLoadSwitch(false);
  if (!loaded)
    return SD4ftBenchFail("the first load of the metabase failed");
  for (const std::string& sql : SD4ftBenchRowsSQL())
    if (!metabase.ExecuteWithRetries(sql))
      return SD4ftBenchFail("cannot write the matrix and its attributes");
  m_maker.CloseObjectModel(*m_context);
  m_context.reset();
  return true;
}

// Opens the second context, which stays for the rest of the model's life; both tasks are added to
// its object model.
bool SD4ftBenchModel::LoadModel() {
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions& options = LoadOptions::Current();
  options.Quiet = true;
  m_context->Progress().SetProgressOff(true);
  CDBMetabase& metabase = *m_context->Metabase();
  metabase.SetConnectString(m_connect);
  if (!metabase.DBInit())
    return SD4ftBenchFail("cannot connect the metabase again");
  options.MainData = options.FTResult = options.TaskDescription = options.SourceData = options.Interpretation = true;
  return m_context->ObjectModel()->LoadData() || SD4ftBenchFail("cannot load the object model");
}

// The cast is unchecked and UseRows and Cards dereference the result, so the id must be one that
// SD4ftBenchAttributes lists.
CQZAttribute* SD4ftBenchModel::Attribute(int32_t id) const {
  return static_cast<CQZAttribute*>(m_context->ObjectModel()->Attributes().FindByID(id));
}

int32_t SD4ftBenchModel::PooledParts() {
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 part; 32 cores
  // become 16.
  return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, 16);
}

// Adds an SD4ft task on matrix 1, the one the SQL inserted, and sets its quantifiers; cedents and
// literals are left to the caller. Returns null after printing the reason.
CQZTaskDF* SD4ftBenchModel::NewTask(const std::string& name) {
  CQZMetabase& root = *m_context->ObjectModel();
  auto made = std::make_unique<CQZTaskDF>(name, root.TaskGroups().GetDefaultGroup(),
                                          static_cast<CQZDataTable*>(root.DataTables().FindByID(1)));
  if (!made->Add()) {
    SD4ftBenchFail("cannot add a task");
    return nullptr;
  }
  CQZTaskDF* task = made.release(); // the root lists it
  // First set versus second set, which need differ in one row only.
  CDBTaskDF* procedure = task->GetProcedureRecord();
  procedure->SetSdConstructionType(FindDBRow<CDBSDConstructionType>(1, GetGlobalMetabaseTables()));
  procedure->SetStrictDisjunction(false);
  // "a" at least 1 on both sets (the task's own settings) and confidences
  // at least 0.9 apart, which random rows never are: nothing is stored,
  // so a run times the verification alone.
  for (int32_t i = 0; i < task->GetQuantifiers().GetSize(); ++i)
    task->GetQuantifiers().GetSetting(i)->GetQuantifierRecord()->SetValuePar(1);
  const CDBObjectDatabase* tables = GetGlobalMetabaseTables();
  auto differ = std::make_unique<CQZDFQuantifierSettings>(
      task, FindDBRow<CDBDFQuantifierType>(4, tables), FindDBRow<CDBSDQuantifierSourceType>(6, tables),
      FindCodeRow(kTsCompareType.typeCode, 5), FindDBRow<CDBDFQuantifierValueType>(4, tables), -1);
  differ->GetQuantifierRecord()->SetValuePar(0.9);
  if (!differ->Add() || !procedure->Save()) {
    SD4ftBenchFail("cannot set the task's quantifiers");
    return nullptr;
  }
  (void)differ.release(); // the task's quantifier list owns it
  return task;
}

// A literal takes from 1 to maxCoefficient categories: the small task passes 1, so each category
// is a literal by itself, and the pooled task passes 2.
bool SD4ftBenchModel::AddLiteral(CQZFTCedentSettings& cedent, int32_t attribute, int32_t maxCoefficient) {
  auto literal = std::make_unique<CQZFTLiteralSettings>(&cedent, Attribute(attribute), -1);
  literal->GetLiteralRecord()->SetLengths(1, maxCoefficient);
  if (!literal->Add())
    return SD4ftBenchFail("cannot add a literal setting");
  (void)literal.release(); // the partial cedent owns it
  return true;
}

// Relies on a new task already having a partial cedent at index 0 for the type asked. The types
// used here are 2 antecedent, 3 succedent, 5 first set and 6 second set.
CQZFTCedentSettings& SD4ftBenchModel::FirstCedent(CQZTaskDF& task, int32_t cedentType) {
  return *static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(cedentType).GetAt(0));
}

// The antecedent and the second set may be empty.
bool SD4ftBenchModel::AllowEmpty(CQZTaskDF& task) {
  for (int32_t type : {2, 6}) {
    CQZFTCedentSettings& cedent = FirstCedent(task, type);
    // A minimum of 0 literals permits the empty cedent, which Cards represents by the card of all
    // rows.
    cedent.GetCedentRecord()->SetLengths(0, 1);
    if (!cedent.Save())
      return SD4ftBenchFail("cannot save a partial cedent");
  }
  return true;
}

bool SD4ftBenchModel::MakeTask() {
  m_task = NewTask("Bench");
  if (m_task == nullptr)
    return false;
  // One-category literals, with the antecedent and second set also allowed empty, give 2 x 3 x 5 x
  // 32 = 960 candidates.
  for (const auto& [attribute, cedentType] : kSD4ftBenchLiterals)
    if (!AddLiteral(FirstCedent(*m_task, cedentType), attribute, 1))
      return false;
  return AllowEmpty(*m_task) && (m_task->Save() || SD4ftBenchFail("cannot save the task"));
}

bool SD4ftBenchModel::MakePooledTask() {
  m_pooledTask = NewTask("Pooled");
  if (m_pooledTask == nullptr || !AllowEmpty(*m_pooledTask))
    return false;
  CQZTaskDF& task = *m_pooledTask;
  if (!AddLiteral(FirstCedent(task, 5), kPooledFirstSet, 2) || !AddLiteral(FirstCedent(task, 6), kPooledSecondSet, 2) ||
      !AddLiteral(FirstCedent(task, 3), kPooledSuccedent, 2))
    return false;
  // One antecedent literal out of one partial cedent per part: the
  // length divider gives each part a sub-task of the same size.
  task.GetCedentBag(2)->GetBagRecord()->SetLengths(1, 1);
  if (!task.GetCedentBag(2)->Save() || !AddLiteral(FirstCedent(task, 2), kPooledAntecedent, 2))
    return false;
  // Part 0 uses the partial cedent the task already has, so the loop starts at 1 and adds nothing
  // on a single core.
  for (int32_t part = 1; part < PooledParts(); ++part) {
    std::string name = "A";
    name += std::to_string(part + 1);
    auto cedent = std::make_unique<CQZFTCedentSettings>(&task, FindDBCedentType(2), 0, name, -1);
    // Each part must be allowed to stay empty, since the bag takes only one literal in total.
    cedent->GetCedentRecord()->SetLengths(0, 1);
    if (!cedent->Add())
      return SD4ftBenchFail("cannot add a partial cedent");
    CQZFTCedentSettings& added = *cedent.release(); // the task owns it
    if (!AddLiteral(added, kPooledAntecedent + part, 2))
      return false;
  }
  return task.Save() || SD4ftBenchFail("cannot save the pooled task");
}

bool SD4ftBenchModel::UseRows(int32_t rows) {
  // m_rows starts at 0, so a first call with 0 rows returns true without making any card.
  if (rows == m_rows)
    return true;
  CardPools& pools = *m_context->Cards();
  // The jobs read the row count from the task description.
  CDBDataTable* matrix =
      static_cast<CQZDataTable*>(m_context->ObjectModel()->DataTables().FindByID(1))->GetDataTableRecord();
  matrix->SetRecordCount(rows);
  if (!matrix->Save())
    return SD4ftBenchFail("cannot save the row count");
  // Seeding with the row count gives the same cards whenever that count is asked for again.
  std::mt19937 random(static_cast<uint32_t>(rows));
  for (const SD4ftBenchAttribute& attribute : SD4ftBenchAttributes()) {
    std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
    for (int32_t k = 0; k < attribute.categories; ++k)
      cards.push_back(CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, false));
    // Each row enters exactly one card per attribute, so an attribute's cards are disjoint and
    // together cover all rows. With 100,000 rows and four categories, each holds about 25,000.
    for (int32_t row = 0; row < rows; ++row)
      (void)cards[random() % static_cast<uint32_t>(attribute.categories)]->Set(row);
    CQZAttribute* made = Attribute(attribute.id);
    for (int32_t k = 0; k < attribute.categories; ++k)
      made->Categories().GetCategory(k)->SetKarta(pools, std::move(cards[static_cast<size_t>(k)]));
    made->SetCardsReady(true);
  }
  if (m_allRows != nullptr)
    CKartaVlastnosti::Release(pools, std::move(m_allRows));
  m_allRows = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, false);
  for (int32_t row = 0; row < rows; ++row)
    (void)m_allRows->Set(row);
  // Set last, so that after a failed save the next call with this count tries again.
  m_rows = rows;
  return true;
}

// The pointers are borrowed: they hold until UseRows changes the row count or the model is
// destroyed.
std::vector<const CKartaVlastnosti*> SD4ftBenchModel::Cards(int32_t attribute, bool withEmpty) const {
  std::vector<const CKartaVlastnosti*> cards;
  if (withEmpty)
    cards.push_back(m_allRows.get());
  CQZAttribute* made = Attribute(attribute);
  for (int32_t k = 0; k < made->GetCategoryCount(); ++k)
    cards.push_back(made->Categories().GetCategory(k)->GetKarta());
  return cards;
}

} // namespace zelkor
