// The property cards of an attribute: built by walking its column's rows
// (each row in the first category holding its value, the X-category first,
// the rows the shift moves outside the matrix in the X-category), written
// to a bit-string cache file and taken back from it as a worker does, with
// the database out of reach; then released and torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../AnalysedColumns.h"
#include "core/process/CQZDataParams.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/files/SettingsFile.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/TagArray.h"
#include "model/cards/CBitStringCache.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CardsOfAttributes.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZDataColumnSQLBase.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

using RowLists = std::vector<std::vector<int32_t>>;

class AttributeCards : public test::AnalysedColumnsTest {
protected:
  // A new attribute over a column of `matrix` with one enumeration
  // category per value among the `countMax` most frequent ones and the
  // NULL X-category; none for countMax 0.
  CQZAttributeColumn* NewAttribute(CQZDataTable& matrix, const std::string& columnName, int32_t countMax,
                                   const std::string& name) {
    CQZDataColumn* column = Column(matrix, columnName);
    EXPECT_NE(column, nullptr) << columnName;
    if (column == nullptr)
      return nullptr;
    auto* group = static_cast<CDBAttributeGroup*>(Metabase().FindTableByName("tmQuantityGroup")->GetAt(0));
    auto row = std::make_unique<CDBAttribute>(CDBAttribute::NewID(), name, column->GetColumnRecord(), group);
    CQZAttributeColumn* attribute = test::AddListed(std::make_unique<CQZAttributeColumn>(std::move(row), column));
    CSortQZValueArray values;
    std::vector<uint32_t> counts;
    if (attribute != nullptr && countMax > 0) {
      EXPECT_TRUE(attribute->CreateEnumCategories(values, counts, true, "", countMax, 0, 0, false));
    }
    return attribute;
  }
  // The rows of every category of GetAllCategories, in order.
  static RowLists Rows(const CQZAttribute& attribute) {
    RowLists lists;
    CQZCategoryArray all;
    attribute.GetAllCategories(all);
    for (const CQZCategory* category : all) {
      lists.emplace_back();
      for (int32_t row = 0; row < attribute.GetRecordCount(); ++row)
        if (category->IsRowSet(row))
          lists.back().push_back(row);
    }
    return lists;
  }
  CQZDataTable* Loans() {
    LoadWithCatalog();
    return InitialisedWithKey("loans", "loanid");
  }
  void SetLanguage(int32_t language) {
    const auto path = m_settingsDir.Path() / "Common.ini";
    std::ofstream(path, std::ios::binary) << "[General]\nLanguageType=" << language << "\n";
    Context().DataParams() = CQZDataParams(SettingsFile(path));
    ASSERT_TRUE(Context().DataParams().LoadFromRegistry());
  }
  // The process's progress dialog answers every interrupt test with `cancel`.
  void SetCancel(bool cancel) {
    GenerationProgressHooks hooks;
    hooks.tickCount = [this] { return m_ticks += 1000; };
    hooks.dialog.printLine = [](std::string_view) {};
    hooks.dialog.takeInterrupt = [this, cancel] {
      ++m_interruptTests;
      return cancel;
    };
    hooks.dialog.catchSignals = false;
    Context().Progress().SetProgressOff(false);
    Context().Progress().SetHooks(hooks);
  }

  test::TempDir m_settingsDir;
  uint32_t m_ticks = 0;
  int32_t m_interruptTests = 0;
};

