/*
 * Changes the stored rows of a metabase at certain version points, with one function per point
 * that FindDataMigration picks from kMigrations. A migration takes a table's row list, reads and
 * writes columns through RowColumns, follows references to other rows where needed and saves what
 * it touched. True means done, also when no row qualified; false comes with the first refused
 * save, removal or new row, and earlier changes are not undone here. Some migrations use values
 * set at lower points, and some, such as 33, 92 and 101, would change the data again if repeated,
 * so the points belong in rising order, once each.
 */
#include "upgrade/DataMigrations.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/knowledge/CDBMutualDep.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/reverse/CDBRMCharib.h"
#include "schema/system/CDBWintab.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskFT.h"
#include "upgrade/RowColumns.h"

namespace zelkor {
namespace {

// Code-table rows the migrations set or compare, by ID.
constexpr int32_t kCedentAntecedent = 2;
constexpr int32_t kCedentSuccedent = 3;
constexpr int32_t kCedentCondition = 4;
constexpr int32_t kCedentFirstSet = 5;
constexpr int32_t kCedentSecondSet = 6;
constexpr int32_t kQuantifierBase = 18;
constexpr int32_t kQuantifierCeil = 19;
constexpr int32_t kCompareLessOrEqual = 3;
constexpr int32_t kTaskSubTypeFT = 1;
constexpr int32_t kTaskSubTypeDAd = 3;
constexpr int32_t kSDJoinedSet = 2;
constexpr int32_t kBinarizeNone = 1;
constexpr int32_t kGeoInPolygonName = 2;
constexpr int32_t kGeoEuclidean = 2;
constexpr int32_t kAttributeDatePart = 4;
constexpr int32_t kAttributeGeo = 8;
constexpr int32_t kDatePartNotSet = 1;

// Task generation states.
constexpr int32_t kGenerationSolved = 3;
// Migration 48 sets only the solved state, while migration 92 treats these three states alike.
constexpr int32_t kGenerationInterrupted = 4;
constexpr int32_t kGenerationFailed = 5;

// The rows of a table in ID order, taken before any of them is removed or
// re-filed; none when the metabase lacks the table.
std::vector<CDBObject*> RowsOf(const CDBMetabase& metabase, std::string_view table) {
  // The list holds pointers, so an edit made through it reaches the metabase's own rows.
  std::vector<CDBObject*> rows;
  if (const CSortDBObjectArray* array = metabase.FindTableByName(table))
    for (int32_t i = 0; i < array->GetSize(); ++i)
      rows.push_back(array->GetAt(i));
  return rows;
}

// Null both when the metabase lacks the table and when no row has the ID.
CDBObject* CodeRow(const CDBMetabase& metabase, std::string_view table, int32_t id) {
  const CSortDBObjectArray* array = metabase.FindTableByName(table);
  return array != nullptr ? array->FindByID(id) : nullptr;
}

// Asks the table anew at each call, so the ID should be taken right before the new row is filed.
// Without the table, numbering starts at 1.
int32_t NewIDOf(const CDBMetabase& metabase, std::string_view table) {
  const CSortDBObjectArray* array = metabase.FindTableByName(table);
  return array != nullptr ? array->NewID() : 1;
}

// Sets a plain column of the row; false when the row has no such column.
template <class T>
bool SetColumn(T* member, T value) {
  // Callers that know the column exists drop the result; others pass it on to decide whether the
  // row is saved.
  if (member == nullptr)
    return false;
  *member = value;
  return true;
}

// Runs `change` over every row of the table, with the row's columns, and
// saves each row it says it changed; false at the first refused save.
template <class Change>
bool SaveChangedRows(const CDBMetabase& metabase, std::string_view table, Change change) {
  // The change runs before the save, so a refused save leaves that row altered in memory, rows
  // saved before it stay saved and later rows are not visited.
  for (CDBObject* row : RowsOf(metabase, table)) {
    RowColumns columns(*row);
    // An edit that the change reports as false is not saved here, so it must return true for
    // whatever it wants kept.
    if (change(*row, columns) && !row->Save())
      return false;
  }
  return true;
}

// The base of migration 28: the 4ft procedure row's own base parameters,
// which the older structures kept there.
bool AddBaseQuantifier(CDBMetabase& metabase, CDBTaskFT& ft) {
  // With a null task the quantifier is still built and added, and the function then ends before
  // the write-back.
  auto* task = static_cast<CDBTask*>(RowColumns(ft).Ref("TaskID"));
  // Both values are read before the new quantifier is added, so the write-back below uses what the
  // row gave at the start.
  const int32_t count = ft.GetParamBASE();
  const bool relative = ft.GetParamBASERelativ();
  auto quantifier = std::make_unique<CDBFTQuantifierSettings>(
      NewIDOf(metabase, kTdFTQuantifier.tableName), task, FindDBFTQuantifierType(kQuantifierBase, &metabase), 0);
  // The one stored number goes to one of two parameters: a relative base of 5 becomes ParamBeta 5,
  // an absolute base of 50 becomes ParamAlfa 50.
  quantifier->SetParam(relative ? FTQuantifierParam::ParamBeta : FTQuantifierParam::ParamAlfa, count);
  quantifier->SetParamRelativ(relative);
  if (AddNewRow(std::move(quantifier)) == nullptr)
    return false;
  // Only tasks of subtype 3 go on to store the base in the procedure row's columns; for the others
  // the new quantifier is all that is written.
  if (task == nullptr || RowColumns(*task).RefID("TaskSubTypeID") != kTaskSubTypeDAd)
    return true;
  const RowColumns columns(ft);
  (void)SetColumn(columns.Bool("ParamBASERelativ"), relative); // the columns are the row's own: always set (both)
  (void)SetColumn(columns.Long("ParamBASE"), count);           // always set
  return ft.Save();
}

// Adds a quantifier for every procedure row without looking for an existing one, so a second run
// would add another base.
bool Migrate28(CDBMetabase& metabase) {
  for (CDBObject* row : RowsOf(metabase, kTaTaskFT.tableName))
    if (!AddBaseQuantifier(metabase, *static_cast<CDBTaskFT*>(row)))
      return false;
  return true;
}

// One bag row to create; cedentType is an ID in the cedent type table, not a position.
struct NewBag {
  int32_t cedentType;
  int32_t minLen;
};

// Adds the bags in the given order and stops at the first refused row, which leaves the earlier
// bags in place.
bool AddBags(CDBMetabase& metabase, CDBTask& task, std::span<const NewBag> bags) {
  for (const NewBag& bag : bags) {
    auto* type = static_cast<CDBCedentType*>(CodeRow(metabase, kTsCedentType.tableName, bag.cedentType));
    // The ID is asked for inside the loop, after the previous bag was filed, so that the table can
    // take that bag into account.
    auto row = std::make_unique<CDBFTCedentBagSettings>(NewIDOf(metabase, kTdFTCedentBagD.tableName), &task, type);
    (void)SetColumn(RowColumns(*row).Long("MinLen"), bag.minLen); // the column is the row's own: always set
    // The row is handed over here and must not be used afterwards, which is why MinLen is set
    // first.
    if (AddNewRow(std::move(row)) == nullptr)
      return false;
  }
  return true;
}

// Every task gets a condition bag, and its procedure rows decide the rest. An FT task ends with
// three new bags (types 4, 2, 3), a DK or DC task with three (4, 5, 6), a DF task with five
// because DF stands in both tests, and a task with none of these with one.
bool Migrate33(CDBMetabase& metabase) {
  static constexpr NewBag kCondition[] = {{kCedentCondition, 0}};
  static constexpr NewBag kFourFold[] = {{kCedentAntecedent, 0}, {kCedentSuccedent, 1}};
  static constexpr NewBag kTwoSets[] = {{kCedentFirstSet, 1}, {kCedentSecondSet, 0}};
  for (CDBObject* row : RowsOf(metabase, kTaTask.tableName)) {
    auto& task = *static_cast<CDBTask*>(row);
    const auto has = [&](TaskProcedure procedure) { return task.GetProcedureRow(procedure) != nullptr; };
    if (!AddBags(metabase, task, kCondition))
      return false;
    if ((has(TaskProcedure::FT) || has(TaskProcedure::DF)) && !AddBags(metabase, task, kFourFold))
      return false;
    if ((has(TaskProcedure::DK) || has(TaskProcedure::DC) || has(TaskProcedure::DF)) &&
        !AddBags(metabase, task, kTwoSets))
      return false;
  }
  return true;
}

bool Migrate35(CDBMetabase& metabase) {
  auto* row = static_cast<CDBObjectName*>(CodeRow(metabase, kTsTaskSubType.tableName, kTaskSubTypeFT));
  // A missing code row is no failure: there is nothing to rename and the upgrade can go on.
  if (row == nullptr)
    return true;
  row->SetName("4ft-Dredger task");
  const RowColumns columns(*row);
  (void)SetColumn(columns.Text("ShortName"), std::string("4ft")); // every code row has both columns: always set
  (void)SetColumn(columns.Text("Notice"), std::string("Task for the 4ft-Dredger subsystem")); // always set
  return row->Save();
}

// Whether the boolean column is there and set.
bool IsSet(const RowColumns& columns, std::string_view name) {
  // A missing column reads as not set, so migrations that test a flag leave such a row alone.
  const bool* value = columns.Bool(name);
  return value != nullptr && *value;
}

// Points quantifiers of type 19 at compare type 3. They are saved even when the reference was
// right already, because the result of Refile is dropped.
bool Migrate40(CDBMetabase& metabase) {
  CDBObject* lessOrEqual = CodeRow(metabase, kTsCompareType.tableName, kCompareLessOrEqual);
  return SaveChangedRows(metabase, kTdFTQuantifier.tableName, [&](CDBObject&, RowColumns& columns) {
    if (columns.RefID("FTQuantifierTypeID") != kQuantifierCeil)
      return false;
    (void)columns.Refile("CompareTypeID", lessOrEqual); // false only when it pointed there already
    return true;
  });
}

// Derives the status from the older flag: flagged tasks get status 3, the others keep theirs.
// Migration 92 tests this status.
bool Migrate48(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTaTask.tableName, [](CDBObject&, RowColumns& columns) {
    // SetColumn runs only for flagged rows, and its false for a missing column also keeps the row
    // from being saved.
    return IsSet(columns, "HypothesisGenerated") && SetColumn(columns.Long("TaskGenerationStatus"), kGenerationSolved);
  });
}

// Replaces two values of ToCol, -1 by -100 and -2 by -50, which are also the results Percentage
// gives for them. Any other bound stays, so a repeated run finds nothing to change.
bool Migrate55(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTdCFQuantifier.tableName, [](CDBObject&, RowColumns& columns) {
    int32_t* toCol = columns.Long("ToCol");
    if (toCol == nullptr || (*toCol != -1 && *toCol != -2))
      return false;
    *toCol = *toCol == -1 ? -100 : -50;
    return true;
  });
}

