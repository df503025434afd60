// The cedent generators against a reference written from the definitions:
// every partial cedent is a choice of usable literal settings (one per
// equivalence class, within the lengths, a Basic one when Basic and
// Remaining are mixed) with one coefficient each, reported when it is a
// disjunction or its rows within the restriction reach the minimal
// frequency; a bag's cedent is one partial cedent of each of its partial
// cedents, the next restricted to the rows of the one before.
#include "model/ObjectOwnership.h"
#include "workers/common/CCedentGenerovaniBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GenerationModelFixture.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/CCedentSettingsGenerovani.h"
#include "workers/common/CLiteralGenerovani.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor {
namespace {

using Rows = std::vector<bool>;

// Test input for one literal setting, which ShapeCedent writes into the setting's row. The fields
// lo and hi bound the coefficient's length: a Sequence of 1 to 2 over the three categories of
// kTrio gives 0, 01, 1, 12 and 2.
struct LiteralShape {
  int32_t attribute;
  CoefficientType type;
  int32_t lo, hi;
  GaceType gace = GaceType::Positive;
  LiteralType literalType = LiteralType::Basic;
  int32_t equivalenceClass = 0; // 0 none, else 1-based among the partial cedent's classes
  int32_t category = -1;        // OneCategory: the selected category
};

// Test input for one partial cedent. The tests fill it by position, so the order of the three
// flags matters: disjunction, sequence only, linked.
struct CedentShape {
  int32_t minLen, maxLen;
  bool disjunction = false;
  bool sequenceOnly = false;
  bool linked = false;
  std::vector<LiteralShape> literals;
};

// One reported partial cedent: "setting:negation:indices" per position.
struct ReferencePart {
  // The rows are already cut down to the restriction, so they can serve unchanged as the
  // restriction of the next partial cedent.
  std::string text;
  Rows rows;
  int32_t length = 0;
};

// Both the generator's walk and the reference use this form, so their results compare as text.
// Setting 0 with categories 0 and 1 gives 0+01, or 0-01 when negated. The indices are run
// together, which stays unambiguous while they have one digit.
std::string DescribePosition(int32_t setting, bool negated, const std::vector<int32_t>& indices) {
  std::string text = std::to_string(setting) + (negated ? "-" : "+");
  for (int32_t k : indices)
    text += std::to_string(k);
  return text;
}

// Walks the antecedent's bag and sets the outcome against a plain recursive reference. ShapeCedent
// writes the settings, RunBag or WalkBag collects what the generators report, and ReferenceBag
// builds the same list by trying the choices one by one. The reference shares the list of usable
// settings and the coefficient cursor with the generators, so those need tests of their own.
class CedentGenerationTest : public test::GenerationModelTest {
protected:
  static constexpr int32_t kAntecedent = CodeID(CedentType::Antecedent);

  void SetUp() override {
    GenerationModelTest::SetUp();
    // Without a ready fixture there is no cedent to give the classes to; the tests then stop at
    // their own check of Ready.
    if (!Ready())
      return;
    for (const char* name : {"X", "Y"}) {
      auto equivalenceClass = std::make_unique<CQZFTEquivalenceClass>(&Cedent(kAntecedent), name);
      // Ownership goes with the move, so m_classes keeps plain pointers for ShapeCedent to use.
      m_classes.push_back(AddAndHandOver(std::move(equivalenceClass)));
      ASSERT_NE(m_classes.back(), nullptr);
    }
  }

  void ShapeCedent(CQZFTCedentSettings& cedent, const CedentShape& shape) {
    // Clearing first lets one test give the same cedent several shapes in turn.
    ClearLiterals(cedent);
    cedent.GetCedentRecord()->SetLengths(shape.minLen, shape.maxLen);
    cedent.GetCedentRecord()->SetBoolOpType(
        FindDBBoolOpType(CodeID(shape.disjunction ? BoolOpType::Disjunction : BoolOpType::Conjunction)));
    cedent.GetCedentRecord()->SetFlags(shape.sequenceOnly, shape.linked);
    for (const LiteralShape& l : shape.literals) {
      CQZFTLiteralSettings& literal = AddLiteral(cedent, l.attribute);
      CDBFTLiteralSettings* row = literal.GetLiteralRecord();
      row->SetCoefficientType(FindDBRow<CDBFTCoefficientType>(CodeID(l.type), GetGlobalMetabaseTables()));
      row->SetLengths(l.lo, l.hi);
      row->SetGaceType(FindDBFTGaceType(CodeID(l.gace)));
      row->SetLiteralType(FindDBFTLiteralType(CodeID(l.literalType)));
      // A negative category means that none is selected, and the setting is left without one.
      if (l.category >= 0)
        literal.SetOneCategory(Category(l.attribute, l.category));
      // The classes were made for the antecedent's own cedent, so a class number in the shape of
      // another partial cedent is ignored. Number 1 is X and number 2 is Y.
      if (l.equivalenceClass > 0 && &cedent == &Cedent(kAntecedent))
        literal.SetEquivalenceClass(m_classes[static_cast<size_t>(l.equivalenceClass - 1)]);
    }
  }

  // The bag's cedents, each as its partial cedents' positions.
  std::vector<std::string> RunBag(double minFrequency, bool acceptEmpty, CQZFTCedentArray* avoid = nullptr,
                                  GenerationBreak* check = nullptr, const CKartaVlastnosti* restriction = nullptr) {
    // A new bag for each call, so that nothing of an earlier walk can carry over;
    // ARestartedBagWalksAsANewOne uses this as its measure.
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, minFrequency,
                             restriction, *Context().Cards());
    CQZFTCedentArray none;
    return WalkBag(bag, acceptEmpty, avoid == nullptr ? none : *avoid, check);
  }
  // The cedents of the bag's walk from where it stands.
  std::vector<std::string> WalkBag(CCedentGenerovaniBag& bag, bool acceptEmpty, CQZFTCedentArray& list1,
                                   GenerationBreak* check = nullptr) {
    CQZFTCedentArray list2;
    std::vector<std::string> cedents;
    // The limit ends a walk that would not stop by itself, so a faulty generator fails the
    // comparison instead of hanging the test.
    while (bag.Next(list1, list2, acceptEmpty, false, false, false, check) && cedents.size() < 100000) {
      std::string text;
      // Partial cedents are joined by a bar and positions by a space. A first partial cedent with
      // settings 0 and 1 and a second with setting 0 read 0+0 1+0 | 0+2, for example. An empty
      // partial cedent adds no text but keeps its bar.
      for (int32_t g = 0; g < bag.GetGenerators().GetSize(); ++g) {
        const CCedentGenerovani* generator = bag.GetGenerators().GetAt(g);
        text += g == 0 ? "" : " | ";
        for (int32_t p = 0; p < generator->GetPositionCount(); ++p) {
          const CLiteralGenerovani& position = generator->GetPosition(p);
          text += (p == 0 ? "" : " ") + DescribePosition(position.GetIndex(), position.IsNegated(), position.Indices());
        }
      }
      cedents.push_back(text + (m_withCounts ? " #" + std::to_string(bag.GetLastCard()->Count()) : ""));
      // Gathers the printed texts over the whole test, across several walks, so a test looks at
      // the last one.
      m_texts.push_back(bag.GetText());
    }
    return cedents;
  }