TEST_P(AttributeCards, RowsJoinTheFirstCategoryOfTheirValueAndShiftedRowsTheXCategory) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* attribute = NewAttribute(*loans, "district", 100, "districts");
  ASSERT_NE(attribute, nullptr);
  ASSERT_NE(attribute->GetXCategory(), nullptr);
  const int32_t rows = attribute->GetRecordCount();
  ASSERT_EQ(rows, 7);

  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  EXPECT_TRUE(attribute->AreCardsReady());
  RowLists unshifted = Rows(*attribute);
  // Every row lies in exactly one card: each value has its category, NULL
  // the X-category.
  std::vector<int32_t> seen(static_cast<size_t>(rows), 0);
  for (const auto& list : unshifted)
    for (int32_t row : list)
      ++seen[static_cast<size_t>(row)];
  EXPECT_EQ(seen, std::vector<int32_t>(static_cast<size_t>(rows), 1));
  for (int32_t row = 0; row < rows; ++row)
    EXPECT_NE(attribute->GetCategoryIndexOfRow(row, true), -1) << row;

  // A shift of -2 reads row i + -2: the first two rows fall outside and
  // join the X-category; 3 on 7 rows sends rows 6, 5, 4 there.
  const struct {
    int32_t shift;
    std::vector<int32_t> outside;
  } cases[] = {{-2, {0, 1}},
               {3, {4, 5, 6}},
               {std::numeric_limits<int32_t>::min(), {0, 1, 2, 3, 4, 5, 6}},
               {std::numeric_limits<int32_t>::max(), {0, 1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shift);
    attribute->GetAttributeRecord()->SetItemShift(c.shift);
    attribute->ReleaseBitStrings();
    EXPECT_FALSE(attribute->AreCardsReady());
    ASSERT_TRUE(attribute->BuildCategoryCards(-1));
    const RowLists shifted = Rows(*attribute);
    for (int32_t row : c.outside)
      EXPECT_EQ(attribute->GetCategoryIndexOfRow(row, true), attribute->Categories().GetSize()) << row;
    // The others hold the category of the table row they read.
    for (int32_t row = 0; row < rows; ++row) {
      const int64_t source = int64_t{row} + c.shift;
      if (source < 0 || source >= rows)
        continue;
      for (size_t k = 0; k + 1 < unshifted.size(); ++k) {
        const bool had = std::count(unshifted[k].begin(), unshifted[k].end(), source) != 0;
        const bool has = std::count(shifted[k].begin(), shifted[k].end(), row) != 0;
        EXPECT_EQ(had, has) << "row " << row << " category " << k;
      }
    }
  }
  attribute->GetAttributeRecord()->SetItemShift(0);

  // With the database out of reach nothing is built.
  attribute->ReleaseBitStrings();
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  EXPECT_FALSE(attribute->BuildCategoryCards(-1));
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
}

// Each distinct value's category is searched once per read and then
// remembered: a NULL row after a text keeps NULL's own category (the
// X-category), and texts that differ in case only fall where the search
// puts each of them (the category of the value that compares equal).
TEST_P(AttributeCards, RememberedCategoriesAreThoseOfTheSearch) {
  ASSERT_TRUE(Ready());
  AddEvents();
  ASSERT_TRUE(m_data->Execute("INSERT INTO events (eventid, happened, kind) VALUES (9, NULL, 'A'), (10, NULL, NULL), "
                              "(11, NULL, 'B'), (12, NULL, 'a'), (13, NULL, NULL)"));
  LoadWithCatalog();
  CQZDataTable* events = InitialisedWithKey("events", "eventid");
  ASSERT_NE(events, nullptr);
  CQZAttributeColumn* attribute = NewAttribute(*events, "kind", 100, "kinds");
  ASSERT_NE(attribute, nullptr);
  ASSERT_NE(attribute->GetXCategory(), nullptr);
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  CQZCategoryArray all;
  attribute->GetAllCategories(all);
  std::vector<int32_t> searched;
  ForEachReadValue(*attribute->GetDataColumn(), [&](const CQZValue& value) {
    int32_t found = -1;
    if (attribute->GetXCategory()->Contains(value))
      found = all.GetSize() - 1;
    for (int32_t k = 0; found == -1 && k + 1 < all.GetSize(); ++k)
      if (all.GetAt(k)->Contains(value))
        found = k;
    searched.push_back(found);
  });
  ASSERT_EQ(searched.size(), 13u);
  EXPECT_EQ(searched[9], all.GetSize() - 1) << "NULL after a text";
  EXPECT_EQ(searched[8], searched[0]) << "'A' where 'a' is";
  for (int32_t row = 0; row < 13; ++row)
    for (int32_t k = 0; k < all.GetSize(); ++k)
      EXPECT_EQ(all.GetAt(k)->IsRowSet(row), k == searched[static_cast<size_t>(row)]) << row << " " << k;
}

