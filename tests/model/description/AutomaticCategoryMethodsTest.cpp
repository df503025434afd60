// The automatic category methods of an attribute over the analysed data:
// equal-width intervals, the most frequent values, equal-frequency
// intervals and 'Others', with built-in names in each language, the NULL
// X-category, the activity rows, and the paths that end early (attribute
// in use, category limit, Cancel, refused arguments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../AnalysedColumns.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/files/SettingsFile.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CDBParams.h"
#include "db/CSortDBObjectArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZDataColumnSQLBase.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/ListedObjects.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// NewAttribute fills m_values and m_counts, and the tests hand both to the creating methods. A
// test that makes a second attribute empties them first.
class AutomaticCategoryMethods : public test::AnalysedColumnsTest {
protected:
  // A new attribute over a column of the loans, with the column's values
  // and counts read.
  CQZAttributeColumn* NewAttribute(const std::string& columnName) {
    LoadWithCatalog();
    // A fatal gtest assertion cannot be used in a function that returns a value, so problems are
    // reported with EXPECT and a null result. Callers therefore assert that the pointer is not
    // null before using it.
    CQZDataTable* loans = Initialised("loans");
    if (loans == nullptr)
      return nullptr;
    CQZDataColumn* column = Column(*loans, columnName);
    EXPECT_NE(column, nullptr) << columnName;
    if (column == nullptr)
      return nullptr;
    auto* group = static_cast<CDBAttributeGroup*>(Metabase().FindTableByName("tmQuantityGroup")->GetAt(0));
    auto row = std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "a_" + columnName, column->GetColumnRecord(),
                                              group);
    // The attribute takes over its record and is itself handed to AddListed; from here on the test
    // works with the plain pointer that comes back.
    CQZAttributeColumn* attribute = test::AddListed(std::make_unique<CQZAttributeColumn>(std::move(row), column));
    bool tooMany = false;
    bool interrupted = false;
    EXPECT_TRUE(static_cast<CQZDataColumnSQLBase*>(column)->ReadValueCounts(m_values, m_counts, false, 0, tooMany,
                                                                            interrupted));
    return attribute;
  }
  // "name=text" of the ordinary categories in order, then "X:" and the
  // X-category's.
  static std::vector<std::string> Picture(const CQZAttribute& attribute) {
    // One string per category lets a single comparison check names, contents and order together.
    // The NULL X-category has no text, so its line is "X:NULL=".
    std::vector<std::string> lines;
    CQZCategoryArray all;
    attribute.GetAllCategories(all);
    for (const CQZCategory* category : all)
      lines.push_back((category->IsXCategory() ? "X:" : "") + category->GetCategoryName() + "=" +
                      category->GetText());
    return lines;
  }
  // The tests find code 20201 after an enumeration, 20203 after equal-width intervals and 20204
  // after equal frequencies, one row for each call.
  int32_t ActivityRows(int32_t code) { return Count("tpActivityLog", "ActivityCode = " + std::to_string(code)); }
  void SetLanguage(int32_t language) {
    const auto path = m_settingsDir.Path() / "Common.ini";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the settings are read from it below.
    std::ofstream(path, std::ios::binary) << "[General]\nLanguageType=" << language << "\n";
    Context().DataParams() = CQZDataParams(SettingsFile(path));
    // A failed assertion here ends only this helper, not the calling test, which would then go on
    // to fail on the names of the wrong language.
    ASSERT_TRUE(Context().DataParams().LoadFromRegistry());
  }

  // The distinct values of the column last read by NewAttribute, with their frequencies in
  // m_counts.
  CSortQZValueArray m_values;
  std::vector<uint32_t> m_counts;
  test::TempDir m_settingsDir;
};

// Kind 1 runs on the integer column amount with the bounds cast to int32_t; the other kind runs on
// rate with the bounds as they are. The names are pieces separated by '|', as NamePiece takes
// them.
struct EquidistantMethodCase {
  const char* name;
  int32_t kind;
  double from;
  double to;
  double length;
  int32_t count;
  bool closeLeft;
  bool mnemonic;
  const char* names;
  std::vector<std::string> picture;
};

