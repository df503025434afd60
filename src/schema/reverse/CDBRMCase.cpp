/*
 * Defines the stored form and the life cycle of a reverse-mining case: its columns, the defaults
 * of a new case, copying and the conditions for deletion. Copying takes two steps: Duplicate
 * returns a new case, not yet added, with the settings only, and CopyChildrenFrom then adds clones
 * of the source's charibs, tasks and presets to it. The column list serves both storage and
 * Duplicate, which copies each column it does not exclude by name.
 */
#include "schema/reverse/CDBRMCase.h"

#include <charconv>

#include "core/values/CRandMother.h"
#include "core/files/FilePaths.h"
#include "schema/reverse/CDBRMCharib.h"
#include "schema/reverse/CDBRMDataPreset.h"
#include "schema/reverse/CDBRMTaskInCase.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// The folder of the module's working files, relative to its own folder.
// Stored with backslashes: the module that reads it runs elsewhere.
constexpr std::string_view kWorkingFolder = "ReverseDredger";
// Random(n) gives 0 to n - 1, so seeds run from 0 to 2147483646.
constexpr int32_t kSeedRange = 2147483647;

// Lowercase hexadecimal, padded with zeros to `width` digits.
std::string Hex(uint32_t value, size_t width = 0) {
  // Eight digits hold any 32-bit value, so to_chars cannot run out of room. It writes no
  // terminating zero, hence the text is built from the two pointers. Value 255 with width 8
  // becomes "000000ff", with width 0 just "ff".
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  std::string text(digits, end);
  if (text.size() < width)
    text.insert(0, width - text.size(), '0');
  return text;
}

// Adds a new row; false when its Add failed (the row is then gone).
template <class Row>
bool AddCopy(std::unique_ptr<Row> row) {
  return AddNewRow(std::move(row)) != nullptr;
}

} // namespace

// Null is tested before IsValid is called. The first bad parent ends the check, and an empty list
// counts as valid.
bool ParentsSetAndValid(std::initializer_list<const CDBObject*> parents) {
  for (const CDBObject* parent : parents)
    if (parent == nullptr || !parent->IsValid())
      return false;
  return true;
}

