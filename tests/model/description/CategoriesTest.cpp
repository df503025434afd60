// Categories and intervals over the five value kinds: membership of value
// objects (tolerant) and raw numbers and texts (exact), overlap, texts and
// tags, taking a category out of another, the order numbers, and the rows
// they leave, which a new run loads back equal. A fault loop refuses each
// statement of the multi-row operations in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/CDBValueSubType.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

// The kind numbers double as column and attribute IDs in LoadAttributes and as loop bounds from
// kInteger to kDateTime, so they must stay consecutive and start at 1.
constexpr int32_t kInteger = 1;
constexpr int32_t kFloat = 2;
constexpr int32_t kString = 3;
constexpr int32_t kBoolean = 4;
constexpr int32_t kDateTime = 5;
// Closure of an interval's end: sharp includes the bound and round leaves it out, so "3" sharp to
// "5" round reads <3;5).
constexpr int32_t kSharp = 1;
constexpr int32_t kRound = 2;

// Tests share one path: LoadAttributes writes the rows and starts a run, AddIntervals and AddEnum
// build categories through the model, Picture records them as text, and Reload starts a new run
// whose objects must give the same picture. Object pointers are fetched again after a Reload,
// because the new run builds its own objects.
class Categories : public test::ObjectModelTest {
protected:
  // A matrix with one column of each value kind and the attribute "a<k>"
  // over the column of kind k (ID k); a new run loads them.
  void LoadAttributes() {
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    // One number serves as column ID, value sub-type, attribute ID and name suffix: kind 3 gives
    // column 'c3' of strings and attribute 'a3' over it. That is why Attribute can search by kind
    // alone.
    for (int32_t kind = kInteger; kind <= kDateTime; ++kind) {
      const std::string k = std::to_string(kind);
      Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
              "wSavedCountUsed) VALUES (" + k + ", 'c" + k + "', 1, 1, " + k + ", 0)");
      Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
              "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" + k + ", 'a" + k + "', " + k +
              ", 1, 1, 2, 1, 0, 0, 0)");
    }
    // The rows were written by plain SQL, so the objects appear only once a run loads them.
    Reload();
  }
  void Reload() {
    StartProcess();
    // Set after StartProcess and before LoadData, as the load runs under the options current at
    // that moment.
    LoadOptions::Current().SourceData = true;
    // A failed load ends this helper only; a caller that must stop has to ask for the fatal
    // failure itself.
    ASSERT_TRUE(Root().LoadData());
  }
  CQZAttribute& Attribute(int32_t kind) {
    auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByID(kind));
    EXPECT_NE(attribute, nullptr) << kind;
    return *attribute;
  }
  // A new value of the kind from its text; a date-time from its day number.
  std::unique_ptr<CQZValue> Value(int32_t kind, const std::string& text) {
    // Tries the special texts first, so "-inf", "+inf" and "? - NULL" work for any kind before the
    // text is read as an ordinary value.
    auto value = NewValue(FindDBValueSubType(kind, &Metabase()), nullptr);
    CQZValueFloat dayNumber;
    if (value == nullptr || value->ParseSpecialText(text))
      return value;
    if (kind != kDateTime) {
      EXPECT_TRUE(value->SetFromText(text)) << text;
      return value;
    }
    // A date-time goes through a float: "150" becomes day number 150, which keeps the cases free
    // of any date format.
    EXPECT_TRUE(dayNumber.SetFromText(text)) << text;
    value->SetDouble(dayNumber.GetDouble());
    return value;
  }
  // A new interval category of attribute k with one interval per bounds
  // pair, inserted.
  CQZCategoryInterval* AddIntervals(int32_t kind, const std::string& name,
                                    const std::vector<std::tuple<std::string, std::string, int32_t, int32_t>>& bounds) {
    // The category is added before its intervals, which are then inserted into an object the model
    // already holds. Ownership passes to the model, and the returned pointer is just a reference
    // to it.
    CQZCategoryInterval* added = AddAndHandOver(std::make_unique<CQZCategoryInterval>(Attribute(kind), name, -1));
    if (added == nullptr) {
      ADD_FAILURE() << name;
      return nullptr;
    }
    // A refused interval is recorded as a failure and the rest are still added, so a caller can
    // get a category with fewer intervals than it asked for.
    for (const auto& [from, to, left, right] : bounds)
      EXPECT_TRUE(added->AddInterval(Value(kind, from), Value(kind, to), left, right)) << name;
    return added;
  }
  CQZCategoryEnum* AddEnum(int32_t kind, const std::string& name, const std::vector<std::string>& values) {
    // Works like AddIntervals: the category goes in first, then its values one by one in the given
    // order, which need not be sorted.
    CQZCategoryEnum* added = AddAndHandOver(std::make_unique<CQZCategoryEnum>(Attribute(kind), name, -1));
    if (added == nullptr) {
      ADD_FAILURE() << name;
      return nullptr;
    }
    for (const std::string& text : values)
      EXPECT_TRUE(added->AddValue(Value(kind, text))) << name;
    return added;
  }
  CQZCategory* Category(int32_t kind, const std::string& name) {
    // Searches the attribute's ordinary list, where the X category does not appear. A miss is
    // recorded and null returned, so callers that go on to use the result check it.
    CQZCategory* category = Attribute(kind).Categories().FindByName(name);
    EXPECT_NE(category, nullptr) << name;
    return category;
  }
  // "name=text" of every category of attribute k with its intervals'
  // texts one by one, in order: what a reload must give back.
  std::vector<std::string> Picture(int32_t kind) {
    std::vector<std::string> lines;
    CQZCategoryArray all;
    Attribute(kind).GetAllCategories(all);
    for (CQZCategory* category : all) {
      // A line reads like "x#0=x bool 1": name, order number, text, an optional +NULL, and the
      // truth setting.
      std::string line = category->GetCategoryName() + "#" + std::to_string(category->GetOrd()) + "=" +
                         category->GetText() + (category->IsIncludeNull() ? "+NULL" : "") + " bool " +
                         std::to_string(category->GetBoolTypeID());
      // The category text can join neighbours: integer intervals <1;3> and <4;6> read as <1;6>.
      // Listing the intervals separately shows which ones really exist, so a split or lost row
      // cannot hide behind an unchanged text.
      if (auto* intervals = dynamic_cast<CQZCategoryInterval*>(category))
        for (const CDBWrap* element : intervals->Intervals())
          line += " [" + static_cast<const CQZInterval*>(element)->GetText() + "]";
      lines.push_back(line);
    }
    return lines;
  }
};