// Without mnemonic names a category is named by its interval text. With them, piece k of the given
// names is used, and where it is empty or absent the name is "ed_" and the number counted from 1:
// "a||c" names the first and third, while the others become ed_2 and ed_4. The rate case expects
// no X-category line.
const EquidistantMethodCase kEquidistant[] = {
    {"length 3 closed left", 1, 0, 10, 3, 0, true, true, "",
     {"ed_1=<0;2>", "ed_2=<3;5>", "ed_3=<6;8>", "ed_4=<9;12>", "X:NULL="}},
    {"length 3", 1, 0, 10, 3, 0, false, false, "",
     {"<0;3>=<0;3>", "(3;6>=(3;6>", "(6;9>=(6;9>", "(9;12>=(9;12>", "X:NULL="}},
    {"count 4 named", 1, 0, 10, 0, 4, false, true, "a||c",
     {"a=<0;3>", "ed_2=(3;6>", "c=(6;9>", "ed_4=(9;12>", "X:NULL="}},
    {"reals count 4", 2, 0, 1, 0, 4, true, true, "",
     {"ed_1=<0;0.25)", "ed_2=<0.25;0.5)", "ed_3=<0.5;0.75)", "ed_4=<0.75;1>"}},
};

TEST_P(AutomaticCategoryMethods, EquidistantIntervalsAndTheNullCategory) {
  ASSERT_TRUE(Ready());
  for (const EquidistantMethodCase& c : kEquidistant) {
    SCOPED_TRACE(c.name);
    // The arrays still hold the column of the previous case, so they are emptied before
    // NewAttribute reads another column into them.
    m_values.DeleteAll();
    m_counts.clear();
    CQZAttributeColumn* attribute = NewAttribute(c.kind == 1 ? "amount" : "rate");
    ASSERT_NE(attribute, nullptr);
    LoadOptions::Current().ActivityLog = true;
    // The log keeps its rows from one case to the next, so the check is for one row more than
    // before and not for a total.
    const int32_t rowsBefore = ActivityRows(20203);
    // The two branches make pointers to different value classes, which have no common type.
    // Turning one into a pointer to the base class gives the conditional a type the other converts
    // to.
    std::unique_ptr<CQZValue> from = c.kind == 1 ? std::unique_ptr<CQZValue>(std::make_unique<CQZValueNum>(
                                                       static_cast<int32_t>(c.from)))
                                                 : std::make_unique<CQZValueFloat>(c.from);
    std::unique_ptr<CQZValue> to = c.kind == 1 ? std::unique_ptr<CQZValue>(std::make_unique<CQZValueNum>(
                                                     static_cast<int32_t>(c.to)))
                                               : std::make_unique<CQZValueFloat>(c.to);
    ASSERT_TRUE(attribute->CreateEquidistantCategories(m_values, false, from.get(), to.get(), c.length, c.count,
                                                       c.closeLeft, c.mnemonic, c.names));
    EXPECT_EQ(Picture(*attribute), c.picture);
    EXPECT_EQ(ActivityRows(20203), rowsBefore + 1);
    EXPECT_EQ(ActivityRows(101), 0) << "the created objects write no rows of their own";
    // The picture consists of strings and not of pointers to categories, so it can still be
    // compared after the process is started anew.
    const std::vector<std::string> made = Picture(*attribute);
    // Loading from the source data in a new process shows that the categories were stored with the
    // same names, bounds and order, and not only built in memory.
    StartProcess();
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(Root().LoadData());
    auto* reloaded = static_cast<CQZAttribute*>(Root().Attributes().FindByName("a_" + std::string(c.kind == 1 ? "amount" : "rate")));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Picture(*reloaded), made);
    // Three cases create an attribute named a_amount. Removing it here leaves the name free, so
    // FindByName in the next case finds that case's own attribute.
    ASSERT_TRUE(RemoveAndDestroy(reloaded));
  }
}