// A column added here is also copied by Duplicate unless its name joins the exclusions there.
// Those exclusions match by text, so a name must be spelled the same in both places,
// "AbandondedFlag" included. The array is static because the returned span only points at it.
std::span<const ColumnSpec> CDBRMCase::OwnColumns() {
  using Row = CDBRMCase;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_user>("UserID", &TableOf<CDBUser>),
      RefCol<&Row::m_matrix>("MatrixID", &TableOf<CDBDataTable>),
      RefCol<&Row::m_caseType>("RMCaseTypeID", &TableOf<CDBRMCaseType>),
      Col<&Row::m_abandoned>("AbandondedFlag", DBColumnType::Boolean),
      Col<&Row::m_targetDataRows>("TargetDataRows", DBColumnType::Long),
      Col<&Row::m_initialDataType>("InitialDataType", DBColumnType::Long),
      Col<&Row::m_eaFitnessTolerance>("EAFitnessTolerance", DBColumnType::Double),
      Col<&Row::m_eaIterationsMax>("EAIterationsMax", DBColumnType::Long),
      Col<&Row::m_eaTimeMax>("EATimeMax", DBColumnType::Long),
      Col<&Row::m_eaPopulationSize>("EAPopulationSize", DBColumnType::Long),
      Col<&Row::m_eaPopulationSizeInit>("EAPopulationSizeInit", DBColumnType::Long),
      Col<&Row::m_eaEliteSize>("EAEliteSize", DBColumnType::Long),
      Col<&Row::m_eaEliteRMTaskInCase>("EAEliteRMTaskInCase", DBColumnType::Boolean),
      Col<&Row::m_eaTournamentSize>("EATournamentSize", DBColumnType::Long),
      Col<&Row::m_eaCrossoverProbPerc>("EACrossoverProbPerc", DBColumnType::Long),
      Col<&Row::m_eaMutationProbPerc>("EAMutationProbPerc", DBColumnType::Long),
      Col<&Row::m_eaBreedProbPerc>("EABreedProbPerc", DBColumnType::Long),
      Col<&Row::m_eaCrossoverColumnProbPerc>("EACrossoverColumnProbPerc", DBColumnType::Long),
      Col<&Row::m_eaCrossoverRowRandomProbPerc>("EACrossoverRowRandomProbPerc", DBColumnType::Long),
      Col<&Row::m_eaMutationSwapProbPerc>("EAMutationSwapProbPerc", DBColumnType::Long),
      Col<&Row::m_eaMutationSwapLengthMax>("EAMutationSwapLengthMax", DBColumnType::Long),
      Col<&Row::m_eaMutationSwapCountMax>("EAMutationSwapCountMax", DBColumnType::Long),
      Col<&Row::m_eaMutationModifyProbPerc>("EAMutationModifyProbPerc", DBColumnType::Long),
      Col<&Row::m_eaMutationModifyLengthMax>("EAMutationModifyLengthMax", DBColumnType::Long),
      Col<&Row::m_eaMutationModifyCountMax>("EAMutationModifyCountMax", DBColumnType::Long),
      Col<&Row::m_eaMutationFillLengthMax>("EAMutationFillLengthMax", DBColumnType::Long),
      Col<&Row::m_eaMutationFillCountMax>("EAMutationFillCountMax", DBColumnType::Long),
      Col<&Row::m_eaBreedCopyLengthMax>("EABreedCopyLengthMax", DBColumnType::Long),
      Col<&Row::m_eaBreedCopyCountMax>("EABreedCopyCountMax", DBColumnType::Long),
      Col<&Row::m_eaRandomizerValueMinProc>("EARandomizerValueMinProc", DBColumnType::Double),
      Col<&Row::m_randSeedInit>("RandSeedInit", DBColumnType::Long),
      Col<&Row::m_workingDir>("WorkingDir", DBColumnType::Text),
      Col<&Row::m_processingMode>("ProcessingMode", DBColumnType::Long),
      Col<&Row::m_caseGenerationStatus>("CaseGenerationStatus", DBColumnType::Long),
      Col<&Row::m_generationStartTime>("GenerationStartTime", DBColumnType::DateTime),
      Col<&Row::m_generationTotalTime>("GenerationTotalTime", DBColumnType::Long),
      Col<&Row::m_generationNrOfIterations>("GenerationNrOfIterations", DBColumnType::Long),
      Col<&Row::m_generationBestFitness>("GenerationBestFitness", DBColumnType::Double),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

// The matrix and the user are the counted references; the case type is referenced by a column but
// not counted.
std::span<const CountedRef> CDBRMCase::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBRMCase::m_matrix>(), Counts<&CDBRMCase::m_user>()};
  return kRefs;
}

// The user current at construction becomes the owner, and CanDelete later compares against that
// same user.
CDBRMCase::CDBRMCase(int32_t id, std::string name, CDBDataTable* matrix)
    : DBTableRow(id, std::move(name)), m_user(GetCurrentUser()), m_matrix(matrix), m_caseType(FindDBRMCaseType(1)),
      m_targetDataRows(200), m_eaIterationsMax(1000), m_eaTimeMax(720), m_eaPopulationSize(50),
      m_eaPopulationSizeInit(50), m_eaEliteSize(1), m_eaEliteRMTaskInCase(true), m_eaTournamentSize(10),
      m_eaCrossoverProbPerc(30), m_eaMutationProbPerc(60), m_eaBreedProbPerc(1), m_eaCrossoverColumnProbPerc(50),
      m_eaMutationSwapProbPerc(50), m_eaMutationSwapLengthMax(20), m_eaMutationSwapCountMax(1),
      m_eaMutationModifyLengthMax(1), m_eaMutationModifyCountMax(1), m_eaMutationFillLengthMax(1),
      m_eaMutationFillCountMax(1), m_eaBreedCopyLengthMax(1), m_eaBreedCopyCountMax(1), m_eaRandomizerValueMinProc(1.0),
      m_generationBestFitness(-1.0), m_description("-") {
  // The seed and the folder depend on the ID only, so a case built again
  // under the same ID finds its files again.
  CRandMother random(id);
  // The seed is never negative, so the cast keeps its value, and the largest one, 2147483646, is
  // 7ffffffe. Padding to 8 digits gives the folder names one length: seed 255 yields
  // "ReverseDredger\000000ff".
  m_randSeedInit = random.Random(kSeedRange);
  m_workingDir = std::string(kWorkingFolder) + "\\" + Hex(static_cast<uint32_t>(m_randSeedInit), 8);
}