// As a worker: the cards come from the given cache file alone, borrowed
// from the cache, equal to those built from the data (card records for 8
// categories, one index per row for more); a category the file lacks fails
// its attribute without a message.
TEST_P(AttributeCards, AWorkerTakesEqualCardsFromTheCacheFileWithoutTheDatabase) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* many = InitialisedWithKey("manyrows", "id");
  ASSERT_NE(many, nullptr);
  CQZAttributeColumn* groups = NewAttribute(*many, "grp", 100, "groups"); // 7 + X: kind 0
  CQZAttributeColumn* ids = NewAttribute(*many, "id", 20, "ids");       // 20 + X: kind 10
  ASSERT_TRUE(groups != nullptr && ids != nullptr);
  ASSERT_EQ(CBitStringCache::KindFor(groups->Categories().GetSize() + 1), CBitStringCache::kKindCards);
  ASSERT_EQ(CBitStringCache::KindFor(ids->Categories().GetSize() + 1), CBitStringCache::kKindByteIndex);
  ASSERT_TRUE(groups->BuildCategoryCards(-1));
  ASSERT_TRUE(ids->BuildCategoryCards(-1));
  const RowLists groupRows = Rows(*groups);
  const RowLists idRows = Rows(*ids);

  test::TempDir folder;
  const std::string path = (folder.Path() / "cards.bin").string();
  {
    CBitStringCache writer;
    ASSERT_TRUE(groups->AddToBitStringCache(writer));
    ASSERT_TRUE(ids->AddToBitStringCache(writer));
    ASSERT_TRUE(writer.SaveDataBin(path));
    writer.Detach();
  }
  groups->ReleaseBitStrings();
  ids->ReleaseBitStrings();

  LoadOptions::Current().BitStringCacheFile = path;
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CBitStringCache& cache = *Context().BitStringCache();
  ASSERT_TRUE(cache.LoadDataBin(path));
  test::ErrorLogWatch log;
  ASSERT_TRUE(groups->BuildCategoryCards(-1));
  ASSERT_TRUE(ids->BuildCategoryCards(-1));
  EXPECT_EQ(Rows(*groups), groupRows);
  EXPECT_EQ(Rows(*ids), idRows);
  EXPECT_TRUE(groups->Categories().GetCategory(0)->IsKartaBorrowed());

  // Released in and out of a recycling scope: borrowed cards stay the
  // cache's (ASan sees any double free).
  {
    CKartaRecyclingScope scope(*Context().Cards());
    groups->ReleaseBitStrings();
  }
  ids->ReleaseBitStrings();
  ASSERT_TRUE(groups->BuildCategoryCards(-1));
  EXPECT_EQ(Rows(*groups), groupRows);

  // A category the file does not hold: the attribute fails, silently.
  auto extra = std::make_unique<CQZCategoryEnum>(*ids, "extra", ids->Categories().GetSize());
  ASSERT_NE(AddAndHandOver(std::move(extra)), nullptr);
  EXPECT_FALSE(ids->BuildCategoryCards(-1));
  EXPECT_FALSE(ids->AreCardsReady());
  EXPECT_EQ(log.Entries(), 0) << log.NewText();
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  LoadOptions::Current().BitStringCacheFile.clear();
}

// A loaded cache hands its cards over to the attributes cached with their
// current stamp; those of another stamp are dropped.
TEST_P(AttributeCards, ValidationGivesTheCardsOfCurrentAttributesOnly) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* attribute = NewAttribute(*loans, "district", 100, "districts");
  ASSERT_NE(attribute, nullptr);
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  const RowLists built = Rows(*attribute);
  CQZCategoryArray all;
  attribute->GetAllCategories(all);
  std::vector<CBitStringCache::Category> categories;
  for (const CQZCategory* category : all)
    categories.push_back({category->GetRecord()->GetID(), category->GetKarta()});
  const int32_t id = attribute->GetRecord()->GetID();
  const int32_t stamp = attribute->GetAttributeRecord()->GetUpdateVersion();
  test::TempDir folder;

  for (const int32_t fileStamp : {stamp, stamp + 1}) {
    SCOPED_TRACE(fileStamp);
    const std::string path = (folder.Path() / ("cards" + std::to_string(fileStamp) + ".bin")).string();
    {
      CBitStringCache writer;
      ASSERT_TRUE(writer.AddAttribute(id, fileStamp, attribute->GetRecordCount(), categories));
      ASSERT_TRUE(writer.SaveDataBin(path));
      writer.Detach();
    }
    CBitStringCache cache;
    ASSERT_TRUE(cache.LoadDataBin(path));
    attribute->ReleaseBitStrings();
    const bool current = fileStamp == stamp;
    if (current) // the written cards are the attribute's own until here
      categories.clear();
    EXPECT_TRUE(Root().Attributes().ValidateBitStringCache(cache));
    EXPECT_EQ(attribute->AreCardsReady(), current);
    EXPECT_EQ(cache.HasAttribute(id), current);
    EXPECT_EQ(cache.GetCardCount(), 0);
    if (!current)
      continue;
    EXPECT_EQ(Rows(*attribute), built);
    CQZCategoryArray validated;
    attribute->GetAllCategories(validated);
    for (const CQZCategory* category : validated)
      categories.push_back({category->GetRecord()->GetID(), category->GetKarta()});
  }
}

