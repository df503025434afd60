// The data-description tables over a real metabase: rows made, reloaded with
// their references resolved, counted, refused and removed.
#include <gtest/gtest.h>

#include <memory>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/TableSchema.h"
#include "schema/MetabaseSchema.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBAttributeInGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataJoin.h"
#include "schema/description/CDBDataTable.h"
#include "schema/description/CDBRelationship.h"
#include "schema/description/CDBRelationshipLink.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CodeListUnit.h"
#include "schema/tasks/CDBTask.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// A code table declared here from its table info. Its rows serve as column sub-types (1 and 4)
// and, in the copy test, row 3 serves as a bracket type, since these parameters take a
// CDBObjectList.
inline constexpr DBTableInfo kAttributeSubTypes{"tsAttributeSubType", 100, -1, TableKind::Code};
using CDBAttributeSubType = DBCodeListRow<kAttributeSubTypes>;

// The tables of the data description, in their load order, and the value
// table of the database.
struct Description {
  // The value table belongs to the database and must be registered there already, as the result of
  // FindTable is dereferenced at once. The other arrays are members and go away with the
  // Description.
  explicit Description(CDBObjectDatabase& db)
      : values(*db.FindTable(kTmValue.typeCode)), subTypes(&db), matrices(&db), joins(&db), columns(&db),
        relationships(&db), links(&db), groups(&db), attributes(&db), categories(&db), enumValues(&db), intervals(&db),
        memberships(&db) {}

  // The chain stops at the first table that fails. Joins load before relationships, so
  // ResolveRelationships has to wait until tmRelationship is in memory; it sets each join's
  // relationship and counts the join there. Links come after the columns and relationships they
  // name, attributes after their groups, and categories after their attributes.
  bool Load() {
    return values.Load() && subTypes.Load() && matrices.Load() && joins.Load() && columns.Load() &&
           relationships.Load() && links.Load() && joins.ResolveRelationships() && groups.Load() && attributes.Load() &&
           categories.Load() && enumValues.Load() && intervals.Load() && memberships.Load();
  }

  CSortDBObjectArray& values;
  DBCodeListArray<CDBAttributeSubType> subTypes;
  CSortDBDataTableArray matrices;
  CSortDBDataJoinArray joins;
  CSortDBDataColumnArray columns;
  CSortDBRelationshipArray relationships;
  CSortDBRelationshipLinkArray links;
  CSortDBAttributeGroupArray groups;
  CSortDBAttributeArray attributes;
  CSortDBCategoryArray categories;
  CSortDBCategoryEnumValueArray enumValues;
  CSortDBIntervalArray intervals;
  CSortDBAttributeInGroupArray memberships;
};