// The constructor first fills in the defaults under a new ID, then the column copy overwrites all
// but the excluded ones. "RandSeedInit" is not excluded, so the copy takes the source's seed in
// place of the one drawn from its own ID. The caller receives ownership and still has to add the
// case.
std::unique_ptr<CDBRMCase> CDBRMCase::Duplicate() const {
  auto copy = std::make_unique<CDBRMCase>(NewID(), m_name, m_matrix);
  auto& source = const_cast<CDBRMCase&>(*this); // the copy only reads it
  // The owner, matrix, working folder, status and statistics keep the
  // defaults of a new case or are set below.
  CopyColumnValues(source, *copy, OwnColumns(),
                   {"UserID", "MatrixID", "AbandondedFlag", "WorkingDir", "CaseGenerationStatus", "GenerationStartTime",
                    "GenerationTotalTime", "GenerationNrOfIterations", "GenerationBestFitness"});
  // The notice is not among the own columns, so the column copy does not carry it over.
  copy->m_notice = m_notice;
  // The copy belongs to whoever duplicates it, not to the owner of the source.
  copy->m_user = GetCurrentUser();

  // The new folder is placed beside the source's folder, under a name made from the tick count. It
  // cannot be named by the seed as in the constructor: the copy shares the source's seed and would
  // get the name of the source's default folder. A tick count of 1000000 gives "f4240", without
  // padding.
  std::string folder = GetPathDirectory(m_workingDir);
  // The fallback has to come before the separator check, because back() on an empty string is
  // undefined.
  if (folder.empty())
    folder = kWorkingFolder;
  if (folder.back() != '\\' && folder.back() != '/')
    folder += '\\';
  copy->m_workingDir = folder + Hex(GetTickCount());
  return copy;
}

// Stops at the first clone that fails and returns false; clones added before that stay, as nothing
// here removes them.
bool CDBRMCase::CopyChildrenFrom(CDBRMCase& source) {
  // Snapshots: copying a case into itself must not walk its new rows.
  for (CDBRMCharib* charib : source.m_charibs.Snapshot()) {
    // A charib takes two steps, unlike the tasks and presets below: the clone is added under this
    // case with its old order number, and only then are the source's values copied into it.
    CDBRMCharib* clone = AddNewRow(charib->Clone(this, charib->GetOrd()));
    if (clone == nullptr || !clone->CopyValuesFrom(*charib))
      return false;
  }
  for (CDBRMTaskInCase* task : source.m_tasks.Snapshot())
    if (!AddCopy(task->Clone(this)))
      return false;
  for (CDBRMDataPreset* preset : source.m_presets.Snapshot())
    if (!AddCopy(preset->Clone(this)))
      return false;
  return true;
}

// The checks run in a fixed order and the first that fails decides the message, so a user who is
// not the owner is told about rights even if the case is also running.
bool CDBRMCase::CanDelete(const WindowContext* context) {
  if (!DBTableRow::CanDelete(context))
    return false;
  const auto refuse = [context](std::string_view text) {
    return RefuseDeletion(context, RefusalReport::BoxAlways, text);
  };
  if (m_user != GetCurrentUser())
    return refuse("You don't have sufficient rights to delete this RMCase!");
  if (IsWaiting() || IsRunning())
    return refuse("Cannot delete RMCase while it is processed!");
  // These are the uses of this case by others; its own presets do not block the deletion.
  if (!m_presetUses.IsEmpty())
    return refuse("Cannot delete RMCase because it is used as a data preset in another RMCase(s)!");
  // Of the children, only the charibs are asked here, not the tasks or presets.
  if (!ChildrenCanDelete(m_charibs, context))
    return refuse("Cannot delete RMCase because a data column cannot be deleted!");
  return true;
}

// Compares pointers, not IDs or names, so the caller must pass the same column object the charib
// refers to.
bool CDBRMCase::UsesDataColumn(const CDBDataColumn* column) const {
  for (const CDBRMCharib* charib : m_charibs)
    if (charib->GetDataColumn() == column)
      return true;
  return false;
}

// True when the task is listed in this case, whether or not anything is being processed; IsRunning
// answers that question.
bool CDBRMCase::RunsTask(const CDBTask* task) const {
  for (const CDBRMTaskInCase* entry : m_tasks)
    if (entry->GetTask() == task)
      return true;
  return false;
}

} // namespace zelkor