// One interval of each kind and a value tested against it: as a value object
// (tolerant for reals and date-times) and as a raw number or text (exact).
struct CategoryMembershipCase {
  int32_t kind;
  const char* from;
  const char* to;
  int32_t left;
  int32_t right;
  const char* probe;
  // Expected answer for the probe as a value object, where reals and date-times have a tolerance.
  bool contains;
  // Expected answer for the bare number or text, compared exactly.
  bool containsRaw;
  // Null for date-times, whose text is then not compared.
  const char* text;
};

// The real 2.0000000001 against <0;2> separates the two tests: the object lies within the
// tolerance and belongs, the raw number does not. "C" belongs to <b;d) because texts compare
// without regard to case; by character code it would come before "b". The integer interval (3;5)
// refuses 3 since a round end leaves its bound out, and <-inf;0) takes -7 as it has no lower
// limit.
constexpr CategoryMembershipCase kMembership[] = {
    {kInteger, "5", "5", kSharp, kSharp, "5", true, true, "<5>"},
    {kInteger, "5", "5", kSharp, kSharp, "6", false, false, "<5>"},
    {kInteger, "1", "3", kSharp, kSharp, "3", true, true, "<1;3>"},
    {kInteger, "3", "5", kRound, kRound, "3", false, false, "(3;5)"},
    {kInteger, "-inf", "0", kSharp, kRound, "-7", true, true, "<-inf;0)"},
    {kFloat, "0", "2", kSharp, kSharp, "2.0000000001", true, false, "<0;2>"},
    {kFloat, "2.5", "+inf", kRound, kSharp, "2.5", false, false, "(2.5;+inf>"},
    {kString, "b", "d", kSharp, kRound, "C", true, true, "<b;d)"},
    {kString, "b", "d", kSharp, kRound, "d", false, false, "<b;d)"},
    {kBoolean, "0", "1", kRound, kSharp, "1", true, true, "(no;yes>"},
    {kBoolean, "0", "1", kRound, kSharp, "0", false, false, "(no;yes>"},
    {kDateTime, "100", "200", kSharp, kRound, "150", true, true, nullptr},
    {kDateTime, "100", "200", kSharp, kRound, "200", false, false, nullptr},
};