// A text column has no bounds to give, so both are null and no interval is made, yet the call
// succeeds. The second run finds the NULL X-category already there, and the stored count stays at
// 1.
TEST_P(AutomaticCategoryMethods, TextAttributesGetOnlyTheNullCategoryAndASecondRunAddsNone) {
  ASSERT_TRUE(Ready());
  CQZAttributeColumn* attribute = NewAttribute("district");
  ASSERT_NE(attribute, nullptr);
  ASSERT_TRUE(attribute->CreateEquidistantCategories(m_values, false, nullptr, nullptr, 3, 0, true, true, ""));
  EXPECT_EQ(Picture(*attribute), (std::vector<std::string>{"X:NULL="}));
  ASSERT_TRUE(attribute->CreateEquidistantCategories(m_values, false, nullptr, nullptr, 3, 0, true, true, ""));
  EXPECT_EQ(Picture(*attribute), (std::vector<std::string>{"X:NULL="}));
  EXPECT_EQ(Count("tmCategory"), 1);
}

TEST_P(AutomaticCategoryMethods, EnumerationKeepsTheMostFrequentAndOthersGathersTheRest) {
  ASSERT_TRUE(Ready());
  CQZAttributeColumn* attribute = NewAttribute("district");
  ASSERT_NE(attribute, nullptr);
  LoadOptions::Current().ActivityLog = true;
  // The limit of 2 applies to the chosen values only; 'Others' and the NULL X-category come on
  // top, which makes the four lines checked below.
  ASSERT_TRUE(attribute->CreateEnumCategories(m_values, m_counts, true, "", 2, 0, 0, true));
  // Praha has two rows (its two spellings merged), every other district
  // one: among those the last in value order is chosen; the rest go to
  // 'Others', and the row without a district to the NULL X-category.
  const std::vector<std::string> picture = Picture(*attribute);
  ASSERT_EQ(picture.size(), 4u);
  // Compared without regard to case, because two spellings are merged into this value and the test
  // does not settle which of them is shown.
  EXPECT_TRUE(EqualsNoCase(picture[0], "Praha=Praha")) << picture[0];
  EXPECT_EQ(picture[1], "Ústí nad Labem=Ústí nad Labem");
  // The gathered values are joined by '/' in value order. O'Brien also shows that an apostrophe in
  // a value comes through unchanged.
  EXPECT_EQ(picture[2], "Others=Brno/O'Brien/Plzeň");
  EXPECT_EQ(picture[3], "X:NULL=");
  EXPECT_EQ(ActivityRows(20201), 1);
}

// An 'Others' category that cannot be stored fails the enumeration; the
// categories made before it stay (nothing is rolled back).
TEST_P(AutomaticCategoryMethods, AnOthersCategoryThatCannotBeStoredFailsTheEnumeration) {
  ASSERT_TRUE(Ready());
  CQZAttributeColumn* attribute = NewAttribute("district");
  ASSERT_NE(attribute, nullptr);
  // The first two inserts into tmCategory store the two most frequent values and succeed; the
  // third stores 'Others' and is refused.
  Metabase().SetStatementFault("INSERT INTO tmCategory (", 3);
  EXPECT_FALSE(attribute->CreateEnumCategories(m_values, m_counts, true, "", 2, 0, 0, true));
  // Read while the fault is still set. A false result of the call alone would not show that it
  // came from this insert.
  const bool refused = Metabase().GetStatementFault()->HasFired();
  Metabase().ClearStatementFault();
  EXPECT_TRUE(refused) << "the third category made is 'Others'";
  // Two lines, in memory as in the table: the failure ends the work before the NULL X-category is
  // made.
  EXPECT_EQ(Picture(*attribute).size(), 2u);
  EXPECT_EQ(Count("tmCategory"), 2);
}