// A matrix that keeps local caches: the first build from the data writes
// the attribute's file, the next build reads it without the database; a
// file of other categories is deleted and the cards are read from the
// data again.
TEST_P(AttributeCards, LocalFilesAreReusedAndDeletedWhenStale) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  test::TempDir installRoot; // after the run started, which sets its own
  ModuleEnvironment::Current().InstallRoot = installRoot.Path().string() + "/";
  loans->GetDataTableRecord()->SetLocalDataCache(true);
  CQZAttributeColumn* attribute = NewAttribute(*loans, "district", 100, "districts");
  ASSERT_NE(attribute, nullptr);
  // What the progress dialog shows, line by line.
  std::string shown;
  GenerationProgressHooks hooks;
  hooks.dialog.printLine = [&shown](std::string_view line) { shown.append(line).append("\n"); };
  hooks.dialog.catchSignals = false;
  Context().Progress().SetProgressOff(false);
  Context().Progress().SetHooks(hooks);
  const auto wasShown = [&shown](const std::string& text) { return shown.find(text) != std::string::npos; };
  const std::filesystem::path file = attribute->GetLocalDataCacheFileName();
  EXPECT_EQ(file.parent_path().parent_path(), installRoot.Path() / "LocalDataCache");
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  EXPECT_TRUE(std::filesystem::exists(file));
  const RowLists built = Rows(*attribute);
  const std::string name = attribute->GetName();
  EXPECT_TRUE(wasShown("Caching bitstrings of categories " + name + " onto the local disk")) << shown;
  EXPECT_FALSE(wasShown("Attribute: " + name + " from local cache")) << shown;

  attribute->ReleaseBitStrings();
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  shown.clear();
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  EXPECT_EQ(Rows(*attribute), built);
  EXPECT_TRUE(wasShown("Attribute: " + name + " from local cache")) << shown;
  EXPECT_FALSE(attribute->Categories().GetCategory(0)->IsKartaBorrowed());

  // Another category list: the file is stale.
  auto extra = std::make_unique<CQZCategoryEnum>(*attribute, "extra", attribute->Categories().GetSize());
  ASSERT_NE(AddAndHandOver(std::move(extra)), nullptr);
  attribute->ReleaseBitStrings();
  EXPECT_FALSE(attribute->BuildCategoryCards(-1));
  EXPECT_FALSE(std::filesystem::exists(file));
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  EXPECT_TRUE(std::filesystem::exists(file));

  // Removing the attribute removes its file.
  ASSERT_TRUE(RemoveAndDestroy(attribute));
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The checks before building, each failed step with its message (the
// overlap text has two blanks before "in"); a validator that goes on
// collects them all. The overlap answer is kept until a category changes.
TEST_P(AttributeCards, ChecksBeforeBuildingNameWhatFails) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* attribute = NewAttribute(*loans, "district", 100, "districts");
  ASSERT_NE(attribute, nullptr);
  ASSERT_GE(attribute->Categories().GetSize(), 2);
  auto* first = static_cast<CQZCategoryEnum*>(attribute->Categories().GetCategory(0));
  const std::string firstName = first->GetCategoryName();
  {
    CQZValidator validator;
    EXPECT_TRUE(attribute->CheckBeforeBuild(validator, -1));
    EXPECT_TRUE(validator.Items().empty());
  }

  auto copy = std::make_unique<CQZCategoryEnum>(*attribute, "copy", attribute->Categories().GetSize());
  CQZCategoryEnum* duplicate = AddAndHandOver(std::move(copy));
  ASSERT_NE(duplicate, nullptr);
  ASSERT_TRUE(duplicate->AddValue(CloneValue(*first->Values().GetValue(0))));
  const std::string overlap = "Category '" + firstName + "' and 'copy'  in 'districts' are nondisjunct!";
  const std::string overlapping = "Categories are overlapping for the attribute districts!";

  const struct {
    const char* name;
    bool goOn;
    bool passes;
    std::vector<std::string> logged;
    std::vector<std::string> collected;
  } cases[] = {
      {"stops at the overlap", false, false, {overlap, overlapping}, {overlapping}},
      {"goes on", true, true, {overlapping}, {overlapping}}, // the pair is found once per stamp
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ErrorLogWatch log;
    CQZValidator validator;
    validator.SetContinueOnError(c.goOn);
    EXPECT_EQ(attribute->CheckBeforeBuild(validator, -1), c.passes);
    std::string expected;
    for (const std::string& line : c.logged)
      expected += line + "\n";
    EXPECT_EQ(log.NewText(), expected);
    std::vector<std::string> collected;
    for (const CQZValidatorItem& item : validator.Items())
      collected.push_back(item.text);
    EXPECT_EQ(collected, c.collected);
  }

  // The X-category sharing NULL with a category.
  ASSERT_TRUE(RemoveAndDestroy(duplicate));
  first->SetIncludeNULL(true);
  ASSERT_TRUE(first->Save());
  {
    test::ErrorLogWatch log;
    EXPECT_TRUE(attribute->HasOverlappingCategories());
    EXPECT_EQ(log.NewText(), "Category '" + firstName + "' and x-category in 'districts' are nondisjunct!\n");
  }
  first->SetIncludeNULL(false);
  EXPECT_FALSE(attribute->HasOverlappingCategories());

  // No category at all.
  CQZAttributeColumn* empty = NewAttribute(*loans, "district", 0, "none");
  ASSERT_NE(empty, nullptr);
  CQZValidator validator;
  EXPECT_FALSE(empty->CheckBeforeBuild(validator, -1));
  ASSERT_EQ(validator.Items().size(), 1u);
  EXPECT_EQ(validator.Items()[0].text, "No categories defined for the attribute none!");
}


