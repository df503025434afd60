/*
 * Builds the object model that the generation tests work on. SetUp inserts one matrix with its
 * attributes, quantities and categories as rows, loads them through Root, and then adds a 4ft task
 * without quantifiers, which m_task points to. The helpers look objects up in that loaded model,
 * so they need a SetUp that ran to its end. Cards are not part of SetUp: a test that needs them
 * calls SetRandomCards or SetCardRows.
 */
#include "GenerationModelFixture.h"

#include <memory>
#include <random>

#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBTask.h"
#include "support/ListedObjects.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor::test {
namespace {

// The names go into the SQL text as they are, so they must not contain a single quote.
struct FixtureAttribute {
  int32_t id;
  const char* name;
  std::vector<const char*> categories;
  std::vector<int32_t> boolTypes; // per category; empty: all not set
};

// The IDs must agree with the constants in the header, through which the tests address these
// attributes.
const FixtureAttribute kFixtureAttributes[] = {
    {1, "Age", {"a1", "a2", "a3", "a4", "a5"}, {}},
    {2, "Sex", {"m", "f"}, {CodeID(BoolType::True), CodeID(BoolType::False)}},
    {3, "Half", {"yes", "maybe"}, {CodeID(BoolType::True), CodeID(BoolType::NotSet)}},
    {4, "Colour", {"red", "green", "blue"}, {}},
    {5, "Letters", {"a", "b"}, {}},
    {6, "Marks", {"A", "B"}, {}},
    {7, "Trio", {"a", "b", "c"}, {}},
};

} // namespace

void GenerationModelTest::SetUp() {
  ObjectModelTest::SetUp();
  if (!Ready())
    return;
  Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
          "wSavedCountUsed) VALUES (1, 'Rows', 1, 0, 0, 0, 0)");
  // Category IDs run on across the attributes: Age takes 1 to 5, Sex 6 and 7, Half starts at 8.
  int32_t categoryID = 0;
  for (const FixtureAttribute& attribute : kFixtureAttributes) {
    const std::string id = std::to_string(attribute.id);
    const std::string name = attribute.name;
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (" +
            id + ", '" + name + "', 1, 1, 1, 0)");
    // The quantity gets the same ID as its attribute, which is why the category rows below can use
    // id as their QuantityID.
    Execute("INSERT INTO tmQuantity (QuantityID, Name, ShortName, ShowName, AttributeID, ParentGroupID, UserID, "
            "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
            id + ", '" + name + "', '" + name + "', 1, " + id + ", 1, 1, 2, 1, 0, 0, 0)");
    for (size_t k = 0; k < attribute.categories.size(); ++k) {
      // A list of bool types that is not empty needs one entry for each category, since k indexes
      // it without a check.
      const int32_t boolType = attribute.boolTypes.empty() ? 1 : attribute.boolTypes[k];
      Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID, BoolTypeID) VALUES (" +
              std::to_string(++categoryID) + ", '" + attribute.categories[k] + "', " + id + ", " +
              std::to_string(k + 1) + ", 1, " + std::to_string(boolType) + ")");
    }
  }
  // The options are shared state and not arguments of LoadData, so they have to be set before it.
  LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription =
      LoadOptions::Current().SourceData = LoadOptions::Current().Interpretation = true;
  ASSERT_TRUE(Root().LoadData());
  auto task = std::make_unique<CQZTask4ft>("Generation", Root().TaskGroups().GetDefaultGroup(),
                                           static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
  ASSERT_TRUE(task->Add());
  ASSERT_TRUE(task->IsRegistered());
  // No quantifier: no minimal base drops categories of single-category
  // literals.
  ASSERT_TRUE(RemoveAndDestroyAll(task->GetQuantifiers()));
  // From here on m_task is a plain pointer that does not own the task.
  m_task = HandOverIfRegistered(std::move(task));
}

CQZAttribute* GenerationModelTest::Attribute(int32_t id) {
  return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id));
}

// The index counts from 0, while the Ord column written in SetUp starts at 1. The attribute must
// exist, because the lookup result is used without a null check.
CQZCategory* GenerationModelTest::Category(int32_t attribute, int32_t index) {
  return Attribute(attribute)->Categories().GetCategory(index);
}

// Needs at least one partial cedent of the type, so it must not be called once a test has removed
// the last one.
CQZFTCedentSettings& GenerationModelTest::Cedent(int32_t cedentType) {
  return *static_cast<CQZFTCedentSettings*>(m_task->GetCedentSettingsArray(cedentType).GetAt(0));
}

CQZFTCedentBagSettings& GenerationModelTest::Bag(int32_t cedentType) { return *m_task->GetCedentBag(cedentType); }

CQZFTCedentSettings& GenerationModelTest::AddCedent(int32_t cedentType, const std::string& name) {
  auto cedent = std::make_unique<CQZFTCedentSettings>(m_task, FindDBCedentType(cedentType), 0, name, -1);
  return *test::AddListed(std::move(cedent));
}

CQZFTLiteralSettings& GenerationModelTest::AddLiteral(CQZFTCedentSettings& cedent, int32_t attribute) {
  auto literal = std::make_unique<CQZFTLiteralSettings>(&cedent, Attribute(attribute), -1);
  return *test::AddListed(std::move(literal));
}

void GenerationModelTest::ClearLiterals(CQZFTCedentSettings& cedent) {
  ASSERT_TRUE(RemoveAndDestroyAll(cedent.GetLiterals()));
}

void GenerationModelTest::SetRandomCards(uint32_t seed, int32_t rows, int32_t density) {
  // The output of mt19937 is fixed by the standard, so a seed gives the same cards on every
  // platform. Numbers are drawn by attribute, category and row, so a change to the attribute table
  // shifts the cards that follow.
  std::mt19937 random(seed);
  static_cast<CQZDataTable*>(Root().DataTables().FindByID(1))->GetDataTableRecord()->SetRecordCount(rows);
  for (const FixtureAttribute& attribute : kFixtureAttributes) {
    for (int32_t k = 0; k < Attribute(attribute.id)->GetCategoryCount(); ++k) {
      std::vector<int32_t> set;
      for (int32_t row = 0; row < rows; ++row)
        if (random() % static_cast<uint32_t>(density) == 0)
          set.push_back(row);
      SetCardRows(attribute.id, k, rows, set);
    }
    // Marked only after the last category of the attribute has its card.
    Attribute(attribute.id)->SetCardsReady(true);
  }
}

// Rows count from 0 and must lie below the given row count. The matrix takes over that count, so
// cards used together should be made with the same one. The attribute's ready mark is left as it
// was.
void GenerationModelTest::SetCardRows(int32_t attribute, int32_t index, int32_t rows, const std::vector<int32_t>& set) {
  CardPools& pools = *Context().Cards();
  auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, false);
  for (int32_t row : set)
    (void)card->Set(row);
  Category(attribute, index)->SetKarta(pools, std::move(card));
  static_cast<CQZDataTable*>(Root().DataTables().FindByID(1))->GetDataTableRecord()->SetRecordCount(rows);
}

// Emptying the message lets the next check in the same test be judged by its own text alone.
std::string GenerationModelTest::TakeGenerationMsg() {
  std::string text = m_task->GetTaskRecord()->GetGenerationMsg();
  m_task->GetTaskRecord()->SetGenerationMsg("");
  return text;
}

} // namespace zelkor::test