// The tests work on arrays held in m_tables and not on the metabase's own loader. This lets Reload
// throw the rows away and read them back, so a test can tell what was stored from what was only in
// memory.
class DataDescription : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    // The tables can only be created on a database that is ready, and a return inside the base
    // SetUp does not end this one.
    if (!Ready())
      return;
    ASSERT_TRUE(CreateTable<CDBValue>(*m_db));
    ASSERT_TRUE(CreateTable<CDBAttributeSubType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBDataTable>(*m_db));
    ASSERT_TRUE(CreateTable<CDBDataJoin>(*m_db));
    ASSERT_TRUE(CreateTable<CDBDataColumn>(*m_db));
    ASSERT_TRUE(CreateTable<CDBRelationship>(*m_db));
    ASSERT_TRUE(CreateTable<CDBRelationshipLink>(*m_db));
    ASSERT_TRUE(CreateTable<CDBAttributeGroup>(*m_db));
    ASSERT_TRUE(CreateTable<CDBAttribute>(*m_db));
    ASSERT_TRUE(CreateTable<CDBCategory>(*m_db));
    ASSERT_TRUE(CreateTable<CDBCategoryEnumValue>(*m_db));
    ASSERT_TRUE(CreateTable<CDBInterval>(*m_db));
    ASSERT_TRUE(CreateTable<CDBAttributeInGroup>(*m_db));
    // Description has no array for these two tables. An attribute's CanDelete looks into them
    // itself when asked, so they have to exist even for tests that put nothing in them.
    Execute("CREATE TABLE tmQuantityMutualDep (QuantityMutualDepID INTEGER, RowQuantityID INTEGER, "
            "ColQuantityID INTEGER)");
    Execute("CREATE TABLE tbBKMILiteral (BKMILiteralID INTEGER, QuantityID INTEGER)");
    m_tables = std::make_unique<Description>(*m_db);
    // Loading the empty group table also makes its root row with key 1. MakeSample depends on it
    // as the parent of "Personal", which therefore gets key 2.
    ASSERT_TRUE(m_tables->Load());
  }
  void TearDown() override {
    // The arrays were built on the database, so they go before the base class takes it down.
    m_tables.reset();
    DatabaseFixture::TearDown();
  }

  // Drops every row from memory and loads the tables again.
  [[nodiscard]] bool Reload() {
    // The reset comes first because an assignment alone would build the new Description while the
    // old one still lived on the same database. Row pointers taken before a Reload must be looked
    // up again afterwards.
    m_tables.reset();
    m_tables = std::make_unique<Description>(*m_db);
    return m_tables->Load();
  }

  // A matrix "Patients" with columns "BirthDate" and "BirthDate.Year" (a
  // date part), a matrix "Visits" with a column "PatientID", a relationship
  // Patients -> Visits on those columns and a join of Visits through it, and
  // an attribute on BirthDate with one category, filed in a group.
  void MakeSample() {
    CSortDBObjectListArray& kinds = m_tables->subTypes;
    // Keys run from 1 in each empty table and the tests look rows up by number: Patients is 1 and
    // Visits 2; BirthDate, BirthDate.Year and PatientID are columns 1, 2 and 3. A row added before
    // or between these shifts the numbers, as the test with "Archive" does on purpose.
    auto* patients = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Patients", nullptr));
    ASSERT_NE(patients, nullptr);
    auto* visits = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Visits", nullptr));
    ASSERT_NE(visits, nullptr);
    auto* birth = AddNewRow(std::make_unique<CDBDataColumn>(
        CDBDataColumn::NewID(), "BirthDate", patients,
        kinds.FindByID(1) == nullptr ? nullptr : static_cast<CDBObjectList*>(kinds.FindByID(1)), nullptr, nullptr,
        nullptr));
    ASSERT_NE(birth, nullptr);
    // No source column is passed here. The next load finds it from the name: the part before the
    // last dot, "BirthDate", is looked up as a column.
    auto* year = AddNewRow(std::make_unique<CDBDataColumn>(CDBDataColumn::NewID(), "BirthDate.Year", patients,
                                                           static_cast<CDBObjectList*>(kinds.FindByID(4)), nullptr,
                                                           nullptr, nullptr));
    ASSERT_NE(year, nullptr);
    auto* patientId = AddNewRow(std::make_unique<CDBDataColumn>(CDBDataColumn::NewID(), "PatientID", visits, nullptr,
                                                                nullptr, nullptr, nullptr));
    ASSERT_NE(patientId, nullptr);
    auto* relationship = AddNewRow(std::make_unique<CDBRelationship>(CDBRelationship::NewID(), patients, visits));
    ASSERT_NE(relationship, nullptr);
    // The pair counts BirthDate once, and the attribute "Age" below counts it again, which gives
    // the stored 2 that several tests expect.
    ASSERT_NE(
        AddNewRow(std::make_unique<CDBRelationshipLink>(CDBRelationshipLink::NewID(), relationship, birth, patientId)),
        nullptr);
    // The join needs the relationship to be in its table first, and while it exists the
    // relationship refuses deletion.
    ASSERT_NE(AddNewRow(std::make_unique<CDBDataJoin>(CDBDataJoin::NewID(), visits, relationship)), nullptr);
    auto* group = AddNewRow(
        std::make_unique<CDBAttributeGroup>(CDBAttributeGroup::NewID(), "Personal", m_tables->groups.FindRow(1)));
    ASSERT_NE(group, nullptr);
    auto* age = AddNewRow(std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Age", birth, group));
    ASSERT_NE(age, nullptr);
    ASSERT_NE(AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), age, nullptr, "young", 1)), nullptr);
  }

  // Only the fact that the pointer is not null matters: it tells CanDelete that there is a window.
  // It points at a plain char, so nothing may read through it.
  const WindowContext* Window() const { return reinterpret_cast<const WindowContext*>(&m_window); }

  std::unique_ptr<Description> m_tables;
  char m_window = 0;
};