// A clone carries copies of the categories and of the ready cards; copies
// need lists of one length and ready cards; rebinding follows the column of
// the same name into another matrix.
TEST_P(AttributeCards, ClonesCopiesAndRebindingFollowTheirColumns) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* districts = NewAttribute(*loans, "district", 100, "districts");
  ASSERT_NE(districts, nullptr);
  ASSERT_TRUE(districts->EnsureBitStrings());
  const RowLists rows = Rows(*districts);

  CQZAttribute* clone = districts->Clone();
  ASSERT_NE(clone, nullptr);
  const std::string cloneID = std::to_string(clone->GetRecord()->GetID());
  EXPECT_NE(clone->GetRecord()->GetID(), districts->GetRecord()->GetID());
  EXPECT_EQ(Count("tmQuantity", "Name = 'districts'"), 2);
  EXPECT_EQ(Count("tmCategory", "QuantityID = " + cloneID), districts->Categories().GetSize() + 1);
  EXPECT_EQ(clone->Categories().GetSize(), districts->Categories().GetSize());
  EXPECT_TRUE(clone->AreCardsReady());
  EXPECT_EQ(Rows(*clone), rows);

  districts->ReleaseBitStrings();
  EXPECT_FALSE(clone->CopyCardsFrom(*districts)); // the source's cards are not ready
  CQZAttributeColumn* none = NewAttribute(*loans, "district", 0, "none");
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->CopyCardsFrom(*clone)); // lists of other lengths
  EXPECT_FALSE(none->AreCardsReady());

  // The view repeats the loans' amount but not their district.
  CQZDataTable* view = Initialised("clientloans");
  ASSERT_NE(view, nullptr);
  CQZAttributeColumn* amounts = NewAttribute(*loans, "amount", 3, "amounts");
  ASSERT_NE(amounts, nullptr);
  ASSERT_TRUE(amounts->BuildCategoryCards(-1));
  EXPECT_FALSE(districts->RebindToMatrix(*view));
  EXPECT_EQ(districts->GetMatrix(), loans);
  ASSERT_TRUE(amounts->RebindToMatrix(*view));
  EXPECT_EQ(amounts->GetMatrix(), view);
  EXPECT_FALSE(amounts->AreCardsReady());
  EXPECT_EQ(Stored("tmQuantity", "AttributeID", "QuantityID = " + std::to_string(amounts->GetRecord()->GetID())),
            Column(*view, "amount")->GetRecord()->GetID());
}