// Picks the raw test by the probe's own kind. Reals and date-times share the default branch,
// because a date-time is a day number underneath. The probe must hold a real value: NULL has no
// raw form to pass on.
bool RawContains(const CQZCategory& category, const CQZValue& probe) {
  switch (probe.GetSubTypeID()) {
    case kInteger: return category.ContainsLong(probe.GetValueRecord()->valueLong);
    case kString: return category.ContainsText(probe.GetText());
    case kBoolean: return category.ContainsBool(probe.GetValueRecord()->valueBool);
    default: return category.ContainsDouble(probe.GetNumber());
  }
}

TEST_P(Categories, MembershipAndTextsOfEveryKindReloadEqual) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  for (size_t i = 0; i < std::size(kMembership); ++i) {
    const CategoryMembershipCase& c = kMembership[i];
    // Several cases share an attribute, so the index in the name keeps their categories apart and
    // lets the second pass find them again.
    AddIntervals(c.kind, "case" + std::to_string(i), {{c.from, c.to, c.left, c.right}});
  }
  // The first pass checks the objects as built, and the Reload at its end makes the second pass
  // check those read back from the rows.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as made" : "reloaded");
    for (size_t i = 0; i < std::size(kMembership); ++i) {
      const CategoryMembershipCase& c = kMembership[i];
      SCOPED_TRACE(std::to_string(i) + ": " + c.probe);
      const CQZCategory* category = Category(c.kind, "case" + std::to_string(i));
      ASSERT_NE(category, nullptr);
      // The probe is made anew in each pass, since its value sub-type is looked up in the metabase
      // of the current run.
      const auto probe = Value(c.kind, c.probe);
      EXPECT_EQ(category->Contains(*probe), c.contains);
      EXPECT_EQ(RawContains(*category, *probe), c.containsRaw);
      if (c.text != nullptr) {
        EXPECT_EQ(category->GetText(), c.text);
      }
      EXPECT_TRUE(category->HasValueSubType(c.kind));
      // This holds for unbounded intervals too: <-inf;0) has no lower limit and still refuses
      // NULL.
      EXPECT_FALSE(category->Contains(*Value(c.kind, "? - NULL"))) << "an interval never holds NULL";
    }
    Reload();
  }
}