// Overwrites both columns in every row with the same values. Migration 118 copies these columns to
// the task.
bool Migrate58(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTaTaskFT.tableName, [](CDBObject&, RowColumns& columns) {
    (void)SetColumn(columns.Bool("ProlongSameFreqCoefficient"), false); // the row's own columns: always set (both)
    (void)SetColumn(columns.Bool("ProlongSameFreqLiteral"), true);      // always set
    return true;
  });
}

// A removed row leaves its table for the retired rows, which free it.
bool Migrate91(CDBMetabase& metabase) {
  // Goes by the row's ID, where migrations 93 and 111 go by the window type.
  for (CDBObject* row : RowsOf(metabase, kTpWintab.tableName))
    if (row->GetID() == 4 && !row->Remove())
      return false;
  return true;
}

// Adds one iteration to tasks in state 3, 4 or 5, so an index of 0 becomes 1. A second run would
// count once more.
bool Migrate92(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTaTask.tableName, [](CDBObject&, RowColumns& columns) {
    const int32_t* status = columns.Long("TaskGenerationStatus");
    int32_t* iteration = columns.Long("GenerationIterationIndex");
    // The null tests must stay in front, since they guard the reads of the status behind them.
    if (status == nullptr || iteration == nullptr ||
        (*status != kGenerationSolved && *status != kGenerationInterrupted && *status != kGenerationFailed))
      return false;
    ++*iteration;
    return true;
  });
}