  // The partial cedents of one partial cedent from the definitions.
  std::vector<ReferencePart> ReferenceParts(CQZFTCedentSettings& cedent, const Rows& restriction, double minFrequency) {
    CCedentSettingsGenerovani settings(&Bag(kAntecedent), &cedent, {}, false, 1);
    const CDBFTCedentSettings* row = cedent.GetCedentRecord();
    const bool disjunction = row->GetBoolOpType()->GetID() == CodeID(BoolOpType::Disjunction);
    // A partial cedent longer than the bag allows could not be part of a reported cedent, so the
    // smaller limit is enough.
    const int32_t maxLen = std::min(row->GetMaxLen(), Bag(kAntecedent).GetBagRecord()->GetMaxLen());
    std::vector<ReferencePart> parts;
    std::vector<int32_t> chosen;
    // Goes through the choices depth first with rising indices, so a set of literals comes up
    // once. A choice is recorded before it is extended, because a prefix that is long enough is a
    // result of its own.
    std::function<void(int32_t)> choose = [&](int32_t from) {
      const auto length = static_cast<int32_t>(chosen.size());
      if (length >= row->GetMinLen() && HasBasic(settings, chosen))
        AddCoefficientChoices(settings, chosen, disjunction, row->GetLinkedCoefficients(), restriction, minFrequency,
                              parts);
      if (length == maxLen)
        return;
      for (int32_t j = from; j < settings.GetSize(); ++j) {
        // Once a first literal is chosen, a sequence may continue with the very next candidate
        // alone; trying a later one would leave a gap.
        if (row->GetSequenceOfLiteralsOnly() && length > 0 && j != from)
          break;
        chosen.push_back(j);
        // The next index comes from the settings and not from j + 1, as the rest of the chosen
        // literal's equivalence class has to be skipped.
        choose(settings.GetNextLiteralIndex(j));
        chosen.pop_back();
      }
    };
    choose(0);
    return parts;
  }

  // The demand for a Basic literal applies when Basic and Remaining settings are mixed. An empty
  // choice passes, since its length is judged by the caller.
  static bool HasBasic(const CCedentSettingsGenerovani& settings, const std::vector<int32_t>& chosen) {
    if (!settings.IsMixed() || chosen.empty())
      return true;
    return std::any_of(chosen.begin(), chosen.end(), [&](int32_t j) { return settings.GetAt(j).IsBasic(); });
  }

  // Each literal's coefficients with their negations, from the walk that
  // the coefficient tests check against their own reference.
  static std::vector<std::pair<std::vector<int32_t>, bool>> Coefficients(const CLiteralSettingsGenerovani& s) {
    const CoefficientRule rule = s.MakeRule(1);
    CoefficientCursor cursor;
    // The walk of a Negative setting has to start negated. Other settings start plain, and the
    // negation is read back from the cursor with each coefficient.
    cursor.SetNegated(rule.gaceType == CodeID(GaceType::Negative));
    std::vector<std::pair<std::vector<int32_t>, bool>> all;
    while (cursor.HasNextCoefficient(rule)) {
      cursor.AdvanceCoefficient(rule);
      all.emplace_back(cursor.Indices(), cursor.IsNegated());
    }
    return all;
  }

  // Forms the product of the chosen literals' coefficients: pick goes one position deeper for each
  // coefficient and takes it back afterwards, and at full depth it computes the rows. Two literals
  // with 5 and 3 coefficients are thus tried in 15 combinations.
  static void AddCoefficientChoices(const CCedentSettingsGenerovani& settings, const std::vector<int32_t>& chosen,
                                    bool disjunction, bool linked, const Rows& restriction, double minFrequency,
                                    std::vector<ReferencePart>& parts) {
    const size_t rowCount = restriction.size();
    std::vector<std::pair<std::vector<int32_t>, bool>> picked;
    std::function<void(size_t)> pick = [&](size_t position) {
      if (position == chosen.size()) {
        ReferencePart part;
        part.length = static_cast<int32_t>(chosen.size());
        // The starting value is the neutral one: true for a conjunction, false for a disjunction.
        // With nothing chosen it is true in both cases, so the empty partial cedent holds every
        // row.
        part.rows.assign(rowCount, !disjunction || chosen.empty());
        for (size_t i = 0; i < chosen.size(); ++i) {
          const CLiteralSettingsGenerovani& s = settings.GetAt(chosen[i]);
          part.text += (i == 0 ? "" : " ") + DescribePosition(chosen[i], picked[i].second, picked[i].first);
          for (size_t r = 0; r < rowCount; ++r) {
            bool held = false;
            for (int32_t k : picked[i].first)
              held = held || s.GetCategory(k)->IsRowSet(static_cast<int32_t>(r));
            // The categories of a coefficient are joined by or, and the negation then turns the
            // result around: a row in category 1 does not hold the negated 01.
            held = held != picked[i].second;
            part.rows[r] = disjunction ? part.rows[r] || held : part.rows[r] && held;
          }
        }
        int32_t count = 0;
        for (size_t r = 0; r < rowCount; ++r) {
          // The restriction is applied after the literals are combined, so a disjunction too is
          // confined to the rows of the partial cedents before it.
          part.rows[r] = part.rows[r] && restriction[r];
          count += part.rows[r] ? 1 : 0;
        }
        // The small margin keeps a count equal to the minimum from failing through rounding: for a
        // minimum of 2 the bound is 1.999, which 2 passes and 1 does not. The empty choice and a
        // disjunction are not measured.
        if (chosen.empty() || disjunction || count >= minFrequency - 0.001)
          parts.push_back(part);
        return;
      }
      const CLiteralSettingsGenerovani& s = settings.GetAt(chosen[position]);
      // Linked literals repeat the categories of the first position, so there is nothing to choose
      // here. The sign does not follow the first literal: it is negative just when this setting's
      // own type is Negative.
      if (linked && position > 0) {
        picked.emplace_back(picked[0].first, s.GetGaceType() == CodeID(GaceType::Negative));
        pick(position + 1);
        picked.pop_back();
        return;
      }
      for (const auto& coefficient : Coefficients(s)) {
        picked.push_back(coefficient);
        pick(position + 1);
        picked.pop_back();
      }
    };
    pick(0);
  }