TEST_P(AutomaticCategoryMethods, EquifrequencyNamesInEveryLanguage) {
  ASSERT_TRUE(Ready());
  // Six values of one row each, cut into three: a value that would bring
  // the count exactly to the target opens the next category, so the first
  // holds one value, the second two, the last the rest.
  const std::vector<std::vector<std::string>> expected = {
      {"low=<-300;500)", "avg=<500;1000)", "high=<1000;100000>", "X:NULL="},
      {"nižší=<-300;500)", "průměr=<500;1000)", "vyšší=<1000;100000>", "X:NULL="},
      {"nizsi=<-300;500)", "prumer=<500;1000)", "vyssi=<1000;100000>", "X:NULL="},
  };
  for (int32_t language = 0; language < 3; ++language) {
    SCOPED_TRACE(language);
    m_values.DeleteAll();
    m_counts.clear();
    CQZAttributeColumn* attribute = NewAttribute("amount");
    ASSERT_NE(attribute, nullptr);
    // The language has to be in place before the categories are created, since the built-in names
    // are stored as category names at that moment.
    SetLanguage(language);
    LoadOptions::Current().ActivityLog = true;
    ASSERT_TRUE(attribute->CreateEquifrequencyCategories(m_values, m_counts, false, nullptr, nullptr, 3, 0, 0, false,
                                                         true, ""));
    EXPECT_EQ(Picture(*attribute), expected[static_cast<size_t>(language)]);
    EXPECT_EQ(ActivityRows(20204), 1);
    // Each language needs a fresh a_amount without categories, and an empty log lets the next pass
    // expect exactly one row.
    ASSERT_TRUE(RemoveAndDestroy(attribute));
    Execute("DELETE FROM tpActivityLog");
  }
}

TEST_P(AutomaticCategoryMethods, EarlyEndsRunTheFinalPartAndRefusalsCreateNothing) {
  ASSERT_TRUE(Ready());
  CQZAttributeColumn* attribute = NewAttribute("amount");
  ASSERT_NE(attribute, nullptr);
  const std::unique_ptr<CQZValue> zero = std::make_unique<CQZValueNum>(0);
  const std::unique_ptr<CQZValue> hundred = std::make_unique<CQZValueNum>(100);
  {
    SCOPED_TRACE("refused arguments and the attribute in use");
    test::ErrorLogWatch log;
    // In turn: a negative length, a negative count, neither of them given, zero equal-frequency
    // categories and a negative limit of chosen values. The arguments are refused before anything
    // is created.
    EXPECT_FALSE(attribute->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), -1, 0, true, true, ""));
    EXPECT_FALSE(attribute->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), 0, -2, true, true, ""));
    EXPECT_FALSE(attribute->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), 0, 0, true, true, ""));
    EXPECT_FALSE(attribute->CreateEquifrequencyCategories(m_values, m_counts, false, nullptr, nullptr, 0, 0, 0, false,
                                                          true, ""));
    EXPECT_FALSE(attribute->CreateEnumCategories(m_values, m_counts, false, "", -1, 0, 0, false));
    // A use counter above 0 marks the attribute as used in task settings, which refuses even valid
    // arguments. It goes back to 0 so that the blocks below can create categories on the same
    // attribute.
    attribute->GetAttributeRecord()->UseCounter() = 1;
    EXPECT_FALSE(attribute->CreateEnumCategories(m_values, m_counts, false, "", 5, 0, 0, false));
    attribute->GetAttributeRecord()->UseCounter() = 0;
    EXPECT_EQ(Count("tmCategory"), 0) << "not even the NULL category";
    EXPECT_NE(log.NewText().find("Attribute 'a_amount' is already used in task settings and therefore its categories "
                                 "cannot be changed!"),
              std::string::npos);
    // If the first and the last position differ, the name occurs at least twice, so more than one
    // refusal was logged.
    EXPECT_NE(log.NewText().find("a_amount"), log.NewText().rfind("a_amount")) << log.NewText();
    EXPECT_NE(log.NewText().find("Attribute 'a_amount': no categories created, either the length or the count must "
                                 "be given."),
              std::string::npos);
  }
  {
    SCOPED_TRACE("the category limit");
    CDBParams* limit = Metabase().GetParams().FindByName("CategoryCountMax");
    ASSERT_NE(limit, nullptr);
    // The range 0 to 100 by 10 would give ten intervals. The limit of 2 stops after <10;19>, but
    // the call still succeeds with a logged message, and the NULL X-category is added beyond the
    // limit.
    limit->longValue = 2;
    test::ErrorLogWatch log;
    ASSERT_TRUE(attribute->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), 10, 0, true, true, ""));
    EXPECT_EQ(Picture(*attribute), (std::vector<std::string>{"ed_1=<0;9>", "ed_2=<10;19>", "X:NULL="}));
    EXPECT_NE(log.NewText().find("a_amount: Too many categories. Not all categories were created."), std::string::npos);
    // The limit is put back and the attribute removed, because the next block creates a_amount
    // again and needs three intervals.
    limit->longValue = 10000;
    ASSERT_TRUE(RemoveAndDestroy(attribute));
  }
  {
    SCOPED_TRACE("Cancel after three intervals");
    m_values.DeleteAll();
    m_counts.clear();
    CQZAttributeColumn* again = NewAttribute("amount");
    ASSERT_NE(again, nullptr);
    LoadOptions::Current().NoProgress = false;
    // Logging is switched on only now, after the earlier calls of this test, so the single row
    // expected below belongs to the cancelled run.
    LoadOptions::Current().ActivityLog = true;
    HeadlessDialogHooks hooks;
    hooks.printLine = [](std::string_view) {};
    // The hook looks at the live list, so the interrupt comes as soon as the third interval is in
    // it. Length 1 over 0 to 100 would otherwise make a hundred.
    hooks.takeInterrupt = [&again] { return again->Categories().GetSize() >= 3; };
    hooks.catchSignals = false;
    // Cancel is not a failure: the call returns true and keeps the intervals made so far.
    ASSERT_TRUE(again->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), 1, 0, true, true, "",
                                                   hooks));
    EXPECT_EQ(again->Categories().GetSize(), 3);
    EXPECT_NE(again->GetXCategory(), nullptr) << "the final part ran";
    EXPECT_EQ(ActivityRows(20203), 1);
  }
}