// Rows of this window type are saved even if the text was empty before, as SetColumn tells only
// whether the column exists.
bool Migrate93(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTpWintab.tableName, [](CDBObject&, RowColumns& columns) {
    const int32_t* winType = columns.Long("WinType");
    return winType != nullptr && *winType == 80402 && SetColumn(columns.Text("FiltrText"), std::string());
  });
}

// One renumbering rule. The table is part of the key, because the same old type gets a different
// new one in each table.
struct CedentTypeMove {
  std::string_view table;
  int32_t from;
  int32_t to;
};

// Type 2 becomes 9 in the CF table but 10 in the KL table; a type without a rule for its table,
// such as 3 in CF, stays. No new ID is also an old one, so a row moves once and a repeated run
// changes nothing.
bool Migrate100(CDBMetabase& metabase) {
  static constexpr CedentTypeMove kMoves[] = {
      {kTdCFCedentD.tableName, 2, 9},  {kTdKLCedentD.tableName, 2, 10}, {kTdKLCedentD.tableName, 3, 11},
      {kTdETCedentD.tableName, 2, 12}, {kTdETCedentD.tableName, 3, 13}, {kTdMCCedentD.tableName, 2, 14},
  };
  for (std::string_view table :
       {kTdCFCedentD.tableName, kTdKLCedentD.tableName, kTdETCedentD.tableName, kTdMCCedentD.tableName}) {
    const bool saved = SaveChangedRows(metabase, table, [&](CDBObject&, RowColumns& columns) {
      const int32_t type = columns.RefID("CedentTypeID");
      const auto move = std::find_if(std::begin(kMoves), std::end(kMoves), [&](const CedentTypeMove& m) {
        return m.table == table && m.from == type;
      });
      // Here the result of Refile counts: false means the reference was right already, and the
      // save is skipped.
      return move != std::end(kMoves) &&
             columns.Refile("CedentTypeID", CodeRow(metabase, kTsCedentType.tableName, move->to));
    });
    if (!saved)
      return false;
  }
  return true;
}