  // The bag's cedents from the definitions, over its partial cedents in order.
  std::vector<std::string> ReferenceBag(double minFrequency, bool acceptEmpty, int32_t rows) {
    const auto& cedents = Task().GetCedentSettingsArray(kAntecedent);
    const CDBFTCedentBagSettings* bagRow = Bag(kAntecedent).GetBagRecord();
    std::vector<std::string> all;
    // Takes one part from each partial cedent in order, handing on its rows as the next
    // restriction, together with the text and the length so far.
    std::function<void(int32_t, const Rows&, std::string, int32_t)> walk = [&](int32_t i, const Rows& restriction,
                                                                               std::string text, int32_t total) {
      if (i == cedents.GetSize()) {
        // The bag's lengths are checked on the total over its partial cedents, so an empty one is
        // fine beside a filled one. A total of 0 needs acceptEmpty as well as a minimum of 0.
        if ((acceptEmpty || total > 0) && total >= bagRow->GetMinLen() && total <= bagRow->GetMaxLen())
          all.push_back(text + (m_withCounts
                                    ? " #" + std::to_string(std::count(restriction.begin(), restriction.end(), true))
                                    : ""));
        return;
      }
      for (const ReferencePart& part :
           ReferenceParts(*static_cast<CQZFTCedentSettings*>(cedents.GetAt(i)), restriction, minFrequency))
        walk(i + 1, part.rows, text + (i == 0 ? "" : " | ") + part.text, total + part.length);
    };
    walk(0, Rows(static_cast<size_t>(rows), true), "", 0);
    return all;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  // Borrowed pointers, filled in SetUp; a shape's class number less one is the index here.
  std::vector<CQZFTEquivalenceClass*> m_classes;
  std::vector<std::string> m_texts;
  // Each cedent's description ends with the row count of its card.
  bool m_withCounts = false;
};

// Checks the order itself, not just the set: the lists are compared unsorted. In the decision
// tables a cedent comes before its extensions, so 0+0 is followed by 0+0 1+0, and the walk returns
// to 1+0 when the extensions of 0+0 are used up.
TEST_P(CedentGenerationTest, ExampleOrders) {
  ASSERT_TRUE(Ready());
  SetRandomCards(7, 8, 1);                              // every row everywhere: nothing is infrequent
  Task().GetTaskRecord()->SetGenerationPlatformType(1); // the decision tables
  // With lengths 0 to 9 the bag sets no limit of its own, and the shape's lengths decide.
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  const LiteralShape single0{kAge, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape single1{kColour, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape single2{kTrio, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape sequence{kTrio, CoefficientType::Sequence, 1, 2};
  const struct {
    CedentShape shape;
    bool acceptEmpty;
    std::vector<std::string> order;
  } cases[] = {
      {{0, 3, false, false, false, {single0, single1, single2}},
       true,
       {"", "0+0", "0+0 1+0", "0+0 1+0 2+0", "0+0 2+0", "1+0", "1+0 2+0", "2+0"}},
      {{0, 3, false, false, false, {single0, single1, single2}},
       false,
       {"0+0", "0+0 1+0", "0+0 1+0 2+0", "0+0 2+0", "1+0", "1+0 2+0", "2+0"}},
      {{1, 2, false, false, false, {sequence, single1}},
       true,
       {"0+0", "0+0 1+0", "0+01", "0+01 1+0", "0+1", "0+1 1+0", "0+12", "0+12 1+0", "0+2", "0+2 1+0", "1+0"}},
      // Only the first literal moves: runs of consecutive literal settings.
      {{1, 3, false, true, false, {single0, single1, single2}},
       true,
       {"0+0", "0+0 1+0", "0+0 1+0 2+0", "1+0", "1+0 2+0", "2+0"}},
  };
  for (const auto& c : cases) {
    ShapeCedent(Cedent(kAntecedent), c.shape);
    EXPECT_EQ(RunBag(0, c.acceptEmpty), c.order);
  }
  // The last case ends with the third literal alone, whose selected category is the first one of
  // Trio.
  EXPECT_EQ(m_texts.back(), "Trio(a)");
}

// Small random settings and cards (fixed seeds): the reported cedents are
// the reference's, each once.
TEST_P(CedentGenerationTest, RandomSettingsMatchTheDefinitions) {
  ASSERT_TRUE(Ready());
  std::mt19937 random(2027);
  // The remainder of the raw number gives 0 to n - 1. Standard distributions may differ between
  // libraries, while the engine's own sequence is fixed, so a failing round can be repeated
  // anywhere.
  auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  const int32_t attributes[] = {kAge, kColour, kTrio, kLetters};
  const CoefficientType types[] = {
      CoefficientType::Subset,  CoefficientType::Sequence, CoefficientType::CyclicalSequence, CoefficientType::Cuts,
      CoefficientType::LeftCut, CoefficientType::RightCut, CoefficientType::OneCategory};
  const GaceType gaces[] = {GaceType::Positive, GaceType::Negative, GaceType::Both};
  // The second partial cedent stays for the whole test; in rounds that need just one it is shaped
  // without literals and adds the empty part.
  CQZFTCedentSettings& second = AddCedent(kAntecedent, "Second");
  constexpr int32_t kRows = 24;
  m_withCounts = true;
  size_t reported = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    SetRandomCards(static_cast<uint32_t>(round), kRows, 2);
    // The special settings come at fixed rounds: a second partial cedent in rounds 2, 5, 8,
    // equivalence classes in 1, 5, 9 and linked literals in 3, 13, 23, so some rounds combine
    // them.
    const bool two = round % 3 == 2;
    const bool classes = round % 4 == 1;
    const bool linked = round % 10 == 3;
    for (CQZFTCedentSettings* cedent : {&Cedent(kAntecedent), &second}) {
      const int32_t count = cedent == &second ? (two ? 1 + pick(2) : 0) : 1 + pick(3);
      // Without literals the minimal length must be 0, or the bag could report nothing. Sequences
      // are left out of the rounds with classes. The braces evaluate from left to right, which
      // keeps the random numbers in a fixed order.
      CedentShape shape{count == 0 ? 0 : pick(2), 1 + pick(3), pick(4) == 0, !classes && pick(5) == 0, linked, {}};
      const int32_t attribute = attributes[pick(4)];
      for (int32_t i = 0; i < count; ++i) {
        // Linked literals share one attribute and one type, so that the categories taken from the
        // first position exist in the others.
        LiteralShape l{linked ? attribute : attributes[pick(4)], linked ? CoefficientType::Sequence : types[pick(7)], 1,
                       1 + pick(2)};
        l.gace = linked ? GaceType::Positive : gaces[pick(3)];
        l.literalType = pick(3) == 0 ? LiteralType::Remaining : LiteralType::Basic;
        l.equivalenceClass = classes ? pick(3) : 0;
        l.category = l.type == CoefficientType::OneCategory ? pick(2) : -1;
        shape.literals.push_back(l);
      }
      ShapeCedent(*cedent, shape);
    }
    Bag(kAntecedent).GetBagRecord()->SetLengths(pick(2), 1 + pick(4));
    // The minimum is 0, 2 or 4 of 24 rows, so there are rounds with no frequency limit at all.
    const double minFrequency = pick(3) * 2;
    const bool acceptEmpty = pick(2) == 0;
    const std::vector<std::string> generated = RunBag(minFrequency, acceptEmpty);
    const std::vector<std::string> expected = ReferenceBag(minFrequency, acceptEmpty, kRows);
    const std::vector<std::string> sorted = Sorted(generated);
    ASSERT_EQ(sorted, Sorted(expected));
    // In a sorted list duplicates are neighbours. Equality alone would not show them, as the
    // reference could hold the same cedent twice too.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a cedent came twice";
    reported += sorted.size();
  }
  EXPECT_GT(reported, 2000U) << "the rounds should report enough cedents to mean something";
}

// A short bag over many partial cedents: a prefix longer than the bag
// allows is left at once, and the cedents are still the reference's.
TEST_P(CedentGenerationTest, AShortBagOverManyPartialCedentsGivesTheReferenceCedents) {
  ASSERT_TRUE(Ready());
  constexpr int32_t kRows = 24;
  SetRandomCards(7, kRows, 2);
  const int32_t attributes[] = {kAge, kColour, kTrio, kLetters, kAge};
  for (int32_t i = 0; i < 5; ++i) {
    // The fixture's own cedent serves as the first part and four more are added after it.
    CQZFTCedentSettings& cedent = i == 0 ? Cedent(kAntecedent) : AddCedent(kAntecedent, "Part" + std::to_string(i));
    ShapeCedent(cedent, {0, 1, false, false, false, {{attributes[i], CoefficientType::Subset, 1, 1}}});
  }
  // Each of the five parts has at most one literal, so a cedent could reach length 5. With 1 to 1
  // exactly one part is filled, and a second literal already ends the prefix.
  const std::pair<int32_t, int32_t> lengths[] = {{1, 1}, {0, 2}, {2, 3}};
  for (const auto& [minLen, maxLen] : lengths) {
    SCOPED_TRACE(std::to_string(minLen) + ".." + std::to_string(maxLen));
    Bag(kAntecedent).GetBagRecord()->SetLengths(minLen, maxLen);
    const std::vector<std::string> generated = Sorted(RunBag(0, true));
    // Two empty lists would be equal as well, so the walk has to report something.
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(generated, Sorted(ReferenceBag(0, true, kRows)));
  }
}

// The frequency-ordered enumeration: the example of three single-category
// literals a (rows 1-4), b (1-3) and c (1, 2, 5-7), minimal frequency 2.
TEST_P(CedentGenerationTest, FrequencyOrderedExampleAndTheChoiceOfEnumeration) {
  ASSERT_TRUE(Ready());
  SetRandomCards(1, 8, 1);
  SetCardRows(kAge, 0, 8, {1, 2, 3, 4});
  SetCardRows(kColour, 0, 8, {1, 2, 3});
  SetCardRows(kTrio, 0, 8, {1, 2, 5, 6, 7});
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  CedentShape shape{1, 3, false, false, false, {}};
  for (int32_t attribute : {kAge, kColour, kTrio})
    shape.literals.push_back(
        {attribute, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0});
  // By falling count: c has 5 rows, a has 4, b and a with b have 3 (rows 1 to 3), and the
  // remaining three have 2 (rows 1 and 2).
  const std::vector<std::string> byFrequency = {"2+0 #5",     "0+0 #4",     "1+0 #3",        "0+0 1+0 #3",
                                                "1+0 2+0 #2", "0+0 2+0 #2", "0+0 1+0 2+0 #2"};
  // The same seven cedents in depth-first order of the settings, where the counts rise and fall.
  const std::vector<std::string> byTables = {"0+0 #4", "0+0 1+0 #3", "0+0 1+0 2+0 #2", "0+0 2+0 #2",
                                             "1+0 #3", "1+0 2+0 #2", "2+0 #5"};
  m_withCounts = true;
  CDBTask* task = Task().GetTaskRecord();
  // Platforms 0 and 2 give the order by frequency, 1 and 4 that of the tables, and so does 5 with
  // the words in its notice. With a minimal length of 2 the single literals are not reported, yet
  // the longer ones still come by frequency.
  const struct {
    int32_t minLen;
    int32_t platform;
    const char* notice;
    std::vector<std::string> order;
  } cases[] = {
      {1, 0, "-", byFrequency},
      {2, 2, "-", {"0+0 1+0 #3", "1+0 2+0 #2", "0+0 2+0 #2", "0+0 1+0 2+0 #2"}},
      {1, 5, "run with GUHA-alg-only please", byTables},
      {1, 1, "-", byTables},
      {1, 4, "-", byTables},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    shape.minLen = c.minLen;
    ShapeCedent(Cedent(kAntecedent), shape);
    task->SetGenerationPlatformType(c.platform);
    task->SetNotice(c.notice);
    EXPECT_EQ(RunBag(2, true), c.order);
  }
  // A restriction with fewer rows than the minimal frequency: no item;
  // only the empty partial cedent when it is accepted.
  task->SetGenerationPlatformType(0);
  task->SetNotice("-");
  // The restriction holds row 1 alone, below the minimum of 2, so no literal can pass. With a
  // minimal length of 0 the empty partial cedent remains, shown as its count of 1 without a text
  // before it.
  auto restriction = CKartaVlastnosti::Create(*Context().Cards(), CKartaVlastnosti::kKindBit, 8, false);
  (void)restriction->Set(1);
  for (int32_t minLen : {0, 1}) {
    shape.minLen = minLen;
    ShapeCedent(Cedent(kAntecedent), shape);
    EXPECT_EQ(RunBag(2, true, nullptr, nullptr, restriction.get()),
              minLen == 0 ? std::vector<std::string>{" #1"} : std::vector<std::string>{});
  }
  // The card was made from the context's pools, so it is handed back to them once the bags that
  // used it are gone.
  CKartaVlastnosti::Release(*Context().Cards(), std::move(restriction));
}

// Eligible partial cedents on distinct attributes: the frequency-ordered
// enumeration reports the reference's partial cedents, by non-increasing
// frequency.
TEST_P(CedentGenerationTest, FrequencyOrderedMatchesTheDecisionTables) {
  ASSERT_TRUE(Ready());
  std::mt19937 random(77);
  auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  // One setting for each attribute with coefficients of length 1 and positive sign, which keeps
  // the shapes within what the frequency-ordered walk accepts.
  const struct {
    int32_t attribute;
    CoefficientType type;
  } items[] = {{kAge, CoefficientType::Subset},      {kColour, CoefficientType::Cuts},
               {kTrio, CoefficientType::Sequence},   {kLetters, CoefficientType::OneCategory},
               {kSex, CoefficientType::BooleanBoth}, {kMarks, CoefficientType::RightCut},
               {kHalf, CoefficientType::BooleanTrue}};
  constexpr int32_t kRows = 30;
  m_withCounts = true;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    SetRandomCards(static_cast<uint32_t>(100 + round), kRows, 1 + pick(2));
    CedentShape shape{pick(3), 2 + pick(3), false, false, false, {}};
    for (const auto& item : items)
      if (pick(3) > 0)
        shape.literals.push_back({item.attribute, item.type, 1, 1, GaceType::Positive, LiteralType::Basic, 0, pick(2)});
    ShapeCedent(Cedent(kAntecedent), shape);
    Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
    const double minFrequency = 2 + pick(8);
    Task().GetTaskRecord()->SetGenerationPlatformType(0);
    // The order is checked on the list as it was generated; the comparison with the reference
    // sorts copies.
    const std::vector<std::string> generated = RunBag(minFrequency, true);
    ASSERT_EQ(Sorted(generated), Sorted(ReferenceBag(minFrequency, true, kRows)));
    // One more than the number of rows, so that the first count passes whatever it is.
    int32_t previous = kRows + 1;
    for (const std::string& text : generated) {
      // The empty partial cedent has no text before its count, so its entry starts with the space
      // in front of the number sign.
      if (text.front() == ' ')
        continue; // the empty partial cedent comes first
      const int32_t count = std::stoi(text.substr(text.find('#') + 1));
      EXPECT_LE(count, previous) << text;
      previous = count;
    }
  }
}

// Both Age settings can make the first category, and just the earlier one reports it, so 1+0 is
// absent. That leaves five single ages, one colour and five pairs, 11 in all. Colour's selected
// third category reads as index 0, because indices count within a setting's own categories.
TEST_P(CedentGenerationTest, ItemsOfOneAttributeComeOnceFromTheFirstSetting) {
  ASSERT_TRUE(Ready());
  SetRandomCards(5, 16, 1);
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  ShapeCedent(Cedent(kAntecedent),
              {1,
               2,
               false,
               false,
               false,
               {{kAge, CoefficientType::LeftCut, 1, 1},
                {kAge, CoefficientType::Subset, 1, 1},
                {kColour, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 2}}});
  // a1 from the left cut; a2..a5 from the subsets; never two of Age.
  EXPECT_EQ(Sorted(RunBag(0, true)),
            Sorted({"0+0", "1+1", "1+2", "1+3", "1+4", "2+0", "0+0 2+0", "1+1 2+0", "1+2 2+0", "1+3 2+0", "1+4 2+0"}));
}

// The usable literal settings: order, runs after each, eligibility.
TEST_P(CedentGenerationTest, UsableLiteralSettings) {
  ASSERT_TRUE(Ready());
  SetRandomCards(3, 8, 1);
  CQZFTCedentSettings& cedent = Cedent(kAntecedent);
  // Ords 1 to 4: none, X, X, none.
  ShapeCedent(cedent, {0,
                       4,
                       false,
                       false,
                       false,
                       {{kAge, CoefficientType::Subset, 1, 1, GaceType::Positive, LiteralType::Basic, 0},
                        {kColour, CoefficientType::Subset, 1, 1, GaceType::Positive, LiteralType::Basic, 1},
                        {kTrio, CoefficientType::Subset, 1, 1, GaceType::Positive, LiteralType::Remaining, 1},
                        {kLetters, CoefficientType::Subset, 1, 1, GaceType::Positive, LiteralType::Remaining, 0}}});
  CCedentSettingsGenerovani ordered(&Bag(kAntecedent), &cedent, {}, false, 1);
  // Settings without a class come first, so Letters moves ahead of the class X. Two groups follow
  // Age (Letters and X), one follows Letters, and none follows either member of X. Basic literals
  // are still ahead up to Colour, the last Basic one; from Trio on there are none.
  std::vector<int32_t> attributes;
  std::vector<int32_t> groupsAfter;
  std::vector<bool> basicAhead;
  for (int32_t i = 0; i < ordered.GetSize(); ++i) {
    attributes.push_back(ordered.GetAt(i).GetSettings()->GetAttribute()->GetAttributeRecord()->GetID());
    groupsAfter.push_back(ordered.GetAt(i).GetGroupsAfter());
    basicAhead.push_back(ordered.GetAt(i).IsBasicAhead());
  }
  EXPECT_EQ(attributes, (std::vector<int32_t>{kAge, kLetters, kColour, kTrio}));
  EXPECT_EQ(groupsAfter, (std::vector<int32_t>{2, 1, 0, 0}));
  EXPECT_EQ(basicAhead, (std::vector<bool>{true, true, true, false}));
  EXPECT_TRUE(ordered.IsMixed());
  EXPECT_FALSE(ordered.IsFrequencyOrderedEligible());
  // The result is the place in the new order, where Trio is last, and not its place in the shape.
  // An attribute without a setting gives -1.
  EXPECT_EQ(ordered.FindByCategory(Category(kTrio, 2)), 3);
  EXPECT_EQ(ordered.FindByCategory(Category(kSex, 0)), -1);

  const LiteralShape plain{kAge, CoefficientType::Subset, 1, 1};
  const LiteralShape other{kColour, CoefficientType::Subset, 1, 1};
  // The variants below differ from an eligible pair in one property each, so a wrong answer points
  // to the rule that was missed.
  LiteralShape both = other;
  both.gace = GaceType::Both;
  LiteralShape inClass = other;
  inClass.equivalenceClass = 1;
  LiteralShape longer = other;
  longer.hi = 2;
  // The same shape stands in the first two cases, with just the guhaOnly flag changed. The last
  // two cases are a disjunction and a sequence.
  const struct {
    CedentShape shape;
    bool guhaOnly;
    bool eligible;
  } cases[] = {
      {{0, 2, false, false, false, {plain, other}}, false, true},
      {{0, 2, false, false, false, {plain, other}}, true, false},
      {{0, 2, false, false, false, {plain, both}}, false, false},
      {{0, 2, false, false, false, {plain, inClass}}, false, false},
      {{0, 2, false, false, false, {plain, longer}}, false, false},
      {{0, 2, true, false, false, {plain, other}}, false, false},
      {{0, 2, false, true, false, {plain, other}}, false, false},
  };
  for (const auto& c : cases) {
    ShapeCedent(cedent, c.shape);
    EXPECT_EQ(CCedentSettingsGenerovani(&Bag(kAntecedent), &cedent, {}, c.guhaOnly, 1).IsFrequencyOrderedEligible(),
              c.eligible);
  }

  // Literals without a coefficient are not usable: a boolean type without
  // its category, one category in the after state without its category.
  ShapeCedent(cedent, {0,
                       2,
                       false,
                       false,
                       false,
                       {{kHalf, CoefficientType::BooleanFalse, 1, 1},
                        {kAge, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 1}}});
  EXPECT_EQ(CCedentSettingsGenerovani(&Bag(kAntecedent), &cedent, {}, false, 1).GetSize(), 1);
  EXPECT_EQ(CCedentSettingsGenerovani(&Bag(kAntecedent), &cedent, {}, false, CodeID(ActionStateType::After)).GetSize(),
            0);
}

// With a minimal base, single-category literals of a conjunction drop the
// categories of fewer rows; other literals keep every category.
TEST_P(CedentGenerationTest, MinimalBaseDropsRareCategoriesOfSingleCategoryLiterals) {
  ASSERT_TRUE(Ready());
  for (int32_t k = 0; k < 5; ++k) { // a1 holds one row, ..., a5 five
    std::vector<int32_t> rows;
    // The rows run from 0 to k, so the category at index k covers k + 1 rows.
    for (int32_t row = 0; row <= k; ++row)
      rows.push_back(row);
    SetCardRows(kAge, k, 8, rows);
  }
  // With base 3 the categories of 3, 4 and 5 rows remain, with base 5 one remains, and with base 6
  // none. Base 0, a disjunction, a length up to 2 and cuts leave the five categories in place.
  const struct {
    CoefficientType type;
    int32_t hi;
    int32_t minBase;
    bool conjunction;
    size_t categories;
  } cases[] = {
      {CoefficientType::Subset, 1, 3, true, 3}, {CoefficientType::Sequence, 1, 5, true, 1},
      {CoefficientType::Subset, 1, 0, true, 5}, {CoefficientType::Subset, 1, 3, false, 5},
      {CoefficientType::Subset, 2, 3, true, 5}, {CoefficientType::Cuts, 1, 3, true, 5},
      {CoefficientType::Subset, 1, 6, true, 0},
  };
  CQZFTLiteralSettings& literal = AddLiteral(Cedent(kAntecedent), kAge);
  for (const auto& c : cases) {
    literal.GetLiteralRecord()->SetCoefficientType(
        FindDBRow<CDBFTCoefficientType>(CodeID(c.type), GetGlobalMetabaseTables()));
    literal.GetLiteralRecord()->SetLengths(1, c.hi);
    CLiteralSettingsGenerovani settings(&literal, -1);
    // The result tells whether a category is left, so it is false for base 6.
    EXPECT_EQ(settings.InitCategories(c.minBase, c.conjunction), c.categories > 0);
    EXPECT_EQ(settings.GetCategories().size(), c.categories) << CodeID(c.type) << " base " << c.minBase;
  }
}

// Attributes that the generators of list 1 use are not offered.
TEST_P(CedentGenerationTest, AttributesOfListOneAreAvoided) {
  ASSERT_TRUE(Ready());
  SetRandomCards(9, 8, 1);
  CQZFTCedentSettings& condition = Cedent(CodeID(CedentType::Condition));
  CQZFTLiteralSettings& used = AddLiteral(condition, kAge);
  // The lists hold plain pointers to the cedent, so it has to live as long as the walk does.
  CQZFTCedent conditionCedent;
  auto conditionLiteral = std::make_unique<CQZFTLiteral>(&conditionCedent, &used, -1);
  ASSERT_GE(conditionCedent.Literals().Add(conditionLiteral), 0);
  CQZFTCedentArray list1{&conditionCedent};
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  ShapeCedent(
      Cedent(kAntecedent),
      {1, 2, false, false, false, {{kAge, CoefficientType::Subset, 1, 1}, {kTrio, CoefficientType::Sequence, 2, 2}}});
  // With Age gone, Trio becomes setting 0 although it was entered second. Its runs of two among
  // three categories are 01 and 12.
  EXPECT_EQ(RunBag(0, true, &list1), (std::vector<std::string>{"0+01", "0+12"}));
  EXPECT_EQ(m_texts.back(), "Trio(b, c)");
}

// With add and remove the caller's chosen list holds the entered
// generators while the bag walks, and nothing once it is exhausted.
TEST_P(CedentGenerationTest, CallerListsFollowTheEnteredGenerators) {
  ASSERT_TRUE(Ready());
  SetRandomCards(19, 8, 1);
  Task().GetTaskRecord()->SetGenerationPlatformType(1);
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  ShapeCedent(Cedent(kAntecedent), {1, 1, false, false, false, {{kAge, CoefficientType::Subset, 1, 1}}});
  ShapeCedent(AddCedent(kAntecedent, "Second"),
              {0, 1, false, false, false, {{kColour, CoefficientType::Subset, 1, 1}}});
  // The flag picks which of the caller's two lists the generators go into; the other one has to
  // stay empty.
  for (bool second : {false, true}) {
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 0, nullptr,
                             *Context().Cards());
    CQZFTCedentArray list1;
    CQZFTCedentArray list2;
    int32_t cedents = 0;
    while (bag.Next(list1, list2, true, true, true, second, nullptr)) {
      ++cedents;
      const CQZFTCedentArray& chosen = second ? list2 : list1;
      ASSERT_EQ(chosen.size(), 2U);
      // The list holds the generators themselves, in the order of the partial cedents, so a reader
      // of the list sees their current state.
      EXPECT_EQ(chosen[0], bag.GetGenerators().GetAt(0));
      EXPECT_EQ(chosen[1], bag.GetGenerators().GetAt(1));
      EXPECT_TRUE((second ? list1 : list2).empty());
    }
    EXPECT_EQ(cedents, 5 * 4); // each age, with no colour or one of three
    // A caller can hand the same lists to the next bag without clearing them.
    EXPECT_TRUE(list1.empty());
    EXPECT_TRUE(list2.empty());
  }
}

// The progress texts: "-" before the first cedent, then per entered
// partial cedent its Ord + 1 and where its first position stands among its
// usable literal settings, "<Empty>" without positions; the position the
// progress level follows is the first partial cedent's.
TEST_P(CedentGenerationTest, ProgressTextsFollowTheFirstPositions) {
  ASSERT_TRUE(Ready());
  SetRandomCards(23, 8, 1);
  Task().GetTaskRecord()->SetGenerationPlatformType(1);
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  ShapeCedent(
      Cedent(kAntecedent),
      {1, 1, false, false, false, {{kAge, CoefficientType::Subset, 1, 1}, {kColour, CoefficientType::Subset, 1, 1}}});
  CQZFTCedentSettings& second = AddCedent(kAntecedent, "Second");
  ShapeCedent(second, {0, 1, false, false, false, {{kSex, CoefficientType::Subset, 1, 1}}});
  const std::string first = std::to_string(Cedent(kAntecedent).GetCedentRecord()->GetOrd() + 1) + ": ";
  const std::string next = std::to_string(second.GetCedentRecord()->GetOrd() + 1) + ": ";
  CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 0, nullptr,
                           *Context().Cards());
  EXPECT_EQ(bag.GetProgressText(), "-");
  EXPECT_EQ(bag.GetProgressPosition(), -1);
  CQZFTCedentArray list1;
  CQZFTCedentArray list2;
  // Sets, because a text repeats while the category changes: the five ages all read 1/2.
  std::set<std::string> texts;
  std::set<int32_t> positions;
  while (bag.Next(list1, list2, false, false, false, false, nullptr)) {
    texts.insert(bag.GetProgressText());
    positions.insert(bag.GetProgressPosition());
  }
  EXPECT_EQ(texts, (std::set<std::string>{first + "1/2, " + next + "<Empty>", first + "1/2, " + next + "1/1",
                                          first + "2/2, " + next + "<Empty>", first + "2/2, " + next + "1/1"}));
  // The second partial cedent's moves do not show here, so progress does not jump back and forth
  // with it.
  EXPECT_EQ(positions, (std::set<int32_t>{0, 1}));
}