TEST_P(DataDescription, MadeRowsLoadAgainWithReferencesResolvedListsFilledAndCountersStored) {
  MakeSample();
  // The checks that follow are on rows read back from the database, not on the objects MakeSample
  // built.
  ASSERT_TRUE(Reload());
  Description& t = *m_tables;
  CDBDataTable* patients = t.matrices.FindRow(1);
  CDBDataTable* visits = t.matrices.FindRow(2);
  ASSERT_NE(patients, nullptr);
  EXPECT_EQ(patients->GetShortName(), "Patients");
  // MakeSample gave only a name, so these are the values a new matrix starts with and stores: -1
  // for the record count and the parent, "-" for the notice.
  EXPECT_EQ(patients->GetRecordCount(), -1);
  EXPECT_EQ(patients->GetParentMatrixID(), -1);
  EXPECT_EQ(patients->GetNotice(), "-");
  EXPECT_EQ(patients->Columns().GetSize(), 2u);
  EXPECT_EQ(visits->Joins().GetSize(), 1u);

  // The name is looked up within one matrix and without regard to case.
  CDBDataColumn* birth = t.columns.FindByName("birthdate", patients);
  CDBDataColumn* year = t.columns.FindRow(2);
  ASSERT_NE(birth, nullptr);
  EXPECT_EQ(year->GetSourceDataColumn(), birth) << "a date part takes the column named before its last dot";
  EXPECT_EQ(year->GetSourceHypothesisID(), -1);
  EXPECT_EQ(birth->GetPrimaryKeyPosition(), -1);

  CDBRelationship* relationship = t.relationships.FindRow(1);
  EXPECT_EQ(relationship->GetParentMatrix(), patients);
  EXPECT_EQ(relationship->Links().GetSize(), 1u);
  EXPECT_EQ(relationship->GetJoinCount(), 1) << "counted by the pass after tmRelationship loaded";
  EXPECT_EQ(t.joins.FindRow(1)->GetRelationship(), relationship);

  // Persistent counters: each matrix by the relationship, BirthDate by the
  // column pair and the attribute.
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 1);
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 2"), 1);
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 1"), 2);
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 3"), 1);

  CDBAttributeGroup* root = t.groups.FindRow(1);
  CDBAttributeGroup* personal = t.groups.FindRow(2);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Root group of attributes");
  EXPECT_EQ(t.groups.GetRoot(), root);
  EXPECT_EQ(personal->GetParentGroup(), root);
  EXPECT_TRUE(root->ChildGroups().Contains(personal));
  CDBAttribute* age = t.attributes.FindRow(1);
  EXPECT_EQ(age->GetDataColumn(), birth);
  // MakeSample adds no row to the membership table. The group passed to the attribute's
  // constructor is enough to put it in both lists.
  EXPECT_TRUE(personal->HomeAttributes().Contains(age));
  EXPECT_TRUE(personal->AllAttributes().Contains(age));
  ASSERT_EQ(age->Categories().GetSize(), 1u);
  EXPECT_TRUE(age->Categories().GetAt(0)->IsValid());
}

TEST_P(DataDescription, RemovingRowsGivesBackTheirCountsAndRulesRefuseWhileInUse) {
  MakeSample();
  ASSERT_TRUE(Reload());
  Description& t = *m_tables;
  CDBDataTable* patients = t.matrices.FindRow(1);
  CDBRelationship* relationship = t.relationships.FindRow(1);
  CDBDataJoin* join = t.joins.FindRow(1);
  {
    // The watch sees only text logged after it was made, so each block has its own.
    test::ErrorLogWatch log;
    EXPECT_FALSE(patients->CanDelete()) << "the relationship counts it";
    EXPECT_FALSE(relationship->CanDelete(Window())) << "a join goes through it";
    EXPECT_EQ(log.NewText(), "") << "no word without a window, nor under Quiet";
  }
  // The refusal of a matrix in use is logged only with a window and with Quiet off. The block uses
  // EXPECT throughout, so a failed check still reaches the line that turns Quiet on again.
  LoadOptions::Current().Quiet = false;
  {
    test::ErrorLogWatch log;
    EXPECT_FALSE(patients->CanDelete(Window()));
    EXPECT_EQ(log.NewText(), "Data matrix cannot be deleted because it is used!\n");
  }
  LoadOptions::Current().Quiet = true;

  // The order goes from the outside in. The join holds the relationship's only count, so it goes
  // first, then the column pairs, then the relationship itself.
  ASSERT_TRUE(join->Remove());
  EXPECT_EQ(relationship->GetJoinCount(), 0);
  EXPECT_FALSE(t.matrices.FindRow(2)->Joins().Contains(join));
  EXPECT_EQ(t.joins.FindRow(1), nullptr);
  EXPECT_TRUE(relationship->CanDelete(Window()));
  ASSERT_TRUE(RemoveChildren(relationship->Links(), Window()));
  // Removing the pair and the relationship takes Patients from 1 to 0 and BirthDate from 2 to 1;
  // the last count is that of the attribute "Age".
  ASSERT_TRUE(relationship->Remove());
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 0);
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 1"), 1) << "the attribute still counts it";

  // A column in use makes its matrix refuse, logged even under Quiet.
  {
    test::ErrorLogWatch log;
    // Patients itself now stands at 0, so this refusal comes from its column BirthDate. That is
    // why the message differs from the one above.
    EXPECT_FALSE(patients->CanDelete(Window()));
    EXPECT_EQ(log.NewText(), "Data matrix cannot be deleted!\n");
  }

  // A relationship of a matrix with itself counts it twice.
  auto* self = AddNewRow(std::make_unique<CDBRelationship>(CDBRelationship::NewID(), patients, patients));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 2);
  ASSERT_TRUE(self->Remove());
  EXPECT_EQ(Stored("tmMatrix", "wSavedCountUsed", "MatrixID = 1"), 0);
}

// A value row of the text, added.
CDBObject* AddValue(const std::string& text) {
  auto value = std::make_unique<CDBValue>();
  value->valueString = text;
  return AddNewRow(std::move(value));
}