// 100 divided by a stored count, cut toward zero; 0 stays 0.
int32_t Percentage(int32_t value) { return value == 0 ? 0 : static_cast<int32_t>(100.0 / value); }

// Turns the bounds pair into percentages when its upper bound is negative;
// true when it changed them.
bool ConvertBounds(const RowColumns& columns, std::string_view from, std::string_view to) {
  // The sign of the upper bound decides for both, so it is tested before either is overwritten.
  // Bounds 1 and -1 become 100 and -100, 0 and -3 become 0 and -33, while 1 and 4 stay. A second
  // pass would turn -33 into -3, so a pair may be converted only once.
  int32_t* lower = columns.Long(from);
  int32_t* upper = columns.Long(to);
  if (lower == nullptr || upper == nullptr || *upper >= 0)
    return false;
  *lower = Percentage(*lower);
  *upper = Percentage(*upper);
  return true;
}

// The row pair and the column pair are tested and saved separately, so a row may be saved twice.
// With withRows false, FromRow and ToRow are left alone.
bool ConvertTableBounds(CDBMetabase& metabase, std::string_view table, bool withRows) {
  for (CDBObject* row : RowsOf(metabase, table)) {
    const RowColumns columns(*row);
    if (withRows && ConvertBounds(columns, "FromRow", "ToRow") && !row->Save())
      return false;
    if (ConvertBounds(columns, "FromCol", "ToCol") && !row->Save())
      return false;
  }
  return true;
}