// A bag without partial cedents: the empty cedent once when accepted, on
// the restriction's rows or all rows.
TEST_P(CedentGenerationTest, BagWithoutPartialCedents) {
  ASSERT_TRUE(Ready());
  SetRandomCards(11, 12, 2);
  Borrowing<CSortQZFTCedentSettingsOrderArray> none;
  for (bool acceptEmpty : {true, false}) {
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &none, 1, 0, nullptr, *Context().Cards());
    CQZFTCedentArray list1;
    CQZFTCedentArray list2;
    // The empty cedent is reported once and the next call ends the walk. When it is not accepted,
    // the first call ends it already.
    EXPECT_EQ(bag.Next(list1, list2, acceptEmpty, true, true, false, nullptr), acceptEmpty);
    EXPECT_FALSE(bag.Next(list1, list2, acceptEmpty, true, true, false, nullptr));
    EXPECT_EQ(bag.GetText(), "(empty)");
    // The bag has a card even if it reported nothing: without a restriction it covers the 12 rows.
    EXPECT_EQ(bag.GetLastCard()->Count(), 12);
  }
}

// A user break stops every enumeration: the task row records it and each
// later Next answers false.
class CountdownBreak final : public GenerationBreak {
public:
  explicit CountdownBreak(int32_t calls) : m_calls(calls) {}
  // Answers false as many times as the constructor was told and true from then on: with 3 the
  // counter goes 2, 1, 0 and then -1. With 0 the first question already breaks.
  bool IsUserBreak() override { return --m_calls < 0; }

private:
  int32_t m_calls;
};