TEST_P(Categories, NullMembershipOverlapAndCategoryTexts) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  // The same bounds as integers and as reals: nothing lies between the integers 3 and 4, so the
  // text joins them into <1;6>, while the reals keep the gap.
  CQZCategoryInterval* integers = AddIntervals(kInteger, "i", {{"1", "3", kSharp, kSharp}, {"4", "6", kSharp, kSharp}});
  CQZCategoryInterval* reals = AddIntervals(kFloat, "r", {{"1", "3", kSharp, kSharp}, {"4", "6", kSharp, kSharp}});
  CQZCategoryInterval* closed = AddIntervals(kInteger, "closed", {{"1", "3", kSharp, kSharp}});
  CQZCategoryInterval* open = AddIntervals(kInteger, "open", {{"3", "5", kRound, kRound}});
  CQZCategoryInterval* halfOpen = AddIntervals(kInteger, "halfOpen", {{"3", "5", kSharp, kRound}});
  CQZCategoryEnum* texts = AddEnum(kString, "e", {"b", "a", "c"});
  ASSERT_TRUE(integers && reals && closed && open && halfOpen && texts);
  EXPECT_EQ(integers->GetText(), "<1;6>");
  EXPECT_EQ(reals->GetText(), "<1;3>, <4;6>");
  // Added as b, a, c and shown sorted.
  EXPECT_EQ(texts->GetText(), "a/b/c");
  // <1;3> and (3;5) meet at 3, but the round end leaves it out. With <3;5) the value 3 is common,
  // and the overlap is asked from both sides to show that the order does not matter.
  EXPECT_FALSE(closed->Overlaps(*open));
  EXPECT_TRUE(closed->Overlaps(*halfOpen));
  EXPECT_TRUE(halfOpen->Overlaps(*closed));
  EXPECT_FALSE(texts->Contains(*Value(kString, "? - NULL")));
  // NULL membership is a flag of the category rather than one of its values, so the same probe
  // that was just refused is now accepted.
  texts->SetIncludeNULL(true);
  ASSERT_TRUE(texts->Save());
  EXPECT_TRUE(texts->Contains(*Value(kString, "? - NULL")));
  EXPECT_FALSE(texts->IsNumeric());
  EXPECT_TRUE(integers->IsNumeric());
  // Midway between the lowest value 1 and the highest 6.
  EXPECT_DOUBLE_EQ(integers->GetMean(), 3.5);
  EXPECT_EQ(texts->GetJson(), "{\"Category\":\"e\"}");

  const CQZInterval* interval = halfOpen->Intervals().GetInterval(0);
  struct TagCase {
    const char* name;
    const char* text;
  };
  // An empty tag name and "Name" both give the whole interval text.
  for (const TagCase& tag : {TagCase{"FromValue.Value", "3"}, TagCase{"ToValue.Value", "5"},
                             TagCase{"Closure", "closedOpen"}, TagCase{"", "<3;5)"}, TagCase{"Name", "<3;5)"}}) {
    SCOPED_TRACE(tag.name);
    std::string text;
    EXPECT_TRUE(const_cast<CQZInterval*>(interval)->GetTagValue(text, tag.name));
    EXPECT_EQ(text, tag.text);
  }
  // This picture carries the +NULL mark, so the comparison after the reload also proves that Save
  // stored the flag.
  const std::vector<std::string> before = Picture(kString);
  Reload();
  EXPECT_EQ(Picture(kString), before);
}

// What is left of one category once another is taken out of it.
struct SubtractCase {
  const char* name;
  int32_t kind;
  // Bounds as from, to, left closure and right closure, in the form AddIntervals takes.
  std::vector<std::tuple<std::string, std::string, int32_t, int32_t>> kept;
  std::vector<std::tuple<std::string, std::string, int32_t, int32_t>> removedIntervals;
  std::vector<std::string> removedValues; // an enumeration when not empty
  // For date-times just the number of entries counts, not their texts.
  std::vector<std::string> left; // the intervals left, in order
  // True when nothing remains of the category, in which case `left` is empty.
  bool emptied;
};

// A cut turns the closure round at the place it is made: <1;5> without <2;4> leaves <1;2) and
// (4;5>, as 2 and 4 themselves are gone. Taking out the open (1;5) instead leaves the two single
// points <1> and <5>. Values cut in the same way: 1, 3 and 5 taken from <1;5> leave (1;3) and
// (3;5), with both outer ends now round.
const SubtractCase kSubtractions[] = {
    {"inside", kInteger, {{"1", "5", kSharp, kSharp}}, {{"2", "4", kSharp, kSharp}}, {}, {"<1;2)", "(4;5>"}, false},
    {"open inside", kInteger, {{"1", "5", kSharp, kSharp}}, {{"1", "5", kRound, kRound}}, {}, {"<1>", "<5>"}, false},
    {"covering", kFloat, {{"1", "2", kSharp, kRound}}, {{"0", "3", kSharp, kSharp}}, {}, {}, true},
    {"apart", kString, {{"a", "b", kSharp, kSharp}}, {{"c", "d", kSharp, kSharp}}, {}, {"<a;b>"}, false},
    {"left part", kDateTime, {{"10", "20", kSharp, kSharp}}, {{"15", "30", kSharp, kSharp}}, {}, {"<10;15)"}, false},
    {"values", kInteger, {{"1", "5", kSharp, kSharp}}, {}, {"1", "3", "5"}, {"(1;3)", "(3;5)"}, false},
    {"single value", kInteger, {{"5", "5", kSharp, kSharp}}, {}, {"5"}, {}, true},
    {"booleans", kBoolean, {{"0", "1", kSharp, kSharp}}, {}, {"1"}, {"<no;yes)"}, false},
};