// Under an open progress dialog the creation is one of its levels: an
// interrupt ends the creation loop and the walk of 'Others', and the final
// part runs all the same. Equal frequencies stop only on the wait dialog's
// Cancel, so they run on.
TEST_P(AutomaticCategoryMethods, AnInterruptedProgressLevelEndsTheLoopsButNotTheFinalPart) {
  ASSERT_TRUE(Ready());
  // Declared outside the lambda because the tick hook keeps a reference to it after the lambda has
  // returned.
  uint32_t ticks = 0;
  // The process's progress dialog, open, asked to stop at every look.
  const auto interruptAll = [this, &ticks] {
    GenerationProgressHooks hooks;
    // The clock moves on by 1000 at each reading, so the test sees time pass without waiting.
    hooks.tickCount = [&ticks] { return ticks += 1000; };
    hooks.dialog.printLine = [](std::string_view) {};
    hooks.dialog.takeInterrupt = [] { return true; };
    hooks.dialog.catchSignals = false;
    LoadOptions::Current().NoProgress = false;
    Context().Progress().SetProgressOff(false);
    Context().Progress().SetHooks(hooks);
  };
  {
    CQZAttributeColumn* amount = NewAttribute("amount");
    ASSERT_NE(amount, nullptr);
    // The hooks are set before the dialog object below is constructed, so the open level already
    // works with them.
    interruptAll();
    // This object keeps the progress level open until the end of the block, so both creations
    // below run inside it.
    CGenerovaniInfoDlgObal import(Context().Progress(), "Import", 1);
    const auto zero = std::make_unique<CQZValueNum>(0);
    const auto hundred = std::make_unique<CQZValueNum>(100);
    ASSERT_TRUE(amount->CreateEquidistantCategories(m_values, false, zero.get(), hundred.get(), 10, 0, true, true, ""));
    // The interrupt is there at the first look, so not even one interval is made, yet the call
    // succeeds and the NULL X-category is added.
    EXPECT_EQ(Picture(*amount), (std::vector<std::string>{"X:NULL="}));
    // Runs on the same attribute, which by now has its NULL X-category; the picture shows that it
    // is not added a second time.
    ASSERT_TRUE(amount->CreateEquifrequencyCategories(m_values, m_counts, false, nullptr, nullptr, 3, 0, 0, false,
                                                      true, ""));
    EXPECT_EQ(Picture(*amount),
              (std::vector<std::string>{"low=<-300;500)", "avg=<500;1000)", "high=<1000;100000>", "X:NULL="}));
  }
  m_values.DeleteAll();
  m_counts.clear();
  CQZAttributeColumn* district = NewAttribute("district");
  ASSERT_NE(district, nullptr);
  interruptAll();
  CGenerovaniInfoDlgObal import(Context().Progress(), "Import", 1);
  // The same first look ends both the choice of values and the gathering of the rest, so 'Others'
  // is not created from a partial walk.
  ASSERT_TRUE(district->CreateEnumCategories(m_values, m_counts, false, "", 2, 0, 0, true));
  EXPECT_EQ(Picture(*district), (std::vector<std::string>{"X:NULL="})) << "no category, not even 'Others'";
}