// A copied attribute must share neither category, value nor interval rows with its source, so both
// table totals and single rows are compared.
TEST_P(DataDescription, CopiedCategoriesBringTheirOwnValuesAndIntervals) {
  MakeSample();
  Description& t = *m_tables;
  // The sample is used without a Reload, and the attribute is given no group, so the constructor
  // has to accept null there.
  CDBAttribute* colour =
      AddNewRow(std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Colour", t.columns.FindRow(1), nullptr));
  ASSERT_NE(colour, nullptr);
  for (const char* name : {"warm", "cold"}) {
    auto* category = AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), colour, nullptr, name, 2));
    ASSERT_NE(category, nullptr);
    for (int i = 0; i < 3; ++i)
      ASSERT_NE(AddNewRow(std::make_unique<CDBCategoryEnumValue>(CDBCategoryEnumValue::NewID(), category,
                                                                 AddValue(name + std::to_string(i)))),
                nullptr);
  }
  auto* range = AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), colour, nullptr, "range", 3));
  ASSERT_NE(range, nullptr);
  auto interval = std::make_unique<CDBInterval>(CDBInterval::NewID(), range, AddValue("10"), AddValue("20"));
  // Any row of the list would do, as only the pointer is compared later. The right bracket stays
  // null to show that a missing type is copied as missing.
  auto* bracket = static_cast<CDBObjectList*>(t.subTypes.FindByID(3));
  interval->SetBracketTypes(bracket, nullptr);
  ASSERT_NE(AddNewRow(std::move(interval)), nullptr);
  // An empty condition counts the whole table; the test needs only the difference the copy makes.
  const int32_t valuesBefore = Stored("tmValue", "COUNT(*)", "");

  // Clone makes the attribute without its categories. They come with the separate
  // CopyCategoriesFrom, which needs an attribute that has already been added.
  CDBAttribute* copy = AddNewRow(colour->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Categories().IsEmpty());
  ASSERT_TRUE(copy->CopyCategoriesFrom(*colour));
  EXPECT_EQ(Stored("tmCategory", "COUNT(*)", "QuantityID = " + std::to_string(copy->GetID())), 3);
  // The copy adds 3 values for "warm", 3 for "cold" and 2 ends for the interval of "range", 8 in
  // all. The enumerated rows double from 6 to 12 and the intervals from 1 to 2.
  EXPECT_EQ(Stored("tmValue", "COUNT(*)", ""), valuesBefore + 8);
  EXPECT_EQ(Stored("tmCategoryEnumValue", "COUNT(*)", ""), 12);
  EXPECT_EQ(Stored("tmInterval", "COUNT(*)", ""), 2);
  ASSERT_EQ(copy->Categories().GetSize(), 3u);
  // Comparing by position also checks that the copy keeps the order of the categories and of the
  // values in them.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CDBCategory* original = colour->Categories().GetAt(i);
    CDBCategory* made = copy->Categories().GetAt(i);
    EXPECT_NE(made->GetID(), original->GetID());
    EXPECT_EQ(made->GetName(), original->GetName());
    EXPECT_EQ(made->GetOrd(), original->GetOrd());
    ASSERT_EQ(made->EnumValues().GetSize(), original->EnumValues().GetSize());
    for (size_t v = 0; v < made->EnumValues().GetSize(); ++v) {
      const auto* madeValue = static_cast<const CDBValue*>(made->EnumValues().GetAt(v)->GetValue());
      const auto* originalValue = static_cast<const CDBValue*>(original->EnumValues().GetAt(v)->GetValue());
      // The text is equal but the row is another one, so a change to a value of one attribute does
      // not reach the other.
      EXPECT_NE(madeValue, originalValue);
      EXPECT_EQ(madeValue->valueString, originalValue->valueString);
    }
  }
  const CDBInterval* madeInterval = copy->Categories().GetAt(2)->Intervals().GetAt(0);
  EXPECT_NE(madeInterval->GetFromValue(), range->Intervals().GetAt(0)->GetFromValue());
  EXPECT_EQ(static_cast<const CDBValue*>(madeInterval->GetToValue())->valueString, "20");
  EXPECT_EQ(madeInterval->GetLeftBracketType(), bracket);
  EXPECT_EQ(madeInterval->GetRightBracketType(), nullptr);

  // A failing Add ends the copy; what was added before it stays.
  CDBAttribute* second = AddNewRow(colour->Clone());
  ASSERT_NE(second, nullptr);
  // Without its table only the insert of an interval can fail. "Warm" and "cold" are copied before
  // that point, and "range" is reached last.
  Execute("DROP TABLE tmInterval");
  test::ErrorLogWatch log;
  EXPECT_FALSE(second->CopyCategoriesFrom(*colour));
  EXPECT_NE(log.NewText(), "");
  // The category "range" was itself added before its interval failed, so there are three
  // categories and the third has no intervals. The interval array still holds the 2 rows from
  // before.
  ASSERT_EQ(second->Categories().GetSize(), 3u);
  EXPECT_EQ(second->Categories().GetAt(1)->EnumValues().GetSize(), 3u);
  EXPECT_TRUE(second->Categories().GetAt(2)->Intervals().IsEmpty());
  EXPECT_EQ(t.intervals.GetSize(), 2);
}