TEST_P(Categories, SubtractLeavesTheRestStoredAndSplitsIntoNewIntervals) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  for (const SubtractCase& c : kSubtractions) {
    SCOPED_TRACE(c.name);
    // The "kept " prefix gives the two categories of a case different names, and the case name
    // keeps them apart from other cases on the same attribute.
    CQZCategoryInterval* kept = AddIntervals(c.kind, std::string("kept ") + c.name, c.kept);
    CQZCategory* removed = c.removedValues.empty()
                               ? static_cast<CQZCategory*>(AddIntervals(c.kind, c.name, c.removedIntervals))
                               : AddEnum(c.kind, c.name, c.removedValues);
    ASSERT_TRUE(kept && removed);
    bool emptied = false;
    // Success and emptiness are separate answers: a category that loses everything still returns
    // true and reports it through `emptied`.
    ASSERT_TRUE(kept->Subtract(*removed, emptied));
    EXPECT_EQ(emptied, c.emptied);
    std::vector<std::string> left;
    for (const CDBWrap* element : kept->Intervals())
      left.push_back(static_cast<const CQZInterval*>(element)->GetText());
    // The table writes date-time bounds as day numbers, which is not how the intervals print them,
    // so only the number of pieces is compared.
    if (c.kind != kDateTime)
      EXPECT_EQ(left, c.left);
    else
      EXPECT_EQ(left.size(), c.left.size());
  }
  // Taken after the last subtraction and before the reload; index 0 belongs to kind 1, hence the
  // kind - 1 below.
  std::vector<std::vector<std::string>> before;
  for (int32_t kind = kInteger; kind <= kDateTime; ++kind)
    before.push_back(Picture(kind));
  Reload();
  for (int32_t kind = kInteger; kind <= kDateTime; ++kind)
    EXPECT_EQ(Picture(kind), before[static_cast<size_t>(kind - 1)]) << kind;
}

TEST_P(Categories, SubtractingTheTruthAndNullFlipsAndClears) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  CQZCategoryEnum* truth = AddEnum(kBoolean, "T", {"1"});
  CQZCategoryEnum* other = AddEnum(kBoolean, "other", {"0"});
  ASSERT_TRUE(truth && other);
  // A new category starts with truth type 1, not set. Here "T" becomes 2 while "other" stays
  // unset, so any change in "other" must come from the subtraction.
  truth->GetCategoryRecord()->SetBoolTypeID(2);
  truth->SetIncludeNULL(true);
  // Both categories hold NULL, so there is a NULL to take out of "other".
  other->SetIncludeNULL(true);
  ASSERT_TRUE(truth->Save() && other->Save());
  // Starts as true so that the false expected below must have been written by Subtract.
  bool emptied = true;
  ASSERT_TRUE(other->Subtract(*truth, emptied));
  EXPECT_FALSE(emptied);
  // Without the truth, "other" can only be the opposite, so its type goes from not set to 3. Its
  // one value 0 is not in "T" and stays, which is why it is not emptied.
  EXPECT_EQ(other->GetBoolTypeID(), 3);
  EXPECT_FALSE(other->IsIncludeNull());
  // Subtract is not followed by a Save here, so the reload shows that it stored the type and the
  // NULL flag itself.
  Reload();
  EXPECT_EQ(Category(kBoolean, "other")->GetBoolTypeID(), 3);
  EXPECT_FALSE(Category(kBoolean, "other")->IsIncludeNull());
}

