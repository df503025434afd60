// The wrapper arrays and tag maps in memory: unique names, searches by name
// and ID, the template answers of arrays, and both tag maps.
#include "model/CSortDBWrapNameArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/CTagQZObjectMap.h"
#include "model/WrapArrayRemoval.h"
#include "model/system/CQZWintab.h"
#include "schema/system/CDBWintab.h"

namespace zelkor {
namespace {

// A wrapper over a temporary named row that no table holds.
std::unique_ptr<CQZWintab> Tab(const std::string& name, int32_t id) {
  auto row = std::make_unique<CDBWintab>();
  row->SetID(id);
  row->SetName(name);
  return std::make_unique<CQZWintab>(std::move(row));
}

// IDs count from 1 in the order of the names given, not in sorted order, so a test can tell where
// an entry went. A failed ASSERT here only leaves Fill; the calling test goes on with a partly
// filled array.
void Fill(Owning<CSortDBWrapNameArray>& array, const std::vector<std::string>& names) {
  int32_t id = 1;
  for (const std::string& name : names) {
    std::unique_ptr<CDBWrap> tab = Tab(name, id++);
    ASSERT_GE(array.Add(tab), 0) << name;
  }
}

// A free name comes back unchanged. A taken one gets a number in brackets, and a name that already
// ends in such a number counts on from it instead of getting a second one.
TEST(MakeUniqueName, NumbersTheNameOnFromTheFirstFreeNumber) {
  struct Case {
    std::vector<std::string> taken;
    std::string name;
    std::string unique;
  };
  // With "Age (03)" and "Age (04)" taken, "Age (03)" tries 4, finds it taken and answers "Age
  // (05)". Two digits are the least width, not a limit: 99 goes on to 100. In "Věk(07)" there is
  // no blank before the bracket, so the "k" is dropped and 8 follows "Vě ".
  const Case cases[] = {
      {{}, "Age", "Age"},
      {{"Income"}, "Age", "Age"},
      {{"Age"}, "Age", "Age (01)"},
      {{"AGE"}, "age", "age (01)"},
      {{"Age", "Age (01)"}, "Age", "Age (02)"},
      {{"Age (03)"}, "Age (03)", "Age (04)"},
      {{"Age (03)", "Age (04)"}, "Age (03)", "Age (05)"},
      {{"Task", "Task (01)", "Task (02)"}, "Task", "Task (03)"},
      {{"Task", "Task (01)", "Task (02)"}, "Task (01)", "Task (03)"},
      {{"Age (99)"}, "Age (99)", "Age (100)"},
      // The character before "(" goes whatever it is, a UTF-8 one whole.
      {{"Věk(07)"}, "Věk(07)", "Vě (08)"},
      {{"Vě(07)"}, "Vě(07)", "V (08)"},
      // Not a number in brackets: counted from 1.
      {{"Age (x3)"}, "Age (x3)", "Age (x3) (01)"},
      {{"(01)"}, "(01)", "(01) (01)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owning<CSortDBWrapNameArray> array;
    Fill(array, c.taken);
    EXPECT_EQ(array.MakeUniqueName(c.name), c.unique);
  }
}

// Sorted without case, the array holds Other (ID 4), Tab (1), tab (2) and TAB (3) at indexes 0 to
// 3; the expected indexes below follow from this.
TEST(WrapNameArray, FindsByNameWithoutCaseAndByIDByScanning) {
  Owning<CSortDBWrapNameArray> array;
  // Must come before Fill, which asserts each Add: three of the names differ in case only.
  array.SetDuplicates(true);
  Fill(array, {"Tab", "tab", "TAB", "Other"});
  // A start value that no search answers, so the first check proves that the index was written.
  int32_t index = -5;
  ASSERT_TRUE(array.FindIndexByName("tAb", index));
  EXPECT_EQ(index, 1) << "the leftmost equal name (Other sorts first)";
  EXPECT_EQ(array.GetAt(index)->GetRecord()->GetID(), 1);
  // The entry spelled exactly "TAB" is at index 3; the answer 1 shows that the linear search
  // ignores case too and stops at the first match.
  ASSERT_TRUE(array.FindIndexByNameLinear("TAB", index));
  EXPECT_EQ(index, 1);
  // On a miss the two name searches differ: this one leaves the place where the name would go, the
  // linear one leaves -1. A caller must test the result before using the index.
  EXPECT_FALSE(array.FindIndexByName("Tabs", index));
  EXPECT_EQ(index, 4) << "the insertion index";
  EXPECT_FALSE(array.FindIndexByNameLinear("Tabs", index));
  EXPECT_EQ(index, -1);
  ASSERT_TRUE(array.FindIndexByID(3, index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(array.FindIndexByID(9, index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(array.FindByName("other"), array.GetAt(0));
  // The entry at index 2 shares its name with both neighbours when case is ignored, so a lookup
  // that went by name would answer index 1 instead.
  CDBObject* row = array.GetAt(2)->GetRecord();
  EXPECT_EQ(array.FindByRecord(row), array.GetAt(2));
}

TEST(WrapArray, AnswersTheTemplatesAsAnArray) {
  Owning<CSortDBWrapNameArray> tabs;
  CQZObjectArray empty;
  Fill(tabs, {"A", "B", "C"});
  struct Case {
    TagArray* array;
    const char* name;
    bool answered;
    const char* text;
  };
  for (const Case& c : {Case{&tabs, "", true, "3"}, Case{&tabs, "Count", true, "3"}, Case{&tabs, "count", true, "3"},
                        Case{&tabs, "COUNT", true, "3"}, Case{&tabs, "Name", false, "-"},
                        Case{&empty, "Count", true, "0"}, Case{&empty, "Counts", false, "-"}}) {
    SCOPED_TRACE(c.name);
    // The dash shows that an unanswered tag leaves the caller's text as it was.
    std::string text = "-";
    EXPECT_EQ(c.array->GetTagValue(text, c.name), c.answered);
    EXPECT_EQ(text, c.text);
  }
  // An array answers with itself whatever name is asked for.
  TagArray* answer = nullptr;
  EXPECT_TRUE(tabs.GetTagArray(answer, "anything"));
  EXPECT_EQ(answer, &tabs);
  // The count is that of the array passed in, not of the one asked: tabs holds three entries but
  // answers 0 for the empty array.
  EXPECT_EQ(tabs.GetTagArrayCount(&tabs, ""), 3);
  EXPECT_EQ(tabs.GetTagArrayCount(&empty, ""), 0);
  CQZObject* object = tabs.GetAt(0);
  EXPECT_EQ(object->GetTagArrayCount(&tabs, "x"), 3);
  // A null array counts as empty.
  EXPECT_EQ(object->GetTagArrayCount(nullptr, "x"), 0);
  EXPECT_FALSE(object->GetTagArray(answer, "Attribute"));
}

TEST(ReleaseAll, FreesWrappersAndTheirTemporaryRows) {
  Owning<CSortDBWrapNameArray> array;
  Fill(array, {"T1", "T2", "T3"});
  ReleaseAll(array); // ASan reports a leak or double free here
  EXPECT_TRUE(array.IsEmpty());

  // ReleaseAndDeleteAll does the same and keeps the storage for a refill.
  Fill(array, {"T4", "T5", "T6"});
  const int32_t capacity = array.GetCapacity();
  ReleaseAndDeleteAll(array);
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(array.GetCapacity(), capacity);

  // ClearKeepCapacity of a borrowing list grows the storage when asked for
  // more, never shrinks.
  Borrowing<CSortDBWrapNameArray> borrowed;
  borrowed.ClearKeepCapacity(capacity + 10);
  // At least, not exactly: the storage may grow beyond the size asked for.
  EXPECT_GE(borrowed.GetCapacity(), capacity + 10);
  borrowed.ClearKeepCapacity(1);
  EXPECT_GE(borrowed.GetCapacity(), capacity + 10);
}

// The map holds addresses of arrays on the stack, so it must not free them; declared last, it is
// destroyed before them.
TEST(TagQZObjectArrayMap, KeepsTheFirstArrayOfANameAndEveryArrayOnceInOrder) {
  CQZObjectArray columns;
  CQZObjectArray joins;
  CTagQZObjectArrayMap map("MtbExport.QZDataTable.Array");
  EXPECT_EQ(map.GetTag(), "MtbExport.QZDataTable.Array");
  EXPECT_TRUE(map.Add("MatrixJoin", &joins));
  EXPECT_TRUE(map.Add("Attribute", &columns));
  // Add answers true although the name is already taken in another case; the lookups below show
  // that "Attribute" still leads to columns.
  EXPECT_TRUE(map.Add("attribute", &joins));
  // A second name for a recorded array can be looked up, but adds nothing to the ordered lists.
  EXPECT_TRUE(map.Add("Column", &columns));
  struct Case {
    const char* name;
    TagArray* array;
  };
  for (const Case& c : {Case{"Attribute", &columns}, Case{"ATTRIBUTE", &columns}, Case{"matrixjoin", &joins},
                        Case{"Column", &columns}, Case{"Columns", nullptr}}) {
    SCOPED_TRACE(c.name);
    TagArray* found = nullptr;
    EXPECT_EQ(map.Lookup(c.name, found), c.array != nullptr);
    EXPECT_EQ(found, c.array);
  }
  // The order is that of the first Add of each array, not alphabetical: MatrixJoin stays before
  // Attribute.
  EXPECT_EQ(map.ArraysInOrder(), (std::vector<TagArray*>{&joins, &columns}));
  EXPECT_EQ(map.NamesInOrder(), (std::vector<std::string>{"MatrixJoin", "Attribute"}));
}

// Two views of the same entries are tested: a lookup by tag, where the first object of a tag wins,
// and LastRef, which looks at the latest entry alone.
TEST(TagQZObjectMap, FindsTheFirstObjectOfATagAndTheLastRecordedOneByLastRef) {
  CQZObject antecedent;
  CQZObject succedent;
  CQZObject condition;
  CTagQZObjectMap map("MtbExport.QZTask.FTCedentBagSettings");
  EXPECT_TRUE(map.AddTag("FTAntecedentBagSettings", &antecedent));
  EXPECT_TRUE(map.AddTag("FTSuccedentBagSettings", &succedent));
  // False does not mean refused: the new tag is found below and leads to succedent.
  EXPECT_FALSE(map.AddTag("FTConsequentBagSettings", &succedent)) << "an object recorded before";
  // The tag keeps antecedent in the lookup by tag, while condition becomes the last entry, so the
  // same tag leads to different objects by the two ways.
  EXPECT_TRUE(map.AddTag("ftantecedentbagsettings", &condition)) << "one tag in two cases";
  struct Case {
    const char* tag;
    CQZObject* object;
  };
  // After "LastRef." the name is compared without case with the last entry's tag. Both names that
  // match here, "AntecedentBagSettings" and "BagSettings", are tails of "ftantecedentbagsettings";
  // a bare "LastRef" takes the entry whatever its tag.
  for (const Case& c : {
           Case{"FTAntecedentBagSettings", &antecedent},
           Case{"FTANTECEDENTBAGSETTINGS", &antecedent},
           Case{"FTConsequentBagSettings", &succedent},
           Case{"FTSuccedentBagSettings", &succedent},
           Case{"FTConditionBagSettings", nullptr},
           // Only the last entry (condition, under the lower-case tag) counts.
           Case{"LastRef.AntecedentBagSettings", &condition},
           Case{"lastref.bagsettings", &condition},
           Case{"LastRef", &condition},
           Case{"LastRef.SuccedentBagSettings", nullptr},
           Case{"LastRef.Consequent", nullptr},
       }) {
    SCOPED_TRACE(c.tag);
    CQZObject* found = nullptr;
    EXPECT_EQ(map.FindTag(c.tag, found), c.object != nullptr);
    EXPECT_EQ(found, c.object);
  }
  // Without an entry there is no last one, so both forms of LastRef fail.
  CTagQZObjectMap empty("MtbExport.QZTask.FTCedentBagSettings");
  CQZObject* found = nullptr;
  EXPECT_FALSE(empty.FindTag("LastRef.X", found));
  EXPECT_FALSE(empty.FindTag("LastRef", found));
}

// The entries are task, first and second in this order, and the removals work back from the end,
// so each step depends on the one before.
TEST(TagQZObjectMap, RemovesATagOrTheLastRecordedEntry) {
  CQZObject task;
  CQZObject first;
  CQZObject second;
  CTagQZObjectMap map("MtbExport.TagQZObjectMap");
  (void)map.AddTag("Task", &task);
  (void)map.AddTag("__.Children", &first);
  (void)map.AddTag("___.Children", &second);
  CQZObject* found = nullptr;

  // The last entry goes, and with it its sorted tag; the entry before is
  // the last one then.
  EXPECT_FALSE(map.RemoveLastRef("LastRef.Parent"));
  // Matches the tail of "___.Children", so second goes; the same call later matches "__.Children"
  // and takes first.
  EXPECT_TRUE(map.RemoveLastRef("LastRef.children"));
  EXPECT_FALSE(map.FindTag("___.Children", found));
  EXPECT_TRUE(map.FindTag("LastRef", found));
  EXPECT_EQ(found, &first);
  EXPECT_TRUE(map.RemoveLastRef("LastRef.Children"));
  EXPECT_TRUE(map.FindTag("LastRef.Task", found));
  EXPECT_EQ(found, &task);

  EXPECT_FALSE(map.RemoveTag("Nothing"));
  // Removing by tag also drops the object from the recorded entries: task was the last one left,
  // so LastRef finds nothing afterwards.
  EXPECT_TRUE(map.RemoveTag("TASK"));
  EXPECT_FALSE(map.FindTag("Task", found));
  EXPECT_FALSE(map.FindTag("LastRef", found));
  EXPECT_FALSE(map.RemoveLastRef("LastRef"));
  // Everything of the object is gone: adding it again counts it as new.
  EXPECT_TRUE(map.AddTag("Task", &task));

  // A tag recorded a second time keeps its first object in the sorted list,
  // so the last entry's object has no sorted entry to drop.
  (void)map.AddTag("Task", &first);
  EXPECT_FALSE(map.RemoveLastRef("LastRef.Task"));
  // The false above does not mean that nothing changed: first has left the recorded entries, and
  // the last one is task again.
  EXPECT_TRUE(map.FindTag("LastRef", found));
  EXPECT_EQ(found, &task);
}

} // namespace
} // namespace zelkor