bool Migrate101(CDBMetabase& metabase) {
  return ConvertTableBounds(metabase, kTdKLQuantifier.tableName, true) &&
         ConvertTableBounds(metabase, kTdDKQuantifier.tableName, true) &&
         ConvertTableBounds(metabase, kTdDCQuantifier.tableName, false);
}

// Fills only empty references; a row that already points at a binarize type keeps it.
bool Migrate109(CDBMetabase& metabase) {
  CDBObject* none = CodeRow(metabase, kTsQuantityBinarizeType.tableName, kBinarizeNone);
  return SaveChangedRows(metabase, kTdETLiteralD.tableName, [&](CDBObject&, RowColumns& columns) {
    return columns.Ref("QuantityBinarizeTypeID") == nullptr && columns.Refile("QuantityBinarizeTypeID", none);
  });
}

// Removes windows of type 80502 whatever their object, but those of type 40100 only for object
// 570. A row without either column is kept.
bool Migrate111(CDBMetabase& metabase) {
  for (CDBObject* row : RowsOf(metabase, kTpWintab.tableName)) {
    const RowColumns columns(*row);
    const int32_t* winType = columns.Long("WinType");
    const int32_t* object = columns.Long("DBObjectID");
    if (winType == nullptr || object == nullptr)
      continue;
    if ((*winType == 80502 || (*winType == 40100 && *object == 570)) && !row->Remove())
      return false;
  }
  return true;
}

// The date part named by a column's last name part, or NotSet.
int32_t DatePartOfName(std::string_view name) {
  // The order is tied to the IDs of the date part table: the first entry is ID 2, because 1 means
  // not set. For Birth.Month the last part is Month, at index 1, which gives 3; dayofrange gives
  // 12, and an unmatched part gives 1.
  static constexpr std::array<std::string_view, 11> kParts = {
      "year", "month", "day", "hour", "min", "sec", "dayofweek", "dayofyear", "weekofyear", "quarter", "dayofrange"};
  const std::string_view last = TextAfterLastChar(name, '.');
  for (size_t i = 0; i < kParts.size(); ++i)
    if (CompareNoCase(last, kParts[i]) == 0)
      return static_cast<int32_t>(i) + 2;
  return kDatePartNotSet;
}

// Takes the date part from the attribute's name where it is not set yet. An attribute whose name
// yields no part is still saved, and its matrix is still reset.
bool Migrate113(CDBMetabase& metabase) {
  for (CDBObject* row : RowsOf(metabase, kTmAttribute.tableName)) {
    RowColumns columns(*row);
    if (columns.RefID("AttributeSubTypeID") != kAttributeDatePart ||
        columns.RefID("DatePartSubTypeID") != kDatePartNotSet)
      continue;
    const std::string* name = columns.Text("Name");
    const int32_t part = DatePartOfName(name != nullptr ? *name : std::string());
    CDBObject* partRow = CodeRow(metabase, kTsDatePartSubType.tableName, part);
    (void)columns.Refile("DatePartSubTypeID", partRow); // false only when it pointed there already
    if (!row->Save())
      return false;
    // The matrix loses its Initialised mark only after the attribute was saved. Several attributes
    // of one matrix save it several times.
    CDBObject* matrix = columns.Ref("MatrixID");
    if (matrix == nullptr)
      continue;
    (void)SetColumn(RowColumns(*matrix).Bool("Initialised"), false); // the column is the row's own: always set
    if (!matrix->Save())
      return false;
  }
  return true;
}