TEST_P(DataDescription, AnOwningTaskOwnsItsMatrixItsAttributesAndDeepTheirRelatives) {
  // Added before the sample so that it takes key 1. Patients is therefore matrix 2 and Visits
  // matrix 3 in this test.
  auto* archive = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Archive", nullptr));
  ASSERT_NE(archive, nullptr);
  MakeSample();
  // Written by SQL, so the loaded rows learn of the new parent only through the Reload below.
  Execute("UPDATE tmMatrix SET ParentMatrixID = 1 WHERE MatrixID = 3");
  // "Other" becomes matrix 4 and "Unused" attribute 2, the two rows that must belong to the task
  // in neither way.
  ASSERT_NE(AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Other", nullptr)), nullptr);
  ASSERT_NE(AddNewRow(std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Unused", nullptr, nullptr)), nullptr);
  ASSERT_TRUE(Reload());
  Description& t = *m_tables;
  CDBDataTable* visits = t.matrices.FindRow(3);
  ASSERT_EQ(visits->GetName(), "Visits");
  // The task is a local object that was never added to a table; BelongsTo needs only its matrix
  // and its attribute references.
  CDBTask task(1, "Visits by age", nullptr, nullptr, visits);
  CDBAttribute* age = t.attributes.FindRow(1);
  // This is how an attribute comes to be used by the task's settings, here without making a cedent
  // and a literal. The reference is given back at the end, before the local task goes.
  task.AddAttributeRef(age);

  // Each case holds the expected answers of BelongsTo for the task, first with the deep flag
  // false, then with it true.
  struct Case {
    const char* what;
    const CDBObject* row;
    bool shallow, deep;
  };
  // The shallow question covers the task's matrix and the attributes in use with their categories.
  // The deep one also goes from Visits to its parent Archive, and through its join to the
  // relationship, the column pair, Patients and the columns of Patients.
  const Case cases[] = {
      {"the task's matrix", visits, true, true},
      {"its parent matrix", t.matrices.FindRow(1), false, true},
      {"the parent side of its join's relationship", t.matrices.FindRow(2), false, true},
      {"another matrix", t.matrices.FindRow(4), false, false},
      {"the relationship of its join", t.relationships.FindRow(1), false, true},
      {"a pair of that relationship", t.links.FindRow(1), false, true},
      {"its join", t.joins.FindRow(1), false, true},
      {"a column of a matrix it joins", t.columns.FindRow(1), false, true},
      {"an attribute its settings use", age, true, true},
      {"a category of that attribute", age->Categories().GetAt(0), true, true},
      {"an attribute it does not use", t.attributes.FindRow(2), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.row, nullptr);
    EXPECT_EQ(c.row->BelongsTo(&task, false), c.shallow);
    EXPECT_EQ(c.row->BelongsTo(&task, true), c.deep);
    // A null owner sets no limit, so every row here belongs to it, even those that the task does
    // not own.
    EXPECT_TRUE(c.row->BelongsTo(nullptr, false));
    EXPECT_FALSE(c.row->BelongsTo(visits, true)) << "only a task owns rows of the data description";
  }
  task.ReleaseAttributeRef(age);
}

TEST_P(DataDescription, FailedStatementsLeaveTablesListsAndCountersAsTheyWere) {
  MakeSample();
  ASSERT_TRUE(Reload());
  Description& t = *m_tables;
  CDBDataTable* patients = t.matrices.FindRow(1);
  CDBDataColumn* birth = t.columns.FindRow(1);
  // This is the table of the column pairs. With it gone, both the insert and the delete of a pair
  // fail, while the counters in tmAttribute can still be read.
  Execute("DROP TABLE tmRelationshipAttribute");
  {
    test::ErrorLogWatch log;
    auto link = std::make_unique<CDBRelationshipLink>(5, t.relationships.FindRow(1), birth, birth);
    // Kept only to compare addresses. AddNewRow has taken over the row, so nothing may be read
    // through this pointer after the call.
    CDBRelationshipLink* raw = link.get();
    EXPECT_EQ(AddNewRow(std::move(link)), nullptr);
    EXPECT_FALSE(t.relationships.FindRow(1)->Links().Contains(raw));
    EXPECT_NE(log.NewText(), "");
  }
  // The new pair named BirthDate on both sides, so a count taken too early or not given back would
  // show here as more than 2.
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 1"), 2);

  CDBRelationshipLink* existing = t.links.FindRow(1);
  EXPECT_FALSE(existing->Remove());
  EXPECT_EQ(t.links.FindRow(1), existing) << "a row whose DELETE failed stays in its table";
  EXPECT_TRUE(t.relationships.FindRow(1)->Links().Contains(existing));
  // The failed Remove must not give back its count either, because the pair still exists and will
  // do so when it is really removed.
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 1"), 2);
  EXPECT_EQ(patients->Columns().GetSize(), 2u);
}

TEST_P(DataDescription, CascadeStopsAtTheFirstChildThatCannotGo) {
  MakeSample();
  ASSERT_TRUE(Reload());
  CDBDataTable* patients = m_tables->matrices.FindRow(1);
  // Receives the child that stopped the walk, so a caller can tell which row was in the way.
  CDBObject* failed = nullptr;
  // BirthDate (ID 1) is counted, BirthDate.Year (ID 2) is not, so the walk
  // stops at once and removes nothing.
  EXPECT_FALSE(RemoveChildren(patients->Columns(), nullptr, &failed));
  EXPECT_EQ(failed, m_tables->columns.FindRow(1));
  EXPECT_EQ(patients->Columns().GetSize(), 2u);
  EXPECT_NE(m_tables->columns.FindRow(2), nullptr);
}

TEST_P(DataDescription, IndirectReferencesSkipMinusOneAndZeroAndFailOnMissingRows) {
  MakeSample();
  struct Case {
    // Each case is one statement, whether the Reload after it succeeds, and the exact text it
    // logs.
    const char* update;
    bool loads;
    const char* message;
  };
  // The cases run on one database and build on each other. A broken reference is set to -1 again
  // by a later case, or every load after it would fail too. Both 0 and -1 mean no reference. The
  // name 'NoDot' set by the ninth case is still there in the last one, where the formula 'f' is
  // then looked up as the source column and not found.
  const Case cases[] = {
      {"UPDATE tmMatrix SET ParentMatrixID = 0 WHERE MatrixID = 2", true, ""},
      {"UPDATE tmMatrix SET ParentMatrixID = 1 WHERE MatrixID = 2", true, ""},
      {"UPDATE tmMatrix SET ParentMatrixID = 77 WHERE MatrixID = 2", false,
       "Could not find the referenced parent matrix (ID= 77)!\n"},
      {"UPDATE tmMatrix SET ParentMatrixID = -1 WHERE MatrixID = 2", true, ""},
      {"UPDATE tmMatrixJoin SET RelationshipID = 9 WHERE MatrixJoinID = 1", false,
       "Could not find the referenced relationship (ID= 9)!\n"},
      {"UPDATE tmMatrixJoin SET RelationshipID = -1 WHERE MatrixJoinID = 1", true, ""},
      {"UPDATE tmAttribute SET ParentAttributeID = 55 WHERE AttributeID = 3", false,
       "Could not find the referenced parent Attribute (ID= 3, name= PatientID, ParentID= 55)!\n"},
      {"UPDATE tmAttribute SET ParentAttributeID = -1 WHERE AttributeID = 3", true, ""},
      {"UPDATE tmAttribute SET ParentAttributeID = 0, Name = 'NoDot' WHERE AttributeID = 2", true, ""},
      {"UPDATE tmAttribute SET ParentAttributeID = -1, Formula = 'f' WHERE AttributeID = 2", false,
       "Could not find the referenced source Attribute (ID= 2, name= NoDot, Source= f)!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update);
    Execute(c.update);
    // Made after the update, so it holds only what the load logs.
    test::ErrorLogWatch log;
    // A load that fails leaves m_tables only partly filled. That does no harm to the next case,
    // since each Reload starts from new arrays.
    EXPECT_EQ(Reload(), c.loads);
    EXPECT_EQ(log.NewText(), c.message);
  }
  // The matrix whose parent resolved keeps it after the other cases.
  Execute("UPDATE tmAttribute SET Name = 'BirthDate.Year' WHERE AttributeID = 2");
  Execute("UPDATE tmMatrix SET ParentMatrixID = 1 WHERE MatrixID = 2");
  // The formula 'f' is still stored, yet the load succeeds: the name has its dot again, and the
  // part before it is used ahead of the formula.
  ASSERT_TRUE(Reload());
  EXPECT_EQ(m_tables->matrices.FindRow(2)->GetParentMatrix(), m_tables->matrices.FindRow(1));
  EXPECT_EQ(m_tables->relationships.FindRow(1)->GetJoinCount(), 0) << "the join names no relationship now";
}

TEST_P(DataDescription, CloneOfAColumnIsANewUnattachedRowWithTheSettingsCopied) {
  MakeSample();
  ASSERT_TRUE(Reload());
  CDBDataColumn* year = m_tables->columns.FindRow(2);
  // Set in memory and never saved. Clone copies the object as it stands, not the stored row.
  year->SetFormula("YEAR(BirthDate)");
  year->SetGeoXColumn(m_tables->columns.FindRow(3));
  std::unique_ptr<CDBDataColumn> clone = year->Clone();
  // The sample holds columns 1 to 3, so the clone takes the next key. It is not in the table yet,
  // which is why FindRow(4) still gives null below.
  EXPECT_EQ(clone->GetID(), 4);
  EXPECT_EQ(clone->GetName(), "BirthDate.Year");
  EXPECT_EQ(clone->GetNotice(), "-");
  // The use counter belongs to the row and is not copied, because nothing refers to the clone yet.
  EXPECT_EQ(clone->UseCounter(), 0);
  EXPECT_EQ(clone->GetFormula(), "YEAR(BirthDate)");
  EXPECT_EQ(clone->GetSourceDataColumn(), m_tables->columns.FindRow(1));
  EXPECT_EQ(clone->GetGeoXID(), 3);
  EXPECT_EQ(clone->GetGeoYID(), -1);
  // The clone knows its matrix but stays out of the table until it is added; only AddNewRow
  // attaches it.
  EXPECT_EQ(clone->GetMatrix(), year->GetMatrix());
  EXPECT_FALSE(clone->IsAttached());
  EXPECT_EQ(m_tables->columns.FindRow(4), nullptr);
}

TEST_P(DataDescription, AttributeNamedByBackgroundKnowledgeIsRefusedWhateverWasLoaded) {
  MakeSample();
  ASSERT_TRUE(Reload());
  CDBAttribute* age = m_tables->attributes.FindRow(1);
  // With both tables empty the attribute may go, so the refusals below can come only from the
  // inserted rows.
  EXPECT_TRUE(age->CanDelete(Window()));
  // The first row names attribute 1 only in ColQuantityID, as RowQuantityID is 7, so the column
  // side has to be searched too.
  for (const char* row :
       {"INSERT INTO tmQuantityMutualDep VALUES (1, 7, 1)", "INSERT INTO tbBKMILiteral VALUES (1, 1)"}) {
    SCOPED_TRACE(row);
    // Both tables are emptied first, so that each row has to cause the refusal alone.
    Execute("DELETE FROM tmQuantityMutualDep");
    Execute("DELETE FROM tbBKMILiteral");
    Execute(row);
    test::ErrorLogWatch log;
    // There is no Reload after the insert: the tables are asked at the moment of the call.
    EXPECT_FALSE(age->CanDelete(Window()));
    EXPECT_EQ(log.NewText(), "") << "shown only";
  }
}

TEST_P(DataDescription, CategoryOfAnAttributeInUseIsRefused) {
  MakeSample();
  ASSERT_TRUE(Reload());
  CDBCategory* young = m_tables->categories.FindRow(1);
  EXPECT_TRUE(young->CanDelete(Window()));
  // Written behind the loaded rows, whose counter in memory is still 0. The attribute's CanDelete
  // reads the stored value into memory, and the category's refusal rests on that, so the two calls
  // below cannot change places.
  Execute("UPDATE tmQuantity SET wSavedCountUsed = 1 WHERE QuantityID = 1");
  EXPECT_FALSE(m_tables->attributes.FindRow(1)->CanDelete(Window()));
  EXPECT_FALSE(young->CanDelete(Window())) << "the attribute's counter was read by its own CanDelete";
  ASSERT_TRUE(young->Remove()) << "Remove itself does not ask";
  EXPECT_TRUE(m_tables->attributes.FindRow(1)->Categories().IsEmpty());
}

TEST_P(DataDescription, GroupTreeKeepsItsRootRowAndAttachesOrphans) {
  MakeSample();
  CDBAttributeGroup* root = m_tables->groups.FindRow(1);
  EXPECT_TRUE(root->IsRootRow());
  EXPECT_FALSE(root->CanDelete(Window()));
  EXPECT_FALSE(m_tables->groups.FindRow(2)->CanDelete()) << "it holds an attribute";

  // Row 1 gone and group 3 an orphan: group 2 stands in as root while
  // loading; the recreated row 1 takes the root back.
  Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, Notice, ShortName, ParentGroupID, wSavedCountUsed) "
          "VALUES (3, 'alpha', '-', '-', 42, 0)");
  // Group 2 loses its parent and group 3 names a parent 42 that does not exist, so the load has to
  // repair both.
  Execute("DELETE FROM tmQuantityGroup WHERE QuantityGroupID = 1");
  ASSERT_TRUE(Reload());
  root = m_tables->groups.FindRow(1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Root group of attributes");
  EXPECT_EQ(m_tables->groups.GetRoot(), root);
  EXPECT_EQ(m_tables->groups.FindRow(2)->GetParentGroup(), root);
  EXPECT_EQ(m_tables->groups.FindRow(3)->GetParentGroupID(), 2) << "the orphan went under the root of its time";
  // The repairs are written to the table as well, not made in memory only: group 2 goes back under
  // the new row 1 and group 3 stays under group 2. With the root made again there are 3 rows.
  EXPECT_EQ(Stored("tmQuantityGroup", "ParentGroupID", "QuantityGroupID = 2"), 1);
  EXPECT_EQ(Stored("tmQuantityGroup", "ParentGroupID", "QuantityGroupID = 3"), 2);
  EXPECT_EQ(Stored("tmQuantityGroup", "COUNT(*)", ""), 3);

  // Tree order: root, then depth first with siblings by name, then key.
  Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, Notice, ShortName, ParentGroupID, wSavedCountUsed) "
          "VALUES (4, 'ALPHA', '-', '-', 1, 0)");
  Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, Notice, ShortName, ParentGroupID, wSavedCountUsed) "
          "VALUES (5, 'Alpha', '-', '-', 1, 0)");
  ASSERT_TRUE(Reload());
  // This array sorts its groups as they are added, in its own order and not in that of
  // m_tables->groups.
  CSortDBAttributeGroupLevelNameArray order;
  for (size_t i = 0; i < static_cast<size_t>(m_tables->groups.GetSize()); ++i)
    order.Add(m_tables->groups.GetRow(static_cast<int32_t>(i)));
  std::vector<int32_t> ids;
  for (const CDBAttributeGroup* group : order)
    ids.push_back(group->GetID());
  // "ALPHA" (4) and "Alpha" (5) are equal without regard to case, so the lower key goes first.
  // "Personal" (2) follows them by name. Its child "alpha" (3) comes right after it because the
  // order goes into the depth, although its name alone would place it earlier.
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 5, 2, 3}));
}