// The refusals come from the statement layer, the same for both drivers.
class AutomaticCategoryFaults : public AutomaticCategoryMethods {};

// Every statement of an enumeration with 'Others' and the NULL category,
// then of equal-width intervals, refused in turn: whatever was made before
// the refusal stays (nothing is rolled back), and memory says what is
// stored.
TEST_P(AutomaticCategoryFaults, RefusedStatementsLeaveMemoryAsStored) {
  ASSERT_TRUE(Ready());
  // Both variables are shared by the steps: arrange sets the attribute, operation works on it and
  // records the picture, and check compares that picture with the reloaded one.
  CQZAttributeColumn* attribute = nullptr;
  std::vector<std::string> afterOperation;
  test::FaultLoopSteps steps;
  steps.arrange = [&] {
    // Each round must start from the same stored state with the name a_district free. What belongs
    // to a category is deleted before the categories, and the attributes go last.
    for (const char* table : {"tmCategoryEnumValue", "tmInterval", "tmCategory", "tmValue", "tmQuantity"})
      Execute(std::string("DELETE FROM ") + table);
    m_values.DeleteAll();
    m_counts.clear();
    attribute = NewAttribute("district");
  };
  steps.operation = [&] {
    const bool done = attribute->CreateEnumCategories(m_values, m_counts, false, "", 2, 0, 0, true);
    // Taken whether or not the call succeeded, since after a refusal this is what memory claims to
    // be stored.
    afterOperation = Picture(*attribute);
    return done;
  };
  steps.reload = [&] {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    return Root().LoadData();
  };
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    // The tables are looked up at each call, so no pointer from before a reload is kept.
    for (const char* name : {"tmQuantity", "tmCategory", "tmInterval", "tmValue", "tmCategoryEnumValue"})
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  steps.check = [&](bool, bool refused) {
    // The attribute is found again by name, because the reload has built new objects from the
    // stored rows.
    auto* reloaded = static_cast<CQZAttribute*>(Root().Attributes().FindByName("a_district"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Picture(*reloaded), afterOperation);
    // A round without a refusal must give the full result: two chosen values, 'Others' and the
    // NULL X-category. After a refusal the number depends on which statement was hit, so only the
    // match with the stored state is checked.
    if (!refused) {
      EXPECT_EQ(afterOperation.size(), 4u);
    }
  };
  // The metabase is passed as a function and fetched when needed, so no reference to it is held
  // across the StartProcess in the reload step. The lower bound keeps a loop that ended almost at
  // once from passing.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 10);
}

ZELKOR_ON_BOTH_DRIVERS(AutomaticCategoryMethods);
ZELKOR_ON_SQLITE(AutomaticCategoryFaults);

} // namespace
} // namespace zelkor
