// The object model the SD4ft generation benchmarks run on: a fresh SQLite
// metabase in a temporary folder, one matrix with four enumerated
// attributes whose category cards are made in memory (every row in one
// random category of each attribute), and an SD4ft task over them. The
// metabase lives for the whole benchmark run; the cards are made again
// when the row count changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/process/ProcessContext.h"

namespace zelkor {

class CKartaVlastnosti;
class CQZAttribute;
class CQZFTCedentSettings;
class CQZTaskDF;

class SD4ftBenchModel {
public:
  // The attributes: two categories for each set, four for the antecedent
  // (which may also be empty) and 32 for the succedent.
  static constexpr int32_t kFirstSet = 1;
  static constexpr int32_t kSecondSet = 2;
  static constexpr int32_t kAntecedent = 3;
  static constexpr int32_t kSuccedent = 4;
  // The pooled task's attributes: four categories for each set and each
  // antecedent part, eight for the succedent; literals of one or two
  // categories. Its antecedent is one literal out of one partial cedent
  // per part, so that the length divider gives every part one sub-task of
  // the same size.
  static constexpr int32_t kPooledFirstSet = 5;
  static constexpr int32_t kPooledSecondSet = 6;
  static constexpr int32_t kPooledSuccedent = 7;
  static constexpr int32_t kPooledAntecedent = 8; // and on, one per part
  // As many parts as the machine has cores (at most 16).
  static int32_t PooledParts();

  // The one model of the process; null (the reason printed) when it
  // cannot be made.
  static SD4ftBenchModel* Shared();
  // A model in the metabase of the connection string (a database that
  // exists and is empty); null (the reason printed) when it cannot be
  // made. One model at a time: a model holds the process context.
  static std::unique_ptr<SD4ftBenchModel> MakeOn(std::string connect);
  ~SD4ftBenchModel();

  // The category cards for `rows` rows, made unless they already are.
  bool UseRows(int32_t rows);
  int32_t GetRows() const { return m_rows; }
  CQZTaskDF& Task() const { return *m_task; }
  CQZTaskDF& PooledTask() const { return *m_pooledTask; }
  CQZAttribute* Attribute(int32_t id) const;
  // The cards of the attribute's categories, preceded by every row's card
  // when the cedent may be empty.
  std::vector<const CKartaVlastnosti*> Cards(int32_t attribute, bool withEmpty) const;
  // The database file and the worker's files go here.
  const std::filesystem::path& Folder() const { return m_folder; }
  ProcessContext& Context() { return *m_context; }

private:
  SD4ftBenchModel() = default;
  bool Make();
  bool MakeIn(std::string connect);
  bool MakeMetabase();
  bool LoadModel();
  bool MakeTask();
  bool MakePooledTask();
  CQZTaskDF* NewTask(const std::string& name);
  bool AddLiteral(CQZFTCedentSettings& cedent, int32_t attribute, int32_t maxCoefficient);
  static CQZFTCedentSettings& FirstCedent(CQZTaskDF& task, int32_t cedentType);
  static bool AllowEmpty(CQZTaskDF& task);

  std::filesystem::path m_folder;
  std::string m_connect;
  DatabaseObjectMaker m_maker;
  std::unique_ptr<ProcessContext> m_context;
  CQZTaskDF* m_task = nullptr;
  CQZTaskDF* m_pooledTask = nullptr;
  int32_t m_rows = 0;
  std::unique_ptr<CKartaVlastnosti> m_allRows;
};

} // namespace zelkor