// The same tables read by the metabase's own loader, with the users.
class DescriptionInMetabase : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    // Set before DBLoadData, which goes by these options to decide which parts of the metabase to
    // read.
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
    ASSERT_TRUE(m_db->DBLoadData());
  }
  char m_window = 0;
};

TEST_P(DescriptionInMetabase, SourceLoaderResolvesJoinsAndOwnersAndOnlyTheOwnerMayDelete) {
  CDBUser* owner = GetCurrentUser();
  ASSERT_NE(owner, nullptr);
  auto* patients = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Patients", nullptr));
  auto* visits = AddNewRow(std::make_unique<CDBDataTable>(CDBDataTable::NewID(), "Visits", nullptr));
  ASSERT_TRUE(patients != nullptr && visits != nullptr);
  auto* relationship = AddNewRow(std::make_unique<CDBRelationship>(CDBRelationship::NewID(), patients, visits));
  ASSERT_NE(relationship, nullptr);
  ASSERT_NE(AddNewRow(std::make_unique<CDBDataJoin>(CDBDataJoin::NewID(), visits, relationship)), nullptr);
  auto* birth = AddNewRow(std::make_unique<CDBDataColumn>(CDBDataColumn::NewID(), "BirthDate", patients, nullptr,
                                                          nullptr, nullptr, nullptr));
  ASSERT_NE(birth, nullptr);
  auto* age = AddNewRow(
      std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Age", birth, FindDBRow<CDBAttributeGroup>(1, m_db.get())));
  ASSERT_NE(age, nullptr);
  // No user was passed to the constructor: a new attribute belongs to the current user, and its
  // Add counts that user.
  EXPECT_EQ(age->GetUser(), owner);
  // The number is kept because the pointer belongs to the first metabase, which is replaced below.
  const int32_t ownerID = owner->GetID();
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = " + std::to_string(ownerID)), 1);

  // A new metabase on the same database, so everything checked from here on was read from the
  // stored rows.
  Replace(Connect());
  ASSERT_TRUE(m_db->DBLoadData());
  CDBRelationship* loaded = FindDBRow<CDBRelationship>(1, m_db.get());
  ASSERT_NE(loaded, nullptr);
  // Unlike in the tests above, nothing here calls ResolveRelationships; DBLoadData has to do that
  // step by itself.
  EXPECT_EQ(loaded->GetJoinCount(), 1);
  EXPECT_EQ(FindDBRow<CDBDataJoin>(1, m_db.get())->GetRelationship(), loaded);
  CDBAttribute* loadedAge = FindDBRow<CDBAttribute>(1, m_db.get());
  ASSERT_NE(loadedAge, nullptr);
  // Compared with the user of the new load, since the earlier pointer is of no more use.
  EXPECT_EQ(loadedAge->GetUser(), GetCurrentUser());
  EXPECT_TRUE(FindDBRow<CDBAttributeGroup>(1, m_db.get())->AllAttributes().Contains(loadedAge));
  const auto* window = reinterpret_cast<const WindowContext*>(&m_window);
  EXPECT_TRUE(loadedAge->CanDelete(window));
  ASSERT_TRUE(loadedAge->Remove());
  // Removing the attribute gives back both of its references, the one to its owner and the one to
  // its column.
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = " + std::to_string(ownerID)), 0);
  EXPECT_EQ(Stored("tmAttribute", "wSavedCountUsed", "AttributeID = 1"), 0);

  // An attribute of another user may not be deleted, whatever its counter.
  auto other =
      std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Height", FindDBRow<CDBDataColumn>(1, m_db.get()), nullptr);
  // This user is not the one logged in. The attribute was never added and nothing counts it, so
  // only its owner can be the reason for the refusal.
  other->SetUser(FindDBRow<CDBUser>(1, m_db.get()));
  EXPECT_FALSE(other->CanDelete(window));
}

ZELKOR_ON_BOTH_DRIVERS(DescriptionInMetabase);

ZELKOR_ON_BOTH_DRIVERS(DataDescription);

} // namespace
} // namespace zelkor