// Names proposed and made unique within a matrix, lookups by name and by
// column, row positions, and the preparation of cards with its interrupt.
TEST_P(AttributeCards, NamesLookupsPositionsAndPreparation) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeColumn* age = NewAttribute(*loans, "district", 100, "Age");
  ASSERT_NE(age, nullptr);
  ASSERT_NE(NewAttribute(*loans, "district", 0, "Age (01)"), nullptr);
  CQZDataTable* other = Initialised("clients");
  ASSERT_NE(other, nullptr);

  const struct {
    const char* name;
    const CQZDataTable* matrix;
    const char* unique;
  } names[] = {
      {"Age", loans, "Age (02)"},     {"AGE", loans, "AGE (02)"},  {"Age (03)", loans, "Age (04)"},
      {"Age", other, "Age"},          {"Age", nullptr, "Age (02)"}, {"Height", loans, "Height"},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CQZAttribute::MakeUniqueName(c.name, c.matrix), c.unique);
  }
  ASSERT_NE(NewAttribute(*loans, "district", 0, "Age (04)"), nullptr);
  EXPECT_EQ(CQZAttribute::MakeUniqueName("Age (03)", loans), "Age (05)");
  EXPECT_EQ(Root().Attributes().FindByNameInMatrix("age", loans), age);
  EXPECT_EQ(Root().Attributes().FindByNameInMatrix("age", other), nullptr);
  CQZAttributeArray ofColumn;
  EXPECT_TRUE(Root().Attributes().CollectAttributesOfColumn(ofColumn, age->GetDataColumn()));
  EXPECT_EQ(ofColumn.GetSize(), 3);
  EXPECT_FALSE(Root().Attributes().CollectAttributesOfColumn(ofColumn, Column(*loans, "rate")));

  // The column's name as it would be proposed.
  CDBDataColumn* columnRow = age->GetDataColumn()->GetColumnRecord();
  const struct {
    const char* column;
    int32_t language;
    int32_t shift;
    const char* proposed;
  } defaults[] = {
      {"INCOME", 0, 0, "Income"},         {"income", 0, 0, "Income"},          {"IncomeTotal", 0, 0, "IncomeTotal"},
      {"DayOfWeek", 1, 0, "DenTýdne"},    {"DayOfWeek", 2, 0, "DenTydne"},     {"DayOfWeek", 0, 0, "DayOfWeek"},
      {"QUARTER", 1, 0, "Quarter"},       {"ČÍSLO", 0, 0, "Číslo"},            {"district", 0, -2, "District[t-2]"},
      {"district", 0, 3, "District[t+3]"}, {"", 0, 0, "?"},
  };
  const std::string columnName = columnRow->GetName();
  for (const auto& c : defaults) {
    SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.language));
    SetLanguage(c.language);
    columnRow->SetName(c.column);
    age->GetAttributeRecord()->SetItemShift(c.shift);
    EXPECT_EQ(age->GetDefaultName(), c.proposed);
  }
  columnRow->SetName(columnName);
  age->GetAttributeRecord()->SetItemShift(0);
  SetLanguage(0);

  // An interrupt stops the preparation of a list before anything is built.
  CQZAttributeArray attributes;
  attributes.Append(age);
  SetCancel(true);
  EXPECT_FALSE(attributes.PrepareBitStrings());
  EXPECT_FALSE(age->AreCardsReady());
  SetCancel(false);
  ASSERT_TRUE(attributes.PrepareBitStrings());
  ASSERT_TRUE(age->AreCardsReady());

  // Each row's position in its ordinary category; a row only the
  // X-category holds has none.
  const int32_t count = age->Categories().GetSize();
  ASSERT_GE(count, 2);
  std::vector<double> positions;
  for (int32_t row = 0; row < age->GetRecordCount(); ++row) {
    SCOPED_TRACE(row);
    const int32_t index = age->GetCategoryIndexOfRow(row, false);
    test::ErrorLogWatch log;
    EXPECT_EQ(CQZAttribute::GetRowPositions(row, {age}, positions), index != -1);
    if (index == -1) {
      EXPECT_EQ(log.NewText(), "Value of attribute 'Age' at row " + std::to_string(row + 1) + " belongs to X-category!\n");
      continue;
    }
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_DOUBLE_EQ(positions[0], static_cast<double>(index) / (count - 1));
  }
  EXPECT_EQ(age->GetCategoryPosition(0), 0.0);

  // The column's distinct values, and its attributes offered to templates.
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  ASSERT_TRUE(age->GetValueFrequencies(values, counts));
  EXPECT_EQ(values.GetSize(), static_cast<int32_t>(counts.size()));
  EXPECT_GE(values.GetSize(), count);
  ASSERT_TRUE(age->GetDataColumn()->PrepareExport());
  ASSERT_NE(age->GetDataColumn()->ExportAttributes(), nullptr);
  EXPECT_EQ(age->GetDataColumn()->ExportAttributes()->GetSize(), 3);
  EXPECT_TRUE(age->GetDataColumn()->ReleaseExport());
  EXPECT_TRUE(age->GetDataColumn()->DeleteAttributesLocalCache());
  EXPECT_FALSE(age->AreCardsReady());

  // From 100 categories on the overlap check shows its progress and may be
  // cancelled, which answers "no overlap" for the stamp.
  for (int32_t k = 0; k < 100; ++k) {
    auto empty = std::make_unique<CQZCategoryEnum>(*age, "empty " + std::to_string(k), 1000 + k);
    ASSERT_GE(age->Categories().Add(empty), 0);
  }
  static_cast<CQZCategoryEnum*>(age->Categories().GetCategory(0))->SetIncludeNULL(true); // as the X-category
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    SetCancel(cancel);
    m_interruptTests = 0;
    age->CategoriesChanged();
    EXPECT_EQ(age->HasOverlappingCategories(), !cancel);
    EXPECT_GT(m_interruptTests, 0);
  }
}

