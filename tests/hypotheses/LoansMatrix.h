// The small data matrix the hypothesis tests run over: "Loans" (ID 1) with
// the attributes Age1 (young, mid, old), Sex (m, f) and Age5 (low, high),
// IDs 1, 2 and 3, all enumerations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor::test {

inline void InsertLoansMatrix(const std::function<void(const std::string&)>& execute) {
  execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (1, 'Loans', 1, 0, 0, 0, 0)");
  const char* const names[] = {"Age1", "Sex", "Age5"};
  for (int id = 1; id <= 3; ++id) {
    const std::string key = std::to_string(id);
    const std::string name = names[id - 1];
    execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (" +
            key + ", '" + name + "', 1, 1, 1, 0)");
    execute("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, UserID, "
            "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
            key + ", '" + name + "', '" + name + "', 1, " + key + ", 1, 1, 2, 1, 0, 0, 0)");
  }
  // ID, name, attribute, Ord.
  const char* const categories[] = {"1, 'young', 1, 1", "2, 'mid', 1, 2", "3, 'old', 1, 3", "4, 'm', 2, 1",
                                    "5, 'f', 2, 2",     "6, 'low', 3, 1", "7, 'high', 3, 2"};
  for (const char* values : categories)
    execute(std::string("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (") +
            values + ", 1)");
}

// Each category of the attribute, in order, gets a card of `rowCount` rows
// holding its list of rows; the attribute's cards are then ready.
inline void GiveCategoryCards(CardPools& pools, CQZAttribute& attribute, const std::vector<std::vector<int32_t>>& rows,
                              int32_t rowCount) {
  for (size_t i = 0; i < rows.size(); ++i) {
    auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rowCount, false);
    for (int32_t row : rows[i])
      (void)card->Set(row);
    attribute.Categories().GetCategory(static_cast<int32_t>(i))->SetKarta(pools, std::move(card));
  }
  attribute.SetCardsReady(true);
}

// A new task of the class over the Loans matrix, registered (the root owns
// it), its row given the procedure type; null when it was not added.
template <class Task>
Task* AddLoansTask(CQZMetabase& root, const std::string& name, int32_t subType) {
  auto task = std::make_unique<Task>(name, root.TaskGroups().GetDefaultGroup(),
                                     static_cast<CQZDataTable*>(root.DataTables().FindByID(1)));
  EXPECT_TRUE(task->Add());
  Task* added = HandOverIfRegistered(std::move(task));
  if (added == nullptr)
    return nullptr;
  added->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(subType));
  EXPECT_TRUE(added->GetTaskRecord()->Save());
  return added;
}

// An object model over a fresh metabase that holds the Loans matrix.
class LoansModelTest : public ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    InsertLoansMatrix([this](const std::string& sql) { Execute(sql); });
  }
  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
};

} // namespace zelkor::test