// Boolean: exactly two categories, neither of them "not set".
TEST_P(Categories, ABooleanAttributeHasTwoCategoriesOfSetTruth) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  const auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByID(kBoolean));
  ASSERT_NE(attribute, nullptr);
  CQZCategoryEnum* truth = AddEnum(kBoolean, "T", {"1"});
  ASSERT_NE(truth, nullptr);
  EXPECT_FALSE(attribute->IsBoolean()) << "one category";
  CQZCategoryEnum* falsity = AddEnum(kBoolean, "F", {"0"});
  ASSERT_NE(falsity, nullptr);
  // Changed in memory without a Save: IsBoolean looks at the loaded objects, so no reload is
  // needed between the steps.
  truth->GetCategoryRecord()->SetBoolTypeID(2);
  EXPECT_FALSE(attribute->IsBoolean()) << "the second is not set";
  falsity->GetCategoryRecord()->SetBoolTypeID(3);
  EXPECT_TRUE(attribute->IsBoolean());
  // Two categories with a set truth are not enough once a third exists.
  ASSERT_NE(AddEnum(kBoolean, "N", {"2"}), nullptr);
  EXPECT_FALSE(attribute->IsBoolean()) << "three categories";
}

// The process's progress prints into `lines` and, when `interrupt`, its
// dialog is asked to stop at every look (the clock moves a second a look).
void SetCategoryProgress(ProcessContext& context, std::vector<std::string>& lines, bool interrupt) {
  // Shared ownership, because the hook that counts is kept by the context and runs after this
  // function has returned.
  auto ticks = std::make_shared<uint32_t>(0);
  GenerationProgressHooks hooks;
  hooks.tickCount = [ticks] { return *ticks += 1000; };
  // Holds a reference to the caller's vector, which must therefore live as long as anything may
  // print.
  hooks.dialog.printLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  hooks.dialog.takeInterrupt = [interrupt] { return interrupt; };
  // Keeps the dialog from installing signal handlers in the test process.
  hooks.dialog.catchSignals = false;
  context.Progress().SetProgressOff(false);
  context.Progress().SetHooks(hooks);
}

// Looks for a part of a line, so the text a dialog puts around the message does not matter.
bool AnyLineHas(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos)
      return true;
  return false;
}

TEST_P(Categories, RenumberingGivesPositionsAndSavesOnlyTheChanged) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  for (const char* name : {"x", "y", "z"})
    ASSERT_NE(AddEnum(kString, name, {name}), nullptr);
  // Order numbers -1, -1, 0 (the second and third new category after an
  // empty list, then after it): the list order is x, y, z by ID.
  Execute("UPDATE tmCategory SET Ord = -1 WHERE Name IN ('x', 'y')");
  Execute("UPDATE tmCategory SET Ord = 0 WHERE Name = 'z'");
  // The order numbers were changed by SQL, so the objects have to be read again before they are
  // renumbered.
  Reload();
  // The numbers -1, -1, 0 become the positions 0, 1, 2; the equal pair keeps its order by ID.
  ASSERT_TRUE(RenumberOrder(Attribute(kString).Categories()));
  EXPECT_EQ(Picture(kString), (std::vector<std::string>{"x#0=x bool 1", "y#1=y bool 1", "z#2=z bool 1"}));
  Reload();
  EXPECT_EQ(Picture(kString), (std::vector<std::string>{"x#0=x bool 1", "y#1=y bool 1", "z#2=z bool 1"}));
  // Armed for the very first statement of any kind: had the renumbering saved even one unchanged
  // category, the fault would have fired.
  Metabase().SetStatementFault(StatementKind::Any, 1);
  EXPECT_TRUE(RenumberOrder(Attribute(kString).Categories()));
  EXPECT_FALSE(Metabase().GetStatementFault()->HasFired()) << "nothing to save";
  // Disarmed before going on, or the next statement would be the one refused.
  Metabase().ClearStatementFault();

  // Under an open progress dialog that is asked to stop, nothing is saved:
  // the new order stays in memory only.
  for (const auto& [name, ord] : {std::pair{"x", 7}, std::pair{"y", 6}, std::pair{"z", 5}})
    Execute("UPDATE tmCategory SET Ord = " + std::to_string(ord) + " WHERE Name = '" + name + "'");
  // With the numbers 7, 6 and 5 the list order turns round to z, y, x, so x and z have to move.
  Reload();
  const std::vector<std::string> stored = Picture(kString);
  std::vector<std::string> lines;
  // Installed after the reload, which starts a new process, so that the hooks reach the context in
  // use.
  SetCategoryProgress(Context(), lines, true);
  {
    // The dialog is open just for this block and closed again before the pictures are compared.
    CGenerovaniInfoDlgObal import(Context().Progress(), "Import", 1);
    // An interruption does not count as a failure: the call still returns true.
    ASSERT_TRUE(RenumberOrder(Attribute(kString).Categories()));
  }
  EXPECT_EQ(Picture(kString), (std::vector<std::string>{"z#0=z bool 1", "y#1=y bool 1", "x#2=x bool 1"}));
  // The rows still hold 7, 6 and 5, which a new run shows.
  Reload();
  EXPECT_EQ(Picture(kString), stored);
}