// A new attribute of a column proposes the column's name, unique in the
// matrix, and a character by the column's values; the templates read its
// kind of categories, its NULL category, its lists and the frequencies.
TEST_P(AttributeCards, ANewAttributeOfAColumnAndWhatItTellsTemplates) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = Loans();
  ASSERT_NE(loans, nullptr);
  CQZAttributeGroup* group = Root().GetRootAttributeGroup();
  ASSERT_NE(group, nullptr);
  const struct {
    const char* column;
    const char* name;
    DataCharacterType character;
  } kNew[] = {
      {"amount", "Amount", DataCharacterType::Ordinal},    {"amount", "Amount (01)", DataCharacterType::Ordinal},
      {"rate", "Rate", DataCharacterType::Cardinal},       {"paid", "Paid", DataCharacterType::Ordinal},
      {"district", "District", DataCharacterType::Nominal},
  };
  std::vector<CQZAttributeColumn*> made;
  for (const auto& c : kNew) {
    SCOPED_TRACE(c.name);
    CQZDataColumn* column = Column(*loans, c.column);
    ASSERT_NE(column, nullptr);
    auto attribute = std::make_unique<CQZAttributeColumn>(*column, group);
    EXPECT_EQ(attribute->GetName(), c.name);
    EXPECT_EQ(attribute->GetAttributeRecord()->GetGroup(), group->GetGroupRecord());
    made.push_back(AddAndHandOver(std::move(attribute)));
    ASSERT_NE(made.back(), nullptr);
    EXPECT_EQ(Stored("tmQuantity", "DataCharacterTypeID", std::string("Name = '") + c.name + "'"),
              static_cast<int32_t>(c.character));
  }

  CQZAttributeColumn* amount = made[0];
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  ASSERT_TRUE(amount->CreateEnumCategories(values, counts, true, "", 100, 0, 0, false));
  CQZAttributeColumn* rate = made[2];
  ASSERT_TRUE(rate->CreateEquidistantCategories(values, false, nullptr, nullptr, 5.0, 0, true, true, ""));
  const struct {
    CQZAttribute* attribute;
    const char* tag;
    const char* text;
  } kTags[] = {
      {amount, "DerivedFieldTransformation", "MapValues"}, {rate, "derivedfieldtransformation", "Discretize"},
      {amount, "IncludeNULLCategory", ""},                  {amount, "Name", "Amount"},
  };
  for (const auto& c : kTags) {
    SCOPED_TRACE(c.tag);
    std::string text = "?";
    ASSERT_TRUE(c.attribute->GetTagValue(text, c.tag));
    EXPECT_EQ(text, c.text);
  }
  // The X-category holds NULL but is no ordinary category; an ordinary one
  // that holds it is named.
  ASSERT_NE(amount->GetXCategory(), nullptr);
  CQZCategory* second = amount->Categories().GetCategory(1);
  second->SetIncludeNULL(true);
  std::string text;
  ASSERT_TRUE(amount->GetTagValue(text, "IncludeNULLCategory"));
  EXPECT_EQ(text, second->GetCategoryName());
  second->SetIncludeNULL(false);

  TagArray* array = nullptr;
  ASSERT_TRUE(amount->GetTagArray(array, "Category"));
  EXPECT_EQ(array->GetTagSize(), amount->Categories().GetSize());
  ASSERT_TRUE(amount->GetTagArray(array, "AttributeInGroup"));
  EXPECT_EQ(array->GetTagSize(), 0);
  EXPECT_FALSE(amount->GetTagArray(array, "Interval"));

  // Every amount but the missing one is in its own category; the cards are
  // built on the first question.
  ASSERT_FALSE(amount->AreCardsReady());
  CQZCategoryArray all;
  amount->GetAllCategories(all);
  for (CQZCategory* category : all) {
    SCOPED_TRACE(category->GetCategoryName());
    ASSERT_TRUE(category->GetTagValue(text, "frequency"));
    EXPECT_EQ(text, "1");
  }
  EXPECT_TRUE(amount->AreCardsReady());
  // Cards said ready but never made are not computed.
  amount->ReleaseBitStrings();
  amount->SetCardsReady(true);
  ASSERT_TRUE(second->GetTagValue(text, "Frequency"));
  EXPECT_EQ(text, "Not computed");
}