TEST_P(CedentGenerationTest, UserBreakEndsTheBag) {
  ASSERT_TRUE(Ready());
  SetRandomCards(13, 16, 1);
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  CDBTask* task = Task().GetTaskRecord();
  for (int32_t platform : {0, 1}) {
    for (int32_t calls : {0, 3, 12}) {
      SCOPED_TRACE(testing::Message() << "platform " << platform << " calls " << calls);
      task->SetGenerationPlatformType(platform);
      // The flag of the previous pass would end the new bag at once, so it is cleared first.
      task->SetGenerationInterrupted(false);
      ShapeCedent(Cedent(kAntecedent), {1,
                                        3,
                                        false,
                                        false,
                                        false,
                                        {{kAge, CoefficientType::Subset, 1, 1},
                                         {kColour, CoefficientType::Subset, 1, 1},
                                         {kTrio, CoefficientType::Subset, 1, 1}}});
      CountdownBreak check(calls);
      const std::vector<std::string> cedents = RunBag(0, true, nullptr, &check);
      // The right side is the full number of cedents: 45 triples, 39 pairs and 11 single literals,
      // 95 together. Fewer means that the break cut the walk short.
      EXPECT_LT(cedents.size(), 5U * 3 * 3 + 5 * 3 + 5 * 3 + 3 * 3 + 11);
      EXPECT_TRUE(task->IsGenerationInterrupted());
    }
  }
  // After the break the bag answers false without asking again.
  CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 0, nullptr,
                           *Context().Cards());
  CQZFTCedentArray list1;
  CQZFTCedentArray list2;
  // The interruption is still recorded in the task row from the last pass, which is why this new
  // bag stops without a break object.
  EXPECT_FALSE(bag.Next(list1, list2, true, false, false, false, nullptr));
}