// More than 100 intervals or values show a wait dialog while they are
// deleted; every row goes all the same.
TEST_P(Categories, DeletingManyItemsShowsTheWaitDialog) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  // 100 and 101 items stand on either side of the limit; a null `shown` means that nothing at all
  // may be printed.
  const struct {
    bool intervals;
    int32_t items;
    const char* shown;
  } kCases[] = {
      {true, 100, nullptr},
      {true, 101, "Deleting intervals form category 'big'..."},
      {false, 101, "Deleting values form category 'big'..."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.intervals << " " << c.items);
    CQZCategory* big = nullptr;
    if (c.intervals) {
      std::vector<std::tuple<std::string, std::string, int32_t, int32_t>> bounds;
      // Single points <0>, <1> and so on give as many separate intervals as the case asks for.
      for (int32_t i = 0; i < c.items; ++i)
        bounds.emplace_back(std::to_string(i), std::to_string(i), kSharp, kSharp);
      big = AddIntervals(kInteger, "big", bounds);
    } else {
      std::vector<std::string> values;
      for (int32_t i = 0; i < c.items; ++i)
        values.push_back(std::to_string(i));
      big = AddEnum(kInteger, "big", values);
    }
    ASSERT_NE(big, nullptr);
    std::vector<std::string> lines;
    // Set after the items have been added, so that `lines` receives the output of the deletion
    // alone.
    SetCategoryProgress(Context(), lines, false);
    // Destroys the category, so `big` must not be used after this.
    ASSERT_TRUE(RemoveAndDestroy(big));
    if (c.shown != nullptr)
      EXPECT_TRUE(AnyLineHas(lines, c.shown)) << testing::PrintToString(lines);
    else
      EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    EXPECT_EQ(Count("tmCategory"), 0);
    // The bounds and enumerated values have rows of their own in tmValue, which must go together
    // with the category.
    EXPECT_EQ(Count("tmInterval") + Count("tmCategoryEnumValue") + Count("tmValue"), 0);
  }
}

TEST_P(Categories, AFuzzyCategoryFailsTheLoadAndTheXCategoryStaysOutOfTheList) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  ASSERT_NE(AddEnum(kInteger, "x", {"1"}), nullptr);
  // The mark is set in the row, and the next load moves the category from the list to
  // GetXCategory.
  Execute("UPDATE tmCategory SET XCategory = 1 WHERE Name = 'x'");
  Reload();
  ASSERT_NE(Attribute(kInteger).GetXCategory(), nullptr);
  EXPECT_EQ(Attribute(kInteger).GetXCategory()->GetCategoryName(), "x");
  EXPECT_TRUE(Attribute(kInteger).Categories().IsEmpty());
  // Being outside the list does not make it unknown to the model: it is registered like the
  // others.
  EXPECT_TRUE(Attribute(kInteger).GetXCategory()->IsRegistered());
  Execute("UPDATE tmCategory SET CategorySubTypeID = 3");
  // The steps of Reload are written out here because Reload itself asserts that the load succeeds.
  StartProcess();
  LoadOptions::Current().SourceData = true;
  EXPECT_FALSE(Root().LoadData());
}