// Copies four flags from the procedure row to its task. Each pair names the target first and the
// source second, since two flags change their names on the way.
bool Migrate118(CDBMetabase& metabase) {
  static constexpr std::pair<std::string_view, std::string_view> kFlags[] = {
      {"PrimeCheck", "PrimeCheck"},
      {"PrimeCheckMinLen", "PrimeCheckMinLen"},
      {"IncludeSameFreqExtensionCoefficient", "ProlongSameFreqCoefficient"},
      {"IncludeSameFreqExtensionLiteral", "ProlongSameFreqLiteral"},
  };
  for (CDBObject* row : RowsOf(metabase, kTaTaskFT.tableName)) {
    const RowColumns ft(*row);
    // The task is looked up by ID in the task table; a procedure row whose task is not found is
    // skipped, not treated as a failure.
    const CSortDBObjectArray* tasks = metabase.FindTableByName(kTaTask.tableName);
    CDBObject* task = tasks != nullptr ? tasks->FindByID(ft.RefID("TaskID")) : nullptr;
    if (task == nullptr)
      continue;
    const RowColumns columns(*task);
    for (const auto& [to, from] : kFlags)
      if (const bool* value = ft.Bool(from))
        (void)SetColumn(columns.Bool(to), *value); // the columns are the row's own: always set
    if (!task->Save())
      return false;
  }
  return true;
}

// Moves the text of flagged rows from Formula to LookupFormula. The copy must come before the
// clearing, and a second run would overwrite LookupFormula with the cleared text.
bool Migrate127(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kRmRMCharib.tableName, [](CDBObject&, RowColumns& columns) {
    std::string* formula = columns.Text("Formula");
    std::string* lookupFormula = columns.Text("LookupFormula");
    if (!IsSet(columns, "LookupValueFlag") || formula == nullptr || lookupFormula == nullptr)
      return false;
    *lookupFormula = *formula;
    formula->clear();
    return true;
  });
}

// Saved also where the reference had that value already.
bool Migrate137(CDBMetabase& metabase) {
  // Turns the JoinedSet flag into a reference to construction type 2. One change function serves
  // the three tables, and rows without the flag stay as they are.
  CDBObject* joined = CodeRow(metabase, kTsSDConstructionType.tableName, kSDJoinedSet);
  const auto setJoined = [&](CDBObject&, RowColumns& columns) {
    if (!IsSet(columns, "JoinedSet"))
      return false;
    (void)columns.Refile("SDConstructionTypeID", joined); // false only when it pointed there already
    return true;
  };
  return SaveChangedRows(metabase, kTaTaskDF.tableName, setJoined) &&
         SaveChangedRows(metabase, kTaTaskDC.tableName, setJoined) &&
         SaveChangedRows(metabase, kTaTaskDK.tableName, setJoined);
}

// Starts both orders from the IDs, gaps included: rows 3, 7 and 8 get 3, 7 and 8. Values set
// before are overwritten.
bool Migrate147(CDBMetabase& metabase) {
  return SaveChangedRows(metabase, kTmQuantityMutualDep.tableName,
                         [](CDBObject& row, RowColumns&) {
                           static_cast<CDBMutualDep&>(row).SetOrd(row.GetID());
                           return true;
                         }) &&
         SaveChangedRows(metabase, kTpWintab.tableName, [](CDBObject& row, RowColumns& columns) {
           (void)SetColumn(columns.Long("TabIndex"), row.GetID()); // the column is the row's own: always set
           return true;
         });
}

// The data matrix of a quantity: the matrix of its data column.
CDBObject* MatrixOfQuantity(CDBObject* quantity) {
  // Follows two references, quantity to column and column to matrix, and gives null as soon as one
  // is missing.
  CDBObject* column = quantity != nullptr ? RowColumns(*quantity).Ref("AttributeID") : nullptr;
  return column != nullptr ? RowColumns(*column).Ref("MatrixID") : nullptr;
}