// A restarted bag walks as a new bag would: within its new restriction,
// over the literals its new avoid list leaves, in either enumeration.
TEST_P(CedentGenerationTest, ARestartedBagWalksAsANewOne) {
  ASSERT_TRUE(Ready());
  SetRandomCards(29, 64, 2);
  m_withCounts = true;
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  // Positive single-category literals: frequency-ordered on platform 0.
  ShapeCedent(Cedent(kAntecedent), {1,
                                    2,
                                    false,
                                    false,
                                    false,
                                    {{kAge, CoefficientType::Subset, 1, 1},
                                     {kColour, CoefficientType::Subset, 1, 1},
                                     {kTrio, CoefficientType::Subset, 1, 1}}});
  ShapeCedent(AddCedent(kAntecedent, "Second"), {0, 1, false, false, false, {{kSex, CoefficientType::Subset, 1, 1}}});
  CQZFTLiteralSettings& used = AddLiteral(Cedent(CodeID(CedentType::Condition)), kColour);
  CQZFTCedent colour;
  auto colourLiteral = std::make_unique<CQZFTLiteral>(&colour, &used, -1);
  ASSERT_GE(colour.Literals().Add(colourLiteral), 0);
  CQZFTCedentArray none;
  CQZFTCedentArray avoidColour{&colour};
  // The rows of the first age category serve as a restriction that leaves the other categories of
  // Age without rows.
  const CKartaVlastnosti* someRows = Category(kAge, 0)->GetKarta();
  // The walks tighten and loosen both inputs and end as they began, so a restriction or an avoided
  // attribute left over from an earlier walk would show in the last one.
  const struct {
    const CKartaVlastnosti* restriction;
    CQZFTCedentArray* avoid;
  } walks[] = {
      {nullptr, &none}, {someRows, &none}, {someRows, &avoidColour}, {nullptr, &avoidColour}, {nullptr, &none}};
  for (int32_t platform : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "platform " << platform);
    Task().GetTaskRecord()->SetGenerationPlatformType(platform);
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 6, nullptr,
                             *Context().Cards());
    for (const auto& walk : walks) {
      // The first walk is restarted too, before the bag has made a step, so Restart has to work on
      // an unused bag.
      bag.Restart(walk.restriction);
      const std::vector<std::string> again = WalkBag(bag, true, *walk.avoid);
      EXPECT_GT(again.size(), 3U);
      // The lists are compared unsorted: the restarted bag must keep the new bag's order as well.
      EXPECT_EQ(again, RunBag(6, true, walk.avoid, nullptr, walk.restriction));
    }
  }
}