// The refusals come from the statement layer, the same for both drivers:
// the loop runs on SQLite only, where a run is cheap.
class CategoryFaults : public Categories {};

// Every statement of an interval's Add, AddValue, a split and a subtraction
// refused in turn: memory says what is stored, and a refused split keeps
// the interval whole.
TEST_P(CategoryFaults, RefusedStatementsLeaveMemoryAsStored) {
  ASSERT_TRUE(Ready());
  LoadAttributes();
  // Holds the picture of memory right after the operation, so that the check can compare it with
  // what the following reload reads from the rows.
  std::vector<std::string> afterOperation;
  test::FaultLoopSteps steps;
  steps.arrange = [&] {
    // Interval and enumeration rows go before the categories and values they belong to.
    for (const char* table : {"tmCategoryEnumValue", "tmInterval", "tmCategory", "tmValue"})
      Execute(std::string("DELETE FROM ") + table);
    // The first reload brings memory in line with the emptied tables before anything is added. The
    // second, after the additions, lets the operation start from loaded objects.
    Reload();
    AddIntervals(kInteger, "kept", {{"1", "9", kSharp, kSharp}});
    AddIntervals(kInteger, "middle", {{"3", "5", kSharp, kSharp}});
    AddEnum(kInteger, "values", {"2", "7"});
    Reload();
  };
  steps.operation = [&] {
    // Looked up inside the step, since arrange has replaced the objects since the last round.
    auto* kept = static_cast<CQZCategoryInterval*>(Category(kInteger, "kept"));
    auto* values = static_cast<CQZCategoryEnum*>(Category(kInteger, "values"));
    // The chain stops at the first refused call, so a round may end after any part of the work.
    const bool added = kept->AddInterval(Value(kInteger, "20"), Value(kInteger, "30"), kSharp, kSharp) &&
                       values->AddValue(Value(kInteger, "40"));
    bool emptied = false;
    // With nothing refused, <1;9> loses <3;5> and becomes <1;3) and (5;9>. The values 2 and 7 then
    // split these into <1;2), (2;3), (5;7) and (7;9>, while the added <20;30> stays untouched.
    const bool done = added && kept->Subtract(*Category(kInteger, "middle"), emptied) &&
                      kept->Subtract(*values, emptied);
    // Recorded on failure as well, as the half-done state is what has to match the rows.
    afterOperation = Picture(kInteger);
    return done;
  };
  steps.reload = [&] {
    Reload();
    // The assertion inside Reload ends only Reload, so a failed load is noticed through the fatal
    // failure flag.
    return !testing::Test::HasFatalFailure();
  };
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    // Looked up at each call, because a reload replaces the metabase and its tables. The metabase
    // is handed to the loop as a function for the same reason.
    for (const char* name : {"tmCategory", "tmInterval", "tmValue", "tmCategoryEnumValue"})
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  steps.check = [&](bool answered, bool) {
    // Compared whether or not the operation succeeded: a refused statement may leave part of the
    // work done, but memory and rows must agree on which part.
    EXPECT_EQ(Picture(kInteger), afterOperation) << "the objects say what the rows say";
    if (answered) {
      // "kept" was added first and so heads the picture; the five intervals stand once in the
      // category text and once each in brackets.
      EXPECT_EQ(afterOperation[0], "kept#-1=<1;2), (2;3), (5;7), (7;9>, <20;30> bool 1 [<1;2)] [(2;3)] [(5;7)] [(7;9>] "
                                   "[<20;30>]");
    }
  };
  // The lower bound makes the test fail if the loop ends almost at once, before it has worked
  // through the operation.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 10);
}

ZELKOR_ON_BOTH_DRIVERS(Categories);
// The fault tests have a class of their own so that they can be instantiated for one driver apart
// from the rest.
ZELKOR_ON_SQLITE(CategoryFaults);

} // namespace
} // namespace zelkor