// The attributes over one matrix read together from a SQLite file: its
// rows come straight from the file until a value only the driver reads,
// where the driver's read takes over.
class AttributeCardsOnSQLite : public AttributeCards {};

// Another connection deletes the first row while the attributes over one
// matrix are read together, after that row was read and before the driver
// takes over (at a float in an integer column). The joint read is refused;
// the refusal stops the build with its message, rather than each attribute
// being read again alone from the changed table.
TEST_P(AttributeCardsOnSQLite, AChangeOfTheDataUnderAJointReadStopsTheBuild) {
  ASSERT_TRUE(Ready());
  // Readers and a writer side by side, as another process writes the file.
  ASSERT_TRUE(m_data->Execute("PRAGMA journal_mode=WAL"));
  ASSERT_TRUE(m_data->Execute("UPDATE manyrows SET grp = 2.5 WHERE id = 2500"));
  LoadWithCatalog();
  CQZDataTable* many = InitialisedWithKey("manyrows", "id");
  ASSERT_NE(many, nullptr);
  // No categories: they would read the fraction, which a column of whole
  // numbers refuses; the build meets it only after the change is found.
  CQZAttributeColumn* groups = NewAttribute(*many, "grp", 0, "groups");
  CQZAttributeColumn* ids = NewAttribute(*many, "id", 20, "ids");
  ASSERT_TRUE(groups != nullptr && ids != nullptr);
  // The first look for a break in the read comes after its first row.
  bool deleted = false;
  GenerationProgressHooks hooks;
  hooks.tickCount = [this] { return m_ticks += 1000; };
  hooks.dialog.printLine = [](std::string_view) {};
  hooks.dialog.takeInterrupt = [&] {
    const CGenerovaniInfoDlg* dialog = Context().Progress().GetSharedDlg();
    if (!deleted && dialog != nullptr && dialog->GetLevelPosition() == 1)
      deleted = m_data->Execute("DELETE FROM manyrows WHERE id = 1");
    return false;
  };
  hooks.dialog.catchSignals = false;
  Context().Progress().SetProgressOff(false);
  Context().Progress().SetHooks(hooks);
  test::ErrorLogWatch log;
  EXPECT_FALSE(BuildCardsOfAttributes({groups, ids}, -1));
  EXPECT_TRUE(deleted);
  EXPECT_NE(log.NewText().find("The data changed while they were read: row 1 no longer holds the values read from it"),
            std::string::npos);
  EXPECT_FALSE(groups->AreCardsReady());
  EXPECT_FALSE(ids->AreCardsReady());
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(AttributeCards);
ZELKOR_ON_SQLITE(AttributeCardsOnSQLite);

} // namespace zelkor