// Every allocation of the process passes the sanitizer's hook; without the
// sanitizer nothing counts and the tests that read the count skip.
std::atomic<uint64_t> g_generationAllocations{0};
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
// This runs inside the allocation itself, so it does no more than raise the atomic counter;
// allocating here would call the hook again.
void CountGenerationAllocation(const volatile void*, size_t) { g_generationAllocations.fetch_add(1); }
void IgnoreGenerationFree(const volatile void*) {}
// The static result installs the hooks once for the process, and later calls repeat the first
// answer. The counter runs on afterwards, so the tests compare differences.
bool StartCountingGenerationAllocations() {
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(CountGenerationAllocation, IgnoreGenerationFree) != 0;
  return installed;
}
#else
bool StartCountingGenerationAllocations() { return false; }
#endif

// Once the card pools are warm and each literal setting has had its
// position, stepping a bag allocates nothing: cards come back from the
// pools, removed positions are reused and the lists keep their room.
TEST_P(CedentGenerationTest, SteppingAllocatesNothingOnceThePoolsAreWarm) {
  ASSERT_TRUE(Ready());
  if (!StartCountingGenerationAllocations())
    GTEST_SKIP() << "allocations are counted through the address sanitizer";
  SetRandomCards(17, 200, 2);
  Task().GetTaskRecord()->SetGenerationPlatformType(1);
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 3);
  // A cedents value of -1 means that the exact number is not fixed; the walk then has to give more
  // than 50, so that enough steps are measured.
  const struct {
    CedentShape shape;
    int32_t cedents;
  } cases[] = {
      // The subsets of one to three of five categories.
      {{1, 1, false, false, false, {{kAge, CoefficientType::Subset, 1, 3}}}, 5 + 10 + 10},
      {{1,
        3,
        false,
        false,
        false,
        {{kAge, CoefficientType::Subset, 1, 2, GaceType::Both},
         {kColour, CoefficientType::Sequence, 1, 2},
         {kTrio, CoefficientType::Cuts, 1, 1}}},
       -1},
  };
  // Lives across all bags of the test, so that cards given back by one bag are there for the next.
  CKartaRecyclingScope recycling(*Context().Cards());
  for (const auto& c : cases) {
    ShapeCedent(Cedent(kAntecedent), c.shape);
    CQZFTCedentArray list1;
    CQZFTCedentArray list2;
    int32_t steps[2] = {0, 0};
    uint64_t stepping = 0;
    for (int run = 0; run < 2; ++run) { // the first run warms the pools
      CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 3, nullptr,
                               *Context().Cards());
      // Warm: every literal setting has had its position once.
      const int32_t settings = static_cast<int32_t>(c.shape.literals.size());
      // Steps until the generator has had as many positions as there are settings, since a
      // position is made at its first use. The steps count toward the total but are not measured.
      do {
        ASSERT_TRUE(bag.Next(list1, list2, false, false, false, false, nullptr));
        ++steps[run];
      } while (bag.GetGenerators().GetLast()->GetPositionCount() < settings);
      // The counter is read after the warm-up, so the making of the bag and of its positions is
      // left out.
      const uint64_t before = g_generationAllocations.load();
      while (bag.Next(list1, list2, false, false, false, false, nullptr)) {
        ++steps[run];
        stepping = g_generationAllocations.load() - before; // up to the last cedent: the end frees
      }
    }
    // Holds the figure of the second run, which wrote over that of the first.
    EXPECT_EQ(stepping, 0U);
    EXPECT_EQ(steps[1], steps[0]);
    // A bag restarted over the same settings walks without allocating.
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, 3, nullptr,
                             *Context().Cards());
    // A full walk gives this bag its cards and positions, which Restart is expected to reuse.
    while (bag.Next(list1, list2, false, false, false, false, nullptr)) {
    }
    int32_t again = 0;
    // Read before Restart, so the restart itself and the final call that ends the walk are
    // measured too.
    const uint64_t before = g_generationAllocations.load();
    bag.Restart(nullptr);
    while (bag.Next(list1, list2, false, false, false, false, nullptr))
      ++again;
    EXPECT_EQ(g_generationAllocations.load() - before, 0U);
    EXPECT_EQ(again, steps[0]);
    if (c.cedents > 0)
      EXPECT_EQ(steps[1], c.cedents);
    else
      EXPECT_GT(steps[1], 50);
  }
}

ZELKOR_ON_BOTH_DRIVERS(CedentGenerationTest);

} // namespace
} // namespace zelkor