// The first quantity of `matrix` named `name`, case ignored, or null.
CDBObject* FindQuantityOfMatrix(const CDBMetabase& metabase, const CDBObject* matrix, std::string_view name) {
  // The rows come in ID order, so among names that differ only in case the lowest ID wins.
  for (CDBObject* quantity : RowsOf(metabase, kTmQuantity.tableName)) {
    const std::string* own = RowColumns(*quantity).Text("Name");
    if (MatrixOfQuantity(quantity) == matrix && own != nullptr && CompareNoCase(*own, name) == 0)
      return quantity;
  }
  return nullptr;
}

// Repoints a literal whose quantity lies outside its task's matrix to the quantity of the same
// name inside it. The task is reached through the cedent. Without a quantity of that name the
// literal keeps its own.
bool MoveLiteralsToTaskMatrix(CDBMetabase& metabase) {
  for (CDBObject* row : RowsOf(metabase, kTdLiteralD.tableName)) {
    const RowColumns literal(*row);
    CDBObject* quantity = literal.Ref("QuantityID");
    CDBObject* cedent = literal.Ref("CedentDID");
    CDBObject* task = cedent != nullptr ? RowColumns(*cedent).Ref("TaskID") : nullptr;
    CDBObject* taskMatrix = task != nullptr ? RowColumns(*task).Ref("MatrixID") : nullptr;
    if (quantity == nullptr || MatrixOfQuantity(quantity) == taskMatrix)
      continue;
    const std::string* name = RowColumns(*quantity).Text("Name");
    CDBObject* found = FindQuantityOfMatrix(metabase, taskMatrix, name != nullptr ? *name : std::string());
    if (found == nullptr)
      continue;
    // MoveCoefficients later reads this reference as the target quantity.
    static_cast<CDBFTLiteralSettings*>(row)->SetQuantity(static_cast<CDBAttribute*>(found));
    if (!row->Save())
      return false;
  }
  return true;
}

// The categories of each quantity, in ascending ID.
std::map<const CDBObject*, std::vector<CDBObject*>> CategoriesByQuantity(const CDBMetabase& metabase) {
  // The ID order of RowsOf carries over into each list, and MappedCategory relies on it as the
  // category's position. Categories without a quantity gather under the null key.
  std::map<const CDBObject*, std::vector<CDBObject*>> lists;
  for (CDBObject* category : RowsOf(metabase, kTmCategory.tableName))
    lists[RowColumns(*category).Ref("QuantityID")].push_back(category);
  return lists;
}

// The category at the position of `category` in its own quantity's list,
// in `target`'s list (its last when shorter); null when there is no
// position to map: the coefficient then keeps its category.
CDBObject* MappedCategory(const std::vector<CDBObject*>& own, const std::vector<CDBObject*>& target,
                          const CDBObject* category) {
  // With own categories 10, 11, 12 and target categories 40, 41, category 11 maps to 41 by
  // position 1, and 12 at position 2 is held to the last one, also 41. Two coefficients can thus
  // end on the same category.
  const auto at = std::find(own.begin(), own.end(), category);
  if (at == own.end() || target.empty())
    return nullptr;
  const size_t position = static_cast<size_t>(at - own.begin());
  return target[std::min(position, target.size() - 1)];
}

// Gives each coefficient whose category belongs to a different quantity than its literal's setting
// the category at the same position in the setting's quantity.
bool MoveCoefficients(CDBMetabase& metabase) {
  const auto categories = CategoriesByQuantity(metabase);
  const auto listOf = [&](const CDBObject* quantity) -> const std::vector<CDBObject*>& {
    // The list is returned by reference, so the empty one must outlive the call and is static.
    static const std::vector<CDBObject*> kNone;
    const auto found = categories.find(quantity);
    return found != categories.end() ? found->second : kNone;
  };
  // Grouping the coefficients once spares a scan of the whole table for every literal.
  std::map<const CDBObject*, std::vector<CDBObject*>> coefficients;
  for (CDBObject* coefficient : RowsOf(metabase, kTiCoefficient.tableName))
    coefficients[RowColumns(*coefficient).Ref("LiteralIID")].push_back(coefficient);
  for (CDBObject* literal : RowsOf(metabase, kTiLiteralI.tableName)) {
    CDBObject* setting = RowColumns(*literal).Ref("LiteralDID");
    CDBObject* target = setting != nullptr ? RowColumns(*setting).Ref("QuantityID") : nullptr;
    // Indexing the map adds an empty list for a literal without coefficients, and the loop then
    // does nothing.
    for (CDBObject* coefficient : coefficients[literal]) {
      RowColumns columns(*coefficient);
      CDBObject* category = columns.Ref("CategoryID");
      CDBObject* own = category != nullptr ? RowColumns(*category).Ref("QuantityID") : nullptr;
      // Coefficients already in the right quantity, such as those of literals that did not move,
      // are left alone.
      if (category == nullptr || own == target)
        continue;
      CDBObject* mapped = MappedCategory(listOf(own), listOf(target), category);
      if (mapped == nullptr)
        continue;
      (void)columns.Refile("CategoryID", mapped); // false only when it pointed there already
      if (!coefficient->Save())
        return false;
    }
  }
  return true;
}

// The literals must go first. In the reverse order the coefficients would still match the old
// quantity and stay behind when the literals move.
bool Migrate151(CDBMetabase& metabase) { return MoveLiteralsToTaskMatrix(metabase) && MoveCoefficients(metabase); }

// Sets both geo references of attributes with subtype 8, replacing whatever they pointed to. The
// two code rows are looked up once, before the walk.
bool Migrate152(CDBMetabase& metabase) {
  CDBObject* inPolygon = CodeRow(metabase, kTsGeoColumnSubType.tableName, kGeoInPolygonName);
  CDBObject* euclidean = CodeRow(metabase, kTsGeoDistanceType.tableName, kGeoEuclidean);
  return SaveChangedRows(metabase, kTmAttribute.tableName, [&](CDBObject&, RowColumns& columns) {
    if (columns.RefID("AttributeSubTypeID") != kAttributeGeo)
      return false;
    (void)columns.Refile("GeoColumnSubTypeID", inPolygon); // false only when it pointed there already (both)
    (void)columns.Refile("GeoDistanceTypeID", euclidean);  // false only when it pointed there already
    return true;
  });
}

// A new migration needs its entry here to be found. Points must be unique, as the search takes the
// first match, and are kept in rising order for callers that walk the table.
constexpr DataMigration kMigrations[] = {
    {28, &Migrate28},   {33, &Migrate33},   {35, &Migrate35},   {40, &Migrate40},   {48, &Migrate48},
    {55, &Migrate55},   {58, &Migrate58},   {91, &Migrate91},   {92, &Migrate92},   {93, &Migrate93},
    {100, &Migrate100}, {101, &Migrate101}, {109, &Migrate109}, {111, &Migrate111}, {113, &Migrate113},
    {118, &Migrate118}, {127, &Migrate127}, {137, &Migrate137}, {147, &Migrate147}, {151, &Migrate151},
    {152, &Migrate152},
};

} // namespace

// The span refers to a constant with static lifetime, so a caller may keep it.
std::span<const DataMigration> DataMigrations() { return kMigrations; }

// Null is the ordinary answer for a version without a data migration: 28 gives the first entry, 29
// gives null.
const DataMigration* FindDataMigration(int32_t version) {
  const auto found = std::find_if(std::begin(kMigrations), std::end(kMigrations),
                                  [version](const DataMigration& m) { return m.point == version; });
  return found != std::end(kMigrations) ? found : nullptr;
}

} // namespace zelkor
